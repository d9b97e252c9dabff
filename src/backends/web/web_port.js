// The JavaScript side of web_backend.cpp: each function hands over to the channel that
// the worker (web/worker.js) gives the program as Module.channel. Where events come
// through shared memory the waits block the worker (Atomics.wait); in the ASYNCIFY build
// they unwind the program and return to the worker's event loop until an event or the
// time comes.
mergeInto(LibraryManager.library, {
  web_take_event: function () {
    return Module['channel'].takeEvent();
  },
  web_wait: function (milliseconds) {
#if ASYNCIFY
    return Asyncify.handleSleep(function (wakeUp) {
      Module['channel'].whenEvent(milliseconds, wakeUp);
    });
#else
    Module['channel'].waitForEvent(milliseconds);
#endif
  },
  web_yield: function () {
#if ASYNCIFY
    return Asyncify.handleSleep(function (wakeUp) {
      Module['channel'].afterMessages(wakeUp);
    });
#endif
  },
  web_show: function (pixels, width, height, hidden, waiting) {
    var size = width * height;
    Module['channel'].show(HEAPU8.slice(pixels, pixels + size), width, height,
                           hidden ? HEAPU8.slice(hidden, hidden + size) : null, !!waiting);
  },
  web_palette: function (colors) {
    Module['channel'].palette(HEAPU8.slice(colors, colors + 48));
  },
  web_title: function (title) {
    Module['channel'].title(UTF8ToString(title));
  },
  web_ended: function (status) {
    Module['channel'].ended(status);
  },
});
