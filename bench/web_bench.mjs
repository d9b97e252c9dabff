// Points per second of the web page in Chromium against the native program, measured in
// one run: the same figure of 10 million points (angle step 0.001, revolution 42.39, fading
// colours) drawn by the native picture tool with one thread (the page has no others) and
// by the page. The two are timed in turn,
// five rounds, and each keeps its best time, so that the ratio compares runs made under
// the same load. The page's
// time runs from the GO key's event to the program's next wait for a key, as the page
// sees them: it includes showing the drawing about 60 times a second. Then the time from
// a key to the screen that answers it, at the panel and while drawing. Target: the page
// at least a third of the native speed.
//
//   node bench/web_bench.mjs [BUILD_WEB [NATIVE_SHOT]]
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
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vorelint-web-bench-'));
const rounds = 5;

// From the first item: the step down to 0.001, the revolution up 200 steps, RCH, then
// down to GO.
const setup = `226${'-'.repeat(30)}4226${'+'.repeat(200)}426-422`;

function seconds(keys) {
  const began = process.hrtime.bigint();
  execFileSync(nativeShot, ['--threads', '1', keys, path.join(work, 'native.png')]);
  return Number(process.hrtime.bigint() - began) / 1e9;
}

// The drawing alone: the run with GO less the run without.
const nativeSeconds = () => seconds(`${setup}6`) - seconds(setup);

// The points of a ray: ray_points in src/program/layout.h.
const rayPoints = 238;

// The sweep's rays as the program steps its angle, in single precision, times the points
// of a ray.
function pointsOfFigure() {
  const state = execFileSync(nativeShot, ['--state', setup, path.join(work, 'native.png')]).toString();
  const field = (name) => Math.fround(Number(new RegExp(`^${name} (\\S+)$`, 'm').exec(state)[1]));
  const step = field('angle_step');
  const revolution = field('angle_revolution');
  let rays = 0;
  for (let angle = 0; angle <= revolution; angle = Math.fround(angle + step)) ++rays;
  return rays * rayPoints;
}

const waitingAfterLastKey = () => window.vorelint.waiting && window.vorelint.waitingAt > window.vorelint.sentAt;

// A page with the figure's parameters set, GO selected.
async function openPage(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600 });
  await page.goto(url);
  await page.waitForFunction(() => window.vorelint && window.vorelint.waiting, { timeout: 20000 });
  for (const key of setup) await page.keyboard.press(key);
  await page.waitForFunction(waitingAfterLastKey, { timeout: 20000 });
  return page;
}

// One drawing of the figure, then GO selected again (after a sweep the first item is).
async function pageSeconds(page) {
  await page.keyboard.press('6');
  await page.waitForFunction(waitingAfterLastKey, { timeout: 120000, polling: 20 });
  const took = await page.evaluate(() => window.vorelint.waitingAt - window.vorelint.sentAt);
  await page.keyboard.press('8');
  await page.keyboard.press('8');
  await page.waitForFunction(waitingAfterLastKey, { timeout: 20000 });
  return took / 1000;
}

// How long a key takes to show: from its event to the screen that answers it, as the page
// sees them. At the panel, "2" then "8" (the selection moves and back); while the figure
// is drawn, a key that brings up the prompt, then "N" and the way back to GO.
async function keyLatencies(page) {
  const took = () => page.evaluate(() => window.vorelint.waitingAt - window.vorelint.sentAt);
  const panel = [];
  const drawing = [];
  for (let i = 0; i < 10; ++i) {
    for (const key of '28') {
      await page.keyboard.press(key);
      await page.waitForFunction(waitingAfterLastKey, { timeout: 20000, polling: 'raf' });
      panel.push(await took());
    }
  }
  for (let i = 0; i < 10; ++i) {
    await page.keyboard.press('6');
    await page.waitForFunction(() => !window.vorelint.waiting, { timeout: 20000, polling: 'raf' });
    await new Promise((resolve) => setTimeout(resolve, 100 + 17 * i));
    await page.keyboard.press('x');
    await page.waitForFunction(waitingAfterLastKey, { timeout: 20000, polling: 'raf' });
    drawing.push(await took());
    for (const key of 'n88') await page.keyboard.press(key);
    await page.waitForFunction(waitingAfterLastKey, { timeout: 20000 });
  }
  return { panel, drawing };
}

function spread(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))].toFixed(1);
  return `median ${at(0.5)} ms, max ${at(1)} ms`;
}

const points = pointsOfFigure();
const rate = (time) => Math.round(points / time).toLocaleString('en');
console.log(`figure: ${points.toLocaleString('en')} points`);

const { server, url } = await startServer(path.join(buildWeb, 'site'));
let ratio = 0;
let browser = null;
try {
  browser = await launchBrowser(work);
  const page = await openPage(browser, url);
  let native = Infinity;
  let best = Infinity;
  for (let round = 0; round < rounds; ++round) {
    native = Math.min(native, nativeSeconds());
    best = Math.min(best, await pageSeconds(page));
  }
  ratio = native / best;
  console.log(`native (vorelint-shot, one thread): ${rate(native)} points per second`);
  console.log(`Chromium: ${rate(best)} points per second, ${ratio.toFixed(2)} of native`);
  const latency = await keyLatencies(page);
  console.log(`key to screen: at the panel ${spread(latency.panel)}; while drawing ${spread(latency.drawing)}`);
} finally {
  if (browser) await browser.close();
  server.kill();
  fs.rmSync(work, { recursive: true, force: true });
}
const met = ratio >= 1 / 3;
console.log(`target, at least 1/3 of native: ${met ? 'met' : 'NOT met'}`);
process.exit(met ? 0 : 1);
