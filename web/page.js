// The page: starts the program in its worker (worker.js), shows its screen, sends it the
// keys, and holds the page's own controls: the speed cap, fullscreen, the touch keys and
// "run again" once the program has ended.
import { decodeKeydown, eventKind, programEvent } from './keys.js';
import { ScreenView } from './screen.js';

const box = document.getElementById('screen-box');
const canvas = document.getElementById('screen');
const speedText = document.getElementById('speed');
const endedText = document.getElementById('ended');
const runAgain = document.getElementById('run-again');
const touchKeys = document.getElementById('touch-keys');
const view = new ScreenView(canvas);

// What the page is doing, for a person's curiosity and for the tests and benchmark: how
// the program gets its events ('shared' memory or 'messages'), the animation frames so
// far, the screens shown, whether the program waits for a key, its exit status once it
// ended; when (performance.now) the last event went to it and the last wait began.
const page = (window.vorelint = {
  events: '', animationFrames: 0, framesShown: 0, waiting: false, ended: null, title: '',
  failure: '', sentAt: 0, waitingAt: 0,
});

const ringSlots = 256;
let program = null;  // { worker, send(event) }

// Shared memory needs cross-origin isolation. A plain static server does not give it, so
// the service worker isolation.js adds its headers, which count from the next load: the
// page loads itself once more for it. Where that cannot be (no service workers, not a secure
// context, a browser that will not isolate), the program gets its events as messages.
async function chooseEvents() {
  if (new URLSearchParams(location.search).get('events') === 'messages') return 'messages';
  // Whether this load follows the reload for the service worker; where the session's
  // storage cannot be had, as if it did, so that the page never reloads over and over.
  let reloaded = true;
  try {
    reloaded = sessionStorage.getItem('vorelint-isolating') !== null;
    sessionStorage.removeItem('vorelint-isolating');
  } catch (error) {
    console.warn('vorelint: no session storage:', error);
  }
  if (self.crossOriginIsolated) return 'shared';
  if (!('serviceWorker' in navigator) || !window.isSecureContext || reloaded) return 'messages';
  // Once the service worker is active, it serves the next load (also after a reload that
  // bypassed it, with Shift).
  try {
    await navigator.serviceWorker.register('isolation.js');
    await navigator.serviceWorker.ready;
  } catch (error) {
    console.warn('vorelint: no service worker, so no shared memory:', error);
    return 'messages';
  }
  sessionStorage.setItem('vorelint-isolating', '1');
  // Loaded anew, not reloaded: a reload after one that bypassed the service worker would
  // bypass it again.
  location.replace(location.href);
  return new Promise(() => {});  // the page goes
}

function sharedSender(ring) {
  return (event) => {
    const count = Atomics.load(ring, 0);
    if (count - Atomics.load(ring, 1) >= ringSlots) return;  // full: the key is lost
    ring[2 + (count % ringSlots)] = event;
    Atomics.store(ring, 0, count + 1);
    Atomics.notify(ring, 0);
  };
}

function startProgram() {
  const worker = new Worker('worker.js');
  let send;
  let events = null;
  if (page.events === 'shared') {
    events = new SharedArrayBuffer(4 * (2 + ringSlots));
    send = sharedSender(new Int32Array(events));
  } else {
    send = (event) => worker.postMessage({ event });
  }
  // Only the program running now is heard: a worker given up may still have spoken.
  const current = (handle) => (...values) => { if (program.worker === worker) handle(...values); };
  worker.onmessage = current((message) => receive(message.data));
  worker.onerror = current((error) => fail(error.message || 'the worker failed'));
  worker.onmessageerror = current(() => fail('a message from the worker could not be read'));
  worker.postMessage({ start: { events } });
  program = { worker, send };
  page.ended = null;
  page.waiting = false;
  endedText.textContent = '';
  runAgain.hidden = true;
}

function receive(data) {
  if (data.frame) {
    view.show(data.frame);
    page.waiting = data.frame.waiting;
    if (page.waiting) page.waitingAt = performance.now();
    page.framesShown += 1;
  } else if (data.palette) {
    view.setPalette(data.palette);
  } else if (data.title !== undefined) {
    showTitle(data.title);
  } else if (data.ended !== undefined) {
    page.ended = data.ended;
    endedText.textContent = data.ended === 0 ? '' : `The program stopped (status ${data.ended}).`;
    runAgain.hidden = false;
  } else if (data.failed) {
    fail(data.failed);
  }
}

function fail(message) {
  // A browser that cannot run the usual build (one without WebAssembly exceptions) may
  // still run the other one.
  if (page.events === 'shared' && page.framesShown === 0) {
    console.warn(`vorelint: ${message}; the program gets its events as messages instead`);
    page.events = 'messages';
    program.worker.terminate();
    startProgram();
    return;
  }
  page.failure = message;
  endedText.textContent = `The program could not run: ${message}`;
  runAgain.hidden = false;
}

// The program's title: "VORELINT", or "VORELINT - 10,000 points per second" under a cap.
function showTitle(title) {
  page.title = title;
  document.title = title;
  const cap = title.split(' - ')[1];
  speedText.textContent = cap || 'full speed';
}

function send(event) {
  if (!program || page.ended !== null) return;
  page.sentAt = performance.now();
  program.send(event);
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

document.addEventListener('keydown', (key) => {
  const decoded = decodeKeydown(key);
  if (!decoded) return;
  key.preventDefault();
  touchKeys.hidden = true;  // there is a keyboard
  if (decoded.command) runCommand(decoded.command);
  else if (decoded.event !== undefined) send(decoded.event);
});

// Buttons never keep the focus: every key goes to the program.
function onButton(button, action) {
  button.addEventListener('click', () => {
    button.blur();
    action();
  });
}

onButton(document.getElementById('slower'), () => runCommand('slower'));
onButton(document.getElementById('faster'), () => runCommand('faster'));
onButton(document.getElementById('fullscreen'), toggleFullscreen);
onButton(runAgain, () => {
  program.worker.terminate();
  startProgram();
});
for (const button of touchKeys.querySelectorAll('button')) {
  const character = button.dataset.key;
  onButton(button, () => send(programEvent(eventKind.character, character.codePointAt(0))));
}
touchKeys.hidden = !matchMedia('(hover: none) and (pointer: coarse)').matches;

function fit() {
  view.fit(box.clientWidth, box.clientHeight);
}
new ResizeObserver(fit).observe(box);

function animate(milliseconds) {
  page.animationFrames += 1;
  view.refresh(milliseconds);
  requestAnimationFrame(animate);
}

chooseEvents().then((events) => {
  page.events = events;
  startProgram();
  requestAnimationFrame(animate);
});
