// The program's keys while it runs, and the page's own (keys.js decodes them); the rest,
// and every key once the program has ended, are the browser's.
import { hideTouchKeys, runCommand, toggleFullscreen } from './bar.js';
import { decodeKeydown } from './keys.js';
import { running, send } from './program.js';
import { videoDialogOpen } from './video.js';

// Enter and the space bar on a button that has the focus (reached with Tab) press it.
const onButton = (key) => (key.key === 'Enter' || key.key === ' ') &&
  document.activeElement instanceof HTMLButtonElement;

export function setUpKeys() {
  document.addEventListener('keydown', (key) => {
    if (videoDialogOpen()) return;  // its fields and buttons take the keys
    const decoded = decodeKeydown(key);
    if (!decoded) return;
    if (decoded.command === 'fullscreen') {
      key.preventDefault();
      toggleFullscreen();
      return;
    }
    if (!running() || onButton(key)) return;
    key.preventDefault();
    hideTouchKeys();  // there is a keyboard
    if (decoded.command) runCommand(decoded.command);
    else if (decoded.event !== undefined) send(decoded.event);
  });
}
