// The program in its worker (worker.js): started with the keys of the address, every
// time (at load, when the address changes, and run again; where they are bad, without
// them, saying why); what it says, shown; the events sent to it; the pictures and links
// handed to it; and, once it has ended, the last screen's keys and picture in its stead.
import { keysOfAddress } from './address.js';
import { drawSoon, view } from './canvas.js';
import {
  hideLoading, showEnded, showLoading, showProgramControls, showTitle, showTyping, startLoading,
} from './controls.js';
import { startFailure, startFailureSentence } from './failure.js';
import { eventKind, programEvent } from './keys.js';
import { giveCopy, giveLink } from './links.js';
import { say, showNotice } from './notes.js';
import { page } from './page_state.js';
import { savePicture } from './saving.js';

let program = null;  // { worker }
// Who waits for the keys of the screen (a video or a re-plot of it, Embed), answered by
// the program as it answers Link.
const keysWanted = [];

export function startProgram() {
  const address = keysOfAddress(location.hash);
  say(address.error ? refusal(address.error) : '');
  const worker = new Worker('worker.js');
  // Only the program running now is heard: a worker given up may still have spoken.
  const current = (handle) => (...values) => { if (program.worker === worker) handle(...values); };
  worker.onmessage = current((message) => receive(message.data));
  // An error without a message: the worker's own script did not load.
  worker.onerror = current((error) => fail(error.message || 'worker.js failed to load'));
  worker.onmessageerror = current(() => fail('a message from the worker could not be read'));
  worker.postMessage({ start: true, keys: address.keys });
  for (const waiting of keysWanted.splice(0)) waiting('');  // the program asked is gone
  program = { worker };
  page.ended = null;
  page.kept = null;
  page.failure = '';
  page.waiting = false;
  page.framesShown = 0;
  showEnded('');
  showTyping(false);
  showProgramControls(true);
  startLoading();
}

export function restart() {
  program.worker.terminate();
  startProgram();
}

export const started = () => program !== null;
export const running = () => program !== null && page.ended === null && page.failure === '';

export function send(event) {
  if (!running()) return;
  page.sentAt = performance.now();
  program.worker.postMessage({ event });
}

function receive(data) {
  if (data.frame) {
    hideLoading();
    view.show(data.frame);
    drawSoon();
    page.waiting = data.frame.waiting;
    if (page.waiting) page.waitingAt = performance.now();
    page.framesShown += 1;
  } else if (data.loading) {
    showLoading(data.loading.received, data.loading.total);
  } else if (data.waiting) {
    page.waiting = true;
    page.waitingAt = performance.now();
  } else if (data.spoken !== undefined) {
    document.getElementById('spoken').textContent = data.spoken;
  } else if (data.palette) {
    view.setPalette(data.palette);
    drawSoon();
  } else if (data.title !== undefined) {
    showTitle(data.title);
  } else if (data.typing !== undefined) {
    showTyping(data.typing);
  } else if (data.ended !== undefined) {
    page.ended = data.ended;
    showEnded(data.ended === 0 ? '' : `The program stopped (status ${data.ended}).`);
    document.getElementById('spoken').textContent = 'The program has ended. The button Run again starts it anew.';
    showProgramControls(false);
  } else if (data.link && keysWanted.length) {
    keysWanted.shift()(data.link.keys);
  } else if (data.link) {
    giveLink(data.link.keys);
  } else if (data.picture) {
    savePicture(data.picture.png, data.picture.withKeys);
  } else if (data.kept) {
    page.kept = data.kept;
  } else if (data.copied) {
    giveCopy(data.copied.png, data.copied.keys);
  } else if (data.description !== undefined) {
    page.description = data.description;
    document.getElementById('described').textContent = data.description;
  } else if (data.note !== undefined) {
    say(data.note);
  } else if (data.keysRefused) {
    say(refusal(data.keysRefused));
  } else if (data.failed) {
    fail(data.failed);
  }
}

const refusal = (message) => `${message[0].toUpperCase()}${message.slice(1)}. The program started without them.`;

// One sentence for the person; the details go to the browser's console. Before the first
// screen, the sentence says why it could not start.
function fail(message) {
  console.warn(`vorelint: ${message}`);
  page.failure = message;
  program.worker.terminate();
  if (page.framesShown === 0) {
    showNotice(startFailureSentence[startFailure(message)]);
    return;
  }
  showEnded('The program stopped with an internal error (the browser\'s console '
    + 'tells more); Run again starts it anew.');
  showProgramControls(false);
}

// The keys of the screen; once the program ended, the last screen's.
export function keysOfScreen() {
  if (!running()) return Promise.resolve(page.kept ? page.kept.keys : '');
  return new Promise((resolve) => {
    keysWanted.push(resolve);
    send(programEvent(eventKind.link));
  });
}

// Link, Save picture and Copy picture: the program answers while it runs; once it ended,
// the page has the last screen's.
export function askFor(kind) {
  if (running()) send(programEvent(kind));
  else if (page.kept && kind === eventKind.link) giveLink(page.kept.keys);
  else if (page.kept && kind === eventKind.copy) giveCopy(page.kept.png?.slice(), page.kept.keys);
  else if (page.kept) savePicture(page.kept.png, page.kept.keys !== null);
}

// A picture, recording or link dropped or pasted (sharing.js): the program goes on from
// its keys (started anew where it has ended), or the bar says why not (the program's own
// reading of the file says it where it can).
export function hand(handed) {
  if (!handed) return;
  if (handed.refusal) {
    say(handed.refusal);
    return;
  }
  if (!running()) restart();
  program.worker.postMessage({ handed, event: programEvent(eventKind.handed) }, [handed.bytes.buffer]);
}
