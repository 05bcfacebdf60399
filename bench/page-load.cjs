// The page's loading on a slow link, in headless Chromium: the time from the navigation's start to the page's
// first paint (where the loading bar shows) and to the game's first frame, with the page's files served
// compressed (the .br or .gz beside each, as a static server would serve them) and as they are. The link is
// throttled through CDP to 1.6 Mbit/s down, 750 kbit/s up and 150 ms of latency, with the browser's cache off,
// each run in a new browser context (no service worker). Each figure is the median of the runs, all in one
// browser.
//
//   NODE_PATH=build-wasm/tests/web/node_modules node bench/page-load.cjs build-wasm/app [--runs N]
'use strict';
const fs = require('fs');
const path = require('path');
const { servePage, launchChromium, readPage, waitForPage } = require('../tests/web/browser.cjs');

const folder = path.resolve(process.argv[2] || 'build-wasm/app');
const runsAt = process.argv.indexOf('--runs');
const runs = runsAt > 0 ? Number(process.argv[runsAt + 1]) : 5;
const viewport = { width: 1280, height: 720 };
const link = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

// The game's first frame is the first animation frame after the game has started: its start-up draws the whole
// playfield before it first waits for a timer.
function watchFirstFrame() {
  window.firstFrame = null;
  const look = () => {
    if (document.body && document.body.dataset.state && document.body.dataset.state !== 'loading') {
      window.firstFrame = performance.now();
      return;
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

async function load(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  await session.send('Network.setCacheDisabled', { cacheDisabled: true });
  await session.send('Network.emulateNetworkConditions', link);
  const received = new Map();
  session.on('Network.responseReceived', ({ requestId, response }) => {
    received.set(requestId, { url: response.url, encoding: response.headers['Content-Encoding'] ||
      response.headers['content-encoding'] || 'none', bytes: 0 });
  });
  session.on('Network.loadingFinished', ({ requestId, encodedDataLength }) => {
    if (received.has(requestId)) received.get(requestId).bytes = encodedDataLength;
  });
  await page.evaluateOnNewDocument(watchFirstFrame);
  await page.goto(url, { waitUntil: 'domcontentloaded', timeout: 60000 });
  await waitForPage(page, () => window.firstFrame !== null, 60, 20);
  const times = await readPage(page, () => ({
    firstPaint: performance.getEntriesByName('first-paint')[0]?.startTime ?? NaN,
    firstFrame: window.firstFrame,
    bar: document.getElementById('loading') !== null,
  }));
  await context.close();
  const wasm = [...received.values()].find((response) => response.url.endsWith('.wasm'));
  const transferred = [...received.values()].reduce((sum, response) => sum + response.bytes, 0);
  return { ...times, encoding: wasm ? wasm.encoding : 'none', transferred };
}

async function main() {
  if (!fs.existsSync(path.join(folder, 'korvane.html'))) throw new Error(`no korvane.html in ${folder}`);
  const chromium = await launchChromium(viewport);
  try {
    for (const compressed of [true, false]) {
      const server = await servePage(folder, { compressed });
      const results = [];
      for (let run = 0; run < runs; ++run) results.push(await load(chromium.browser, server.url));
      server.close();
      const first = results[0];
      console.log(`${compressed ? 'compressed' : 'as they are'} (the .wasm's Content-Encoding: ${first.encoding}, ` +
        `${median(results.map((r) => r.transferred))} bytes over the link): first paint ` +
        `${median(results.map((r) => r.firstPaint)).toFixed(0)} ms${first.bar ? ' (the loading bar)' : ''}, ` +
        `the game's first frame ${median(results.map((r) => r.firstFrame)).toFixed(0)} ms ` +
        `(medians of ${runs} loads at 1.6 Mbit/s and 150 ms)`);
    }
  } finally {
    await chromium.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
