// Draws the pictures of the web page in docs/WEB.md, in headless Chromium:
//   web-page.png                the page at 800 x 600, after the keys of the RCH figure;
//   web-loading.png             the same while its files come over a slow link;
//   web-phone-portrait.png      on a phone upright (412 x 915, 2.625 device pixels a
//                               pixel): the screen at the top, the touch keys below;
//   web-phone-landscape.png     on a phone on its side (915 x 412), the touch keys and
//                               the bar beside the screen;
//   web-small-window.png        in a window smaller than the screen, filtered;
//   web-failure-*.png           the sentences of the pages that cannot run the program.
//   node scripts/web-picture.mjs [BUILD_WEB [DOCS]]   (build-web, docs)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const top = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { launchBrowser, startServer } = await import(path.join(top, 'tests/web/browser.mjs'));
const site = path.join(path.resolve(process.argv[2] || path.join(top, 'build-web')), 'site');
const docs = path.resolve(process.argv[3] || path.join(top, 'docs'));
const figure = '222226-4226';

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vorelint-web-picture-'));
const damaged = path.join(work, 'damaged');
const missing = path.join(work, 'missing');
fs.cpSync(site, damaged, { recursive: true });
fs.truncateSync(path.join(damaged, 'vorelint.wasm'), 1000);
fs.cpSync(site, missing, { recursive: true });
fs.rmSync(path.join(missing, 'vorelint.wasm'));

const programWaits = (page) => page.waitForFunction(
  () => window.vorelint.waiting && window.vorelint.waitingAt >= window.vorelint.sentAt, { timeout: 20000 });
// A third or more of the program's files has come, not all (30 KB a second: some ten
// seconds).
// Nothing from the cache of the pictures before.
const slowLink = async (page) => {
  await page.setCacheEnabled(false);
  await page.emulateNetworkConditions({ download: 30000, upload: 30000, latency: 40 });
};
const partlyLoaded = (page) => page.waitForFunction(
  () => /loading … [3-9]\d %/.test(document.getElementById('loading').textContent), { timeout: 30000 });
const sayingWhy = (page) => page.waitForFunction(
  () => [...document.querySelectorAll('.notice')].some((n) => n.getClientRects().length > 0), { timeout: 20000 });

async function figureDrawn(page, keys, tap) {
  await programWaits(page);
  for (const key of keys) {
    if (tap) await page.tap(`#touch-keys button[data-key="${key}"]`);
    else await page.keyboard.press(key);
  }
  await programWaits(page);
  await new Promise((resolve) => setTimeout(resolve, 200));  // the last screen drawn
}

const { server, url } = await startServer(site);
const { server: damagedServer, url: damagedUrl } = await startServer(damaged);
const { server: missingServer, url: missingUrl } = await startServer(missing);
const browser = await launchBrowser(work);
const phone = { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true };
const upright = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
const pictures = [
  ['web-page.png', url, { width: 800, height: 600 }, null, (page) => figureDrawn(page, figure)],
  ['web-loading.png', url, { width: 800, height: 600 }, slowLink, partlyLoaded],
  ['web-phone-portrait.png', url, upright, null, (page) => figureDrawn(page, figure, true)],
  ['web-phone-landscape.png', url, phone, null, (page) => figureDrawn(page, figure, true)],
  ['web-small-window.png', url, { width: 520, height: 440 }, null, (page) => figureDrawn(page, figure)],
  ['web-failure-file.png', pathToFileURL(path.join(site, 'index.html')).href, null, null, sayingWhy],
  ['web-failure-javascript.png', url, null, (page) => page.setJavaScriptEnabled(false), sayingWhy],
  ['web-failure-webassembly.png', url, null,
    (page) => page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; }), sayingWhy],
  ['web-failure-wasm-missing.png', missingUrl, null, null, sayingWhy],
  ['web-failure-wasm-damaged.png', damagedUrl, null, null, sayingWhy],
];
try {
  for (const [name, address, viewport, prepare, ready] of pictures) {
    const page = await browser.newPage();
    await page.setViewport(viewport || { width: 640, height: 300 });
    if (viewport && viewport.isMobile) {
      await page.setUserAgent('Mozilla/5.0 (Linux; Android 14; Pixel 7) Mobile');
    }
    if (prepare) await prepare(page);
    await page.goto(address, { waitUntil: 'domcontentloaded' });  // the ready state is waited for
    await ready(page);
    await page.screenshot({ path: path.join(docs, name) });
    console.log(`web-picture: drew ${path.relative(process.cwd(), path.join(docs, name))}`);
    await page.close();
  }
} finally {
  await browser.close();
  server.kill();
  damagedServer.kill();
  missingServer.kill();
  fs.rmSync(work, { recursive: true, force: true });
}
