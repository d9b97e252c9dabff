// What the page's controls show of the run: the program's controls while it runs, and
// once it has ended Run again in their stead with the line that says why; the speed cap
// in the bar and the program's title in the browser's; how much of the program's files
// has come; the line that says the keys of the address are being typed.
import { page } from './page_state.js';

const runAgain = document.getElementById('run-again');
const speedGroup = document.getElementById('speed-group');
const touchKeys = document.getElementById('touch-keys');
const keysLine = document.getElementById('keys-line');
const programKeys = keysLine.innerHTML;
const bar = document.getElementById('bar');
const endedText = document.getElementById('ended');
const loading = document.getElementById('loading');

const pageTitle = 'a curve-drawing program of the PC, in the browser';

// Run again takes the place of the program's controls, and the focus goes just before
// it, so that Tab reaches it whatever was clicked last.
export function showProgramControls(shown) {
  runAgain.classList.toggle('gone', shown);
  speedGroup.classList.toggle('gone', !shown);
  touchKeys.classList.toggle('gone', !shown);
  for (const button of speedGroup.querySelectorAll('button')) button.disabled = !shown;
  if (shown) {
    keysLine.innerHTML = programKeys;
    return;
  }
  keysLine.textContent = 'The program has ended: Run again starts it anew.';
  bar.focus({ preventScroll: true });
}

export function showEnded(text) {
  endedText.textContent = text;
}

// Over the black canvas until the first screen.
export function startLoading() {
  loading.textContent = 'loading …';
  loading.hidden = false;
}

export function showLoading(received, total) {
  const kilobytes = (bytes) => `${Math.round(bytes / 1000)} KB`;
  loading.textContent = total > 0 && received <= total
    ? `loading … ${Math.floor((100 * received) / total)} % (${kilobytes(received)} of ${kilobytes(total)})`
    : `loading … ${kilobytes(received)}`;
}

export function hideLoading() {
  loading.hidden = true;
}

// While the keys of the address are typed, the person's wait behind them: the notes'
// line says so, with the button that drops the rest of them.
export function showTyping(typing) {
  page.typing = typing;
  document.getElementById('typing').hidden = document.getElementById('drop-script').hidden = !typing;
}

// The program's title: "VORELINT", or "VORELINT - 10,000 points per second" under a cap.
export function showTitle(title) {
  page.title = title;
  document.title = `${title} – ${pageTitle}`;
  const cap = title.split(' - ').slice(1).join(', ');
  document.getElementById('speed').textContent = cap || 'full speed';
}
