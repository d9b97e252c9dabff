// The web page in headless Chromium (Debian's), served by a plain static server that sets
// no headers of its own (python3 -m http.server), driven by real key events: start-up,
// edits, the speed cap, a finished sweep, the endless cycle interrupted, continued and
// stopped, QUIT and its closing screen with the blinking line, and "run again". The
// canvas must hold the very pixels that the native picture tool gives for the same keys;
// where the figure depends on timing, the panel column with the prompt row. Animation
// frames must keep coming while the program draws at full speed. It runs once with the
// events through shared memory (which the page's service worker makes possible) and
// once as messages (the page's fallback), then on a touch screen, and with the usual
// build damaged.
//
// Environment: VORELINT_SHOT (the native picture tool), VORELINT_WEB_BUILD (the output
// of scripts/build-web), VORELINT_TEST_OUTPUT (where NAME-actual.png and
// NAME-expected.png go on a mismatch).
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchBrowser, startServer } from './browser.mjs';

const shot = process.env.VORELINT_SHOT;
const site = path.join(process.env.VORELINT_WEB_BUILD, 'site');
const output = process.env.VORELINT_TEST_OUTPUT;
fs.mkdirSync(output, { recursive: true });
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vorelint-web-'));

// Left of the viewport's frame: figure_left - 1 pixels, figure_left in src/program/layout.h.
const panel = { x: 0, y: 0, width: 149, height: 480 };

function log(text) {
  console.log(`page_e2e: ${text}`);
}

// The picture tool's picture of the keys, or its region: raw RGB bytes and the PNG. An
// endless drawing stops at the poll limit (status 3), its panel as it stands.
function expectedPicture(keys, region) {
  const png = path.join(work, 'expected.png');
  try {
    execFileSync(shot, ['--max-polls', '100000', keys, png], { stdio: 'pipe' });
  } catch (error) {
    if (error.status !== 3) throw new Error(`vorelint-shot '${keys}' ended with ${error.status}`);
  }
  const crop = region ? ['-crop', `${region.width}x${region.height}+${region.x}+${region.y}`, '+repage'] : [];
  const size = execFileSync('identify', ['-format', '%w %h', png]).toString().split(' ').map(Number);
  const rgb = execFileSync('convert', [png, ...crop, '-depth', '8', 'rgb:-'], { maxBuffer: 1 << 24 });
  return { rgb, png, width: region ? region.width : size[0], height: region ? region.height : size[1] };
}

// Whether the canvas (its region, if given) holds the expected RGB pixels.
async function canvasHolds(page, expected, region) {
  return page.evaluate((base64, width, height, region) => {
    const canvas = document.getElementById('screen');
    if (!region && (canvas.width !== width || canvas.height !== height)) return false;
    const r = region || { x: 0, y: 0, width, height };
    const data = canvas.getContext('2d').getImageData(r.x, r.y, r.width, r.height).data;
    const rgb = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    for (let i = 0, j = 0; i < data.length; i += 4, j += 3) {
      if (data[i] !== rgb[j] || data[i + 1] !== rgb[j + 1] || data[i + 2] !== rgb[j + 2]) return false;
    }
    return true;
  }, expected.rgb.toString('base64'), expected.width, expected.height, region || null);
}

async function saveCanvas(page, file) {
  const url = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  fs.writeFileSync(file, Buffer.from(url.split(',')[1], 'base64'));
}

async function until(what, timeout, test) {
  const deadline = Date.now() + timeout;
  for (;;) {
    if (await test()) return;
    if (Date.now() > deadline) throw new Error(`timed out: ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

async function waitForCanvas(page, name, keys, region) {
  const expected = expectedPicture(keys, region);
  try {
    await until(`the canvas shows ${name} (keys '${keys}')`, 15000,
      () => canvasHolds(page, expected, region));
  } catch (error) {
    await saveCanvas(page, path.join(output, `${name}-actual.png`));
    fs.copyFileSync(expected.png, path.join(output, `${name}-expected.png`));
    throw new Error(`${error.message}; pictures in ${output}${region ? ' (compare the panel column)' : ''}`);
  }
}

async function openPage(browser, url) {
  const page = await browser.newPage();
  page.on('pageerror', (error) => log(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') log(`console: ${message.text()}`);
  });
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  await page.goto(url);
  await page.waitForFunction(() => window.vorelint && window.vorelint.events !== '', { timeout: 20000 });
  return page;
}

const state = (page) => page.evaluate(() => ({ ...window.vorelint }));

async function press(page, keys) {
  for (const key of keys) await page.keyboard.press(key);
}

async function withControl(page, key, times) {
  for (let i = 0; i < times; ++i) {
    await page.keyboard.down('Control');
    await page.keyboard.press(key);
    await page.keyboard.up('Control');
  }
}

async function expectTitle(page, title, speed) {
  await until(`the title "${title}"`, 5000, async () => {
    const s = await page.evaluate(() => [document.title, document.getElementById('speed').textContent]);
    return s[0] === title && s[1] === speed;
  });
}

// The shown canvas itself, as a person sees it: at 1x in the 800 x 600 page, it must be
// the screen's pixels, unsmoothed.
async function expectScreenshot(page, name, keys) {
  const actual = path.join(output, `${name}-actual.png`);
  await (await page.$('#screen')).screenshot({ path: actual });
  const expected = expectedPicture(keys);
  // compare says how many pixels differ on stderr.
  const differing = spawnSync('compare', ['-metric', 'AE', expected.png, actual, 'null:']).stderr;
  if (String(differing).trim() !== '0') {
    fs.copyFileSync(expected.png, path.join(output, `${name}-expected.png`));
    throw new Error(`the screenshot of ${name} differs: ${String(differing).trim()} pixels; pictures in ${output}`);
  }
  fs.unlinkSync(actual);
}

async function scenario(browser, url, events) {
  const page = await openPage(browser, url);
  const started = await state(page);
  if (started.events !== events) throw new Error(`the page runs with ${started.events} events, expected ${events}`);
  await waitForCanvas(page, `${events}-start-up`, '');
  await expectScreenshot(page, `${events}-start-up-shown`, '');

  // The page's own keys never reach the program.
  await withControl(page, 'F11', 2);
  await expectTitle(page, 'VORELINT - 100,000 points per second', '100,000 points per second');
  await withControl(page, 'F12', 3);
  await expectTitle(page, 'VORELINT', 'full speed');
  await page.keyboard.down('Alt');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Alt');
  await until('fullscreen', 5000, () => page.evaluate(() => document.fullscreenElement !== null));
  await page.keyboard.down('Alt');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Alt');
  await until('fullscreen left', 5000, () => page.evaluate(() => document.fullscreenElement === null));

  const edits = '6-426+4';  // Color border down to 13, Internal color up to 9
  await press(page, ['6', '-', '4', '2', '6', '+', '4']);
  await waitForCanvas(page, `${events}-edits`, edits);

  const sweep = `${edits}2222226`;  // down to GO: the figure is drawn at once
  await press(page, [...'2222226']);
  await waitForCanvas(page, `${events}-finite-sweep`, sweep);

  const endless = `${sweep}2222226+426`;  // Infinitive cicle YES, then GO
  await press(page, [...'2222226', '+', '4', '2', '6']);
  await until('the drawing goes on', 5000, async () => !(await state(page)).waiting);
  const before = await state(page);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const after = await state(page);
  const animationFrames = after.animationFrames - before.animationFrames;
  const framesShown = after.framesShown - before.framesShown;
  log(`${events}: in 1 s of drawing, ${animationFrames} animation frames, ${framesShown} screens shown`);
  if (after.waiting) throw new Error('the endless cycle stopped by itself');
  if (animationFrames < 20) throw new Error(`only ${animationFrames} animation frames in 1 s of drawing`);
  if (framesShown < 10) throw new Error(`only ${framesShown} screens shown in 1 s of drawing`);

  await press(page, ['x']);
  await waitForCanvas(page, `${events}-prompt`, `${endless}<after 1000>x`, panel);
  await press(page, ['s']);
  await waitForCanvas(page, `${events}-continued`, `${endless}<after 1000>xs`, panel);
  await press(page, ['x']);
  await waitForCanvas(page, `${events}-prompt-again`, `${endless}<after 1000>xs<after 1000>x`, panel);
  await press(page, ['n']);
  const stopped = `${endless}<after 1000>xs<after 1000>xn`;
  await waitForCanvas(page, `${events}-stopped`, stopped, panel);

  await press(page, ['8', '6']);
  const closing = `${stopped}86`;
  await waitForCanvas(page, `${events}-closing-screen`, closing);
  await until('the end of the program', 5000, async () => (await state(page)).ended === 0);
  await expectBlinking(page);
  await press(page, ['2', '6']);  // nothing after the end
  await waitForCanvas(page, `${events}-closing-screen-stays`, closing);

  await page.click('#run-again');
  await waitForCanvas(page, `${events}-run-again`, '');
  if (events === 'shared') {
    // A reload that bypasses the service worker (Shift): the page reloads once more and
    // is isolated again.
    const session = await page.createCDPSession();
    await session.send('Page.reload', { ignoreCache: true });
    await until('shared memory after a reload past the service worker', 20000, async () => {
      try {
        return await page.evaluate(() => window.vorelint && window.vorelint.events === 'shared');
      } catch (error) {
        return false;  // the page was going
      }
    });
    await waitForCanvas(page, `${events}-after-a-hard-reload`, '');
  }
  await page.close();
}

// The closing screen's last line blinks: its canvas shows both phases within a second
// and a half (each phase lasts 16 frames of 70 Hz, 229 ms).
async function expectBlinking(page) {
  const phases = new Set();
  const deadline = Date.now() + 1500;
  while (Date.now() < deadline && phases.size < 2) {
    phases.add(await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const data = canvas.getContext('2d').getImageData(0, 8 * 16, 640, 16).data;  // row 9
      let lit = 0;
      for (let i = 0; i < data.length; i += 4) lit += data[i + 2] > 0 ? 1 : 0;
      return lit;
    }));
    await new Promise((resolve) => setTimeout(resolve, 40));
  }
  if (phases.size < 2) throw new Error('the closing screen does not blink');
}

// On a phone: the touch keys are there, and they are the program's keys.
async function touchScenario(browser, url) {
  const page = await browser.newPage();
  await page.emulate({
    viewport: { width: 412, height: 915, deviceScaleFactor: 1, isMobile: true, hasTouch: true },
    userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile',
  });
  await page.goto(url);
  await page.waitForFunction(() => window.vorelint && window.vorelint.waiting, { timeout: 20000 });
  if (await page.$eval('#touch-keys', (keys) => keys.hidden)) throw new Error('no touch keys on a touch screen');
  for (const key of ['2', '6', '-', '4']) await page.tap(`#touch-keys button[data-key="${key}"]`);
  await waitForCanvas(page, 'touch-edits', '26-4');
  await page.close();
}

// Where the usual build cannot run (a browser without WebAssembly exceptions; here a
// damaged file), the page runs the other one.
async function fallbackScenario(browser) {
  const damaged = path.join(work, 'damaged-site');
  fs.cpSync(site, damaged, { recursive: true });
  fs.truncateSync(path.join(damaged, 'vorelint.wasm'), 1000);
  const { server: damagedServer, url: damagedUrl } = await startServer(damaged);
  try {
    const page = await browser.newPage();
    await page.goto(damagedUrl);
    await page.waitForFunction(() => window.vorelint && window.vorelint.waiting, { timeout: 20000 });
    const events = (await state(page)).events;
    if (events !== 'messages') throw new Error(`with the usual build damaged, the page runs with ${events} events`);
    await waitForCanvas(page, 'fallback-start-up', '');
    await page.close();
  } finally {
    damagedServer.kill();
  }
}

const { server, url } = await startServer(site);
let failed = false;
try {
  for (const events of ['shared', 'messages']) {
    const browser = await launchBrowser(work);
    try {
      await scenario(browser, events === 'shared' ? url : `${url}?events=messages`, events);
      log(`${events}: passed`);
    } finally {
      await browser.close();
    }
  }
  const browser = await launchBrowser(work);
  try {
    await touchScenario(browser, url);
    log('touch: passed');
    await fallbackScenario(browser);
    log('fallback: passed');
  } finally {
    await browser.close();
  }
} catch (error) {
  failed = true;
  log(`FAIL: ${error.message}`);
} finally {
  server.kill();
  fs.rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
