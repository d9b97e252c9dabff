// The page's own rules, without a browser: which keydown gives which key of the program
// (or a command of the page), how large the screen is shown, the blink's phases, the
// keys in the page's address, the frames of its videos, and why the program could not
// start. The
// page's scripts as the web build leaves them in its site (VORELINT_WEB_BUILD), beside the
// key tables made from the program's own.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import test from 'node:test';
import { pathToFileURL } from 'node:url';

const site = path.join(process.env.VORELINT_WEB_BUILD, 'site');
const script = (name) => import(pathToFileURL(path.join(site, name)).href);
const { decodeKeydown, eventKind, programEvent } = await script('keys.js');
const { ScreenView, blinkVisibleAt, differingRows, frameSize, smoothed, untilBlinkTurns } = await script('screen.js');
const { addressWithKeys, keysOfAddress } = await script('address.js');
const { startFailure, startFailureSentence } = await script('failure.js');
const { I420Frame, decimalOf, yuvOf } = await script('video_frames.js');

const key = (code, scan = 0) => ({ event: programEvent(eventKind.key, code | (scan << 8)) });
const character = (text) => ({ event: programEvent(eventKind.character, text.codePointAt(0)) });

function keydown(name, modifiers = {}) {
  return {
    key: name, ctrlKey: false, altKey: false, metaKey: false, shiftKey: false, repeat: false,
    isComposing: false, location: 0, ...modifiers,
    getModifierState: (which) => which === 'AltGraph' && Boolean(modifiers.altGraph),
  };
}
const onKeypad = { location: 3 };

test('keydown gives the program the keys it reads, the page its own, the browser the rest', () => {
  const program = [
    ['a character as typed', keydown('8'), character('8')],
    ['the keypad with NumLock on', keydown('+', onKeypad), character('+')],
    ['a character of the layout', keydown('é'), character('é')],
    ['a character beyond the BMP', keydown('😀'), character('😀')],
    ['a shifted letter', keydown('N', { shiftKey: true }), character('N')],
    ['the space bar', keydown(' '), character(' ')],
    ['AltGr reported as Ctrl+Alt', keydown('@', { ctrlKey: true, altKey: true, altGraph: true }), character('@')],
    ['Enter', keydown('Enter'), key(13)],
    ['the keypad\'s Enter', keydown('Enter', onKeypad), key(13)],
    ['Esc', keydown('Escape'), key(27)],
    ['Backspace', keydown('Backspace'), key(8)],
    ['an arrow', keydown('ArrowUp'), key(0, 72)],
    ['Shift with an arrow', keydown('ArrowLeft', { shiftKey: true }), key(0, 75)],
    ['the keypad\'s 7 with NumLock off', keydown('Home', onKeypad), key(0, 71)],
    ['the keypad\'s point with NumLock off', keydown('Delete', onKeypad), key(0, 83)],
    ['a key held down', keydown('2', { repeat: true }), character('2')],
  ];
  const page = [
    ['Alt+Enter', keydown('Enter', { altKey: true }), { command: 'fullscreen' }],
    ['Alt+Enter held down', keydown('Enter', { altKey: true, repeat: true }), {}],
    ['Ctrl+F11', keydown('F11', { ctrlKey: true }), { command: 'slower' }],
    ['Ctrl+F12', keydown('F12', { ctrlKey: true }), { command: 'faster' }],
    ['Ctrl+F12 held down', keydown('F12', { ctrlKey: true, repeat: true }), {}],
    ['Shift+F8', keydown('F8', { shiftKey: true }), { command: 'picture' }],
    ['Shift+F9', keydown('F9', { shiftKey: true }), { command: 'record' }],
    ['Shift+F11', keydown('F11', { shiftKey: true }), { command: 'pause' }],
    ['Pause', keydown('Pause'), { command: 'pause' }],
    ['Alt+Pause', keydown('Pause', { altKey: true }), { command: 'pause' }],
    ['Shift+F8 held down', keydown('F8', { shiftKey: true, repeat: true }), {}],
  ];
  const browser = [
    ['F5', keydown('F5')],
    ['Ctrl+F5', keydown('F5', { ctrlKey: true })],
    ['Ctrl+Shift+F5', keydown('F5', { ctrlKey: true, shiftKey: true })],
    ['Shift+F10', keydown('F10', { shiftKey: true })],
    ['Ctrl+Shift+F8', keydown('F8', { ctrlKey: true, shiftKey: true })],
    ['Ctrl+R', keydown('r', { ctrlKey: true })],
    ['Ctrl+Shift+R', keydown('R', { ctrlKey: true, shiftKey: true })],
    ...['l', 'f', 'd', 'p', 's', 'h', 'w', 't'].map((letter) => [`Ctrl+${letter.toUpperCase()}`, keydown(letter, { ctrlKey: true })]),
    ['Ctrl with a digit', keydown('1', { ctrlKey: true })],
    ['Alt+Left', keydown('ArrowLeft', { altKey: true })],
    ['Ctrl+Right', keydown('ArrowRight', { ctrlKey: true })],
    ['Alt with a letter', keydown('d', { altKey: true })],
    ['Meta with a letter', keydown('c', { metaKey: true })],
    ['Tab', keydown('Tab')],
    ['Shift+Tab', keydown('Tab', { shiftKey: true })],
    ['F1', keydown('F1')],
    ['F11', keydown('F11')],
    ['F12', keydown('F12')],
    ['Ctrl+Enter', keydown('Enter', { ctrlKey: true })],
    ['Ctrl+Alt+Enter', keydown('Enter', { ctrlKey: true, altKey: true })],
    ['Ctrl+Alt+F12', keydown('F12', { ctrlKey: true, altKey: true })],
    ['Home beside the letters', keydown('Home')],
    ['Page Down beside the letters', keydown('PageDown')],
    ['Delete beside the letters', keydown('Delete')],
    ['Shift alone', keydown('Shift', { shiftKey: true })],
    ['a dead key', keydown('Dead')],
    ['an unknown key', keydown('Unidentified')],
    ['a character being composed', keydown('a', { isComposing: true })],
  ];
  for (const [what, event, expected] of [...program, ...page, ...browser.map(([w, e]) => [w, e, null])]) {
    assert.deepEqual(decodeKeydown(event), expected, what);
  }
});

test('the screen is shown at a whole scale where it loses at most a fifth, else 4:3, filtered below 1x', () => {
  const cases = [
    [[800, 555], [640, 480], false],      // a small window: 1x
    [[1920, 1080], [1280, 960], false],   // 2x beside a 1440 x 1080 picture
    [[1366, 768], [1024, 768], false],    // 1x would lose more than a fifth
    [[2560, 1440], [1920, 1440], false],  // 3x
    [[600, 400], [533, 400], true],       // smaller than the screen: 4:3, filtered
    [[639, 479], [638, 479], true],       // a pixel short of it
    [[640, 1000], [640, 480], false],     // a tall box: its width
  ];
  for (const [[width, height], [w, h], filtered] of cases) {
    const size = frameSize(width, height);
    assert.deepEqual(size, { width: w, height: h }, `${width} x ${height}`);
    assert.equal(smoothed(size), filtered, `${width} x ${height} filtered`);
  }
});

test('blinking characters show for 16 frames of 70 Hz and hide for as long', () => {
  assert.equal(blinkVisibleAt(0), true);
  assert.equal(blinkVisibleAt(228), true);    // 228 ms is 15.96 frames
  assert.equal(blinkVisibleAt(229), false);   // 16.03 frames
  assert.equal(blinkVisibleAt(457), false);
  assert.equal(blinkVisibleAt(458), true);    // 32.06 frames
});

// The window's own rules (src/faces/common/shown_frame.cpp), as the web build wrote them
// for a table of sizes and of every millisecond of the blink's first seconds.
const windowCases = JSON.parse(fs.readFileSync(
  path.join(process.env.VORELINT_WEB_BUILD, 'wasm', 'shown_frame_cases.json'), 'utf8'));

test('the page shows the frame at the size the window does, for every size of the table', () => {
  assert.ok(windowCases.frames.length > 1000);
  for (const [width, height, w, h] of windowCases.frames) {
    assert.deepEqual(frameSize(width, height), { width: w, height: h }, `${width} x ${height}`);
  }
});

test('the blink shows and turns at the window\'s times', () => {
  assert.ok(windowCases.blinks.length > 1000);
  for (const [at, visible, next] of windowCases.blinks) {
    assert.equal(blinkVisibleAt(at), visible === 1, `visible at ${at} ms`);
    // The window's turn is the page's, rounded up to a whole millisecond.
    assert.equal(Math.ceil(at + untilBlinkTurns(at) - 1e-6), next, `the turn after ${at} ms`);
  }
});

test('the time until the blink turns', () => {
  assert.ok(Math.abs(untilBlinkTurns(0) - 16000 / 70) < 1e-9);
  assert.ok(Math.abs(untilBlinkTurns(200) - (16000 / 70 - 200)) < 1e-9);
  for (const at of [0, 100, 228, 229, 457, 1000, 123456.7]) {
    const turn = at + untilBlinkTurns(at);
    assert.ok(untilBlinkTurns(at) > 0, `${at}`);
    assert.equal(blinkVisibleAt(turn - 0.01), blinkVisibleAt(at), `the phase holds until the turn from ${at}`);
    assert.notEqual(blinkVisibleAt(turn + 0.01), blinkVisibleAt(at), `and turns then, from ${at}`);
  }
});

// A canvas that keeps what is drawn on it: the rows each time, all of them or a few.
function recordingCanvas() {
  const canvas = { width: 640, height: 480, style: {}, drawn: [] };
  canvas.getContext = () => ({
    createImageData: (width, height) => ({ width, height, data: new Uint8ClampedArray(width * height * 4) }),
    putImageData: (image, x, y, ...dirty) => {
      canvas.drawn.push(dirty.length ? [dirty[1], dirty[1] + dirty[3] - 1] : [0, image.height - 1]);
    },
  });
  return canvas;
}

test('the canvas is drawn again only for a new screen or a turn of the blink, which its blinking rows show', () => {
  const canvas = recordingCanvas();
  const view = new ScreenView(canvas);
  assert.equal(view.refresh(0), false, 'nothing before the first screen');
  const graphics = { pixels: new Uint8Array(640 * 480), hidden: null, width: 640, height: 480 };
  view.show(graphics);
  assert.equal(view.blinks(), false);
  assert.deepEqual([view.refresh(10), view.refresh(20), view.refresh(5000)], [true, false, false]);
  // The text screen with its row 9 (pixel rows 128 to 143) blinking.
  const visible = new Uint8Array(640 * 400);
  visible.fill(7, 130 * 640 + 8, 141 * 640 + 16);
  const text = { pixels: visible, hidden: new Uint8Array(640 * 400), width: 640, height: 400 };
  view.show(text);
  assert.equal(view.blinks(), true);
  const turn = untilBlinkTurns(6000);
  assert.deepEqual([view.refresh(6000), view.refresh(6000 + turn / 2), view.refresh(6000 + turn + 1),
    view.refresh(6000 + turn + 2), view.refresh(6000 + 3 * turn)], [true, false, true, false, true]);
  assert.deepEqual(canvas.drawn, [[0, 479], [0, 399], [130, 141], [130, 141]]);
  assert.deepEqual([canvas.width, canvas.height], [640, 400]);
  // A text screen without blinking characters is drawn once.
  view.show({ pixels: visible, hidden: visible.slice(), width: 640, height: 400 });
  assert.deepEqual([view.blinks(), view.refresh(7000), view.refresh(7000 + turn)], [false, true, false]);
});

test('the rows in which two pictures differ', () => {
  const a = new Uint8Array(4 * 5);
  assert.equal(differingRows(a, a.slice(), 4), null);
  const b = a.slice();
  b[4 * 1 + 3] = 1;
  b[4 * 3] = 2;
  assert.deepEqual(differingRows(a, b, 4), { first: 1, last: 3 });
  b[4 * 4 + 3] = 1;
  assert.deepEqual(differingRows(a, b, 4), { first: 1, last: 4 });
});

test('the keys of an address: decoded, and bad escapes refused at their character of the keys', () => {
  const cases = [
    ['', { keys: null }],
    ['#top', { keys: null }],
    ['#keys=', { keys: '' }],
    ['#keys=886', { keys: '886' }],
    ['#keys=2+4', { keys: '2+4' }],
    ['#keys=%3Cafter%20300%3Ex', { keys: '<after 300>x' }],
    ['#keys=%C3%A9%C3%A9', { keys: 'éé' }],
    ['#keys=%e2%98%ba8', { keys: '☺8' }],
    ['#keys=8%ZZ', { keys: null, error: "the keys in the address: a '%' without two hexadecimal digits after it at character 2" }],
    ['#keys=%C3%A98%', { keys: null, error: "the keys in the address: a '%' without two hexadecimal digits after it at character 3" }],
    ['#keys=%C3%A9%4', { keys: null, error: "the keys in the address: a '%' without two hexadecimal digits after it at character 2" }],
    ['#keys=8%E9', { keys: null, error: 'the keys in the address: %-escapes that are not UTF-8 at character 2' }],
    ['#keys=%C3', { keys: null, error: 'the keys in the address: %-escapes that are not UTF-8 at character 1' }],
  ];
  for (const [hash, expected] of cases) assert.deepEqual(keysOfAddress(hash), expected, hash);
});

test('an address with keys gives them back, + as typed, and no keys the page itself', () => {
  const page = 'https://example.org/vorelint/index.html';
  const scripts = ['886', '2222226+426<after 5447680>xs<after 4337663>', 'é ☺<lt>%#&=?', '<Esc><code 7>'];
  for (const keys of scripts) {
    const address = addressWithKeys(`${page}#keys=old`, keys);
    assert.ok(address.startsWith(`${page}#keys=`), address);
    assert.doesNotMatch(address.split('#keys=')[1], /[ <>"#%](?![0-9A-F]{2})/, address);
    assert.deepEqual(keysOfAddress(new URL(address).hash), { keys }, keys);
  }
  assert.equal(addressWithKeys(`${page}#keys=2`, '2+4'), `${page}#keys=2+4`);
  assert.equal(addressWithKeys(`${page}#keys=2`, ''), page);
});

// What Emscripten's runtime and the browser say when the program cannot start: the page
// gives each its own cause (the e2e test sees the missing and damaged files for real).
test('a failure before the first screen is said by its cause', () => {
  const cases = [
    ['OOM', 'memory'],
    ['RuntimeError: Aborted(OOM). Build with -sASSERTIONS for more info.', 'memory'],
    ['RangeError: WebAssembly.Memory(): could not allocate memory', 'memory'],
    ["failed to load wasm binary file at 'vorelint.wasm'", 'missing'],
    ['both async and sync fetching of the wasm failed', 'missing'],
    ["NetworkError: Failed to execute 'importScripts' on 'WorkerGlobalScope': The script at "
      + "'http://localhost:8000/vorelint.js' failed to load.", 'missing'],
    ['worker.js failed to load', 'missing'],
    ['Error: http://localhost:8000/vorelint.wasm: 404 File not found', 'missing'],
    ['Error: http://localhost:8000/vorelint.js: 403 Forbidden', 'missing'],
    ['Error: http://localhost:8000/vorelint.wasm: 500 Internal Server Error', 'internal'],
    ['CompileError: WebAssembly.instantiate(): expected magic word 00 61 73 6d, found 3c 21 44 4f @+0', 'missing'],
    ['RuntimeError: Aborted(CompileError: WebAssembly.instantiate(): section (code 10, "Code") '
      + 'extends past end of the module (length 245612, remaining bytes 990) @+1000)', 'damaged'],
    ["TypeError: Cannot read properties of undefined (reading 'receive')", 'internal'],
  ];
  for (const [message, cause] of cases) {
    assert.equal(startFailure(message), cause, message);
    assert.match(startFailureSentence[cause], /^vorelint (could not start|stopped)/, cause);
  }
  const sentences = new Set(Object.values(startFailureSentence));
  assert.equal(sentences.size, Object.keys(startFailureSentence).length, 'one sentence a cause');
});

// The 16 colours, as the program's palette gives them to the page.
const colors = [0, 0, 0, 0, 0, 170, 0, 170, 0, 0, 170, 170, 170, 0, 0, 170, 0, 170, 170, 85, 0, 170, 170, 170,
  85, 85, 85, 85, 85, 255, 85, 255, 85, 85, 255, 255, 255, 85, 85, 255, 85, 255, 255, 255, 85, 255, 255, 255];

test('the videos\' colours come back from BT.709\'s limited range within a level', () => {
  for (let c = 0; c < 16; c += 1) {
    const [y, cb, cr] = yuvOf(colors[3 * c], colors[3 * c + 1], colors[3 * c + 2]);
    const luma = (y - 16) / 219;
    const blue = (cb - 128) / 224;
    const red = (cr - 128) / 224;
    const back = [luma + 1.5748 * red, luma - 0.1873 * blue - 0.4681 * red, luma + 1.8556 * blue];
    back.forEach((value, i) => assert.ok(Math.abs(value * 255 - colors[3 * c + i]) <= 1.5,
      `colour ${c}: ${back.map((v) => Math.round(v * 255))}`));
  }
});

test('a video frame at 2x keeps each pixel\'s colour in its 2 x 2 of chroma; at 1x the mean', () => {
  const screen = new Uint8Array(640 * 480);
  for (let i = 0; i < screen.length; i += 1) screen[i] = (i * 7 + (i >> 9)) & 15;
  for (const scale of [2, 1]) {
    const frame = new I420Frame(colors, scale);
    const bytes = frame.fill(screen);
    const width = 640 * scale;
    const chroma = width * 480 * scale;
    const quarter = chroma / 4;
    for (const [x, y] of [[0, 0], [639, 479], [100, 37], [333, 222]]) {
      const colour = (pixel) => yuvOf(...colors.slice(3 * pixel, 3 * pixel + 3));
      assert.equal(bytes[y * scale * width + x * scale], colour(screen[y * 640 + x])[0], `Y at ${x}, ${y}`);
      if (scale === 2) {
        assert.equal(bytes[chroma + y * 640 + x], colour(screen[y * 640 + x])[1], `Cb at ${x}, ${y}`);
        assert.equal(bytes[chroma + quarter + y * 640 + x], colour(screen[y * 640 + x])[2], `Cr at ${x}, ${y}`);
      } else {
        const cx = x >> 1;
        const cy = y >> 1;
        const around = [[0, 0], [1, 0], [0, 1], [1, 1]].map(([dx, dy]) => colour(screen[(2 * cy + dy) * 640 + 2 * cx + dx]));
        const mean = (i) => (around.reduce((sum, c) => sum + c[i], 0) + 2) >> 2;
        assert.equal(bytes[chroma + cy * 320 + cx], mean(1), `Cb at ${cx}, ${cy}`);
        assert.equal(bytes[chroma + quarter + cy * 320 + cx], mean(2), `Cr at ${cx}, ${cy}`);
      }
    }
  }
});

test('a video\'s speed and hold are read as the picture tool reads them', () => {
  const cases = [['10000', 10000], ['0.001', 0.001], ['12.5', 12.5], ['1000000000', 1e9], [' 7 ', 7],
    ['0', NaN], ['1.0001', NaN], ['1e5', NaN], ['-3', NaN], ['', NaN], ['1,000', NaN], ['2000000000', NaN]];
  for (const [text, value] of cases) assert.deepEqual(decimalOf(text, 0.001, 1e9), value, text);
  assert.equal(decimalOf('0', 0, 3600), 0);
  assert.ok(Number.isNaN(decimalOf('3600.5', 0, 3600)));
});
