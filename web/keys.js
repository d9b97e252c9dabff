// The page's keys. The page takes only what the program reads and no browser needs: the
// characters as typed in the user's layout, without Ctrl, Alt or Meta (AltGr's count as
// typed); Enter 13, Esc 27 and Backspace 8; the arrows and the keypad's keys (code 0 with
// the PC scan code, where NumLock is off); and its own Alt+Enter and the faces' keys
// (src/faces/common/face_keys.h: Ctrl+F11 and Ctrl+F12 the speed, Shift+F8 Save picture,
// Shift+F9 a recording, Shift+F11 or Pause pause), which never reach the program. Every
// other key is left to the browser: Tab, the other function keys (F5 and Ctrl+F5 reload),
// Ctrl+R, Alt+Left and the rest of its shortcuts.

// The codes of the keys and the kinds of the events come from the program's own tables,
// written into pc_keys.js when the page is built (src/faces/web/make_page_tables.cpp).
import { controlCharacters, eventKind, faceKeys, scanCodes } from './pc_keys.js';

export { eventKind };

// An event for the program is its kind in the top byte and its value below, as
// src/faces/web/web_face.cpp reads it. A character goes as its code point: the
// program gives it its code page 437 byte.
export function programEvent(kind, value = 0) {
  return (kind << 24) | value;
}

const arrows = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight']);
const keypad = 3;  // KeyboardEvent.DOM_KEY_LOCATION_NUMPAD

// The face's command of a function key with exactly its modifiers (the others are the
// browser's), or of Pause with any; else undefined.
function faceCommand(key) {
  const held = (entry, modifier) => key[`${modifier}Key`] === entry[modifier];
  const found = faceKeys.find((entry) => entry.key === key.key && !key.metaKey
    && (entry.key === 'Pause' || ['shift', 'ctrl', 'alt'].every((m) => held(entry, m))));
  return found && found.command;
}

// What a keydown does: { command } for the page's own keys ('fullscreen', 'slower',
// 'faster', 'picture', 'record', 'pause'; none while the key repeats), { event } for a key
// of the program, or null for
// a key that is the browser's (its shortcuts, Tab, the function keys), or gives nothing
// (a modifier alone, a dead key, a character being composed).
export function decodeKeydown(key) {
  const only = (modifier) => ['ctrlKey', 'altKey', 'metaKey'].every((m) => key[m] === (m === modifier));
  if (key.key === 'Enter' && only('altKey')) return key.repeat ? {} : { command: 'fullscreen' };
  const command = faceCommand(key);
  if (command) return key.repeat ? {} : { command };
  if (key.isComposing) return null;
  // AltGr, which some systems report as Ctrl+Alt, types characters of its own.
  const altGraph = key.getModifierState ? key.getModifierState('AltGraph') : false;
  if (key.metaKey || ((key.ctrlKey || key.altKey) && !altGraph)) return null;
  if (key.key in controlCharacters) {
    return { event: programEvent(eventKind.key, controlCharacters[key.key]) };
  }
  if (key.key in scanCodes && (arrows.has(key.key) || key.location === keypad)) {
    return { event: programEvent(eventKind.key, scanCodes[key.key] << 8) };
  }
  if ([...key.key].length === 1) {
    return { event: programEvent(eventKind.character, key.key.codePointAt(0)) };
  }
  return null;
}
