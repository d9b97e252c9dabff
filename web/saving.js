// The pictures the page saves: the screen's PNG file as the picture tool writes it
// (the program makes it), named as the program's screenshots; and the screen re-plotted,
// at 3840 x 2880 (a PNG file) or as an SVG file: its keys drawn again by the picture
// tool's code in a worker of their own (replot_worker.js), the shapes drawn by the page
// (replot.js), the PNG file made there with the keys, as vorelint-shot --style points
// writes them.
import { download, fileName } from './download.js';
import { say } from './notes.js';
import { replotColours, replotSvg } from './replot.js';

export function savePicture(png, withKeys) {
  if (!png) {
    say('The picture could not be made.');
    return;
  }
  download(new Blob([png], { type: 'image/png' }), fileName(new Date(), '.png'));
  say(withKeys ? 'The picture is saved, with its keys.'
    : 'The picture is saved without its keys: they are more than a picture holds.');
}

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

// kind: '4k' or 'svg'.
export async function saveReplot(keys, kind) {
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
