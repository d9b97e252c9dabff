// The JavaScript side of web_face.cpp: each function hands over to the channel that
// the worker (web/worker.js) gives the program as Module.channel. The program is built
// with ASYNCIFY: its waits unwind it and return to the worker's event loop, where the
// page's events come as messages, until an event or the time comes.
mergeInto(LibraryManager.library, {
  web_take_event: function () {
    return Module['channel'].takeEvent();
  },
  web_wait: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['channel'].whenEvent(milliseconds, wakeUp);
    });
  },
  web_yield: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['channel'].afterMessages(wakeUp);
    });
  },
  web_show: function (pixels, width, height, hidden, waiting) {
    var size = width * height;
    Module['channel'].show(HEAPU8.slice(pixels, pixels + size), width, height,
                           hidden ? HEAPU8.slice(hidden, hidden + size) : null, !!waiting);
  },
  web_waiting: function () {
    Module['channel'].waiting();
  },
  web_spoken: function (text) {
    Module['channel'].spoken(UTF8ToString(text));
  },
  web_palette: function (colors) {
    Module['channel'].palette(HEAPU8.slice(colors, colors + 48));
  },
  web_typing: function (typing) {
    Module['channel'].typing(!!typing);
  },
  web_title: function (title) {
    Module['channel'].title(UTF8ToString(title));
  },
  web_ended: function (status) {
    Module['channel'].ended(status);
  },
  web_address_keys_size: function () {
    var keys = Module['channel'].addressKeys;
    return typeof keys === 'string' ? lengthBytesUTF8(keys) : -1;
  },
  web_address_keys: function (out, room) {
    stringToUTF8(Module['channel'].addressKeys, out, room);
  },
  web_keys_refused: function (message) {
    Module['channel'].keysRefused(UTF8ToString(message));
  },
  web_link: function (keys) {
    Module['channel'].link(keys ? UTF8ToString(keys) : null);
  },
  web_picture: function (png, size, withKeys) {
    Module['channel'].picture(png ? HEAPU8.slice(png, png + size) : null, !!withKeys);
  },
  web_copied: function (png, size, keys) {
    Module['channel'].copied(png ? HEAPU8.slice(png, png + size) : null, keys ? UTF8ToString(keys) : null);
  },
  web_description: function (text) {
    Module['channel'].description(UTF8ToString(text));
  },
  web_handed_name_size: function () {
    var handed = Module['channel'].handed[0];
    return handed ? lengthBytesUTF8(handed.name) : -1;
  },
  web_handed_name: function (out, room) {
    stringToUTF8(Module['channel'].handed[0].name, out, room);
  },
  web_handed_size: function () {
    var handed = Module['channel'].handed[0];
    return handed ? handed.bytes.length : -1;
  },
  web_handed_bytes: function (out) {
    HEAPU8.set(Module['channel'].handed[0].bytes, out);
  },
  web_handed_script: function () {
    return !!Module['channel'].handed[0].script;
  },
  web_handed_done: function () {
    Module['channel'].handed.shift();
  },
  web_note: function (text) {
    Module['channel'].note(UTF8ToString(text));
  },
  web_kept: function (keys, png, size) {
    Module['channel'].kept(keys ? UTF8ToString(keys) : null, png ? HEAPU8.slice(png, png + size) : null);
  },
});
