// The JavaScript side of page_video_main.cpp: each function hands over to the sink that the
// worker (web/video_worker.js) gives the program as Module.videoSink. A frame's hand-over
// unwinds the program (ASYNCIFY) until the sink's promise is kept: the encoder has room.
mergeInto(LibraryManager.library, {
  web_video_frame: function (colors, frame) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['videoSink'].frame(HEAPU8.subarray(colors, colors + 640 * 480), frame).then(wakeUp);
    });
  },
  web_video_plan: function (frames, keys, colors, software) {
    Module['videoSink'].plan(frames, keys ? UTF8ToString(keys) : null,
                             HEAPU8.slice(colors, colors + 48), UTF8ToString(software));
  },
  web_video_refused: function (message) {
    Module['videoSink'].refused(UTF8ToString(message));
  },
});
