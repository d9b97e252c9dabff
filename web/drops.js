// Files and links dropped anywhere on the page, or pasted into it (not into the box of a
// link to copy, nor while the video's dialog is open): the program goes on from them.
import { hand } from './program.js';
import { handedByDrop, handedByPaste } from './sharing.js';
import { videoDialogOpen } from './video.js';

const takesDrop = (event) => ['Files', 'text/uri-list', 'text/plain'].some((type) => event.dataTransfer.types.includes(type));

export function setUpDrops() {
  document.addEventListener('dragover', (event) => {
    if (!takesDrop(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  });
  document.addEventListener('drop', (event) => {
    if (!takesDrop(event) || videoDialogOpen()) return;
    event.preventDefault();
    handedByDrop(event.dataTransfer).then(hand);
  });
  document.addEventListener('paste', (event) => {
    const typing = event.target instanceof HTMLInputElement || event.target instanceof HTMLTextAreaElement;
    if (typing || videoDialogOpen() || !event.clipboardData) return;
    event.preventDefault();
    handedByPaste(event.clipboardData).then(hand);
  });
}
