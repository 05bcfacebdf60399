// The page's cost in headless Chromium: the busy time of the page's main thread per wall second while a game is
// played (the pointer moved every 20 ms and a click every 250 ms, as bench/play.sh plays the desktop game) and
// while it is left alone, and the longest task of each game: the end's busy pause, which holds the tab as it
// holds the window on Linux (build/bench/korvane_bench_pause --benchmark_filter=18000000 times it there). Each
// figure is the median of the runs, all in one browser.
//
//   NODE_PATH=build-wasm/tests/web/node_modules node bench/page.cjs build-wasm/app [--runs N]
'use strict';
const path = require('path');
const { servePage, launchChromium, readPage, waitForPage } = require('../tests/web/browser.cjs');

const folder = path.resolve(process.argv[2] || 'build-wasm/app');
const runsAt = process.argv.indexOf('--runs');
const runs = runsAt > 0 ? Number(process.argv[runsAt + 1]) : 7;
const viewport = { width: 1280, height: 720 };

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function game(browser, url, played) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.longestTask = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.longestTask = Math.max(window.longestTask, entry.duration);
    }).observe({ type: 'longtask', buffered: true });
  });
  await page.goto(url);
  await waitForPage(page, () => document.body.dataset.state !== 'loading', 30, 10);
  const ended = () => readPage(page, () => document.body.dataset.state === 'ended');
  const before = await page.metrics();
  for (let step = 0; !(await ended()) && step < 1500; ++step) {
    if (played) {
      await page.mouse.move(viewport.width / 2 + 300 * Math.sin(step / 10), viewport.height - 4);
      if (step % 12 === 0) await page.mouse.click(viewport.width / 2 + 300 * Math.sin(step / 10), viewport.height - 4);
    }
    await sleep(20);
  }
  const after = await page.metrics();
  const longest = await readPage(page, () => window.longestTask);
  await page.close();
  return { cpu: (after.TaskDuration - before.TaskDuration) / (after.Timestamp - before.Timestamp), longest };
}

async function main() {
  const server = await servePage(folder);
  const chromium = await launchChromium(viewport);
  try {
    for (const played of [false, true]) {
      const results = [];
      for (let run = 0; run < runs; ++run) results.push(await game(chromium.browser, server.url, played));
      console.log(`${played ? 'played' : 'left alone'}: ${median(results.map((r) => r.cpu)).toFixed(3)} s of the ` +
        `page's main thread per wall second, longest task ${median(results.map((r) => r.longest)).toFixed(0)} ms ` +
        `(medians of ${runs} games at ${viewport.width} x ${viewport.height})`);
    }
  } finally {
    await chromium.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
