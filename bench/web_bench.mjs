// Points per second of the web page in Chromium against the native program, measured in
// one run: the same figure of 2.6 million points (angle step 0.001, revolution 10.99,
// fading colours) drawn by the native picture tool and
// by the page, with its events through shared memory and as messages. Each is timed three
// times and its best time kept. The page's time runs from the GO key's event to the
// program's next wait for a key, as the page sees them: it includes showing the drawing
// about 60 times a second. Target: the page at least a third of the native speed.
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
const rounds = 3;

// From the first item: the step down to 0.001, the revolution up 40 steps, RCH, then down
// to GO.
const setup = `226${'-'.repeat(30)}4226${'+'.repeat(40)}426-422`;

function nativeSeconds(keys) {
  let best = Infinity;
  for (let i = 0; i < rounds; ++i) {
    const began = process.hrtime.bigint();
    execFileSync(nativeShot, [keys, path.join(work, 'native.png')]);
    best = Math.min(best, Number(process.hrtime.bigint() - began) / 1e9);
  }
  return best;
}

// The sweep's rays as the program steps its angle, in single precision, times 238 points.
function pointsOfFigure() {
  const state = execFileSync(nativeShot, ['--state', setup, path.join(work, 'native.png')]).toString();
  const field = (name) => Math.fround(Number(new RegExp(`^${name} (\\S+)$`, 'm').exec(state)[1]));
  const step = field('angle_step');
  const revolution = field('angle_revolution');
  let rays = 0;
  for (let angle = 0; angle <= revolution; angle = Math.fround(angle + step)) ++rays;
  return rays * 238;
}

const waitingAfterLastKey = () => window.vorelint.waiting && window.vorelint.waitingAt > window.vorelint.sentAt;

async function pageSeconds(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600 });
  await page.goto(url);
  await page.waitForFunction(() => window.vorelint && window.vorelint.waiting, { timeout: 20000 });
  const events = await page.evaluate(() => window.vorelint.events);
  for (const key of setup) await page.keyboard.press(key);
  let best = Infinity;
  for (let i = 0; i < rounds; ++i) {
    if (i > 0) await page.keyboard.press('8');  // after the sweep the first item is
    if (i > 0) await page.keyboard.press('8');  // selected: up twice is GO
    await page.waitForFunction(waitingAfterLastKey, { timeout: 20000 });
    await page.keyboard.press('6');
    await page.waitForFunction(waitingAfterLastKey, { timeout: 120000, polling: 20 });
    const took = await page.evaluate(() => window.vorelint.waitingAt - window.vorelint.sentAt);
    best = Math.min(best, took / 1000);
  }
  await page.close();
  return { events, seconds: best };
}

const points = pointsOfFigure();
const native = nativeSeconds(`${setup}6`) - nativeSeconds(setup);
const rate = (seconds) => Math.round(points / seconds).toLocaleString('en');
console.log(`figure: ${points.toLocaleString('en')} points`);
console.log(`native (vorelint-shot): ${rate(native)} points per second`);

const { server, url } = await startServer(path.join(buildWeb, 'site'));
let worst = Infinity;
try {
  for (const address of [url, `${url}?events=messages`]) {
    const browser = await launchBrowser(work);
    try {
      const { events, seconds } = await pageSeconds(browser, address);
      const ratio = native / seconds;
      worst = Math.min(worst, ratio);
      console.log(`Chromium, events as ${events}: ${rate(seconds)} points per second, ` +
                  `${ratio.toFixed(2)} of native`);
    } finally {
      await browser.close();
    }
  }
} finally {
  server.kill();
  fs.rmSync(work, { recursive: true, force: true });
}
const met = worst >= 1 / 3;
console.log(`target, at least 1/3 of native: ${met ? 'met' : 'NOT met'}`);
process.exit(met ? 0 : 1);
