#pragma once
// The page's events for the program: its kind in the top byte and its value below, as
// web/keys.js makes them (make_page_tables writes these kinds into the page's scripts).
enum EventKind : int {
  key_event = 0,        // a key without a character: code | scan code << 8
  character_event = 1,  // a typed character: its Unicode code point
  slower_event = 2,     // the speed cap one step down
  faster_event = 3,     // and up
  link_event = 4,       // the page asks for the keys of the screen as it stands
  picture_event = 5,    // and for the picture tool's PNG file of it
  pause_event = 6,      // pause, or go on
  drop_script_event = 7,  // the rest of the address's keys dropped, while they are typed
  copy_event = 8,       // the page asks for the picture and its keys, for the clipboard
  handed_event = 9,     // a file or a link dropped or pasted on the page, which the worker holds
};
