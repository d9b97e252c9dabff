// The bar's buttons and the touch keys, and the page's commands they share with the
// keys: the speed cap, fullscreen, "Link", "Save picture", "4K" and "SVG" (saving.js),
// "Copy picture" and "Embed" (links.js), "Drop the rest" of the address's keys, and
// "Run again" once the program has ended. ("Save video" is video.js's.)
import { box } from './canvas.js';
import { eventKind, programEvent } from './keys.js';
import { giveEmbed } from './links.js';
import { say } from './notes.js';
import { askFor, keysOfScreen, restart, send } from './program.js';
import { saveReplot } from './saving.js';

const touchKeys = document.getElementById('touch-keys');

export function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else if (box.requestFullscreen) box.requestFullscreen().catch(() => {});
}

export function runCommand(command) {
  if (command === 'fullscreen') toggleFullscreen();
  else if (command === 'slower') send(programEvent(eventKind.slower));
  else if (command === 'faster') send(programEvent(eventKind.faster));
  else if (command === 'pause') send(programEvent(eventKind.pause));
  else if (command === 'drop-script') send(programEvent(eventKind.dropScript));
  else if (command === 'picture') askFor(eventKind.picture);
  else if (command === 'record') say('Recordings are made by vorelint in a window or a terminal; Save picture keeps the screen.');
}

// Typed on a keyboard: the touch keys go.
export function hideTouchKeys() {
  touchKeys.hidden = true;
}

// A button clicked with the mouse or a finger gives the focus back, so that the space bar
// goes to the program again; one pressed from the keyboard keeps it.
function onClick(button, action) {
  button.addEventListener('click', (click) => {
    if (click.detail !== 0) button.blur();
    action();
  });
}

const button = (id) => document.getElementById(id);

export function setUpBar() {
  onClick(button('slower'), () => runCommand('slower'));
  onClick(button('faster'), () => runCommand('faster'));
  onClick(button('fullscreen'), toggleFullscreen);
  onClick(button('link'), () => askFor(eventKind.link));
  onClick(button('save-picture'), () => askFor(eventKind.picture));
  onClick(button('save-4k'), () => keysOfScreen().then((keys) => saveReplot(keys, '4k')));
  onClick(button('save-svg'), () => keysOfScreen().then((keys) => saveReplot(keys, 'svg')));
  onClick(button('drop-script'), () => send(programEvent(eventKind.dropScript)));
  onClick(button('copy-picture'), () => askFor(eventKind.copy));
  onClick(button('embed'), () => keysOfScreen().then(giveEmbed));
  onClick(button('run-again'), restart);
  for (const key of touchKeys.querySelectorAll('button')) {
    const character = key.dataset.key;
    onClick(key, () => send(programEvent(eventKind.character, character.codePointAt(0))));
  }
  touchKeys.hidden = !matchMedia('(hover: none) and (pointer: coarse)').matches;
}
