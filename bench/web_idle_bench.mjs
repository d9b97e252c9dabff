// What an idle page costs: the processor time of Chromium's renderers and its GPU process
// (which composites the page) while the program waits at its panel, against a static
// page that shows the same screen as a picture; and at its closing screen, whose last line
// blinks at the VGA rate, against the least that blinking costs: the static page with a
// strip of canvas over it drawn anew at each turn of the blink. Each is measured alone in
// a fresh browser, for ten seconds once it has settled. Target: both within half a
// percent of a core of their static page.
//
//   node bench/web_idle_bench.mjs [BUILD_WEB [NATIVE_SHOT]]
//     (defaults: build-web from scripts/build-web, build/vorelint-shot)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const top = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { launchBrowser, startServer } = await import(path.join(top, 'tests/web/browser.mjs'));
const buildWeb = path.resolve(process.argv[2] || path.join(top, 'build-web'));
const nativeShot = path.resolve(process.argv[3] || path.join(top, 'build/vorelint-shot'));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vorelint-idle-bench-'));
const settle = 2000;
const measured = 10000;
const target = 0.5;  // percent of a core

// The page's files and, beside them, the static page with the start-up screen.
const site = path.join(work, 'site');
fs.cpSync(path.join(buildWeb, 'site'), site, { recursive: true });
execFileSync(nativeShot, ['', path.join(site, 'start-up.png')]);
const still = '<!DOCTYPE html><body style="margin:0;background:#000"><img src="start-up.png" width="640" height="480">';
fs.writeFileSync(path.join(site, 'static.html'), still);
fs.writeFileSync(path.join(site, 'blinking.html'), `${still}
<canvas id="strip" width="640" height="16" style="position:absolute;left:0;top:128px"></canvas>
<script type="module">
import { untilBlinkTurns } from './screen.js';
const context = document.getElementById('strip').getContext('2d', { alpha: false });
const phases = [context.createImageData(640, 16), context.createImageData(640, 16)];
new Uint32Array(phases[0].data.buffer).fill(0xffaaaaaa);
new Uint32Array(phases[1].data.buffer).fill(0xff000000);
let phase = 0;
(function turn() {
  phase ^= 1;
  context.putImageData(phases[phase], 0, 0);
  setTimeout(turn, untilBlinkTurns(performance.now()) + 1);
})();
</script>`);

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// Seconds of processor time of the renderers and the GPU process so far.
async function pageProcessesTime(session) {
  const { processInfo } = await session.send('SystemInfo.getProcessInfo');
  return processInfo.filter((p) => p.type === 'renderer' || p.type === 'GPU')
    .reduce((sum, p) => sum + p.cpuTime, 0);
}

// The share of a core that the page costs once it stands as `prepare` leaves it.
async function idleCost(url, prepare) {
  const browser = await launchBrowser(work);
  try {
    const session = await browser.target().createCDPSession();
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 600 });
    await page.goto(url);
    await prepare(page);
    await sleep(settle);
    const before = await pageProcessesTime(session);
    await sleep(measured);
    return ((await pageProcessesTime(session)) - before) / (measured / 1000) * 100;
  } finally {
    await browser.close();
  }
}

const programWaits = (page) =>
  page.waitForFunction(() => window.vorelint && window.vorelint.waiting, { timeout: 20000 });

const { server, url } = await startServer(site);
let worst = 0;
try {
  const cases = [
    ['the page at its panel', url, async (page) => programWaits(page),
      'a static page with the screen\'s picture', `${url}static.html`],
    ['the page at its closing screen', url, async (page) => {
      await programWaits(page);
      for (const key of '86') await page.keyboard.press(key);
      await page.waitForFunction(() => window.vorelint.ended === 0, { timeout: 20000 });
    }, 'the static page with a strip blinking', `${url}blinking.html`],
  ];
  for (const [what, address, prepare, against, staticAddress] of cases) {
    const still = await idleCost(staticAddress, async () => {});
    const cost = await idleCost(address, prepare);
    worst = Math.max(worst, cost - still);
    console.log(`${what}: ${cost.toFixed(2)} % of a core; ${against}: ${still.toFixed(2)} %;`
      + ` ${(cost - still).toFixed(2)} more`);
  }
} finally {
  server.kill();
  fs.rmSync(work, { recursive: true, force: true });
}
const met = worst <= target;
console.log(`target, at most ${target} % of a core more than the static pages: ${met ? 'met' : 'NOT met'}`);
process.exit(met ? 0 : 1);
