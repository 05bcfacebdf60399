// The page in headless Chromium, played for a moment and saved once the aliens are in view (scripts/screenshot-page).
//   node screenshot-page.cjs <folder of korvane.html> <output.png>
'use strict';
const fs = require('fs');
const path = require('path');
const { servePage, launchChromium, waitForPage } = require('../tests/web/browser.cjs');
const { readPng } = require('../tests/web/png.cjs');

const [folder, output] = process.argv.slice(2);
const viewport = { width: 1280, height: 720 };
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
    await page.goto(server.url, { waitUntil: 'domcontentloaded' });
    await waitForPage(page, () => document.body.dataset.state === 'running', 20);
    const y = viewport.height - 4;
    await page.mouse.move(300, y);
    for (let step = 0; step < 200; ++step) {
      await page.mouse.move(300 + 60 * Math.sin(step / 4), y);
      if (step === 6) await page.mouse.click(300 + 60 * Math.sin(step / 4), y);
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
