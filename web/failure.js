// Why the program could not start, from what its worker said of the failure (web/worker.js
// passes on what the browser and Emscripten's runtime said): a file of the page missing on
// the server, a file there but damaged, too little memory, or an error of the program.

// A file that is no WebAssembly at all, not even its first four bytes (a server's page
// "Not Found" in its place), is missing; one cut short or changed further on is damaged.
const causes = [
  ['memory', /\bOOM\b|out of memory|Cannot enlarge memory|Array buffer allocation failed|WebAssembly\.Memory/i],
  ['missing', /both async and sync fetching|failed to load|NetworkError|importScripts|: 4\d\d\b|expected magic word/i],
  ['damaged', /CompileError|LinkError|section|invalid|validat/i],
];

export function startFailure(message) {
  for (const [cause, said] of causes) if (said.test(message)) return cause;
  return 'internal';
}

// One sentence for the person, by cause.
export const startFailureSentence = {
  missing: 'vorelint could not start: its file vorelint.wasm or vorelint.js is missing on this '
    + 'server. Copy all the files of the page to it again, then reload.',
  damaged: 'vorelint could not start: its file vorelint.wasm is damaged on this server (the '
    + 'browser cannot compile it). Copy all the files of the page to it again, then reload.',
  memory: 'vorelint could not start: the browser gave it too little memory. Close other tabs '
    + 'or windows, then reload.',
  internal: 'vorelint stopped before its first screen with an internal error (the browser\'s '
    + 'console tells more). Reload the page to try again.',
};
