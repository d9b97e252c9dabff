// The program's own thread. The page (page.js) starts it with the way its events come:
// through shared memory, a ring of events that the program reads while it runs and waits
// on with Atomics.wait; or, where the page cannot have shared memory, as messages, which
// the ASYNCIFY build of the program takes each time it returns to this worker's event loop.
// Either way the screen goes to the page as messages.
'use strict';

let channel = null;

self.onmessage = (message) => {
  const data = message.data;
  if (data.start) start(data.start);
  else if (channel && 'event' in data) channel.receive(data.event);
};

// The ring's layout, as page.js writes it: the count of events written, the count taken,
// then the slots.
const written = 0;
const taken = 1;
const firstSlot = 2;

function sharedEvents(buffer) {
  const ring = new Int32Array(buffer);
  const slots = ring.length - firstSlot;
  return {
    takeEvent() {
      const next = ring[taken];
      if (next === Atomics.load(ring, written)) return -1;
      const event = ring[firstSlot + (next % slots)];
      Atomics.store(ring, taken, next + 1);
      return event;
    },
    waitForEvent(milliseconds) {
      const count = Atomics.load(ring, written);
      if (count !== ring[taken]) return;
      Atomics.wait(ring, written, count, milliseconds < 0 ? Infinity : milliseconds);
    },
  };
}

function messagedEvents() {
  const queue = [];
  let wake = null;
  let timer = 0;
  const wakeNow = () => {
    const wakeUp = wake;
    wake = null;
    clearTimeout(timer);
    if (wakeUp) wakeUp();
  };
  // A turn of the event loop without the 4 ms that nested timeouts are held back: the
  // messages queued before it are handled first.
  const turn = new MessageChannel();
  let afterTurn = null;
  turn.port1.onmessage = () => afterTurn();
  return {
    receive(event) {
      queue.push(event);
      if (wake) wakeNow();
    },
    takeEvent() {
      return queue.length ? queue.shift() : -1;
    },
    whenEvent(milliseconds, wakeUp) {
      if (queue.length) return wakeUp();
      wake = wakeUp;
      if (milliseconds >= 0) timer = setTimeout(wakeNow, milliseconds);
    },
    afterMessages(wakeUp) {
      afterTurn = wakeUp;
      turn.port2.postMessage(0);
    },
  };
}

function start({ events }) {
  channel = events ? sharedEvents(events) : messagedEvents();
  Object.assign(channel, {
    show(pixels, width, height, hidden, waiting) {
      const buffers = hidden ? [pixels.buffer, hidden.buffer] : [pixels.buffer];
      postMessage({ frame: { pixels, hidden, width, height, waiting } }, buffers);
    },
    palette(colors) {
      postMessage({ palette: colors });
    },
    title(text) {
      postMessage({ title: text });
    },
    ended(status) {
      postMessage({ ended: status });
    },
  });
  importScripts(events ? 'vorelint.js' : 'vorelint-async.js');
  const failed = (what) => postMessage({ failed: String(what) });
  createVorelint({ channel, onAbort: failed, printErr: (text) => console.warn(text) })
    .catch(failed);
}
