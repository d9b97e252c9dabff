// The page's keys. A keydown becomes the program's key as in the window: the character
// typed in the user's layout (the keypad's too, with NumLock on), Enter 13, Esc 27,
// Backspace 8, Tab 9, Ctrl+letter 1 to 26, and code 0 with the PC scan code for the
// cursor, editing and function keys (the keypad's, with NumLock off). Alt+Enter,
// Ctrl+F11 and Ctrl+F12 are the page's own and never reach the program.

// The codes of the keys and the kinds of the events come from the program's own tables,
// written into pc_keys.js when the page is built (src/backends/web/make_page_keys.cpp).
import { controlCharacters, eventKind, scanCodes } from './pc_keys.js';

export { eventKind };

// An event for the program is its kind in the top byte and its value below, as
// src/backends/web/web_backend.cpp reads it. A character goes as its code point: the
// program gives it its code page 437 byte.
export function programEvent(kind, value = 0) {
  return (kind << 24) | value;
}

// What a keydown does: { command } for the page's own keys ('fullscreen', 'slower',
// 'faster'; none while the key repeats), { event } for a key of the program, or null for
// a key that gives nothing (a modifier alone, a dead key, the system's shortcuts).
export function decodeKeydown(key) {
  if (key.key === 'Enter' && key.altKey) return key.repeat ? {} : { command: 'fullscreen' };
  if (key.ctrlKey && (key.key === 'F11' || key.key === 'F12')) {
    return key.repeat ? {} : { command: key.key === 'F11' ? 'slower' : 'faster' };
  }
  if (key.metaKey || key.isComposing) return null;
  // AltGr, which some systems report as Ctrl+Alt, types characters of its own.
  const altGraph = key.getModifierState ? key.getModifierState('AltGraph') : false;
  const control = key.ctrlKey && !key.altKey && !altGraph;
  if (control && /^[a-z]$/i.test(key.key)) {
    return { event: programEvent(eventKind.key, key.key.toLowerCase().charCodeAt(0) - 96) };
  }
  if (key.key in controlCharacters) {
    return { event: programEvent(eventKind.key, controlCharacters[key.key]) };
  }
  if (key.key in scanCodes) return { event: programEvent(eventKind.key, scanCodes[key.key] << 8) };
  if (!control && [...key.key].length === 1) {
    return { event: programEvent(eventKind.character, key.key.codePointAt(0)) };
  }
  return null;
}
