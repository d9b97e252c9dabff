// The page: starts the program in its worker (worker.js), shows its screen, sends it the
// keys, says the selected item in its live region, and holds the page's own controls: the
// speed cap, fullscreen, the touch keys and "run again" once the program has ended.
import { decodeKeydown, eventKind, programEvent } from './keys.js';
import { ScreenView, untilBlinkTurns } from './screen.js';

const main = document.getElementById('page');
const box = document.getElementById('screen-box');
const canvas = document.getElementById('screen');
const speedText = document.getElementById('speed');
const endedText = document.getElementById('ended');
const runAgain = document.getElementById('run-again');
const touchKeys = document.getElementById('touch-keys');
const spoken = document.getElementById('spoken');
const notice = document.getElementById('notice');
const view = new ScreenView(canvas);

// What the page is doing, for a person's curiosity and for the tests and benchmarks: the
// screens drawn on the canvas so far, the screens received, whether the program waits for
// a key, its exit status once it ended, why it could not run; when (performance.now) the
// last event went to it and the last wait began.
const page = (window.vorelint = {
  draws: 0, framesShown: 0, waiting: false, ended: null, title: '', failure: '',
  sentAt: 0, waitingAt: 0,
});

const pageTitle = 'a curve-drawing program of the PC, in the browser';
let program = null;  // { worker }

function startProgram() {
  const worker = new Worker('worker.js');
  // Only the program running now is heard: a worker given up may still have spoken.
  const current = (handle) => (...values) => { if (program.worker === worker) handle(...values); };
  worker.onmessage = current((message) => receive(message.data));
  worker.onerror = current((error) => fail(error.message || 'the worker failed'));
  worker.onmessageerror = current(() => fail('a message from the worker could not be read'));
  worker.postMessage({ start: true });
  program = { worker };
  page.ended = null;
  page.failure = '';
  page.waiting = false;
  page.framesShown = 0;
  endedText.textContent = '';
  runAgain.hidden = true;
}

function receive(data) {
  if (data.frame) {
    view.show(data.frame);
    drawSoon();
    page.waiting = data.frame.waiting;
    if (page.waiting) page.waitingAt = performance.now();
    page.framesShown += 1;
  } else if (data.waiting) {
    page.waiting = true;
    page.waitingAt = performance.now();
  } else if (data.spoken !== undefined) {
    spoken.textContent = data.spoken;
  } else if (data.palette) {
    view.setPalette(data.palette);
    drawSoon();
  } else if (data.title !== undefined) {
    showTitle(data.title);
  } else if (data.ended !== undefined) {
    page.ended = data.ended;
    endedText.textContent = data.ended === 0 ? '' : `The program stopped (status ${data.ended}).`;
    spoken.textContent = 'The program has ended. The button Run again starts it anew.';
    runAgain.hidden = false;
  } else if (data.failed) {
    fail(data.failed);
  }
}

// One sentence for the person; the details go to the browser's console. Before the first
// screen, what fails is the page's files: the program's, missing, damaged, or more than
// the browser can compile.
function fail(message) {
  console.warn(`vorelint: ${message}`);
  page.failure = message;
  program.worker.terminate();
  if (page.framesShown === 0) {
    showNotice('vorelint could not start: its file vorelint.wasm is missing or damaged on this '
      + 'server. Copy all the files of the page to it again, then reload.');
    return;
  }
  endedText.textContent = 'The program stopped with an internal error (the browser\'s console '
    + 'tells more); Run again starts it anew.';
  runAgain.hidden = false;
}

function showNotice(text) {
  notice.textContent = text;
  notice.hidden = false;
  main.hidden = true;
}

// The program's title: "VORELINT", or "VORELINT - 10,000 points per second" under a cap.
function showTitle(title) {
  page.title = title;
  document.title = `${title} – ${pageTitle}`;
  const cap = title.split(' - ')[1];
  speedText.textContent = cap || 'full speed';
}

const running = () => program !== null && page.ended === null && page.failure === '';

function send(event) {
  if (!running()) return;
  page.sentAt = performance.now();
  program.worker.postMessage({ event });
}

// The canvas is drawn at the next animation frame after a new screen, and at once when
// the blink of the closing screen turns; an idle page draws nothing.
let drawPending = false;
let blinkTimer = 0;
function drawSoon() {
  if (drawPending) return;
  drawPending = true;
  requestAnimationFrame(draw);
}

function draw(milliseconds) {
  drawPending = false;
  if (view.refresh(milliseconds)) page.draws += 1;
  clearTimeout(blinkTimer);
  if (view.blinks()) blinkTimer = setTimeout(() => draw(performance.now()), untilBlinkTurns(milliseconds) + 1);
}

function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else if (box.requestFullscreen) box.requestFullscreen().catch(() => {});
}

function runCommand(command) {
  if (command === 'fullscreen') toggleFullscreen();
  else if (command === 'slower') send(programEvent(eventKind.slower));
  else if (command === 'faster') send(programEvent(eventKind.faster));
}

// Enter and the space bar on a button that has the focus (reached with Tab) press it.
const onButton = (key) => (key.key === 'Enter' || key.key === ' ') &&
  document.activeElement instanceof HTMLButtonElement;

// The program's keys while it runs, and the page's own; the rest, and every key once the
// program has ended, are the browser's.
document.addEventListener('keydown', (key) => {
  const decoded = decodeKeydown(key);
  if (!decoded) return;
  if (decoded.command === 'fullscreen') {
    key.preventDefault();
    toggleFullscreen();
    return;
  }
  if (!running() || onButton(key)) return;
  key.preventDefault();
  touchKeys.hidden = true;  // there is a keyboard
  if (decoded.command) runCommand(decoded.command);
  else if (decoded.event !== undefined) send(decoded.event);
});

// A button clicked with the mouse or a finger gives the focus back, so that the space bar
// goes to the program again; one pressed from the keyboard keeps it.
function onClick(button, action) {
  button.addEventListener('click', (click) => {
    if (click.detail !== 0) button.blur();
    action();
  });
}

onClick(document.getElementById('slower'), () => runCommand('slower'));
onClick(document.getElementById('faster'), () => runCommand('faster'));
onClick(document.getElementById('fullscreen'), toggleFullscreen);
onClick(runAgain, () => {
  program.worker.terminate();
  startProgram();
});
for (const button of touchKeys.querySelectorAll('button')) {
  const character = button.dataset.key;
  onClick(button, () => send(programEvent(eventKind.character, character.codePointAt(0))));
}
touchKeys.hidden = !matchMedia('(hover: none) and (pointer: coarse)').matches;

function fit() {
  view.fit(box.clientWidth, box.clientHeight);
}
new ResizeObserver(fit).observe(box);

// The page's inline script has found that the program cannot run here (the page opened
// as a file, no WebAssembly) and said so.
if (!window.vorelintCannotRun) {
  main.hidden = false;
  showTitle('VORELINT');
  startProgram();
}
