// The page: starts the program in its worker (worker.js), shows its screen, sends it the
// keys, says the selected item in its live region, and holds the page's own controls: the
// speed cap, fullscreen, the touch keys, "Link", "Save picture", "4K" and "SVG" (replot.js),
// "Save video" (video.js), "Copy picture" and "Embed" (sharing.js), the files and links
// dropped or pasted on it, and "run again" once the program has ended. The keys of its
// address (#keys=SCRIPT) are typed at the start.
import { addressWithKeys, embedded, keysOfAddress } from './address.js';
import { download, fileName } from './download.js';
import { startFailure, startFailureSentence } from './failure.js';
import { decodeKeydown, eventKind, programEvent } from './keys.js';
import { replotColours, replotSvg } from './replot.js';
import { ScreenView, untilBlinkTurns } from './screen.js';
import { copyPicture, embedSnippet, handedByDrop, handedByPaste } from './sharing.js';
import { setUpVideo } from './video.js';

const main = document.getElementById('page');
const box = document.getElementById('screen-box');
const canvas = document.getElementById('screen');
const speedText = document.getElementById('speed');
const endedText = document.getElementById('ended');
const runAgain = document.getElementById('run-again');
const touchKeys = document.getElementById('touch-keys');
const spoken = document.getElementById('spoken');
const notice = document.getElementById('notice');
const note = document.getElementById('note');
const linkText = document.getElementById('link-text');
const described = document.getElementById('described');
const typingText = document.getElementById('typing');
const dropScript = document.getElementById('drop-script');
const loading = document.getElementById('loading');
const bar = document.getElementById('bar');
const speedGroup = document.getElementById('speed-group');
const keysLine = document.getElementById('keys-line');
const programKeys = keysLine.innerHTML;
const view = new ScreenView(canvas);

// What the page is doing, for a person's curiosity and for the tests and benchmarks: the
// screens drawn on the canvas so far, the screens received, whether the program waits for
// a key, its exit status once it ended, why it could not run, whether the keys of the
// address are being typed (the person's held); when (performance.now) the
// last event went to it and the last wait began; the last link given, and the keys and
// picture of the last screen once it ended.
const page = (window.vorelint = {
  draws: 0, framesShown: 0, waiting: false, ended: null, title: '', failure: '', typing: false,
  sentAt: 0, waitingAt: 0, link: '', kept: null, description: '', copied: '',
});

const pageTitle = 'a curve-drawing program of the PC, in the browser';
let program = null;  // { worker }

// The program starts with the keys of the address, every time: at load, when the address
// changes, and run again. Where they are bad, it starts without them, and says why.
function startProgram() {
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
  endedText.textContent = '';
  showTyping(false);
  showProgramControls(true);
  loading.textContent = 'loading …';
  loading.hidden = false;
}

// The program's controls while it runs; once it has ended, Run again in their stead, in
// the same places, and the focus just before it, so that Tab reaches it whatever was
// clicked last.
function showProgramControls(shown) {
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

// How much of the program's files has come, over the black canvas until its first screen.
function showLoading(received, total) {
  const kilobytes = (bytes) => `${Math.round(bytes / 1000)} KB`;
  loading.textContent = total > 0 && received <= total
    ? `loading … ${Math.floor((100 * received) / total)} % (${kilobytes(received)} of ${kilobytes(total)})`
    : `loading … ${kilobytes(received)}`;
}

function receive(data) {
  if (data.frame) {
    loading.hidden = true;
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
    spoken.textContent = data.spoken;
  } else if (data.palette) {
    view.setPalette(data.palette);
    drawSoon();
  } else if (data.title !== undefined) {
    showTitle(data.title);
  } else if (data.typing !== undefined) {
    showTyping(data.typing);
  } else if (data.ended !== undefined) {
    page.ended = data.ended;
    endedText.textContent = data.ended === 0 ? '' : `The program stopped (status ${data.ended}).`;
    spoken.textContent = 'The program has ended. The button Run again starts it anew.';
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
    described.textContent = data.description;
  } else if (data.note !== undefined) {
    say(data.note);
  } else if (data.keysRefused) {
    say(refusal(data.keysRefused));
  } else if (data.failed) {
    fail(data.failed);
  }
}

const refusal = (message) => `${message[0].toUpperCase()}${message.slice(1)}. The program started without them.`;

// A line below the bar, for the person (a screen reader says it as it changes), cleared
// after a few seconds; a link shown to be copied stays until the next line.
const noteLasts = 10000;
let noteTimer = 0;
function say(text) {
  note.textContent = text;
  linkText.hidden = true;
  clearTimeout(noteTimer);
  if (text) noteTimer = setTimeout(() => { if (linkText.hidden) note.textContent = ''; }, noteLasts);
}

// Text for the clipboard: copied where the browser lets the page write it, else shown,
// selected, to be copied.
async function giveText(text, copied, toCopy) {
  try {
    await navigator.clipboard.writeText(text);
    say(copied);
  } catch (error) {
    showToCopy(text, toCopy);
  }
}

function showToCopy(text, toCopy) {
  say(`The browser does not let the page copy; ${toCopy}, to copy:`);
  linkText.value = text;
  linkText.hidden = false;
  linkText.focus();
  linkText.select();
}

// The link of the screen.
function giveLink(keys) {
  if (keys === null) {
    say('The keys of this screen are more than a link holds: it has none.');
    return;
  }
  page.link = addressWithKeys(location.href, keys);
  giveText(page.link, 'The link to this screen is copied.', 'the link to this screen');
}

// The snippet of an <iframe> that shows this screen inside another page.
function giveEmbed(keys) {
  if (keys === null) {
    say('The keys of this screen are more than a link holds: it cannot be embedded.');
    return;
  }
  page.link = embedSnippet(keys);
  giveText(page.link, 'The snippet that embeds this screen in another page is copied.',
    'the snippet that embeds this screen in another page');
}

// Copy picture: the picture with its keys and its link, together.
async function giveCopy(png, keys) {
  if (!png) {
    say('The picture could not be made.');
    return;
  }
  const copied = await copyPicture(png, keys);
  page.copied = copied || '';
  if (copied) say(copied);
  else if (keys !== null) showToCopy(addressWithKeys(location.href, keys), 'the link to this screen');
  else say('The browser does not let the page copy.');
}

// A picture, recording or link dropped or pasted: the program goes on from its keys, or
// the bar says why not (the program's own reading of the file says it where it can).
async function take(handed) {
  if (!handed) return;
  if (handed.refusal) {
    say(handed.refusal);
    return;
  }
  if (!running()) restart();
  program.worker.postMessage({ handed, event: programEvent(eventKind.handed) }, [handed.bytes.buffer]);
}

// Downloads the picture as the picture tool writes it, named as the program's screenshots.
function savePicture(png, withKeys) {
  if (!png) {
    say('The picture could not be made.');
    return;
  }
  download(new Blob([png], { type: 'image/png' }), fileName(new Date(), '.png'));
  say(withKeys ? 'The picture is saved, with its keys.'
    : 'The picture is saved without its keys: they are more than a picture holds.');
}

// The screen re-plotted, at 3840 x 2880 (a PNG file) or as an SVG file: its keys drawn again
// by the picture tool's code in a worker of their own (replot_worker.js), the shapes drawn
// by the page (replot.js), the PNG file made there with the keys, as vorelint-shot
// --style points writes them.
const replotWords = { '4k': '--size 3840x2880 --style points', svg: '--style points' };
const replots = { worker: null, next: 1, answers: new Map() };

function askReplot(message) {
  if (!replots.worker) {
    replots.worker = new Worker('replot_worker.js');
    replots.worker.onmessage = ({ data }) => {
      replots.answers.get(data.id)(data);
      replots.answers.delete(data.id);
    };
  }
  return new Promise((answer) => {
    const id = replots.next++;
    replots.answers.set(id, answer);
    replots.worker.postMessage({ id, ...message }, message.colours ? [message.colours.buffer] : []);
  });
}

async function askForReplot(kind) {
  replotOf(await keysOfScreen(), kind);
}

async function replotOf(keys, kind) {
  if (keys === null) {
    say('The keys of this screen are more than a picture holds: it cannot be drawn again.');
    return;
  }
  say(kind === 'svg' ? 'Drawing the SVG file…' : 'Drawing the picture at 3840 × 2880…');
  const drawn = await askReplot({ keys, words: replotWords[kind] });
  if (drawn.error) {
    say(`The picture could not be made: ${drawn.error}.`);
    return;
  }
  if (kind === 'svg') {
    const svg = replotSvg(drawn.shapes, drawn.palette, { software: drawn.software, drawing: drawn.drawing, keys });
    download(new Blob([svg], { type: 'image/svg+xml' }), fileName(new Date(), '.svg'));
  } else {
    const picture = replotColours(drawn.shapes);
    const made = await askReplot({ colours: picture.colours, width: picture.width, height: picture.height });
    if (!made.png) {
      say('The picture could not be made.');
      return;
    }
    download(new Blob([made.png], { type: 'image/png' }), fileName(new Date(), '-4k.png'));
  }
  say('The picture is saved, with its keys.');
}

// Who waits for the keys of the screen (a video of it), answered by the program as it
// answers Link; once it ended, the page has the last screen's.
const keysWanted = [];
function keysOfScreen() {
  if (!running()) return Promise.resolve(page.kept ? page.kept.keys : '');
  return new Promise((resolve) => {
    keysWanted.push(resolve);
    send(programEvent(eventKind.link));
  });
}

// The program answers while it runs; once it ended, the page has the last screen's.
function askFor(kind) {
  if (running()) send(programEvent(kind));
  else if (page.kept && kind === eventKind.link) giveLink(page.kept.keys);
  else if (page.kept && kind === eventKind.copy) giveCopy(page.kept.png?.slice(), page.kept.keys);
  else if (page.kept) savePicture(page.kept.png, page.kept.keys !== null);
}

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
  endedText.textContent = 'The program stopped with an internal error (the browser\'s console '
    + 'tells more); Run again starts it anew.';
  showProgramControls(false);
}

function showNotice(text) {
  notice.textContent = text;
  notice.hidden = false;
  main.hidden = true;
}

// While the keys of the address are typed, the person's wait behind them: the notes'
// line says so, with the button that drops the rest of them.
function showTyping(typing) {
  page.typing = typing;
  typingText.hidden = dropScript.hidden = !typing;
}

// The program's title: "VORELINT", or "VORELINT - 10,000 points per second" under a cap.
function showTitle(title) {
  page.title = title;
  document.title = `${title} – ${pageTitle}`;
  const cap = title.split(' - ').slice(1).join(', ');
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
  else if (command === 'pause') send(programEvent(eventKind.pause));
  else if (command === 'picture') askFor(eventKind.picture);
  else if (command === 'record') say('Recordings are made by vorelint in a window or a terminal; Save picture keeps the screen.');
}

// Enter and the space bar on a button that has the focus (reached with Tab) press it.
const onButton = (key) => (key.key === 'Enter' || key.key === ' ') &&
  document.activeElement instanceof HTMLButtonElement;

// The program's keys while it runs, and the page's own; the rest, and every key once the
// program has ended, are the browser's.
document.addEventListener('keydown', (key) => {
  if (dialogOpen()) return;  // its fields and buttons take the keys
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
onClick(document.getElementById('link'), () => askFor(eventKind.link));
onClick(document.getElementById('save-picture'), () => askFor(eventKind.picture));
onClick(document.getElementById('save-4k'), () => askForReplot('4k'));
onClick(document.getElementById('save-svg'), () => askForReplot('svg'));
onClick(dropScript, () => send(programEvent(eventKind.dropScript)));
const dialogOpen = () => document.getElementById('video-dialog').open;
setUpVideo({ say, keysOfScreen });
onClick(document.getElementById('copy-picture'), () => askFor(eventKind.copy));
onClick(document.getElementById('embed'), () => keysOfScreen().then(giveEmbed));
// Files and links dropped anywhere on the page, or pasted into it (not into the box of a
// link to copy).
const takesDrop = (event) => ['Files', 'text/uri-list', 'text/plain'].some((type) => event.dataTransfer.types.includes(type));
document.addEventListener('dragover', (event) => {
  if (!takesDrop(event)) return;
  event.preventDefault();
  event.dataTransfer.dropEffect = 'copy';
});
document.addEventListener('drop', (event) => {
  if (!takesDrop(event) || dialogOpen()) return;
  event.preventDefault();
  handedByDrop(event.dataTransfer).then(take);
});
document.addEventListener('paste', (event) => {
  const typing = event.target instanceof HTMLInputElement || event.target instanceof HTMLTextAreaElement;
  if (typing || dialogOpen() || !event.clipboardData) return;
  event.preventDefault();
  handedByPaste(event.clipboardData).then(take);
});
function restart() {
  program.worker.terminate();
  startProgram();
}
onClick(runAgain, restart);
// A new address typed in the bar without a reload.
window.addEventListener('hashchange', () => { if (program) restart(); });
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
// index.html#embed&keys=…: the screen alone, for another page's <iframe>, with a link to
// the whole page.
if (embedded(location.hash)) {
  document.body.classList.add('embed');
  const whole = document.getElementById('whole-page');
  const { keys } = keysOfAddress(location.hash);
  whole.href = addressWithKeys(location.href, keys || '');
}
if (!window.vorelintCannotRun) {
  main.hidden = false;
  showTitle('VORELINT');
  startProgram();
}
