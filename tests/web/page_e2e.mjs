// The web page in headless Chromium (Debian's), served by a plain static server that sets
// no headers of its own (python3 -m http.server), driven by key events: start-up, edits,
// the speed cap, a finished sweep, the endless cycle interrupted, continued and stopped,
// QUIT and its closing screen with the blinking line, the program's controls gone then,
// and "run again" reached from the keyboard after a click on a button. The canvas must hold the very pixels that the native picture tool gives for
// the same keys; where the figure depends on timing, the panel column with the prompt
// row; the live region must say the selected item, and when a drawing starts (with its
// parameters), goes on, is stopped and ends. The page must say what it is (a heading, its
// README), and how much has come while it loads. The canvas must be drawn while the
// program draws at full speed. Then: the keys of the operating system itself (XTEST, in a
// Chromium with a window under Xvfb), where F5 and Ctrl+R reload the page and the
// program's keys reach it; another page of the same site after a visit, with a picture
// from another origin; a touch screen upright and on its side; a window smaller than the
// screen; and the pages that say why the program cannot run. And the keys a page keeps:
// the keys of its address typed at load, the longest Link makes among them (bad ones
// refused with a message), the keys a person types meanwhile held while the bar says so,
// or the rest of the script dropped by its button, "Save picture" of an endless drawing interrupted at a
// moment of the clock against the native picture tool's replay of the file, and "Link",
// whose address shows the same canvas, through the clipboard or shown where the page may
// not write it, clicked twice in the same place (its note moves no button); notes go
// after a few seconds. "4K" and "SVG", the page's own drawing of a re-plot, against the
// native picture tool's. "Save video" of the drawing so far, clicked and typed, as WebM
// and MP4: the file decodes (ffmpeg), its last frame is the canvas and its keys the
// picture tool's; a bad script refused; without WebCodecs the button says why.
//
// Environment: VORELINT_SHOT (the native picture tool), VORELINT_WEB_BUILD (the output
// of scripts/build-web), VORELINT_TEST_OUTPUT (where NAME-actual.png and
// NAME-expected.png go on a mismatch).
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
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

// The CRC of a PNG chunk (its type and data).
function pngCrc(bytes) {
  let crc = ~0;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; ++k) crc = (crc >>> 1) ^ (0xEDB88320 & -(crc & 1));
  }
  return ~crc >>> 0;
}

// A PNG file that carries the keys (printable ASCII) and nothing else the reader needs:
// for the picture tool's --replay of a script longer than a command line takes.
function pictureCarrying(keys) {
  const chunk = (type, data) => {
    const typed = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(pngCrc(typed));
    return Buffer.concat([length, typed, crc]);
  };
  const file = path.join(work, 'carrying.png');
  fs.writeFileSync(file, Buffer.concat([Buffer.from('\x89PNG\r\n\x1a\n', 'latin1'),
    chunk('IHDR', Buffer.from([0, 0, 2, 128, 0, 0, 1, 224, 4, 3, 0, 0, 0])),
    chunk('tEXt', Buffer.from(`vorelint keys\0${keys}`, 'latin1')), chunk('IEND', Buffer.alloc(0))]));
  return file;
}

// The picture tool's picture of the keys, or its region: raw RGB bytes and the PNG. An
// endless drawing stops at the poll limit (status 3), its panel as it stands.
function expectedPicture(keys, region) {
  const png = path.join(work, 'expected.png');
  // A script's own <after N> beyond the limit is waited for.
  const polls = Math.max(100000, ...[...keys.matchAll(/<after (\d+)>/g)].map((after) => Number(after[1]) + 1));
  const given = keys.length > 100000 ? ['--replay', pictureCarrying(keys)] : [keys];
  try {
    execFileSync(shot, ['--max-polls', String(polls), ...given, png], { stdio: 'pipe' });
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
    const value = await test();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out: ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

async function waitForCanvas(page, name, keys, region) {
  const expected = expectedPicture(keys, region);
  try {
    const shown = keys.length > 80 ? `${keys.slice(0, 60)}... (${keys.length} bytes)` : keys;
    await until(`the canvas shows ${name} (keys '${shown}')`, 15000,
      () => canvasHolds(page, expected, region));
  } catch (error) {
    await saveCanvas(page, path.join(output, `${name}-actual.png`));
    fs.copyFileSync(expected.png, path.join(output, `${name}-expected.png`));
    throw new Error(`${error.message}; pictures in ${output}${region ? ' (compare the panel column)' : ''}`);
  }
}

function listen(page) {
  page.on('pageerror', (error) => log(`page error: ${error.message}`));
  page.on('response', (response) => {
    if (response.status() >= 400) log(`${response.status()} for ${response.url()}`);
  });
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') log(`console: ${message.text()}`);
  });
}

// Until the program waits for a key; else what the page shows and knows.
async function programWaits(page) {
  try {
    await page.waitForFunction(() => window.vorelint && window.vorelint.waiting, { timeout: 20000 });
  } catch (error) {
    const shown = await page.evaluate(() => JSON.stringify({ page: window.vorelint, text: document.body.innerText }))
      .catch((reason) => `nothing: ${reason.message}`);
    throw new Error(`the program is not waiting for a key at ${page.url()} (${error.message}); the page has ${shown}`);
  }
}

async function openPage(browser, url, viewport = { width: 800, height: 600, deviceScaleFactor: 1 }) {
  const page = await browser.newPage();
  listen(page);
  await page.setViewport(viewport);
  await page.goto(url);
  await programWaits(page);
  return page;
}

// What the live region says: the selected item and its value, the prompt.
async function expectSpoken(page, text) {
  await until(`the live region saying "${text}"`, 5000, () =>
    page.$eval('#spoken', (region, expected) => region.textContent === expected, text));
}

// Everything the live region says from now, in window.spokenLog, however quickly it
// changes (a short drawing starts and ends between two looks of a test).
async function recordSpoken(page) {
  await page.evaluate(() => {
    const region = document.getElementById('spoken');
    window.spokenLog = [];
    new MutationObserver(() => window.spokenLog.push(region.textContent))
      .observe(region, { childList: true, characterData: true, subtree: true });
  });
}

// Until the live region has said these, in this order (others may come between).
async function expectSpokenInTurn(page, texts) {
  try {
    await until(`the live region saying ${JSON.stringify(texts)} in turn`, 10000, () => page.evaluate((wanted) => {
      let next = 0;
      for (const said of window.spokenLog) if (next < wanted.length && said === wanted[next]) next += 1;
      return next === wanted.length;
    }, texts));
  } catch (error) {
    throw new Error(`${error.message}; it said ${JSON.stringify(await page.evaluate(() => window.spokenLog))}`);
  }
  await page.evaluate(() => { window.spokenLog = []; });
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

const pageTitle = 'a curve-drawing program of the PC, in the browser';

async function expectTitle(page, title, speed) {
  await until(`the title "${title}"`, 5000, async () => {
    const s = await page.evaluate(() => [document.title, document.getElementById('speed').textContent]);
    return s[0] === `${title} – ${pageTitle}` && s[1] === speed;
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

// A page that has loaded, whether its program waits or not (keys of its address may be
// typing, or have ended it).
async function loadPage(browser, url) {
  const page = await browser.newPage();
  listen(page);
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  await page.goto(url);
  return page;
}

const addressOf = (url, keys) => `${url}#keys=${encodeURIComponent(keys)}`;

async function expectNote(page, text) {
  await until(`the note "${text}"`, 10000, () =>
    page.$eval('#note', (line, expected) => line.textContent === expected, text));
}

// Presses a button of the bar from the keyboard: Tab until it has the focus, then key.
async function pressButton(page, id, key) {
  await page.evaluate(() => document.activeElement && document.activeElement.blur());
  for (let i = 0; i < 20; ++i) {
    await page.keyboard.press('Tab');
    if (await page.evaluate((wanted) => document.activeElement.id === wanted, id)) {
      await page.keyboard.press(key);
      return;
    }
  }
  throw new Error(`Tab never reaches the button ${id}`);
}

// A tEXt chunk of a PNG file: the keys of a picture tool's file ("vorelint keys"), its
// words ("Description").
function textIn(png, keyword) {
  const bytes = fs.readFileSync(png);
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const data = bytes.subarray(at + 8, at + 8 + length);
    const zero = data.indexOf(0);
    if (type === 'tEXt' && data.toString('latin1', 0, zero) === keyword) return data.toString('latin1', zero + 1);
    at += 12 + length;
  }
  return null;
}
const keysIn = (png) => textIn(png, 'vorelint keys');

async function downloaded(folder) {
  return until('the downloaded picture', 15000, () => {
    const names = fs.readdirSync(folder).filter((name) => name.endsWith('.png'));
    return names.length === 1 && path.join(folder, names[0]);
  });
}

const canvasPixels = (page) => page.evaluate(() => {
  const canvas = document.getElementById('screen');
  return [...canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data].join(',');
});

async function addressKeysScenario(browser, url) {
  // The keys of the address are typed at load, as the picture tool types them.
  let page = await loadPage(browser, addressOf(url, '886'));
  await waitForCanvas(page, 'address-886', '886');
  await page.close();
  page = await loadPage(browser, addressOf(url, '2222226+426<after 300000>xn'));
  await waitForCanvas(page, 'address-endless-stopped', '2222226+426<after 300000>xn');
  await page.close();

  // The longest script Link makes (the key log's bound, a megabyte: here a million keys)
  // opens, as the picture tool replays it.
  const longest = '8'.repeat(1 << 20);
  page = await loadPage(browser, addressOf(url, longest));
  await waitForCanvas(page, 'address-longest', longest);
  await page.close();

  // A bad script is refused, and the program starts without it, the person's keys its own.
  const bad = [
    ['88<foo>6', 'The keys in the address: unknown key name "<foo>" at character 3.'],
    ['8<after x>', 'The keys in the address: "<after x>" at character 2: write <after N> with N a whole number of polls.'],
    ['8<after 99999999999999999999>', 'The keys in the address: "<after 99999999999999999999>" at character 2: N is larger than 999999999999999999 polls.'],
    ['8%ZZ6', "The keys in the address: a '%' without two hexadecimal digits after it at character 2."],
    ['%C3%A9%E9', 'The keys in the address: %-escapes that are not UTF-8 at character 1.'],
  ];
  for (const [keys, message] of bad) {
    page = await loadPage(browser, `${url}#keys=${keys.replace(/[<> ]/g, encodeURIComponent)}`);
    await programWaits(page);
    await expectNote(page, `${message} The program started without them.`);
    await press(page, ['2']);
    await waitForCanvas(page, 'address-refused', '2');
    await page.close();
  }
  // A new address typed in the bar, without a reload, starts the program with its keys.
  page = await loadPage(browser, url);
  await programWaits(page);
  await page.evaluate(() => { location.hash = '#keys=26-4'; });
  await waitForCanvas(page, 'address-changed', '26-4');
  await page.close();

  // Keys typed while the address's are typed wait until those are done, and the bar says
  // so meanwhile: the drawing of the script stops where the script says, not where the
  // key came. The speed cap (not a key of the program) holds the drawing while the key
  // comes.
  const typingShown = (page) => page.evaluate(() => window.vorelint.typing &&
    !document.getElementById('typing').hidden && !document.getElementById('drop-script').hidden);
  const script = '2222226+426<after 20000000>x';
  page = await loadPage(browser, addressOf(url, script));
  await withControl(page, 'F11', 4);
  await expectTitle(page, 'VORELINT - 1,000 points per second', '1,000 points per second');
  if ((await state(page)).waiting) throw new Error(`the script ${script} did not hold the drawing`);
  if (!await typingShown(page)) throw new Error('the bar does not say that the keys of the address are typed');
  await press(page, ['n']);
  await withControl(page, 'F12', 4);
  await waitForCanvas(page, 'address-keys-held', `${script}n`);
  await until('the bar no longer saying that the keys are typed', 5000, async () => !await typingShown(page));
  await page.close();
  // Ctrl+F8, the faces' key for it, drops the rest of the script as the button does.
  page = await loadPage(browser, addressOf(url, script));
  await withControl(page, 'F11', 4);
  await until('the keys of the address typed', 5000, () => typingShown(page));
  await withControl(page, 'F8', 1);
  await until('Ctrl+F8 dropping the rest of the keys', 5000, async () => !await typingShown(page));
  await page.close();

  // A script that would hold the keys for ever (a wait of 10^18 points): its rest dropped
  // by the bar's button, the key held meanwhile (x, the prompt) follows, then n stops the
  // drawing: the panel as the picture tool's after GO, x and n.
  page = await loadPage(browser, addressOf(url, '2222226+426<after 999999999999999999>x'));
  await until('the bar saying that the keys are typed', 5000, () => typingShown(page));
  await press(page, ['x']);
  await page.click('#drop-script');
  await until('the bar no longer saying that the keys are typed', 5000, async () => !await typingShown(page));
  await waitForCanvas(page, 'address-dropped-prompt', '2222226+426<after 1000>x', panel);
  await press(page, ['n']);
  await waitForCanvas(page, 'address-dropped', '2222226+426<after 1000>xn', panel);
  await page.close();
}

// An endless drawing interrupted at a moment of the clock, continued, saved as a picture
// while it goes on: the picture tool replays the very file. Its link, once the drawing is
// stopped, opens the same canvas.
async function pictureAndLinkScenario(browser, url) {
  const cdp = await browser.target().createCDPSession();
  const downloadsTo = async () => {
    const folder = fs.mkdtempSync(path.join(work, 'downloads-'));
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
    return folder;
  };
  const downloads = await downloadsTo();
  await browser.defaultBrowserContext().overridePermissions(url.replace(/\/$/, ''),
    ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);

  const page = await loadPage(browser, addressOf(url, '2222226+426'));
  await until('the drawing goes on', 10000, async () => (await state(page)).framesShown > 0 && !(await state(page)).waiting);
  await new Promise((resolve) => setTimeout(resolve, 300));
  await press(page, ['x']);
  await expectSpoken(page, 'CONTINUA (S/N)');
  await press(page, ['s']);
  await new Promise((resolve) => setTimeout(resolve, 200));
  await pressButton(page, 'save-picture', 'Enter');
  const picture = await downloaded(downloads);
  const replayed = path.join(work, 'replayed.png');
  execFileSync(shot, ['--replay', picture, replayed]);
  const keys = keysIn(picture);
  if (!fs.readFileSync(picture).equals(fs.readFileSync(replayed))) {
    fs.copyFileSync(picture, path.join(output, 'saved-picture-actual.png'));
    fs.copyFileSync(replayed, path.join(output, 'saved-picture-expected.png'));
    throw new Error(`the saved picture (keys ${keys}) is not the file its replay gives; both in ${output}`);
  }
  if (!/^2222226\+426<after \d+>xs<after \d+>$/.test(keys || '')) throw new Error(`the saved picture's keys are ${keys}`);
  log(`saved picture: keys ${keys}, the replay's file the same`);

  await press(page, ['x']);
  await expectSpoken(page, 'CONTINUA (S/N)');
  await press(page, ['n']);
  await programWaits(page);
  // Link clicked twice in the same place with the mouse: the note below the bar moves no
  // button, so the second click is Link again.
  const place = await page.$eval('#link', (button) => {
    const box = button.getBoundingClientRect();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  });
  for (const click of ['first', 'second']) {
    await page.evaluate(() => { window.vorelint.link = ''; });
    await page.mouse.click(place.x, place.y);
    await until(`the link of the ${click} click`, 5000, async () => (await state(page)).link !== '');
    await expectNote(page, 'The link to this screen is copied.');
    const there = await page.evaluate((p) => document.elementFromPoint(p.x, p.y).id, place);
    if (there !== 'link') throw new Error(`after the ${click} click on Link, ${there} stands where it was`);
  }
  await pressButton(page, 'link', ' ');
  await until('the link', 5000, async () => (await state(page)).link !== '');
  const link = (await state(page)).link;
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  if (copied !== link) throw new Error(`the clipboard holds ${copied}, not the link ${link}`);
  await expectNote(page, 'The link to this screen is copied.');
  const linkKeys = decodeURIComponent(link.split('#keys=')[1]);
  if (!/^2222226\+426<after \d+>xs<after \d+>xn$/.test(linkKeys)) throw new Error(`the link's keys are ${linkKeys}`);
  const shown = await canvasPixels(page);
  const opened = await loadPage(browser, link);
  await waitForCanvas(opened, 'linked', linkKeys);
  if (await canvasPixels(opened) !== shown) throw new Error(`the link ${link} opens another canvas`);
  await opened.close();
  await page.close();

  // The faces' keys: Shift+F8 saves the picture as the button does; Shift+F11 pauses
  // (the bar says so, a key typed meanwhile is dropped) and goes on.
  const keyed = await loadPage(browser, url);
  await waitForCanvas(keyed, 'start-up-keys', '');
  const keyFolder = await downloadsTo();
  await keyed.keyboard.down('Shift');
  await keyed.keyboard.press('F8');
  await keyed.keyboard.up('Shift');
  const keyPicture = await downloaded(keyFolder);
  const startUp = path.join(work, 'start-up-keys.png');
  execFileSync(shot, ['', startUp]);
  if (!fs.readFileSync(keyPicture).equals(fs.readFileSync(startUp))) {
    throw new Error(`Shift+F8 saved ${keyPicture}, not the picture tool's ${startUp}`);
  }
  const shiftF11 = async () => {
    await keyed.keyboard.down('Shift');
    await keyed.keyboard.press('F11');
    await keyed.keyboard.up('Shift');
  };
  await shiftF11();
  await expectTitle(keyed, 'VORELINT - paused', 'paused');
  await press(keyed, ['2']);
  // The speed stepped in a pause: the title says both.
  await withControl(keyed, 'F11', 1);
  await until('the title of a slower speed, paused', 5000, async () =>
    (await keyed.evaluate(() => document.title)).startsWith('VORELINT - 1,000,000 points per second - paused'));
  await withControl(keyed, 'F12', 1);
  await expectTitle(keyed, 'VORELINT - paused', 'paused');
  await shiftF11();
  await expectTitle(keyed, 'VORELINT', 'full speed');
  await press(keyed, ['2']);
  await waitForCanvas(keyed, 'after-pause', '2');
  log('Shift+F8 saves the picture, Shift+F11 pauses (a key meanwhile dropped) and goes on');
  await keyed.close();

  // After QUIT the buttons give the closing screen's: the picture tool's file of the keys.
  const ended = await loadPage(browser, addressOf(url, '86'));
  await until('the end of the program', 10000, async () => (await state(ended)).ended === 0);
  const closingFolder = await downloadsTo();
  await pressButton(ended, 'save-picture', 'Enter');
  const closing = await downloaded(closingFolder);
  const expected = path.join(work, 'closing.png');
  execFileSync(shot, ['86', expected]);
  if (!fs.readFileSync(closing).equals(fs.readFileSync(expected))) {
    fs.copyFileSync(closing, path.join(output, 'saved-closing-screen-actual.png'));
    fs.copyFileSync(expected, path.join(output, 'saved-closing-screen-expected.png'));
    throw new Error(`the closing screen saved after QUIT is not the picture tool's file of 86; both in ${output}`);
  }
  await pressButton(ended, 'link', 'Enter');
  await until('the link after QUIT', 5000, async () => (await state(ended)).link === `${url}#keys=86`);
  // The note goes after a few seconds.
  await until('the note cleared', 20000, () => ended.$eval('#note', (line) => line.textContent === ''));
  await ended.close();

  // Where the page may not write the clipboard, the link is shown, selected; by touch.
  const denied = await browser.newPage();
  listen(denied);
  await denied.emulate({
    viewport: { width: 412, height: 915, deviceScaleFactor: 1, isMobile: true, hasTouch: true },
    userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile',
  });
  await denied.evaluateOnNewDocument(() => {
    navigator.clipboard.writeText = () => Promise.reject(new DOMException('not allowed', 'NotAllowedError'));
  });
  await denied.goto(url);
  await programWaits(denied);
  await denied.tap('#touch-keys button[data-key="2"]');
  await denied.tap('#link');
  const given = await until('the link shown', 5000, () => denied.evaluate(() => {
    const text = document.getElementById('link-text');
    return !text.hidden && text.value !== '' && document.activeElement === text
      && text.selectionEnd - text.selectionStart === text.value.length && text.value;
  }));
  if (given !== `${url}#keys=2`) throw new Error(`the link shown is ${given}`);
  await denied.close();
}

// A file dropped on the page as a person drops it (the browser's own drag events, with
// the file's path), at the middle of the screen.
async function dropFile(page, file) {
  const cdp = await page.createCDPSession();
  const data = { items: [], files: [file], dragOperationsMask: 1 };
  for (const type of ['dragEnter', 'dragOver', 'drop']) {
    await cdp.send('Input.dispatchDragEvent', { type, x: 400, y: 240, data });
  }
  await cdp.detach();
}

// Ctrl+V as the keyboard gives it, the browser's paste with it.
async function pasteFromKeyboard(page) {
  const cdp = await page.createCDPSession();
  const key = { key: 'v', code: 'KeyV', modifiers: 2, windowsVirtualKeyCode: 86 };
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', ...key, commands: ['paste'] });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
  await cdp.detach();
}

async function expectDescribed(page, png) {
  const words = textIn(png, 'Description');
  await until(`the canvas described as "${words}"`, 5000, () =>
    page.$eval('#described', (text, expected) => text.textContent === expected, words));
}

// The clipboard as the page reads it back: each type's bytes.
const clipboardTypes = (page) => page.evaluate(async () => {
  const types = {};
  for (const item of await navigator.clipboard.read()) {
    for (const type of item.types) {
      types[type] = [...new Uint8Array(await (await item.getType(type)).arrayBuffer())];
    }
  }
  return types;
});

// Pictures, videos, vector files and links handed to the page: dropped and pasted, the
// program goes on from their keys (another program's picture changes nothing, and the bar
// says why); Copy picture's clipboard read back; Embed's page in another page's frame;
// the words of the canvas; the picture of the page's previews.
async function sharingScenario(browser, url) {
  await browser.defaultBrowserContext().overridePermissions(url.replace(/\/$/, ''),
    ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const endless = '222226-426+426<after 30000>x';
  const endlessPng = path.join(work, 'endless.png');
  execFileSync(shot, [endless, endlessPng]);
  const foreign = path.join(work, 'foreign.png');
  execFileSync('convert', ['-size', '64x48', 'xc:navy', foreign]);
  const file = path.join(work, '886.png');
  execFileSync(shot, ['886', file]);

  let page = await openPage(browser, url);
  await dropFile(page, endlessPng);
  await expectNote(page, 'going on from the keys of "endless.png"');
  await waitForCanvas(page, 'dropped', endless);
  await expectDescribed(page, endlessPng);
  await dropFile(page, foreign);
  await expectNote(page, '"foreign.png": a PNG file without keys (no text chunk "vorelint keys"): only the '
    + 'pictures of vorelint and vorelint-shot carry them; nothing changed');
  await waitForCanvas(page, 'dropped-kept', endless);
  // A video of the picture tool's: its keys from its tags.
  const video = path.join(work, 'rch.webm');
  execFileSync(shot, ['--video', video, '--speed', '200000', '222226-4226', path.join(work, 'rch.png')]);
  await dropFile(page, video);
  await expectNote(page, 'going on from the keys of "rch.webm"');
  await waitForCanvas(page, 'dropped-video', '222226-4226');
  // Vector files of the picture tool's: their keys in the SVG's metadata, the PDF's
  // Keywords.
  for (const [format, keys] of [['svg', '2226+422226'], ['pdf', '22226-42226']]) {
    const vector = path.join(work, `figure.${format}`);
    execFileSync(shot, [keys, vector]);
    await dropFile(page, vector);
    await expectNote(page, `going on from the keys of "figure.${format}"`);
    await waitForCanvas(page, `dropped-${format}`, keys);
  }
  // Pasted as a file alone (a picture copied from a file manager).
  await page.evaluate((base64) => {
    const transfer = new DataTransfer();
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    transfer.items.add(new File([bytes], 'pasted.png', { type: 'image/png' }));
    document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: transfer, bubbles: true }));
  }, fs.readFileSync(file).toString('base64'));
  await expectNote(page, 'going on from the keys of "pasted.png"');
  await waitForCanvas(page, 'pasted-file', '886');
  // Two pasted while it draws (the endless cycle, which looks for events every 20 ms),
  // both before it looks: each in turn.
  const drawing = path.join(work, 'drawing.png');
  execFileSync(shot, ['222226-426+426<after 30000>', drawing]);
  await dropFile(page, drawing);
  await expectNote(page, 'going on from the keys of "drawing.png"');
  await until('the endless cycle drawing', 10000, () => page.evaluate(() => !window.vorelint.waiting));
  await page.evaluate((first, second) => {
    for (const [base64, name] of [[first, 'first.png'], [second, 'second.png']]) {
      const transfer = new DataTransfer();
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      transfer.items.add(new File([bytes], name, { type: 'image/png' }));
      document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: transfer, bubbles: true }));
    }
  }, fs.readFileSync(endlessPng).toString('base64'), fs.readFileSync(file).toString('base64'));
  await expectNote(page, 'going on from the keys of "second.png"');
  await waitForCanvas(page, 'pasted-twice', '886');
  if (await page.evaluate(() => window.vorelint.failure)) {
    throw new Error(`two pastes in a row: ${await page.evaluate(() => window.vorelint.failure)}`);
  }
  await page.close();

  // Copy picture: one item, the picture with its keys and the link.
  page = await loadPage(browser, addressOf(url, '886'));
  await waitForCanvas(page, 'copied', '886');
  await pressButton(page, 'copy-picture', 'Enter');
  await expectNote(page, 'The picture and its link are copied.');
  const types = await clipboardTypes(page);
  if (Buffer.from(types['text/plain'] || []).toString() !== `${url}#keys=886`) {
    throw new Error(`the clipboard's text is ${Buffer.from(types['text/plain'] || []).toString()}`);
  }
  if (!Buffer.from(types['web image/png'] || []).equals(fs.readFileSync(file))) {
    throw new Error(`the clipboard's picture is not vorelint-shot 886's file (types ${Object.keys(types)})`);
  }
  const copiedPixels = await page.evaluate(async (bytes) => {
    const image = await createImageBitmap(new Blob([new Uint8Array(bytes)], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(image.width, image.height);
    canvas.getContext('2d').drawImage(image, 0, 0);
    return [...canvas.getContext('2d').getImageData(0, 0, image.width, image.height).data].join(',');
  }, types['image/png']);
  if (copiedPixels !== await canvasPixels(page)) throw new Error('the clipboard\'s image/png is not the canvas');
  log('Copy picture: the file with its keys, the link, the pixels');
  await page.close();
  // ... pasted with Ctrl+V into another page: it goes on from the link beside the picture.
  page = await openPage(browser, url);
  await pasteFromKeyboard(page);
  await expectNote(page, 'going on from the keys of the link');
  await waitForCanvas(page, 'pasted', '886');
  await expectDescribed(page, file);
  // Embed gives the snippet of the screen alone.
  await pressButton(page, 'embed', 'Enter');
  await expectNote(page, 'The snippet that embeds this screen in another page is copied.');
  const snippet = await page.evaluate(() => navigator.clipboard.readText());
  const source = `${url}#embed&amp;keys=886`;
  if (!snippet.startsWith(`<iframe src="${source}" width="640" height="480"`)) throw new Error(`the snippet is ${snippet}`);
  await page.close();

  // The snippet's page in another page: the screen alone, the frame's size, the picture
  // tool's pixels, a link to the whole page.
  const host = await browser.newPage();
  listen(host);
  await host.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  await host.setContent(`<body style="margin: 0">${snippet}</body>`);
  const frame = await until('the embedded page', 10000, () => host.frames().find((f) => f.url().includes('#embed')));
  await programWaits(frame);
  await waitForCanvas(frame, 'embedded', '886');
  const sizes = await frame.evaluate(() => {
    const box = document.getElementById('screen').getBoundingClientRect();
    const link = document.getElementById('whole-page');
    return { width: box.width, height: box.height, frame: [innerWidth, innerHeight], link: link.href,
      bar: getComputedStyle(document.getElementById('bar')).display };
  });
  if (sizes.width !== 640 || sizes.height !== 480 || sizes.frame.join() !== '640,480' || sizes.bar !== 'none') {
    throw new Error(`the embedded screen is ${JSON.stringify(sizes)}`);
  }
  if (sizes.link !== `${url}#keys=886`) throw new Error(`the embedded page links to ${sizes.link}`);
  await host.close();

  // The picture shared links show: the default figure.
  const preview = path.join(work, 'preview.png');
  fs.copyFileSync(path.join(site, 'preview.png'), preview);
  if (!fs.readFileSync(preview).equals(fs.readFileSync(file))) throw new Error('preview.png is not the default figure');
  const index = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  for (const meta of ['og:title', 'og:description', 'og:image" content="preview.png']) {
    if (!index.includes(`property="${meta}`)) throw new Error(`index.html has no ${meta}`);
  }
}

async function scenario(browser, url) {
  const page = await openPage(browser, url);
  await waitForCanvas(page, 'start-up', '');
  await expectScreenshot(page, 'start-up-shown', '');
  await expectSpoken(page, 'Color border, 14');
  // What the page is: its heading, a sentence, the README it links to.
  const about = await page.evaluate(async () => {
    const link = document.querySelector('#about a');
    const response = await fetch(link.href);
    return { heading: document.querySelector('h1').textContent, status: response.status,
      readme: (await response.text()).split('\n')[0] };
  });
  if (about.heading !== 'VORELINT' || about.status !== 200 || about.readme !== '# vorelint') {
    throw new Error(`the page does not say what it is: ${JSON.stringify(about)}`);
  }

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
  await press(page, ['6']);
  await expectSpoken(page, 'Color border, 14, open');
  await press(page, ['-']);
  await expectSpoken(page, 'Color border, 13, open');
  await press(page, ['4', '2', '6', '+', '4']);
  await waitForCanvas(page, 'edits', edits);
  await expectSpoken(page, 'Internal color, 9');

  // The live region tells of a drawing: its start with its parameters, its end.
  await recordSpoken(page);
  const sweep = `${edits}2222226`;  // down to GO: the figure is drawn at once
  await press(page, [...'2222226']);
  await waitForCanvas(page, 'finite-sweep', sweep);
  const parameters = "Color border 13, Internal color 9, Angle's step .03, Focus distance 200, "
    + 'Angle revolution 3.14, Curve colors RND';
  await expectSpokenInTurn(page, ['GO', `The drawing starts: ${parameters}, Infinitive cicle NO.`,
    'The drawing is finished. Color border, 13']);

  const endless = `${sweep}2222226+426`;  // Infinitive cicle YES, then GO
  await press(page, [...'2222226', '+', '4', '2', '6']);
  await until('the drawing goes on', 5000, async () => !(await state(page)).waiting);
  const before = await state(page);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const after = await state(page);
  const draws = after.draws - before.draws;
  const framesShown = after.framesShown - before.framesShown;
  log(`in 1 s of drawing, ${draws} screens drawn on the canvas, ${framesShown} received`);
  if (after.waiting) throw new Error('the endless cycle stopped by itself');
  if (draws < 10) throw new Error(`only ${draws} screens drawn in 1 s of drawing`);
  if (framesShown < 10) throw new Error(`only ${framesShown} screens received in 1 s of drawing`);

  await press(page, ['x']);
  await waitForCanvas(page, 'prompt', `${endless}<after 1000>x`, panel);
  await expectSpoken(page, 'CONTINUA (S/N)');
  await press(page, ['s']);
  await waitForCanvas(page, 'continued', `${endless}<after 1000>xs`, panel);
  await expectSpoken(page, 'The drawing goes on.');
  await press(page, ['x']);
  await waitForCanvas(page, 'prompt-again', `${endless}<after 1000>xs<after 1000>x`, panel);
  await press(page, ['n']);
  const stopped = `${endless}<after 1000>xs<after 1000>xn`;
  await waitForCanvas(page, 'stopped', stopped, panel);
  await expectSpokenInTurn(page, [`The drawing starts: ${parameters}, Infinitive cicle YES.`,
    'CONTINUA (S/N)', 'The drawing goes on.', 'CONTINUA (S/N)', 'The drawing is stopped. Color border, 13']);

  // A button clicked with the mouse before QUIT leaves the focus where Tab then reaches
  // Run again.
  await page.click('#faster');
  await press(page, ['8', '6']);
  const closing = `${stopped}86`;
  await waitForCanvas(page, 'closing-screen', closing);
  await until('the end of the program', 5000, async () => (await state(page)).ended === 0);
  // The program's controls are gone, in their places; the line of keys says it has ended.
  const ended = await page.evaluate(() => ({
    speed: [...document.querySelectorAll('#speed-group button')].every((button) => button.disabled),
    hidden: getComputedStyle(document.getElementById('speed-group')).visibility,
    keys: document.getElementById('keys-line').textContent,
  }));
  if (!ended.speed || ended.hidden !== 'hidden' || !/ended/.test(ended.keys)) {
    throw new Error(`after QUIT the program's controls stay: ${JSON.stringify(ended)}`);
  }
  await expectBlinking(page);
  await press(page, ['2', '6']);  // nothing after the end
  await waitForCanvas(page, 'closing-screen-stays', closing);

  // After the end the keys are the browser's: Tab reaches "Run again", Enter presses it.
  await page.keyboard.press('Tab');
  const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
  if (focused !== 'run-again') throw new Error(`after the end, Tab focuses ${focused || 'nothing'}, not Run again`);
  await page.keyboard.press('Enter');
  await waitForCanvas(page, 'run-again', '');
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

// On a phone upright and on its side: the touch keys are there, and they are the
// program's keys; on its side they stand beside the screen, which keeps most of the height.
async function touchScenario(browser, url) {
  const page = await browser.newPage();
  listen(page);
  await page.emulate({
    viewport: { width: 412, height: 915, deviceScaleFactor: 1, isMobile: true, hasTouch: true },
    userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile',
  });
  await page.goto(url);
  await programWaits(page);
  if (await page.$eval('#touch-keys', (keys) => keys.hidden)) throw new Error('no touch keys on a touch screen');
  for (const key of ['2', '6', '-', '4']) await page.tap(`#touch-keys button[data-key="${key}"]`);
  await waitForCanvas(page, 'touch-edits', '26-4');
  // Upright, the screen as wide as the phone right below the heading, the touch keys in
  // the height below it; no line of keys names keys that a phone has not.
  const upright = await page.evaluate(() => {
    const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
    return { screen: box('screen'), about: box('about'), keys: box('touch-keys'), height: innerHeight,
      width: innerWidth, keysLine: document.getElementById('keys-line').getClientRects().length };
  });
  if (upright.screen.width < upright.width - 1 || upright.screen.top - upright.about.bottom > 2
      || upright.keys.height < upright.height / 3 || upright.keysLine !== 0) {
    throw new Error(`upright, the page does not use the height: ${JSON.stringify(upright)}`);
  }

  await page.setViewport({ width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true,
    hasTouch: true, isLandscape: true });
  const boxes = await until('the screen fitted to the phone on its side', 5000, () => page.evaluate(() => {
    const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
    const screen = box('screen');
    return screen.height >= 0.85 * innerHeight ? { screen, keys: box('touch-keys'), bar: box('bar') } : false;
  }));
  const apart = (a, b) => a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
  if (!apart(boxes.screen, boxes.keys) || !apart(boxes.screen, boxes.bar)) {
    throw new Error(`on its side, the touch keys or the bar cover the screen: ${JSON.stringify(boxes)}`);
  }
  for (const key of ['2', '6', '+', '4']) await page.tap(`#touch-keys button[data-key="${key}"]`);
  await waitForCanvas(page, 'touch-edits-on-its-side', '26-426+4');
  await page.close();
}

// In a window smaller than the screen the picture is filtered, each of its pixels an
// average, not a choice of the screen's rows and columns: it has colours between the
// program's 16.
async function smallWindowScenario(browser, url) {
  const page = await openPage(browser, url, { width: 500, height: 420, deviceScaleFactor: 1 });
  await waitForCanvas(page, 'small-window', '');
  const smoothed = await page.$eval('#screen', (canvas) => canvas.classList.contains('smoothed'));
  const shown = path.join(output, 'small-window-shown.png');
  await (await page.$('#screen')).screenshot({ path: shown });
  const colors = Number(execFileSync('identify', ['-format', '%k', shown]).toString());
  if (!smoothed || colors <= 16) {
    throw new Error(`below the screen's size the picture is not filtered (${colors} colours); see ${shown}`);
  }
  fs.unlinkSync(shown);
  await page.close();
}

// Another page of the same site, after a visit to the program's, still shows a picture
// from another origin: nothing of the program's page stays behind to hold it back.
async function otherPageScenario(browser) {
  const root = path.join(work, 'whole-site');
  fs.cpSync(site, root, { recursive: true });
  const pictures = path.join(work, 'other-origin');
  fs.mkdirSync(pictures);
  fs.copyFileSync(expectedPicture('').png, path.join(pictures, 'picture.png'));
  const { server: pictureServer, url: pictureUrl } = await startServer(pictures);
  const { server: siteServer, url: siteUrl } = await startServer(root);
  try {
    fs.writeFileSync(path.join(root, 'other.html'),
      `<!DOCTYPE html><title>another page</title><img id="picture" src="${pictureUrl}picture.png">`);
    const page = await openPage(browser, siteUrl);
    await press(page, ['2']);
    await expectSpoken(page, 'Internal color, 8');
    await page.goto(`${siteUrl}other.html`);
    const loaded = await until('the other page\'s picture', 10000, () =>
      page.$eval('#picture', (picture) => picture.complete && { width: picture.naturalWidth }));
    if (loaded.width !== 640) throw new Error('after a visit to the program, another page of the site cannot show a picture from another origin');
    await page.close();
  } finally {
    pictureServer.kill();
    siteServer.kill();
  }
}

// Where the program cannot run, the page says why in one sentence, and shows none of its
// controls.
async function failureScenario(browser, url) {
  const withoutWasm = path.join(work, 'without-wasm');
  const damaged = path.join(work, 'damaged-wasm');
  const withoutScript = path.join(work, 'without-script');
  for (const folder of [withoutWasm, damaged, withoutScript]) fs.cpSync(site, folder, { recursive: true });
  fs.rmSync(path.join(withoutWasm, 'vorelint.wasm'));
  fs.truncateSync(path.join(damaged, 'vorelint.wasm'), 1000);
  fs.rmSync(path.join(withoutScript, 'vorelint.js'));
  const servers = [await startServer(withoutWasm), await startServer(damaged), await startServer(withoutScript)];
  const missing = /vorelint could not start: its file vorelint\.wasm or vorelint\.js is missing on this server/;
  const damagedFile = /vorelint could not start: its file vorelint\.wasm is damaged on this server/;
  const cases = [
    ['opened as a file', pathToFileURL(path.join(site, 'index.html')).href, null,
      /vorelint cannot run from a file opened in the browser: serve its folder with a web server/],
    ['without JavaScript', url, (page) => page.setJavaScriptEnabled(false),
      /This page runs vorelint, a program that needs JavaScript/],
    ['without WebAssembly', url, (page) => page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; }),
      /This browser cannot run vorelint: it has no WebAssembly/],
    ['vorelint.wasm missing', servers[0].url, null, missing],
    ['vorelint.wasm damaged', servers[1].url, null, damagedFile],
    ['vorelint.js missing', servers[2].url, null, missing],
  ];
  try {
    for (const [what, address, prepare, sentence] of cases) {
      const page = await browser.newPage();
      await page.setViewport({ width: 800, height: 600 });
      if (prepare) await prepare(page);
      await page.goto(address);
      try {
        await until(`the page ${what} saying why`, 10000, async () => sentence.test(
          await page.evaluate(() => document.body.innerText)));
      } catch (error) {
        await page.screenshot({ path: path.join(output, `${what.replace(/\W+/g, '-')}-actual.png`) });
        const said = await page.evaluate(() => window.vorelint && window.vorelint.failure);
        throw new Error(`${error.message}; it shows "${await page.evaluate(() => document.body.innerText)}"`
          + (said ? ` (the failure: ${said})` : ''));
      }
      const shown = await page.evaluate(() => ({
        text: document.body.innerText,
        controls: [...document.querySelectorAll('button, canvas')].filter((e) => e.getClientRects().length > 0).length,
      }));
      if (shown.controls > 0) throw new Error(`the page ${what} still shows ${shown.controls} controls`);
      if (/Error|Aborted|undefined/.test(shown.text)) throw new Error(`the page ${what} shows internals: "${shown.text}"`);
      await page.close();
    }
  } finally {
    for (const { server: folderServer } of servers) folderServer.kill();
  }
}

// Over a slow link the page says how much of the program's files has come, until its
// first screen.
async function loadingScenario(browser, url) {
  const page = await browser.newPage();
  listen(page);
  await page.setCacheEnabled(false);
  await page.emulateNetworkConditions({ download: 100000, upload: 100000, latency: 20 });
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  const said = await until('the progress of the loading', 20000, () => page.$eval('#loading', (line) => {
    const progress = /^loading … (\d+) % \((\d+) KB of (\d+) KB\)$/.exec(line.textContent);
    return progress && Number(progress[1]) < 100 && !line.hidden && line.textContent;
  }));
  log(`loading: "${said}"`);
  await programWaits(page);
  if (!(await page.$eval('#loading', (line) => line.hidden))) throw new Error('"loading" stays over the screen');
  await waitForCanvas(page, 'loaded', '');
  await page.close();
}

// Xvfb on a display of its own (it picks a free one and says which).
function startXServer() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1024x768x24', '-nolisten', 'tcp',
    '-noreset'], { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  return new Promise((resolve, reject) => {
    let said = '';
    xvfb.stdio[3].on('data', (data) => {
      said += data;
      if (/\d+\n/.test(said)) resolve({ xvfb, display: `:${parseInt(said, 10)}` });
    });
    xvfb.on('exit', (status) => reject(new Error(`Xvfb ended with ${status}`)));
    setTimeout(() => reject(new Error('Xvfb did not start')), 10000);
  });
}

// "4K" and "SVG": the page's own drawing of the re-plot, from the shapes the picture tool's
// code gives in WebAssembly, against the native picture tool's (cairo's). The 4K PNG file
// carries its keys and drawing options: the native tool's replay of it has the same
// pixels but where the browser's smoothed curves (the ring and the centre circle) differ
// from cairo's, at most 500 of its 11 million. The SVG file drawn back by librsvg has
// the screen's figure, all but at most 40 pixels (the centre circle's layer over points
// of other colours), a layer for each colour, and replays to the screen's PNG file.
async function replotScenario(browser, url) {
  const cdp = await browser.target().createCDPSession();
  const folder = fs.mkdtempSync(path.join(work, 'replots-'));
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  const saved = (ending) => until(`the saved ${ending}`, 60000, () => {
    const names = fs.readdirSync(folder).filter((name) => name.endsWith(ending));
    return names.length === 1 && path.join(folder, names[0]);
  });
  const page = await loadPage(browser, addressOf(url, '886'));
  await programWaits(page);
  await pressButton(page, 'save-4k', 'Enter');
  const big = await saved('-4k.png');
  await expectNote(page, 'The picture is saved, with its keys.');
  const native = path.join(work, 'native-4k.png');
  execFileSync(shot, ['--replay', big, native]);
  const size = execFileSync('identify', ['-format', '%wx%h', big]).toString();
  if (size !== '3840x2880' || keysIn(big) !== '886') throw new Error(`the 4K picture is ${size} with the keys ${keysIn(big)}`);
  const differing = Number(String(spawnSync('compare', ['-metric', 'AE', big, native, 'null:']).stderr).trim());
  if (!(differing <= 500)) {
    fs.copyFileSync(big, path.join(output, 'replot-4k-actual.png'));
    fs.copyFileSync(native, path.join(output, 'replot-4k-expected.png'));
    throw new Error(`the page's 4K picture differs from the picture tool's in ${differing} pixels; both in ${output}`);
  }
  log(`4K: ${differing} pixels differ from the picture tool's, on the curves`);

  await pressButton(page, 'save-svg', 'Enter');
  const svg = await saved('.svg');
  const screenPng = path.join(work, 'screen-886.png');
  const replayed = path.join(work, 'svg-replayed.png');
  execFileSync(shot, ['886', screenPng]);
  execFileSync(shot, ['--replay', svg, '--style', 'pixels', replayed]);
  if (!fs.readFileSync(replayed).equals(fs.readFileSync(screenPng))) throw new Error('the page\'s SVG file does not replay to the screen');
  const drawn = path.join(work, 'svg-drawn.png');
  execFileSync('rsvg-convert', ['-w', '640', '-h', '480', svg, '-o', drawn]);
  const crop = (file) => {
    const cropped = `${file}-figure.png`;
    execFileSync('convert', [file, '-crop', '489x478+150+1', '+repage', cropped]);
    return cropped;
  };
  const figureDiffering = Number(String(spawnSync('compare', ['-metric', 'AE', crop(drawn), crop(screenPng), 'null:']).stderr).trim());
  const layers = (fs.readFileSync(svg, 'utf8').match(/<g id="colour-\d+" inkscape:label="\d+ [a-z ]+" inkscape:groupmode="layer">/g) || []).length;
  if (!(figureDiffering <= 40) || layers < 15) {
    fs.copyFileSync(drawn, path.join(output, 'replot-svg-actual.png'));
    throw new Error(`the page's SVG drawn back differs from the screen in ${figureDiffering} figure pixels, with ${layers} colour layers; see ${output}`);
  }
  log(`SVG: ${figureDiffering} figure pixels differ from the screen's, ${layers} colour layers`);
  await page.close();
}

// The keys of the operating system (XTEST, to Chromium's window under Xvfb), which
// reach the browser's own shortcuts as a person's do: F5 and Ctrl+R reload the page
// while the program runs and after its end, and the program's keys reach the program.
async function systemKeysScenario(url) {
  const { xvfb, display } = await startXServer();
  const browser = await launchBrowser(work, { display });
  try {
    const page = (await browser.pages())[0] || await browser.newPage();
    listen(page);
    await page.goto(url);
    await programWaits(page);
    await page.bringToFront();
    const env = { ...process.env, DISPLAY: display };
    const window = execFileSync('xdotool', ['search', '--sync', '--onlyvisible', '--name', '^VORELINT'],
      { env, timeout: 10000 }).toString().split('\n')[0];
    const xtest = (...keys) => execFileSync('xdotool', ['windowfocus', '--sync', window, 'key', '--delay', '30', ...keys], { env });
    const loadedAt = () => page.evaluate(() => performance.timeOrigin).catch(() => 0);
    const reloads = async (key) => {
      const before = await loadedAt();
      xtest(key);
      await until(`${key} reloading the page`, 20000, async () => {
        try {
          return (await loadedAt()) !== before && await page.evaluate(() => window.vorelint.waiting);
        } catch (error) {
          return false;  // the page was going
        }
      });
      await waitForCanvas(page, `reloaded-by-${key}`, '');
    };

    xtest('8', '2', '6', 'plus', 'minus', 'KP_Add');
    await waitForCanvas(page, 'system-keys', '826+-+');
    await reloads('F5');
    await reloads('ctrl+r');
    xtest('8', '6');
    await until('the end of the program', 5000, async () => (await state(page)).ended === 0);
    await reloads('F5');
  } finally {
    await browser.close();
    xvfb.kill();
  }
}

// The palette's colour nearest to an RGB colour, as [r, g, b].
const paletteColors = [[0, 0, 0], [0, 0, 170], [0, 170, 0], [0, 170, 170], [170, 0, 0], [170, 0, 170],
  [170, 85, 0], [170, 170, 170], [85, 85, 85], [85, 85, 255], [85, 255, 85], [85, 255, 255],
  [255, 85, 85], [255, 85, 255], [255, 255, 85], [255, 255, 255]];
function nearestColor(r, g, b) {
  let best = paletteColors[0];
  let distance = Infinity;
  for (const c of paletteColors) {
    const d = (c[0] - r) ** 2 + (c[1] - g) ** 2 + (c[2] - b) ** 2;
    if (d < distance) [best, distance] = [c, d];
  }
  return best;
}

// The frames of a video (ffprobe's count) and its last frame as ffmpeg decodes it, RGB.
function videoFrames(video, width, height) {
  const count = Number(execFileSync('ffprobe', ['-v', 'error', '-count_frames', '-select_streams', 'v',
    '-show_entries', 'stream=nb_read_frames', '-of', 'csv=p=0', video]).toString().trim());
  const last = execFileSync('ffmpeg', ['-v', 'error', '-i', video, '-vf', `select=eq(n\\,${count - 1})`,
    '-vframes', '1', '-f', 'rawvideo', '-pix_fmt', 'rgb24', '-'], { maxBuffer: 1 << 26 });
  if (last.length !== width * height * 3) throw new Error(`${video}: a last frame of ${last.length} bytes`);
  return { count, last };
}

// The canvas against a frame twice its size: every pixel nearer to the canvas's colour
// than to any other of the 16, and the largest difference of a channel, which is
// returned; on a mismatch the frame and the canvas are written as NAME-actual.png and
// NAME-expected.png.
function frameShowsCanvas(frame, canvas, name) {
  let largest = 0;
  let wrong = 0;
  for (let y = 0; y < 960; y += 1) {
    for (let x = 0; x < 1280; x += 1) {
      const at = (y * 1280 + x) * 3;
      const shown = (((y >> 1) * 640) + (x >> 1)) * 4;
      const nearest = nearestColor(frame[at], frame[at + 1], frame[at + 2]);
      for (let c = 0; c < 3; c += 1) {
        largest = Math.max(largest, Math.abs(frame[at + c] - canvas[shown + c]));
        if (nearest[c] !== canvas[shown + c]) wrong += 1;
      }
    }
  }
  if (wrong > 0) {
    execFileSync('convert', ['-size', '1280x960', '-depth', '8', 'rgb:-', path.join(output, `${name}-actual.png`)], { input: frame });
    execFileSync('convert', ['-size', '640x480', '-depth', '8', 'rgba:-', path.join(output, `${name}-expected.png`)],
      { input: Buffer.from(canvas) });
    throw new Error(`${name}: ${wrong} channels of the video's last frame are nearer another colour than the canvas's (see ${output}/${name}-actual.png)`);
  }
  return largest;
}

// "Save video" with real clicks and typing: the drawing so far of an endless drawing
// stopped at its prompt, at 100,000 points a second; the file decodes, its last frame is
// the canvas, its keys replay to the picture tool's picture of the same keys; MP4 too;
// a bad key script is refused naming the place; without WebCodecs the button says why.
async function videoScenario(browser, url) {
  const cdp = await browser.target().createCDPSession();
  const keys = '2222226+426<after 30000>x';
  const page = await loadPage(browser, addressOf(url, keys));
  await expectSpoken(page, 'CONTINUA (S/N)');
  const canvas = await page.evaluate(() => [...document.getElementById('screen').getContext('2d')
    .getImageData(0, 0, 640, 480).data]);
  const picture = path.join(work, 'video-keys.png');
  execFileSync(shot, [keys, picture]);
  for (const format of ['webm', 'mp4']) {
    const folder = fs.mkdtempSync(path.join(work, 'videos-'));
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
    await page.click('#save-video');
    await page.waitForSelector('#video-dialog[open]');
    await page.select('#video-format', format);
    await page.click('#video-speed', { clickCount: 3 });
    await page.keyboard.type('100000');
    await page.click('#video-make');
    await until(`the ${format} video`, 60000, () => page.evaluate(() => window.vorelint.video.saved !== ''));
    const made = await page.evaluate(() => ({ ...window.vorelint.video }));
    const video = await until(`the downloaded ${format} video`, 15000, () => {
      const names = fs.readdirSync(folder).filter((name) => name.endsWith(`.${format}`));
      return names.length === 1 && path.join(folder, names[0]);
    });
    const bar = await page.$eval('#video-progress', (progress) => [progress.max, progress.value]);
    // 30,001 points at 100,000 a second, 30 frames a second: 10 frames, and 60 held.
    const { count, last } = videoFrames(video, 1280, 960);
    if (count !== 70 || made.frames !== 70 || bar[0] !== 70 || bar[1] !== 70) {
      throw new Error(`${format}: ${count} frames decoded, ${made.frames} made, the bar at ${bar[1]} of ${bar[0]}; 70 expected`);
    }
    const replayed = path.join(work, `video-replayed-${format}.png`);
    execFileSync(shot, ['--replay', video, replayed]);
    if (!fs.readFileSync(replayed).equals(fs.readFileSync(picture))) {
      throw new Error(`${format}: the video's keys do not replay to vorelint-shot's picture of ${keys}`);
    }
    // The browser's H.264 encoder (OpenH264 in Chromium) takes no quality but its own,
    // which loses some single pixels' colours: only VP9's frames keep every one.
    if (format === 'webm') log(`video: the last frame within ${frameShowsCanvas(last, canvas, 'video-last-frame')} of the canvas`);
    await page.click('#video-close');
  }

  await page.click('#save-video');
  await page.waitForSelector('#video-dialog[open]');
  await page.click('#video-keys');
  await page.keyboard.type('8<x>6');
  await page.click('#video-make');
  await until('the bad keys refused', 10000, () => page.$eval('#video-status',
    (line) => line.textContent === 'No video: the keys: unknown key name "<x>" at character 2.'));
  await page.click('#video-close');
  await page.close();

  const bare = await browser.newPage();
  listen(bare);
  await bare.evaluateOnNewDocument(() => { delete window.VideoEncoder; });
  await bare.goto(url);
  await programWaits(bare);
  await bare.click('#save-video');
  const reason = 'This browser cannot make videos: it has no WebCodecs (VideoEncoder). '
    + 'Chrome or Edge 94, Firefox 130, Safari 16.4 or later can.';
  await expectNote(bare, reason);
  if (await bare.$eval('#save-video', (button) => button.title) !== reason) {
    throw new Error('without WebCodecs the button\'s title does not say why');
  }
  await bare.close();
}

const { server, url } = await startServer(site);
let failed = false;
try {
  const browser = await launchBrowser(work);
  try {
    const scenarios = [
      [scenario, 'keys'],
      [touchScenario, 'touch'],
      [smallWindowScenario, 'small window'],
      [otherPageScenario, 'another page of the site'],
      [failureScenario, 'failures'],
      [loadingScenario, 'loading'],
      [addressKeysScenario, 'the keys of the address'],
      [pictureAndLinkScenario, 'Save picture and Link'],
      [replotScenario, '4K and SVG'],
      [videoScenario, 'Save video'],
      [sharingScenario, 'drop, paste, Copy picture, Embed'],
    ];
    for (const [run, name] of scenarios) {
      await run(browser, url);
      log(`${name}: passed`);
    }
  } finally {
    await browser.close();
  }
  await systemKeysScenario(url);
  log('the system\'s keys: passed');
} catch (error) {
  failed = true;
  log(`FAIL: ${error.message}`);
} finally {
  server.kill();
  fs.rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
