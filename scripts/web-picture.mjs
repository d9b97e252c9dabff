// Draws docs/web-page.png, the picture of the web page in docs/WEB.md: the page in
// headless Chromium at 800 x 600, after the keys of the RCH figure.
//   node scripts/web-picture.mjs [BUILD_WEB [OUT.png]]   (build-web, docs/web-page.png)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const top = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { launchBrowser, startServer } = await import(path.join(top, 'tests/web/browser.mjs'));
const site = path.join(path.resolve(process.argv[2] || path.join(top, 'build-web')), 'site');
const out = path.resolve(process.argv[3] || path.join(top, 'docs/web-page.png'));
const keys = '222226-4226';

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vorelint-web-picture-'));
const { server, url } = await startServer(site);
const browser = await launchBrowser(work);
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600 });
  await page.goto(url);
  await page.waitForFunction(() => window.vorelint && window.vorelint.waiting, { timeout: 20000 });
  for (const key of keys) await page.keyboard.press(key);
  await page.waitForFunction(() => window.vorelint.waiting && window.vorelint.waitingAt > window.vorelint.sentAt);
  await new Promise((resolve) => setTimeout(resolve, 200));  // the last frame drawn
  await page.screenshot({ path: out });
  console.log(`web-picture: drew ${path.relative(process.cwd(), out)}`);
} finally {
  await browser.close();
  server.kill();
  fs.rmSync(work, { recursive: true, force: true });
}
