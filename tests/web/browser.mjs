// What the web page's test and benchmark share: the page served by a plain static server
// that sets no headers of its own, and Debian's Chromium, headless, in a profile of its own.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

// python3 -m http.server on a free port of the loopback address: the server and the URL.
export function startServer(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
      '--directory', folder], { stdio: ['ignore', 'pipe', 'pipe'] });
    server.on('error', reject);
    server.stdout.on('data', (data) => {
      const port = /port (\d+)/.exec(data.toString());
      if (port) resolve({ server, url: `http://127.0.0.1:${port[1]}/` });
    });
    setTimeout(() => reject(new Error('the static server did not start')), 10000);
  });
}

// Chromium's own sandbox needs user namespaces (or its setuid helper): without them it
// stops at once with "No usable sandbox" (as root it never has one). Where it cannot
// have one it runs without, and says so once.
let sandboxless = process.getuid && process.getuid() === 0;

// A new, empty profile in the folder each time; headless, or with a window on the X
// display given.
export async function launchBrowser(folder, { display } = {}) {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (display) args.push('--window-size=1000,750', '--window-position=0,0');
  const launch = () => puppeteer.launch({
    executablePath: '/usr/bin/chromium', headless: !display,
    args: sandboxless ? [...args, '--no-sandbox'] : args,
    userDataDir: fs.mkdtempSync(path.join(folder, 'profile-')),
    defaultViewport: display ? null : undefined,
    env: display ? { ...process.env, DISPLAY: display } : process.env,
  });
  if (sandboxless) return launch();
  try {
    return await launch();
  } catch (error) {
    if (!/No usable sandbox/.test(String(error.message))) throw error;
    console.log('note: Chromium has no usable sandbox here (no user namespaces); it runs without');
    sandboxless = true;
    return launch();
  }
}
