// The page: starts the program in its worker (program.js), shows its screen (canvas.js),
// sends it the keys (page_keys.js), says the selected item in its live region, and holds
// the page's own controls: the bar (bar.js, saving.js, links.js, video.js), the files
// and links dropped or pasted on it (drops.js), and "run again" once the program has
// ended. The keys of its address (#keys=SCRIPT) are typed at the start.
import { addressWithKeys, embedded, keysOfAddress } from './address.js';
import { setUpBar } from './bar.js';
import { fitCanvas } from './canvas.js';
import { showTitle } from './controls.js';
import { setUpDrops } from './drops.js';
import { say } from './notes.js';
import { setUpKeys } from './page_keys.js';
import { keysOfScreen, restart, startProgram, started } from './program.js';
import { setUpVideo } from './video.js';

setUpKeys();
setUpBar();
setUpVideo({ say, keysOfScreen });
setUpDrops();
// A new address typed in the bar without a reload.
window.addEventListener('hashchange', () => { if (started()) restart(); });
fitCanvas();

// index.html#embed&keys=…: the screen alone, for another page's <iframe>, with a link to
// the whole page.
if (embedded(location.hash)) {
  document.body.classList.add('embed');
  const whole = document.getElementById('whole-page');
  const { keys } = keysOfAddress(location.hash);
  whole.href = addressWithKeys(location.href, keys || '');
}
// Unless the page's inline script has found that the program cannot run here (the page
// opened as a file, no WebAssembly) and said so.
if (!window.vorelintCannotRun) {
  document.getElementById('page').hidden = false;
  showTitle('VORELINT');
  startProgram();
}
