// The page served on 127.0.0.1 and Debian's headless Chromium, for the page's end-to-end test and its benchmark.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

// Serves the page's files from `folder` on a free port of 127.0.0.1; anything else is not found. As a static
// server would, it sends a file's precompressed .br or .gz from beside it, with its Content-Encoding, to a
// browser that takes that encoding (unless `compressed` is false). holdBack(name, fraction) makes the answers
// for `name` stop after that fraction of their bytes until the function it returns is called. close() closes
// the open connections too, as a server that has gone away.
function servePage(folder, { compressed = true } = {}) {
  const types = {
    '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  };
  const encodings = [['br', '.br'], ['gzip', '.gz']];
  const held = new Map();
  const server = http.createServer((request, response) => {
    const name = path.basename(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.join(folder, name);
    if (!types[path.extname(name)] || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    const accepted = (request.headers['accept-encoding'] || '').split(',').map((part) => part.split(';')[0].trim());
    const [encoding, suffix] = (compressed && encodings.find(([coding, ending]) =>
      accepted.includes(coding) && fs.existsSync(file + ending))) || [];
    const body = fs.readFileSync(encoding ? file + suffix : file);
    const headers = { 'Content-Type': types[path.extname(name)], 'Cache-Control': 'no-store',
                      'Content-Length': body.length, Vary: 'Accept-Encoding' };
    if (encoding) headers['Content-Encoding'] = encoding;
    response.writeHead(200, headers);
    const hold = held.get(name);
    if (!hold) {
      response.end(body);
      return;
    }
    const sent = Math.floor(body.length * hold.fraction);
    response.write(body.subarray(0, sent));
    hold.released.then(() => response.end(body.subarray(sent)));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    resolve({
      url: `http://127.0.0.1:${server.address().port}/korvane.html`,
      holdBack(name, fraction) {
        let release;
        held.set(name, { fraction, released: new Promise((resolved) => { release = resolved; }) });
        return () => {
          held.delete(name);
          release();
        };
      },
      close() {
        server.close();
        server.closeAllConnections();
      },
    });
  }));
}

function chromiumOnPath() {
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir || '.', 'chromium');
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {}
  }
  throw new Error('no chromium on PATH: scripts/install-deps test installs it');
}

// Headless Chromium with a new empty profile, nothing fetched on its own and no sandbox only as root (where it
// cannot have one), and a desktop browser's rule for sound: a page starts audio only after a gesture on it. The
// window is `viewport`. close() ends it and removes the profile.
async function launchChromium(viewport) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'korvane-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=document-user-activation-required',
    `--window-size=${viewport.width},${viewport.height}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumOnPath(), headless: true, userDataDir: profile, args, defaultViewport: viewport,
    // A request that the page cannot answer (a screenshot of a page gone to a new game) fails within a minute.
    protocolTimeout: 60000,
  });
  return {
    browser,
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// What `read` returns in the page, as a value. Unlike puppeteer's own page.evaluate, which the page takes for a
// gesture of the user's (and so lets it start audio), this reads the page as an onlooker would.
const sessions = new WeakMap();
async function readPage(page, read) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  const { result, exceptionDetails } = await sessions.get(page).send('Runtime.evaluate', {
    expression: `(${read})()`, returnByValue: true, awaitPromise: true, userGesture: false,
  });
  if (exceptionDetails) throw new Error(`in the page: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
  return result.value;
}

// Waits until `read` is true in the page, polled every `pollMs`, for at most `seconds`.
async function waitForPage(page, read, seconds, pollMs = 20) {
  const deadline = Date.now() + seconds * 1000;
  while (!(await readPage(page, read))) {
    if (Date.now() > deadline) throw new Error(`not seen within ${seconds} s in the page: ${read}`);
    await new Promise((resolve) => setTimeout(resolve, pollMs));
  }
}

module.exports = { servePage, launchChromium, readPage, waitForPage };
