// The page's videos, made in a worker of their own (a module worker, which video.js
// starts): the program of the video (vorelint-video.js, the picture tool's frames of a
// key script) hands each frame over as it comes; here it becomes a frame of the
// browser's own encoder (WebCodecs), each screen pixel a square of scale x scale, whose
// chunks mediabunny puts into a WebM or MP4 file. The frame's hand-over waits while the
// encoder has frames enough to do, so that the frames never pile up in memory.
import createVorelintVideo from './vorelint-video.js';
import {
  BufferTarget, EncodedPacket, EncodedVideoPacketSource, Mp4OutputFormat, Output, WebMOutputFormat,
} from './mediabunny.js';
import { codecOf, I420Frame } from './video_frames.js';

// The encoder works on at most this many frames at once before the next is handed over.
const mostQueued = 4;

self.onmessage = (message) => {
  make(message.data).catch(stop);
};

// The encoder or the muxer failed: said, and this worker ends (the program waiting in a
// frame's hand-over with it).
function stop(error) {
  postMessage({ failed: String((error && error.message) || error) });
  self.close();
}

// options: { keys, fps, speedMilli, holdMs, scale, format: 'webm' | 'mp4' }.
async function make(options) {
  let plan = null;
  let refusal = '';
  let render = null;
  const sink = {
    plan(frames, keys, colors, software) { plan = { frames, keys, colors, software }; },
    refused(message) { refusal = message; },
    frame(colors, index) { return render(colors, index); },
  };
  const program = await createVorelintVideo({ videoSink: sink, printErr: (text) => console.warn(text) });
  const timing = [options.keys, options.fps, options.speedMilli, options.holdMs];
  const types = ['string', 'number', 'number', 'number'];
  if (program.ccall('plan_video', 'number', types, timing) < 0) {
    postMessage({ refused: refusal });
    return;
  }
  postMessage({ planned: { frames: plan.frames, keys: plan.keys } });

  const width = 640 * options.scale;
  const height = 480 * options.scale;
  const codec = codecOf(options.format, width, height);
  const output = new Output({
    // MP4's tags of any name, as FFmpeg writes and reads them (mdta).
    format: options.format === 'mp4' ? new Mp4OutputFormat({ metadataFormat: 'mdta' }) : new WebMOutputFormat(),
    target: new BufferTarget(),
  });
  const source = new EncodedVideoPacketSource(codec.muxed);
  output.addVideoTrack(source, { frameRate: options.fps });
  const raw = plan.keys === null ? {} : { VORELINT_KEYS: plan.keys };
  output.setMetadataTags({ comment: plan.software, raw });
  await output.start();

  let failure = null;
  let added = Promise.resolve();
  const encoder = new VideoEncoder({
    output(chunk, meta) {
      const packet = EncodedPacket.fromEncodedChunk(chunk);
      added = added.then(() => source.add(packet, meta));
    },
    error(error) {
      failure = error;
      encoder.dispatchEvent(new Event('dequeue'));  // a frame that waits for room stops
    },
  });
  encoder.configure({ codec: codec.name, width, height, framerate: options.fps, latencyMode: 'quality', ...codec.settings });
  const frames = new I420Frame(plan.colors, options.scale);
  const duration = 1e6 / options.fps;
  render = async (colors, index) => {
    if (failure) stop(failure);
    const frame = frames.frame(colors, Math.round(index * duration), Math.round(duration));
    encoder.encode(frame, { keyFrame: index % (options.fps * 10) === 0, ...codec.perFrame });
    frame.close();
    if (index % 10 === 0) postMessage({ progress: { done: index + 1, frames: plan.frames } });
    while (encoder.encodeQueueSize > mostQueued && !failure) {
      await new Promise((resolve) => encoder.addEventListener('dequeue', resolve, { once: true }));
    }
    if (failure) stop(failure);
  };
  await program.ccall('render_video', 'number', types, timing, { async: true });
  await encoder.flush();
  await added;
  if (failure) throw failure;
  encoder.close();
  await output.finalize();
  const file = output.target.buffer;
  postMessage({ video: { file, type: options.format === 'mp4' ? 'video/mp4' : 'video/webm', withKeys: plan.keys !== null } }, [file]);
}
