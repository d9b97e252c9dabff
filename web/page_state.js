// What the page is doing, for a person's curiosity and for the tests and benchmarks
// (window.vorelint): the screens drawn on the canvas so far, the screens received,
// whether the program waits for a key, its exit status once it ended, why it could not
// run, whether the keys of the address are being typed (the person's held); when
// (performance.now) the last event went to it and the last wait began; the last link
// given, and the keys and picture of the last screen once it ended.
export const page = (window.vorelint = {
  draws: 0, framesShown: 0, waiting: false, ended: null, title: '', failure: '', typing: false,
  sentAt: 0, waitingAt: 0, link: '', kept: null, description: '', copied: '',
});
