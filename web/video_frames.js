// What the page's videos are made of, apart from the browser: the codec of each format, and
// the frames, the screen's 640 x 480 colour numbers as 4:2:0 pictures (I420) of HD
// video's colours (BT.709, limited range), each screen pixel a square of scale x scale.
// From scale 2 on each 2 x 2 square of the chroma planes holds one screen pixel, so that
// its colour is kept whole.

// The codec string WebCodecs takes, mediabunny's name of it, the encoder's settings and
// each frame's: VP9 in the "quantizer" mode, the same quality in every frame; H.264, whose
// encoder in Chromium has no such mode, at a rate that keeps the colours as well.
export function codecOf(format, width, height) {
  const large = width * height > 2228224;  // beyond VP9's level 4 and H.264's 4.0
  if (format === 'mp4') {
    return {
      name: large ? 'avc1.640032' : 'avc1.640028', muxed: 'avc',
      settings: { bitrate: 16e6 * (width * height) / (1280 * 960), avc: { format: 'avc' } }, perFrame: {},
    };
  }
  return {
    name: large ? 'vp09.00.50.08' : 'vp09.00.40.08', muxed: 'vp9',
    settings: { bitrateMode: 'quantizer' }, perFrame: { vp9: { quantizer: 8 } },
  };
}

// A number with at most three decimals from lowest to highest, as the picture tool takes
// --speed and --hold, or NaN.
export function decimalOf(text, lowest, highest) {
  if (!/^\d{1,12}(\.\d{1,3})?$/.test(text.trim())) return NaN;
  const value = Number(text.trim());
  return value >= lowest && value <= highest ? value : NaN;
}

// Y, Cb and Cr of an RGB colour in BT.709's limited range.
export function yuvOf(red, green, blue) {
  const [r, g, b] = [red / 255, green / 255, blue / 255];
  const y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  return [Math.round(16 + 219 * y), Math.round(128 + 224 * (b - y) / 1.8556),
    Math.round(128 + 224 * (r - y) / 1.5748)];
}

// The planes of one frame, filled again for each.
export class I420Frame {
  // colors: the 16 colours, 3 bytes each.
  constructor(colors, scale) {
    this.scale = scale;
    this.width = 640 * scale;
    this.height = 480 * scale;
    this.table = [];
    for (let c = 0; c < 16; c += 1) this.table.push(yuvOf(colors[3 * c], colors[3 * c + 1], colors[3 * c + 2]));
    this.chromaWidth = this.width / 2;
    this.chromaHeight = this.height / 2;
    this.bytes = new Uint8Array(this.width * this.height + 2 * this.chromaWidth * this.chromaHeight);
  }

  // The planes of the screen's colour numbers: Y for each pixel, Cb and Cr the mean of
  // each 2 x 2 square's.
  fill(colors) {
    const { scale, width, table, chromaWidth, chromaHeight, bytes } = this;
    for (let y = 0; y < this.height; y += 1) {
      const row = ((y / scale) | 0) * 640;
      const line = y * width;
      for (let x = 0; x < width; x += 1) bytes[line + x] = table[colors[row + ((x / scale) | 0)] & 15][0];
    }
    const cb = width * this.height;
    const cr = cb + chromaWidth * chromaHeight;
    for (let y = 0; y < chromaHeight; y += 1) {
      for (let x = 0; x < chromaWidth; x += 1) {
        let u = 0;
        let v = 0;
        for (const [dx, dy] of [[0, 0], [1, 0], [0, 1], [1, 1]]) {
          const colour = table[colors[(((2 * y + dy) / scale) | 0) * 640 + (((2 * x + dx) / scale) | 0)] & 15];
          u += colour[1];
          v += colour[2];
        }
        bytes[cb + y * chromaWidth + x] = (u + 2) >> 2;
        bytes[cr + y * chromaWidth + x] = (v + 2) >> 2;
      }
    }
    return bytes;
  }

  // A VideoFrame of the colour numbers, shown from `timestamp` for `duration` (in
  // microseconds).
  frame(colors, timestamp, duration) {
    return new VideoFrame(this.fill(colors), {
      format: 'I420', codedWidth: this.width, codedHeight: this.height, timestamp, duration,
      colorSpace: { primaries: 'bt709', transfer: 'bt709', matrix: 'bt709', fullRange: false },
    });
  }
}
