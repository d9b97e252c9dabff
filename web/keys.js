// The page's keys. A keydown becomes the program's key as in the window: the character
// typed in the user's layout (the keypad's too, with NumLock on), Enter 13, Esc 27,
// Backspace 8, Tab 9, Ctrl+letter 1 to 26, and code 0 with the PC scan code for the
// cursor, editing and function keys (the keypad's, with NumLock off). Alt+Enter,
// Ctrl+F11 and Ctrl+F12 are the page's own and never reach the program.

// An event for the program is its kind in the top byte and its value below, as
// src/backends/web/web_backend.cpp reads it. A character goes as its code point: the
// program gives it its code page 437 byte.
export const eventKind = { key: 0, character: 1, slower: 2, faster: 3 };

export function programEvent(kind, value = 0) {
  return (kind << 24) | value;
}

const controlCharacters = { Enter: 13, Escape: 27, Backspace: 8, Tab: 9 };

// F11 and F12 have the codes of the enhanced keyboard.
const scanCodes = {
  ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77,
  Home: 71, End: 79, PageUp: 73, PageDown: 81, Insert: 82, Delete: 83,
  F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68,
  F11: 133, F12: 134,
};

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
