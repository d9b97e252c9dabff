// "Save video": a video of the drawing so far, or of a key script given, made in the
// browser at the picture tool's timing (points a second, frames a second, the last
// screen held), encoded by WebCodecs in a worker of its own (video_worker.js), with a bar
// of its progress; downloaded as vorelint-[date]-[time].webm or .mp4, its keys inside.
// Where the browser has no WebCodecs, the button says so.
import { download, fileName } from './download.js';
import { codecOf, decimalOf } from './video_frames.js';

const button = document.getElementById('save-video');
const dialog = document.getElementById('video-dialog');
const field = (id) => document.getElementById(`video-${id}`);
const status = field('status');
const progress = field('progress');

// While it is open, its fields and buttons take the keys, drops and pastes.
export const videoDialogOpen = () => dialog.open;

// For a person's curiosity and the tests: what the last video became.
const state = { making: false, frames: 0, done: 0, saved: '', refused: '', bytes: 0 };

const noWebCodecs = 'This browser cannot make videos: it has no WebCodecs (VideoEncoder). '
  + 'Chrome or Edge 94, Firefox 130, Safari 16.4 or later can.';

// The formats this browser encodes, of 'webm' and 'mp4'.
async function supportedFormats() {
  const supported = [];
  for (const format of ['webm', 'mp4']) {
    const codec = codecOf(format, 1280, 960);
    try {
      const answer = await VideoEncoder.isConfigSupported({
        codec: codec.name, width: 1280, height: 960, framerate: 30, ...codec.settings,
      });
      if (answer.supported) supported.push(format);
    } catch (error) {
      // not this one
    }
  }
  return supported;
}

// What the form asks for, or a sentence saying what is wrong with it.
function readForm() {
  const fps = Number(field('fps').value);
  const speed = decimalOf(field('speed').value, 0.001, 1e9);
  const hold = decimalOf(field('hold').value, 0, 3600);
  if (!Number.isInteger(fps) || fps < 1 || fps > 240) return 'The frames a second are a whole number from 1 to 240.';
  if (Number.isNaN(speed)) return 'The points a second are a number from 0.001 to 1000000000, with three decimals at most.';
  if (Number.isNaN(hold)) return 'The seconds the last screen is held are from 0 to 3600, with three decimals at most.';
  return {
    fps, speedMilli: Math.round(speed * 1000), holdMs: Math.round(hold * 1000), scale: 2,
    format: field('format').value, ofScreen: field('of-screen').checked, keys: field('keys').value,
  };
}

function tell(text) {
  status.textContent = text;
}

let worker = null;

function stop() {
  if (worker) worker.terminate();
  worker = null;
  state.making = false;
  field('make').disabled = false;
}

// keysOfScreen: a promise of the key script of the screen as it stands (null past the key
// log's bound).
async function makeVideo(keysOfScreen) {
  const asked = readForm();
  if (typeof asked === 'string') {
    tell(asked);
    return;
  }
  let keys = asked.keys;
  if (asked.ofScreen) {
    keys = await keysOfScreen();
    if (keys === null) {
      tell('The keys of this screen are more than the page keeps: no video can be made of it.');
      return;
    }
  }
  stop();
  Object.assign(state, { making: true, frames: 0, done: 0, saved: '', refused: '', bytes: 0 });
  field('make').disabled = true;
  progress.hidden = false;
  progress.value = 0;
  tell('Counting the frames…');
  worker = new Worker('video_worker.js', { type: 'module' });
  const current = worker;
  worker.onmessage = ({ data }) => {
    if (worker !== current) return;
    if (data.planned) {
      state.frames = data.planned.frames;
      progress.max = data.planned.frames;
      tell(`Making ${data.planned.frames} frames…`);
    } else if (data.progress) {
      state.done = data.progress.done;
      progress.value = data.progress.done;
    } else if (data.refused !== undefined) {
      state.refused = data.refused;
      tell(`No video: ${data.refused}.`);
      progress.hidden = true;
      stop();
    } else if (data.video) {
      const name = fileName(new Date(), `.${asked.format}`);
      download(new Blob([data.video.file], { type: data.video.type }), name);
      Object.assign(state, { saved: name, bytes: data.video.file.byteLength, done: state.frames });
      progress.value = progress.max;
      const seconds = (state.frames / asked.fps).toFixed(1);
      tell(`Saved ${name} (${state.frames} frames, ${seconds} s)${data.video.withKeys ? ', with its keys' : ''}.`);
      stop();
    } else if (data.failed !== undefined) {
      tell(`The video could not be made: ${data.failed}.`);
      stop();
    }
  };
  worker.onerror = (error) => {
    if (worker !== current) return;
    tell(`The video could not be made: ${error.message || 'its worker failed'}.`);
    stop();
  };
  const { ofScreen, keys: typed, ...options } = asked;
  worker.postMessage({ ...options, keys });
}

// say: a sentence in the bar's note; keysOfScreen as for makeVideo.
export function setUpVideo({ say, keysOfScreen }) {
  window.vorelint.video = state;
  if (typeof VideoEncoder !== 'function') {
    button.title = noWebCodecs;
    button.addEventListener('click', () => say(noWebCodecs));
    return;
  }
  button.addEventListener('click', async () => {
    const formats = await supportedFormats();
    if (formats.length === 0) {
      say('This browser encodes neither VP9 nor H.264 video: it makes no videos.');
      return;
    }
    for (const option of field('format').options) option.disabled = !formats.includes(option.value);
    if (!formats.includes(field('format').value)) field('format').value = formats[0];
    if (!state.making) {
      tell('');
      progress.hidden = true;
    }
    dialog.showModal();
  });
  field('keys').addEventListener('focus', () => { field('of-keys').checked = true; });
  field('make').addEventListener('click', () => makeVideo(keysOfScreen));
  field('close').addEventListener('click', () => {
    stop();
    dialog.close();
  });
  dialog.addEventListener('cancel', stop);
}
