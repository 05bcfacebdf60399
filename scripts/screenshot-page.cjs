// The page in headless Chromium, played for a moment and saved once the aliens are in view (scripts/screenshot-page).
//   node screenshot-page.cjs <folder of korvane.html> <output.png> [--phone]
// At 1280 x 720, or with --phone as a phone held sideways shows it: 844 x 390 CSS pixels at two device pixels to
// one, steered by touch.
'use strict';
const fs = require('fs');
const path = require('path');
const { servePage, launchChromium, waitForPage } = require('../tests/web/browser.cjs');
const { readPng } = require('../tests/web/png.cjs');

const [folder, output, option] = process.argv.slice(2);
const phone = option === '--phone';
const viewport = phone ? { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true }
  : { width: 1280, height: 720 };
const red = 0xff0000;  // the aliens' bodies

function redPixels(picture) {
  let count = 0;
  for (let y = 0; y < picture.height; ++y) for (let x = 0; x < picture.width; ++x) if (picture.at(x, y) === red) ++count;
  return count;
}

async function main() {
  const server = await servePage(path.resolve(folder));
  const chromium = await launchChromium(viewport);
  try {
    const page = await chromium.browser.newPage();
    await page.setViewport(viewport);
    await page.goto(server.url, { waitUntil: 'domcontentloaded' });
    await waitForPage(page, () => document.body.dataset.state === 'running', 20);
    const y = viewport.height - 4;
    // A finger held on the screen steers as the mouse does; its touch is a click, which fires.
    const pointer = phone ? { move: (x) => page.touchscreen.touchMove(x, y), click: async () => {} } : {
      move: (x) => page.mouse.move(x, y), click: (x) => page.mouse.click(x, y) };
    if (phone) await page.touchscreen.touchStart(300, y);
    else await page.mouse.move(300, y);
    for (let step = 0; step < 200; ++step) {
      await pointer.move(300 + 60 * Math.sin(step / 4));
      if (step === 6) await pointer.click(300 + 60 * Math.sin(step / 4));
      const shot = await page.screenshot({ type: 'png' });
      if (step > 6 && redPixels(readPng(Buffer.from(shot))) > 2000) {
        fs.writeFileSync(output, shot);
        return;
      }
    }
    throw new Error('the aliens never came into view');
  } finally {
    await chromium.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(`screenshot-page: ${error.message}`);
  process.exit(1);
});
