// The program's screen on the page's canvas. The canvas holds the screen's own pixels,
// 640 x 480 in graphics mode and 640 x 400 in text mode; the page shows it in a 4:3 box,
// pixels sharp, at the largest whole scale that fits unless that gives up more than a
// fifth of the largest 4:3 box that fits (the window's rule): the text screen stretched to
// the same 4:3 picture as a VGA monitor shows 80 x 25 text. Smaller than the screen, the
// picture is filtered, so that every row and column of a letter still counts. The numbers
// are the window's, written into shown_frame.js when the page is built
// (src/faces/web/make_page_tables.cpp), and its tests hold these rules to the window's.

import {
  blinkFrames, blinkRefreshRate, frameHeight, frameWidth, wholeScaleKeeps, wholeScaleOf,
} from './shown_frame.js';

// A phase of the blink, in milliseconds times the refresh rate.
const blinkPhase = 1000 * blinkFrames;

// Where the picture goes in a space of width x height device pixels: its size.
export function frameSize(width, height) {
  let w = width;
  let h = Math.floor((width * 3) / 4);
  if (width * 3 >= height * 4) {
    w = Math.floor((height * 4) / 3);
    h = height;
  }
  const scale = Math.min(Math.floor(width / frameWidth), Math.floor(height / frameHeight));
  if (scale >= 1 && wholeScaleOf * frameWidth * scale >= wholeScaleKeeps * w) {
    w = frameWidth * scale;
    h = frameHeight * scale;
  }
  return { width: w, height: h };
}

// Blinking characters show for 16 frames of 70 Hz and hide for as long.
export function blinkVisibleAt(milliseconds) {
  return Math.floor((milliseconds * blinkRefreshRate) / blinkPhase) % 2 === 0;
}

// How long from then until the blink's phase next turns.
export function untilBlinkTurns(milliseconds) {
  const phase = Math.floor((milliseconds * blinkRefreshRate) / blinkPhase);
  return ((phase + 1) * blinkPhase) / blinkRefreshRate - milliseconds;
}

// Whether a picture that is shown this large is filtered (below the screen's own size)
// or shows its pixels sharp.
export function smoothed(size) {
  return size.width < frameWidth;
}

// The rows, first and last, in which two pictures of the same size differ; null where
// they are alike.
export function differingRows(pixels, other, width) {
  let first = -1;
  let last = -1;
  for (let i = 0; i < pixels.length; ++i) {
    if (pixels[i] === other[i]) continue;
    const row = Math.floor(i / width);
    if (first < 0) first = row;
    last = row;
    i = (row + 1) * width - 1;  // the rest of the row
  }
  return first < 0 ? null : { first, last };
}

export class ScreenView {
  constructor(canvas) {
    this.canvas = canvas;
    this.context = canvas.getContext('2d', { alpha: false });
    this.colors = new Uint32Array(16);
    this.frame = null;
    this.images = null;  // the frame's phases in the colours: [visible, hidden]
    this.blinking = null;  // the rows of the frame that blink
    this.drawn = null;  // the colour numbers on the canvas now
  }

  // The 16 colours as 48 bytes of red, green and blue, from the program.
  setPalette(bytes) {
    const rgba = new Uint8Array(4);
    const word = new Uint32Array(rgba.buffer);
    for (let i = 0; i < 16; ++i) {
      rgba.set([bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2], 255]);
      this.colors[i] = word[0];
    }
    this.images = null;
    this.drawn = null;
  }

  // A frame from the program: { pixels, hidden, width, height }, hidden being the text
  // screen with its blinking characters hidden, or null.
  show(frame) {
    this.frame = frame;
    this.images = null;
    this.blinking = frame.hidden ? differingRows(frame.pixels, frame.hidden, frame.width) : null;
    this.drawn = null;
  }

  // Whether the frame shown blinks: it is to be drawn again when the phase turns.
  blinks() {
    return this.blinking !== null;
  }

  image(pixels) {
    const image = this.context.createImageData(this.frame.width, this.frame.height);
    const out = new Uint32Array(image.data.buffer);
    for (let i = 0; i < pixels.length; ++i) out[i] = this.colors[pixels[i] & 15];
    return image;
  }

  // Draws what is due at the time, if anything: a new frame, or the other phase of a
  // blinking one, which only its blinking rows change. Says whether it drew.
  refresh(milliseconds) {
    const frame = this.frame;
    if (!frame) return false;
    const hidden = this.blinks() && !blinkVisibleAt(milliseconds);
    const pixels = hidden ? frame.hidden : frame.pixels;
    if (pixels === this.drawn) return false;
    if (this.canvas.width !== frame.width || this.canvas.height !== frame.height) {
      this.canvas.width = frame.width;
      this.canvas.height = frame.height;
    }
    const turn = this.images !== null && this.drawn !== null;
    if (!this.images) this.images = [this.image(frame.pixels), frame.hidden && this.image(frame.hidden)];
    const image = this.images[hidden ? 1 : 0];
    if (turn) {
      const rows = this.blinking;
      this.context.putImageData(image, 0, 0, 0, rows.first, frame.width, rows.last - rows.first + 1);
    } else {
      this.context.putImageData(image, 0, 0);
    }
    this.drawn = pixels;
    return true;
  }

  // Sizes the canvas for the space it has, in CSS pixels of the box.
  fit(boxWidth, boxHeight) {
    const ratio = window.devicePixelRatio || 1;
    const size = frameSize(Math.floor(boxWidth * ratio), Math.floor(boxHeight * ratio));
    this.canvas.style.width = `${size.width / ratio}px`;
    this.canvas.style.height = `${size.height / ratio}px`;
    this.canvas.classList.toggle('smoothed', smoothed(size));
  }
}
