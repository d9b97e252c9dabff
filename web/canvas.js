// The canvas: drawn at the next animation frame after a new screen, and at once when the
// blink of the closing screen turns (an idle page draws nothing); fitted to its box.
import { page } from './page_state.js';
import { ScreenView, untilBlinkTurns } from './screen.js';

export const box = document.getElementById('screen-box');
export const view = new ScreenView(document.getElementById('screen'));

let drawPending = false;
let blinkTimer = 0;
export function drawSoon() {
  if (drawPending) return;
  drawPending = true;
  requestAnimationFrame(draw);
}

function draw(milliseconds) {
  drawPending = false;
  if (view.refresh(milliseconds)) page.draws += 1;
  clearTimeout(blinkTimer);
  if (view.blinks()) blinkTimer = setTimeout(() => draw(performance.now()), untilBlinkTurns(milliseconds) + 1);
}

export function fitCanvas() {
  const fit = () => view.fit(box.clientWidth, box.clientHeight);
  new ResizeObserver(fit).observe(box);
}
