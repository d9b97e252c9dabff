// The page's own rules, without a browser: which keydown gives which key of the program
// (or a command of the page), how large the screen is shown, and the blink's phases. The
// page's scripts as the web build leaves them in its site (VORELINT_WEB_BUILD), beside the
// key tables made from the program's own.
import assert from 'node:assert/strict';
import path from 'node:path';
import test from 'node:test';
import { pathToFileURL } from 'node:url';

const site = path.join(process.env.VORELINT_WEB_BUILD, 'site');
const script = (name) => import(pathToFileURL(path.join(site, name)).href);
const { decodeKeydown, eventKind, programEvent } = await script('keys.js');
const { blinkVisibleAt, frameSize } = await script('screen.js');

const key = (code, scan = 0) => ({ event: programEvent(eventKind.key, code | (scan << 8)) });
const character = (text) => ({ event: programEvent(eventKind.character, text.codePointAt(0)) });

function keydown(name, modifiers = {}) {
  return {
    key: name, ctrlKey: false, altKey: false, metaKey: false, shiftKey: false, repeat: false,
    isComposing: false, ...modifiers,
    getModifierState: (which) => which === 'AltGraph' && Boolean(modifiers.altGraph),
  };
}

test('keydown gives the key the window gives', () => {
  const cases = [
    ['a character as typed', keydown('8'), character('8')],
    ['the keypad with NumLock on', keydown('+'), character('+')],
    ['a character of the layout', keydown('é'), character('é')],
    ['a character beyond the BMP', keydown('😀'), character('😀')],
    ['a shifted letter', keydown('N', { shiftKey: true }), character('N')],
    ['Alt with a character', keydown('x', { altKey: true }), character('x')],
    ['AltGr reported as Ctrl+Alt', keydown('@', { ctrlKey: true, altKey: true, altGraph: true }), character('@')],
    ['Enter', keydown('Enter'), key(13)],
    ['Ctrl+Enter', keydown('Enter', { ctrlKey: true }), key(13)],
    ['Esc', keydown('Escape'), key(27)],
    ['Backspace', keydown('Backspace'), key(8)],
    ['Shift+Tab', keydown('Tab', { shiftKey: true }), key(9)],
    ['Ctrl+A', keydown('a', { ctrlKey: true }), key(1)],
    ['Ctrl+Shift+Z', keydown('Z', { ctrlKey: true, shiftKey: true }), key(26)],
    ['an arrow (or the keypad with NumLock off)', keydown('ArrowUp'), key(0, 72)],
    ['Delete', keydown('Delete'), key(0, 83)],
    ['F1', keydown('F1'), key(0, 59)],
    ['F10', keydown('F10'), key(0, 68)],
    ['F11 without Ctrl', keydown('F11'), key(0, 133)],
    ['F12 without Ctrl', keydown('F12'), key(0, 134)],
    ['Alt+Enter', keydown('Enter', { altKey: true }), { command: 'fullscreen' }],
    ['Alt+Enter held down', keydown('Enter', { altKey: true, repeat: true }), {}],
    ['Ctrl+F11', keydown('F11', { ctrlKey: true }), { command: 'slower' }],
    ['Ctrl+F12', keydown('F12', { ctrlKey: true }), { command: 'faster' }],
    ['Ctrl+F12 held down', keydown('F12', { ctrlKey: true, repeat: true }), {}],
    ['a key held down', keydown('2', { repeat: true }), character('2')],
    ['Shift alone', keydown('Shift', { shiftKey: true }), null],
    ['a dead key', keydown('Dead'), null],
    ['an unknown key', keydown('Unidentified'), null],
    ['the system\'s shortcut', keydown('c', { metaKey: true }), null],
    ['Ctrl with a character that is no letter', keydown('1', { ctrlKey: true }), null],
    ['a character being composed', keydown('a', { isComposing: true }), null],
  ];
  for (const [what, event, expected] of cases) assert.deepEqual(decodeKeydown(event), expected, what);
});

test('the screen is shown at a whole scale where it loses at most a fifth, else 4:3', () => {
  const cases = [
    [[800, 555], [640, 480]],      // a small window: 1x
    [[1920, 1080], [1280, 960]],   // 2x beside a 1440 x 1080 picture
    [[1366, 768], [1024, 768]],    // 1x would lose more than a fifth
    [[2560, 1440], [1920, 1440]],  // 3x
    [[600, 400], [533, 400]],      // smaller than the screen: 4:3
    [[640, 1000], [640, 480]],     // a tall box: its width
  ];
  for (const [[width, height], [w, h]] of cases) {
    assert.deepEqual(frameSize(width, height), { width: w, height: h }, `${width} x ${height}`);
  }
});

test('blinking characters show for 16 frames of 70 Hz and hide for as long', () => {
  assert.equal(blinkVisibleAt(0), true);
  assert.equal(blinkVisibleAt(228), true);    // 228 ms is 15.96 frames
  assert.equal(blinkVisibleAt(229), false);   // 16.03 frames
  assert.equal(blinkVisibleAt(457), false);
  assert.equal(blinkVisibleAt(458), true);    // 32.06 frames
});
