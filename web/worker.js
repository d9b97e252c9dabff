// The program's own thread. The page (page.js) starts it and sends it the events (the keys
// typed, the speed cap's steps) as messages; the program, built with ASYNCIFY, takes them
// each time it returns to this worker's event loop: whenever it waits for a key, and
// about every 20 ms while it draws. The screen goes to the page as messages.
'use strict';

let channel = null;

self.onmessage = (message) => {
  const data = message.data;
  if (data.start) start(data.keys);
  if (!channel) return;
  // A file or link to go on from: held, in the order they came, until the program takes
  // its event (two can come before it looks).
  if (data.handed) channel.handed.push(data.handed);
  if ('event' in data) channel.receive(data.event);
};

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

// keys: the key script of the page's address, decoded, or null.
function start(keys) {
  channel = messagedEvents();
  Object.assign(channel, {
    addressKeys: keys,
    handed: [],
    show(pixels, width, height, hidden, waiting) {
      const buffers = hidden ? [pixels.buffer, hidden.buffer] : [pixels.buffer];
      postMessage({ frame: { pixels, hidden, width, height, waiting } }, buffers);
    },
    waiting() {
      postMessage({ waiting: true });
    },
    spoken(text) {
      postMessage({ spoken: text });
    },
    palette(colors) {
      postMessage({ palette: colors });
    },
    title(text) {
      postMessage({ title: text });
    },
    typing(typing) {
      postMessage({ typing });
    },
    ended(status) {
      postMessage({ ended: status });
    },
    keysRefused(message) {
      postMessage({ keysRefused: message });
    },
    link(keys) {
      postMessage({ link: { keys } });
    },
    picture(png, withKeys) {
      postMessage({ picture: { png, withKeys } }, png ? [png.buffer] : []);
    },
    kept(keys, png) {
      postMessage({ kept: { keys, png } }, png ? [png.buffer] : []);
    },
    copied(png, keys) {
      postMessage({ copied: { png, keys } }, png ? [png.buffer] : []);
    },
    description(text) {
      postMessage({ description: text });
    },
    note(text) {
      postMessage({ note: text });
    },
  });
  const failed = (what) => postMessage({ failed: String(what) });
  loadProgram().then(([script, wasm]) => {
    importScripts(URL.createObjectURL(script));
    return createVorelint({ channel, wasmBinary: wasm, onAbort: failed, printErr: (text) => console.warn(text) });
  }).catch(failed);  // a file missing, or damaged
}

// The program's two files, fetched at once; the page hears how much of them has come
// (their sizes from Content-Length, 0 where a server does not say).
async function loadProgram() {
  const responses = await Promise.all(['vorelint.js', 'vorelint.wasm'].map((name) => fetch(name)));
  for (const response of responses) {
    if (!response.ok) throw new Error(`${response.url}: ${response.status} ${response.statusText}`);
  }
  const total = responses.reduce((sum, response) => sum + Number(response.headers.get('Content-Length') || 0), 0);
  let received = 0;
  postMessage({ loading: { received, total } });
  const read = async (response) => {
    if (!response.body) return new Uint8Array(await response.arrayBuffer());
    const reader = response.body.getReader();
    const parts = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      received += value.length;
      postMessage({ loading: { received, total } });
    }
    return new Uint8Array(await new Blob(parts).arrayBuffer());
  };
  const [script, wasm] = await Promise.all(responses.map(read));
  return [new Blob([script], { type: 'text/javascript' }), wasm];
}
