// The page end to end: korvane.html served on 127.0.0.1 and played in headless Chromium with real mouse and key
// events, read back from screenshots.
//   node page_test.cjs <folder of korvane.html> [check name]
// Each check opens the page afresh in one browser; the console must stay free of errors throughout.
'use strict';
const assert = require('assert');
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { servePage, launchChromium, readPage, waitForPage } = require('./browser.cjs');
const { readPng } = require('./png.cjs');

const pageFolder = path.resolve(process.argv[2] || '.');
const packagingFolder = path.join(__dirname, '..', '..', 'packaging', 'web');
const only = process.argv[3];
const viewport = { width: 1280, height: 800 };

// Colours as the game paints them.
const black = 0x000000;
const red = 0xff0000;  // the aliens' bodies
const springGreen = 0x00ff80;  // the ship's strokes, and nothing else's
const green = 0x00ff00;  // the shot, and the end label's background
const magenta = 0xff00ff;  // the end label's text
const twips = 15;
const shipTop = Math.floor((viewport.height * twips - 2500) / twips);
const label = { left: 3000 / twips, top: Math.floor(5000 / twips) };
const pointerY = viewport.height - 4;

// The formation's columns as the start-up lays them out, in twips: row 1 from gap, row 2 a pitch on, row 3 half an
// alien's width before row 1. An alien runs into the ship when the ship's top-left corner lies in its span, and
// a shot hits what its column meets.
function alienSpans(width) {
  const gap = (width * twips) / 9, alien = 915, pitch = gap + alien, spans = [];
  for (let i = 0; i < 5; ++i)
    for (const left of [gap + i * pitch, pitch * (i + 1), gap - alien / 2 + i * pitch]) spans.push([left, left + alien]);
  return spans;
}

// The pointer xs at which neither the ship's corner nor the shot's column meets an alien's span, a few twips to
// spare, on a screen that wide: a ship there is lost only to a mothership's bomb, seconds into the game.
function pointersClearOfAliens(width) {
  const spans = alienSpans(width);
  const clear = (at) => spans.every(([left, right]) => at < left - 60 || at > right + 60);
  const found = [];
  for (let x = 36; x < width - 36; ++x) if (clear((x - 35) * twips) && clear(x * twips)) found.push(x);
  if (!found.length) throw new Error(`no pointer x clear of the aliens on a screen ${width} wide`);
  return found;
}

// The one furthest left.
function pointerClearOfAliens() {
  return pointersClearOfAliens(viewport.width)[0];
}

async function pollFor(what, seconds, probe) {
  const deadline = Date.now() + seconds * 1000;
  let last;
  for (;;) {
    last = await probe();
    if (last.ok) return last;
    if (process.env.KORVANE_PAGE_TEST_TRACE) console.log(`${Date.now() % 100000} ${what}: ${last.seen}`);
    if (Date.now() > deadline) throw new Error(`${what}: not seen within ${seconds} s (${last.seen || 'nothing'})`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// A screenshot of the page, or of one box of it (far quicker to take and read on a slow machine); the picture is
// read in the page's coordinates either way.
async function screenshot(page, box) {
  if (!box) return readPng(Buffer.from(await page.screenshot({ type: 'png' })));
  const clip = { x: box.left, y: box.top, width: box.right - box.left, height: box.bottom - box.top };
  const picture = readPng(Buffer.from(await page.screenshot({ type: 'png', clip })));
  return { ...box, width: box.right, height: box.bottom, at: (x, y) => picture.at(x - box.left, y - box.top) };
}

// Every pixel of one colour, as a count and the box around them.
function find(picture, colour, box = { left: picture.left || 0, top: picture.top || 0, right: picture.width,
                                      bottom: picture.height }) {
  const found = { count: 0, left: Infinity, right: -Infinity, top: Infinity, bottom: -Infinity };
  for (let y = box.top; y < box.bottom; ++y)
    for (let x = box.left; x < box.right; ++x)
      if (picture.at(x, y) === colour) {
        ++found.count;
        found.left = Math.min(found.left, x);
        found.right = Math.max(found.right, x);
        found.top = Math.min(found.top, y);
        found.bottom = Math.max(found.bottom, y);
      }
  return found;
}

// Every colour a game under way paints: its pictures' nine, the stars' snow, the mothership's bomb, and the four of
// the sunken edge.
const playColours = new Set([0x000000, 0x0000ff, 0x0080ff, 0x00ff00, 0x00ff80, 0xff0000, 0xff8040, 0xffff00,
                             0xffffff, 0xfffafa, 0x00c0c0, 0x808080, 0x404040, 0xd4d0c8]);

// The colours of a picture, but for those inside `except`.
function colours(picture, except = { left: 0, top: 0, right: 0, bottom: 0 }) {
  const seen = new Set();
  for (let y = 0; y < picture.height; ++y)
    for (let x = 0; x < picture.width; ++x)
      if (x < except.left || x >= except.right || y < except.top || y >= except.bottom) seen.add(picture.at(x, y));
  return seen;
}

// The loading bar's box on the page, in whole pixels, while the page shows it.
const loadingTrack = 0x333333, loadingFill = 0x00c864;
function loadingBarBox(page) {
  return readPage(page, () => {
    const box = document.getElementById('loading').getBoundingClientRect();
    return { left: Math.floor(box.left), top: Math.floor(box.top), right: Math.ceil(box.right),
             bottom: Math.ceil(box.bottom) };
  });
}

// How much of the loading bar is filled, from its pixels: the track and the fill share its box.
function loadingBarFill(picture) {
  const track = find(picture, loadingTrack).count, filled = find(picture, loadingFill).count;
  return { shown: track + filled > 0, fraction: filled / (track + filled) };
}

function shipCentre(picture) {
  const ship = find(picture, springGreen);
  return ship.count ? (ship.left + ship.right + 1) / 2 : null;
}

// The ship stands under the pointer, on its line: its strokes centred on x and within its 70 x 55 box. The
// pointer is moved there again before each look, should the game have missed a move.
const shipBand = { left: 0, top: shipTop - 20, right: viewport.width, bottom: Math.min(shipTop + 75, viewport.height) };
async function waitForShipAt(page, x) {
  return pollFor(`the ship under the pointer at ${x}`, 10, async () => {
    await page.mouse.move(x, pointerY);
    const picture = await screenshot(page, shipBand);
    const ship = find(picture, springGreen);
    const ok = ship.count > 0 && Math.abs((ship.left + ship.right + 1) / 2 - x) <= 2 && ship.top >= shipTop &&
      ship.bottom < shipTop + 55 && ship.right - ship.left < 70;
    return { ok, picture, seen: ship.count ? `strokes from ${ship.left} to ${ship.right}` : 'no ship' };
  });
}

async function waitForEnd(page, seconds) {
  await waitForPage(page, () => document.body.dataset.state === 'ended', seconds, 50);
  return readPage(page, () => Number(document.body.dataset.status));
}

// The label alone over the stars: its green box where the game puts it, the message in magenta inside it, and no
// alien or ship left. The page's file system holds one font, Comic Neue, so a message drawn at all is in its face.
function endPictureMismatch(picture) {
  const box = find(picture, green);
  if (!box.count) return 'no green label';
  // The green fills the label inside its two-pixel edge.
  if (box.left !== label.left + 2 || box.top !== label.top + 2) return `the green's corner at (${box.left}, ${box.top})`;
  const text = find(picture, magenta, { left: box.left, top: box.top, right: box.right + 1, bottom: box.bottom + 1 });
  if (text.count < 500) return `only ${text.count} pixels of the message`;
  if (find(picture, red).count || find(picture, springGreen).count) return 'aliens or the ship still shown';
  return '';
}

// The game in play: the ship goes to the middle and back at once, while the aliens are still high, and fires from
// where no alien can be hit; then the aliens come down into sight, and F1 quits.
async function watchPlay(page) {
  const clear = pointerClearOfAliens();
  await page.mouse.move(clear + 20, pointerY);
  await page.mouse.move(clear, pointerY, { steps: 4 });
  await waitForShipAt(page, clear);
  await page.mouse.move(viewport.width / 2, pointerY, { steps: 5 });
  await waitForShipAt(page, viewport.width / 2);
  await page.mouse.move(clear, pointerY, { steps: 5 });
  await waitForShipAt(page, clear);

  // A click, and a look up the ship's column at once: the shot flies fast, so each look comes after a click of
  // its own.
  const column = { left: clear - 10, top: 0, right: clear + 11, bottom: shipTop };
  await pollFor('the shot', 5, async () => {
    await page.mouse.down();
    await page.mouse.up();
    const shot = find(await screenshot(page, column), green);
    return { ok: shot.count > 0 && shot.right === shot.left, seen: `${shot.count} green pixels` };
  });
  await pollFor('aliens', 10, async () => {
    const aliens = find(await screenshot(page, { left: 0, top: 0, right: viewport.width, bottom: shipTop }), red);
    return { ok: aliens.count > 100, seen: `${aliens.count} red pixels` };
  });

  // F1 ends the game at once, as a quit: no lost game's label.
  await readPage(page, () => {
    window.f1Taken = null;
    window.addEventListener('keydown', (event) => { if (event.key === 'F1') window.f1Taken = event.defaultPrevented; });
  });
  await page.keyboard.press('F1');
  assert.strictEqual(await waitForEnd(page, 5), 0, 'F1 did not end the game with status 0');
  assert.strictEqual(await readPage(page, () => window.f1Taken), true, 'F1 went on to the browser');
  assert.notStrictEqual(endPictureMismatch(await screenshot(page)), '', 'the game was lost before F1 ended it');
}

// Whether the game was lost or has ended: its label is shown, or the page says so.
async function gameIsOver(page) {
  return endPictureMismatch(await screenshot(page)) === '' ||
    (await readPage(page, () => document.body.dataset.state)) === 'ended';
}

const checks = {
  // Black from the first frame, then the game: the whole viewport is the canvas, with no scroll bars, the game's
  // pointer over it, aliens coming down, the ship following the pointer and a shot on a click; F1 ends it at
  // once, and the page keeps the key from the browser.
  async playedAndQuitWithF1(page, url) {
    // The game held back (its WebAssembly not yet given to the page): what the page shows before the game's first
    // frame is black.
    await page.setRequestInterception(true);
    let releaseGame;
    const gameHeld = new Promise((resolve) => { releaseGame = resolve; });
    page.on('request', (request) => {
      if (request.url().endsWith('.wasm')) gameHeld.then(() => request.continue());
      else request.continue();
    });
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await waitForPage(page, () => document.getElementById('canvas') !== null, 10);
    const first = await screenshot(page);
    assert.deepStrictEqual([...colours(first, await loadingBarBox(page))], [black],
      'the page before the game\'s first frame is not black around the loading bar');
    assert.strictEqual(await readPage(page, () => document.body.dataset.state), 'loading');
    releaseGame();
    await waitForPage(page, () => document.body.dataset.state === 'running', 20);

    const layout = await readPage(page, () => {
      const canvas = document.getElementById('canvas');
      const root = document.documentElement;
      return {
        canvas: [canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight],
        scroll: [root.scrollWidth, root.scrollHeight, root.clientWidth, root.clientHeight],
        cursor: getComputedStyle(canvas).cursor,
      };
    });
    assert.deepStrictEqual(layout.canvas, [viewport.width, viewport.height, viewport.width, viewport.height],
      'the canvas is not the viewport');
    assert.deepStrictEqual(layout.scroll, [viewport.width, viewport.height, viewport.width, viewport.height],
      'the page scrolls');
    assert.match(layout.cursor, /^url\(/, `the pointer over the canvas is "${layout.cursor}", not the game's`);

    // A game lasts a couple of seconds with the ship standing clear of the aliens, and a slow machine can see it
    // lost before each sight is taken: then the sights are taken again in a new game, a few times at most.
    for (let game = 1; ; ++game) {
      try {
        await watchPlay(page);
        break;
      } catch (error) {
        if (game === 3 || !(await gameIsOver(page))) throw error;
        console.log(`  game ${game} was lost before all was seen (${error.message}); a new game`);
        await page.goto(url, { waitUntil: 'domcontentloaded' });
        await waitForPage(page, () => document.body.dataset.state === 'running', 20);
      }
    }

  },

  // A game left to itself is lost: it ends by itself, with status 0, and the canvas keeps the end's picture. The
  // browser starts audio only after a gesture on the page (the test's Chromium keeps a desktop browser's rule):
  // without a click the end's sound stays locked and the end comes all the same; after one it plays.
  lostGameKeepsItsLabel: (page, url) => lostGame(page, url, { click: false }),
  lostGameAfterAClickPlaysItsSound: (page, url) => lostGame(page, url, { click: true }),

  // The screens people hold, each page in a window of its own, one after the other (side by side on a small
  // machine, their games are lost before they are seen): the game on the screen it needs, the ship on the screen
  // from the start, steered and fired by touch where the device has it, its end's message whole, and a
  // play-again line whose click or tap starts a second game.
  async everyScreen(page, url) {
    const browser = page.browser();
    await page.close();
    const failures = [];
    for (const device of devices) {
      const context = await browser.createBrowserContext();
      const devicePage = await context.newPage();
      const errors = watchConsole(devicePage);
      try {
        await playOn(devicePage, url, device);
        assert.deepStrictEqual(errors, [], `errors on the console: ${JSON.stringify(errors)}`);
      } catch (error) {
        failures.push(`${device.name}: ${error.message}`);
        const shot = path.resolve(`everyScreen-${device.name.replace(/ /g, '-')}.png`);
        try { fs.writeFileSync(shot, await devicePage.screenshot()); } catch {}
      } finally {
        await context.close();
      }
    }
    assert.deepStrictEqual(failures, []);
  },

  // At a device pixel ratio of 2 every pixel of the game is a whole 2 x 2 block of the device's; and so again
  // after the browser is zoomed to 200 % mid-game (the ratio 4, the viewport half as wide in CSS pixels).
  async crispAtRatioTwo(page, url) {
    const blocksOfTwo = async (width) => {
      const { shot } = await pollFor('aliens on the screen', 10, async () => {
        const picture = readPng(Buffer.from(await page.screenshot({ type: 'png' })));
        const aliens = find(picture, red);
        return { ok: aliens.count > 400, seen: `${aliens.count} red pixels`, shot: picture };
      });
      assert.strictEqual(shot.width, width);
      let split = 0;
      for (let y = 0; y < shot.height; y += 2)
        for (let x = 0; x < shot.width; x += 2) {
          const pixel = shot.at(x, y);
          if (shot.at(x + 1, y) !== pixel || shot.at(x, y + 1) !== pixel || shot.at(x + 1, y + 1) !== pixel) ++split;
        }
      assert.strictEqual(split, 0, `${split} of the game's pixels are not whole 2 x 2 blocks`);
      const strange = [...colours(shot)].filter((colour) => !playColours.has(colour));
      assert.deepStrictEqual(strange.map((colour) => colour.toString(16).padStart(6, '0')), [],
                             'colours that the game never paints: the frame was smoothed');
    };
    await page.setViewport({ ...viewport, deviceScaleFactor: 2 });
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await waitForPage(page, () => document.body.dataset.state === 'running', 20);
    await blocksOfTwo(viewport.width * 2);
    await page.setViewport({ width: viewport.width / 2, height: viewport.height / 2, deviceScaleFactor: 4 });
    await waitForPage(page, () => document.getElementById('canvas').getBoundingClientRect().width === 640, 5);
    assert.deepStrictEqual((await readGeometry(page)).screen, [viewport.width, viewport.height]);
    await blocksOfTwo(viewport.width * 2);
  },

  // A window made narrower during a game: the game keeps its screen, shown smaller and centred, and the ship
  // still reaches both of its edges.
  async resizedDuringAGame(page, url) {
    await page.setViewport({ ...viewport, deviceScaleFactor: 2 });
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await waitForPage(page, () => document.body.dataset.state === 'running', 20);
    await page.setViewport({ width: 1000, height: viewport.height, deviceScaleFactor: 2 });
    const shown = await pollFor('the game fitted to the new viewport', 5, async () => {
      const geometry = await readGeometry(page);
      const ok = geometry.rect.width <= 1000 && Math.abs(geometry.rect.width - 1000) <= 1;
      return { ok, seen: JSON.stringify(geometry), geometry };
    });
    const { screen, rect } = shown.geometry;
    assert.deepStrictEqual(screen, [viewport.width, viewport.height], 'the game\'s screen changed with the window');
    assert.ok(Math.abs(rect.top - (viewport.height - rect.height) / 2) <= 1, `not centred: ${JSON.stringify(rect)}`);
    const scale = rect.width / screen[0];
    const shipBottom = rect.top + (shipTop + 55) * scale;
    const strokes = async (cssX) => {
      await page.mouse.move(cssX, shipBottom - 2);
      const ship = find(readPng(Buffer.from(await page.screenshot({ type: 'png' }))), springGreen);
      return { ...ship, left: ship.left / 2 - cssX, right: (ship.right + 1) / 2 - cssX };
    };
    // Where the ship's strokes stand beside the pointer, seen whole in the middle; at each edge the pointer
    // takes the ship as far, half of it beyond the edge.
    const whole = await pollFor('the ship in the middle', 10, async () => {
      const ship = await strokes(rect.left + rect.width / 2);
      return { ok: ship.count > 0 && ship.right - ship.left > 20 * scale, seen: `${ship.count} pixels`, ship };
    });
    for (const [edge, cssX] of [['left', rect.left + 0.5], ['right', rect.left + rect.width - 0.5]]) {
      await pollFor(`the ship at the ${edge} edge`, 10, async () => {
        const ship = await strokes(cssX);
        const ok = ship.count > 0 && (edge === 'left' ? Math.abs(ship.right - whole.ship.right) <= 2
          : Math.abs(ship.left - whole.ship.left) <= 2);
        return { ok, seen: ship.count ? `strokes from ${ship.left} to ${ship.right} beside the pointer` : 'no ship' };
      });
    }
  },

  // A page behind another tab stops its game: over a time hidden the aliens come down by far less than over the
  // same time seen (the switches themselves take a tick or two).
  async hiddenPagePauses(page, url) {
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await waitForPage(page, () => document.body.dataset.state === 'running', 20);
    await page.mouse.move(pointerClearOfAliens(), pointerY);
    // The lowest alien's bottom comes down steadily for many seconds before any row wraps.
    const aliensBottom = async () => find(await screenshot(page), red).bottom;
    await pollFor('aliens on the screen', 10, async () => ({ ok: (await aliensBottom()) > 0, seen: 'no aliens' }));
    const pause = () => new Promise((resolve) => setTimeout(resolve, 1500));
    const seenFrom = await aliensBottom();
    await pause();
    const hiddenFrom = await aliensBottom();
    const other = await page.browserContext().newPage();
    await other.bringToFront();
    await waitForPage(page, () => document.visibilityState === 'hidden', 5);
    await pause();
    assert.strictEqual(await readPage(page, () => document.visibilityState), 'hidden');
    await page.bringToFront();
    await waitForPage(page, () => document.visibilityState === 'visible', 5);
    const hiddenTo = await aliensBottom();
    await other.close();
    const seen = hiddenFrom - seenFrom, hidden = hiddenTo - hiddenFrom;
    assert.ok(seen >= 10, `the aliens came down only ${seen} pixels in play`);
    assert.ok(hidden < seen / 2, `the aliens came down ${hidden} pixels hidden against ${seen} seen`);
    assert.strictEqual(await readPage(page, () => document.body.dataset.state), 'running');
  },

  // The browser keeps its keys: reload is not cancelled by the game (CDP's keys run no shortcut, so the flag is
  // read); F1 is the game's.
  async browserKeysAreTheBrowsers(page, url) {
    await page.evaluateOnNewDocument(() => {
      window.keysCancelled = {};
      window.addEventListener('keydown', (event) => {
        const name = (event.ctrlKey ? 'Ctrl+' : '') + event.key;
        setTimeout(() => { window.keysCancelled[name] = event.defaultPrevented; });
      }, true);
    });
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await waitForPage(page, () => document.body.dataset.state === 'running', 20);
    await page.keyboard.press('F5');
    await page.keyboard.down('Control');
    await page.keyboard.press('r');
    await page.keyboard.up('Control');
    await page.keyboard.press('F1');
    await waitForPage(page, () => 'F1' in window.keysCancelled, 5);
    assert.deepStrictEqual(await readPage(page, () => window.keysCancelled),
      { F5: false, 'Ctrl+Control': false, 'Ctrl+r': false, F1: true });
  },

  // The page says that it is loading from the start, and its bar fills with the game's bytes as they come: with
  // half of the WebAssembly sent and half of the script, the bar stands about half full, so the WebAssembly came
  // without waiting for the script, and it came once. The bar goes when the game runs. Served compressed, as
  // the bar's count of bytes is the build's and not the compressed response's.
  async loadingBarFollowsTheBytes(page, url, server) {
    const context = await page.browser().createBrowserContext();
    const loading = await context.newPage();
    const errors = watchConsole(loading);
    const requested = [];
    loading.on('request', (request) => requested.push(path.basename(new URL(request.url()).pathname)));
    const releaseGame = server.holdBack('korvane.wasm', 0.5);
    const releaseScript = server.holdBack('korvane.js', 0.5);
    try {
      await loading.goto(url, { waitUntil: 'domcontentloaded' });
      const box = await loadingBarBox(loading);
      assert.ok(loadingBarFill(await screenshot(loading, box)).shown, 'no loading bar at the first look');
      assert.ok(box.right - box.left >= 100 && box.bottom - box.top >= 4, `a loading bar of ${JSON.stringify(box)}`);
      await pollFor('the loading bar half full', 10, async () => {
        const bar = loadingBarFill(await screenshot(loading, box));
        const ok = bar.shown && bar.fraction > 0.25 && bar.fraction < 0.75;
        return { ok, seen: `${bar.fraction.toFixed(2)} full` };
      });
      assert.strictEqual(await readPage(loading, () => document.body.dataset.state), 'loading');
    } finally {
      releaseGame();
      releaseScript();
    }
    await waitForPage(loading, () => document.body.dataset.state === 'running', 20);
    const after = await screenshot(loading);
    assert.ok(!find(after, loadingTrack).count && !find(after, loadingFill).count, 'the loading bar stayed');
    assert.strictEqual(requested.filter((name) => name === 'korvane.wasm').length, 1, 'the WebAssembly came twice');
    await context.close();
    assert.deepStrictEqual(errors, [], 'errors on the loading page\'s console');
  },

  // The page is installable: its server serves the manifest, the icons and the service worker, and the browser
  // finds nothing missing for an installed app; the manifest says what the game is.
  async installable(page, url) {
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await waitForPage(page, () => document.body.dataset.state === 'running', 20);
    const served = await readPage(page, async () => {
      const seen = {};
      for (const name of ['korvane.webmanifest', 'korvane-192.png', 'korvane-512.png', 'korvane-sw.js']) {
        const response = await fetch(name);
        seen[name] = `${response.status} ${response.headers.get('Content-Type')}`;
      }
      return seen;
    });
    assert.deepStrictEqual(served, {
      'korvane.webmanifest': '200 application/manifest+json', 'korvane-192.png': '200 image/png',
      'korvane-512.png': '200 image/png', 'korvane-sw.js': '200 text/javascript',
    });
    const session = await page.createCDPSession();
    const manifest = await session.send('Page.getAppManifest');
    assert.deepStrictEqual(manifest.errors, [], 'the manifest has errors');
    const app = JSON.parse(manifest.data);
    assert.deepStrictEqual([app.name, app.display, app.orientation, app.background_color],
      ['Korvane', 'fullscreen', 'landscape', '#000000']);
    for (const icon of app.icons) {
      const png = await readPage(page, `async () => {
        const bytes = new Uint8Array(await (await fetch(${JSON.stringify(icon.src)})).arrayBuffer());
        return [...bytes];
      }`);
      const picture = readPng(Buffer.from(png));
      assert.strictEqual(`${picture.width}x${picture.height}`, icon.sizes, `the icon ${icon.src}`);
    }
    await waitForPage(page, () => navigator.serviceWorker.controller !== null, 20);
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    assert.deepStrictEqual(installabilityErrors, [], 'the browser would not install the page');
  },

  // After one visit the page loads and plays with its server gone: the service worker keeps its files.
  async playsOfflineAfterOneVisit(page) {
    const context = await page.browser().createBrowserContext();
    const server = await servePage(pageFolder);
    const visit = await context.newPage();
    const visitErrors = watchConsole(visit);
    try {
      await visit.goto(server.url, { waitUntil: 'domcontentloaded' });
      await waitForPage(visit, () => document.body.dataset.state === 'running', 20);
      // Kept once the worker has installed: it keeps all the files before it takes the page over.
      await waitForPage(visit, () => navigator.serviceWorker.controller !== null, 20);
      await visit.close();
      server.close();

      assert.deepStrictEqual(visitErrors, [], 'errors on the console of the first visit');
      const offline = await context.newPage();
      const errors = watchConsole(offline);
      await offline.goto(server.url, { waitUntil: 'domcontentloaded' });
      await waitForPage(offline, () => document.body.dataset.state === 'running', 20);
      const clear = pointerClearOfAliens();
      await offline.mouse.move(clear, pointerY);
      await waitForShipAt(offline, clear);
      await offline.mouse.move(viewport.width / 2, pointerY, { steps: 5 });
      await waitForShipAt(offline, viewport.width / 2);
      // No request of the page went to the network: a failed one would have been an error.
      assert.deepStrictEqual(errors, [], 'errors on the console of the page played offline');
    } finally {
      server.close();
      await context.close();
    }
  },

  // A new build replaces the kept files on the next visit: a copy of the page, visited once, then finished
  // again as the build finishes it after a change to its script, and visited again; the worker of the new build
  // keeps the new script and the old build's files are gone.
  async newBuildReplacesTheKeptFiles(page) {
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'korvane-page-'));
    const context = await page.browser().createBrowserContext();
    const server = await servePage(copy);
    try {
      for (const name of fs.readdirSync(pageFolder)) {
        const file = path.join(pageFolder, name);
        if (fs.statSync(file).isFile()) fs.copyFileSync(file, path.join(copy, name));
      }
      const kept = (visit) => readPage(visit, async () => {
        const names = await caches.keys();
        const script = names.length === 1 ? await (await caches.open(names[0])).match('korvane.js') : null;
        return { names, script: script ? await script.text() : '' };
      });
      const first = await context.newPage();
      const errors = watchConsole(first);
      await first.goto(server.url, { waitUntil: 'domcontentloaded' });
      await waitForPage(first, () => navigator.serviceWorker.controller !== null, 20);
      const before = await kept(first);
      assert.strictEqual(before.names.length, 1, `kept after the first visit: ${before.names}`);
      await first.close();

      fs.appendFileSync(path.join(copy, 'korvane.js'), '\n// another build\n');
      const finish = spawnSync('cmake', [`-DPAGE_DIR=${copy}`, `-DSOURCE_DIR=${packagingFolder}`, '-DGZIP=gzip',
        '-DBROTLI=brotli', '-P', path.join(packagingFolder, 'finish_page.cmake')], { encoding: 'utf8' });
      assert.strictEqual(finish.status, 0, `the finishing step failed: ${finish.stderr}`);

      const next = await context.newPage();
      const nextErrors = watchConsole(next);
      await next.goto(server.url, { waitUntil: 'domcontentloaded' });
      await waitForPage(next, () => document.body.dataset.state === 'running', 20);
      await pollFor('the new build kept', 20, async () => {
        const now = await kept(next);
        const ok = now.names.length === 1 && now.names[0] !== before.names[0] &&
          now.script.endsWith('// another build\n');
        return { ok, seen: `kept ${now.names}` };
      });
      assert.deepStrictEqual([...errors, ...nextErrors], [], 'errors on the console');
    } finally {
      server.close();
      await context.close();
      fs.rmSync(copy, { recursive: true, force: true });
    }
  },
};

// The screens of the check everyScreen.
// KORVANE_PAGE_TEST_DEVICE names one of them to run alone.
const devices = [
  { name: 'desktop', width: 1280, height: 720, deviceScaleFactor: 1 },
  { name: 'desktop at ratio 2', width: 1280, height: 720, deviceScaleFactor: 2 },
  { name: 'phone upright', width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: 'phone sideways', width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: 'tablet', width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
].filter((device) => !process.env.KORVANE_PAGE_TEST_DEVICE || device.name === process.env.KORVANE_PAGE_TEST_DEVICE);

// The smallest screen the game is played on; a smaller viewport's shape is scaled up by one factor to reach it.
const smallest = { width: 824, height: 708 };
function screenFor(width, height) {
  if (width >= smallest.width && height >= smallest.height) return [width, height];
  if (smallest.width * height >= smallest.height * width)
    return [smallest.width, Math.ceil((height * smallest.width) / width)];
  return [Math.ceil((width * smallest.height) / height), smallest.height];
}

// The game's screen in its pixels, and where the page shows it, in CSS pixels.
async function readGeometry(page) {
  return readPage(page, () => {
    const canvas = document.getElementById('canvas');
    const { left, top, width, height } = canvas.getBoundingClientRect();
    const root = document.documentElement;
    return { screen: [canvas.width, canvas.height], rect: { left, top, width, height },
      viewport: [root.clientWidth, root.clientHeight] };
  });
}

// The warnings the page is known to give: SDL 2.26 plays its audio through a ScriptProcessorNode, which the
// browser calls deprecated the moment the end's sound opens the device.
const expectedWarnings = [/ScriptProcessorNode is deprecated/];
// Chromium's note, as an error, that it gave a touch to the page too late for the page to cancel it: on a machine
// too busy to answer in time. The canvas's `touch-action: none` leaves the browser nothing to do with a touch,
// so a cancel it ignores changes nothing.
const touchNotCancelled = /^Ignored attempt to cancel a touch\w* event with cancelable=false/;

// Errors on the console of `page`, of its scripts and of its requests, gathered into the array returned, which
// fills as they come.
function watchConsole(page) {
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error' && !touchNotCancelled.test(message.text())) errors.push(message.text());
    else if (message.type() === 'warning' && !expectedWarnings.some((expected) => expected.test(message.text())))
      errors.push(`a warning: ${message.text()}`);
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('requestfailed', (request) => errors.push(`${request.url()}: ${request.failure().errorText}`));
  page.on('response', (response) => { if (!response.ok()) errors.push(`${response.url()}: ${response.status()}`); });
  return errors;
}

async function playOn(page, url, device) {
  await page.setViewport(device);
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  await waitForPage(page, () => document.body.dataset.state === 'running', 30);
  const { screen, rect, viewport: shownIn } = await readGeometry(page);
  assert.deepStrictEqual(shownIn, [device.width, device.height]);
  assert.deepStrictEqual(screen, screenFor(device.width, device.height), 'the game\'s screen');
  // As large as the viewport allows, its proportions kept, centred.
  const scale = Math.min(device.width / screen[0], device.height / screen[1]);
  assert.ok(Math.abs(rect.width - screen[0] * scale) <= 1 && Math.abs(rect.height - screen[1] * scale) <= 1,
    `shown ${rect.width} x ${rect.height}`);
  assert.ok(Math.abs(rect.left - (device.width - rect.width) / 2) <= 1 &&
    Math.abs(rect.top - (device.height - rect.height) / 2) <= 1, `shown at ${rect.left}, ${rect.top}`);

  const ratio = device.deviceScaleFactor;
  const cssX = (x) => rect.left + (x + 0.5) * (rect.width / screen[0]);
  const cssY = (y) => rect.top + (y + 0.5) * (rect.height / screen[1]);
  const deviceX = (x) => cssX(x) * ratio;
  const gameShipTop = Math.floor((screen[1] * twips - 2500) / twips);
  const band = (picture) => ({ left: 0, top: Math.floor(cssY(gameShipTop - 2) * ratio), right: picture.width,
    bottom: Math.min(picture.height, Math.ceil(cssY(gameShipTop + 57) * ratio)) });
  // The whole page, or one box of it in device pixels (far quicker to take and read), read in the page's device
  // pixels either way.
  const look = async (box) => {
    if (!box) return readPng(Buffer.from(await page.screenshot({ type: 'png' })));
    const clip = { x: box.left / ratio, y: box.top / ratio, width: (box.right - box.left) / ratio,
      height: (box.bottom - box.top) / ratio };
    const picture = readPng(Buffer.from(await page.screenshot({ type: 'png', clip })));
    return { ...box, width: box.right, height: box.bottom, at: (x, y) => picture.at(x - box.left, y - box.top) };
  };
  const whole = { width: device.width * ratio, height: device.height * ratio };
  const shipBand = band(whole);
  const shipAt = async (x) => {
    const picture = await look(shipBand);
    const ship = find(picture, springGreen, shipBand);
    const centre = (ship.left + ship.right + 1) / 2;
    return { ok: ship.count > 0 && Math.abs(centre - deviceX(x)) <= 3 * ratio,
      seen: ship.count ? `strokes from ${ship.left} to ${ship.right}, the pointer at ${deviceX(x)}` : 'no ship' };
  };

  const clear = pointersClearOfAliens(screen[0]);
  const [from, to] = [clear[0], clear[clear.length - 1]];
  const y = screen[1] - 4;

  // A game lasts some seconds with the ship clear of the aliens, and pages played side by side on a slow machine
  // can see it lost before each sight is taken: then the sights are taken again in a new game, a few times at
  // most.
  for (let game = 1; ; ++game) {
    try {
      await steerAndFire();
      break;
    } catch (error) {
      if (device.hasTouch) await page.touchscreen.touchEnd().catch(() => {});
      // A tap after the end plays again by itself: the page may be on its way to a new game already.
      const over = await readPage(page, () => document.body.dataset.state).then((state) => state !== 'running')
        .catch(() => true) || find(await look(shipBand), springGreen, shipBand).count === 0;
      if (game === 3 || !over) throw error;
      console.log(`  ${device.name}: game ${game} was lost before all was seen (${error.message}); a new game`);
      await page.goto(url, { waitUntil: 'domcontentloaded' });
      await waitForPage(page, () => document.body.dataset.state === 'running', 30);
    }
  }

  async function steerAndFire() {
    // The ship on the screen from the start, before any input.
    await pollFor('the ship at the start', 5, async () => {
      const picture = await look(shipBand);
      return { ok: find(picture, springGreen, shipBand).count > 0, seen: 'no ship' };
    });

    // Steered by a finger's drag (the touch's start is a click too, as a tap is) or by the mouse.
    if (device.hasTouch) {
      await page.touchscreen.touchStart(cssX(from), cssY(y));
      await pollFor(`the ship under the finger at ${from}`, 10, () => shipAt(from));
      await page.touchscreen.touchMove(cssX(to), cssY(y));
      await pollFor(`the ship dragged to ${to}`, 10, () => shipAt(to));
      await page.touchscreen.touchEnd();
    } else {
      await page.mouse.move(cssX(from), cssY(y));
      await page.mouse.move(cssX(to), cssY(y), { steps: 5 });
      await pollFor(`the ship under the pointer at ${to}`, 10, () => shipAt(to));
    }
    // A tap (or a click) fires: the shot shows in the ship's column above it.
    await pollFor('the shot', 5, async () => {
      // A tap after the end would play again: a game lost meanwhile is seen as such.
      if (await readPage(page, () => document.body.dataset.state) !== 'running') throw new Error('the game has ended');
      if (device.hasTouch) await page.touchscreen.tap(cssX(to), cssY(y));
      else await page.mouse.click(cssX(to), cssY(y));
      const column = Math.round(deviceX(to));
      const box = { left: column - 2 * ratio, top: 0, right: column + 2 * ratio + 1,
        bottom: Math.floor(cssY(gameShipTop) * ratio) };
      const shot = find(await look(box), green, box);
      return { ok: shot.count > 0, seen: `${shot.count} green pixels` };
    });
  }

  // Under an alien of the first row the ship is run into by it and by the third row's beside it, and each alien
  // that runs into it is gone: the ship goes under each first-row alien in turn, a few passes of the rows each,
  // until three have run into it and the game is lost. A finger held on the screen takes it there from a clear
  // column, so that the touch's click fires at nothing. The end's message is whole inside the viewport.
  const underAliens = alienSpans(screen[0]).filter((span, index) => index % 3 === 0)
    .map(([left, right]) => Math.round((left + right) / 2 / twips) + 35);
  if (device.hasTouch) await page.touchscreen.touchStart(cssX(from), cssY(y));
  const theEnd = async () => {
    const picture = await look();
    const box = find(picture, green);
    const text = box.count ? find(picture, magenta,
      { left: box.left, top: box.top, right: box.right + 1, bottom: box.bottom + 1 }) : { count: 0 };
    const alone = !find(picture, red).count && !find(picture, springGreen).count;
    return { ok: alone && text.count > 200, seen: `${text.count} message pixels`, picture, box };
  };
  let end;
  for (const x of underAliens) {
    if (device.hasTouch) await page.touchscreen.touchMove(cssX(x), cssY(y));
    else await page.mouse.move(cssX(x), cssY(y));
    end = await pollFor(`the end's message with the ship at ${x}`, 8, theEnd).catch(() => null);
    if (end) break;
  }
  assert.ok(end, 'the game was not lost under the aliens');
  assert.ok(end.box.left > 0 && end.box.right < end.picture.width - 1 && end.box.bottom < end.picture.height - 1,
    `the label stands from ${end.box.left} to ${end.box.right} of ${end.picture.width}`);
  assert.strictEqual(await waitForEnd(page, 30), 0);
  if (device.hasTouch) await page.touchscreen.touchEnd();

  // Then the line, and a click or tap on it plays again.
  assert.strictEqual(await readPage(page, () => {
    const again = document.getElementById('again');
    return again.hidden ? '' : again.textContent;
  }), 'Click or press Space to play again');
  // (Space on the desktop at ratio 2.)
  const playAgain = device.hasTouch ? page.touchscreen.tap(device.width / 2, device.height / 2)
    : device.deviceScaleFactor === 2 ? page.keyboard.press(' ') : page.mouse.click(device.width / 2, device.height / 2);
  await Promise.all([page.waitForNavigation({ waitUntil: 'domcontentloaded' }), playAgain]);
  await waitForPage(page, () => document.body.dataset.state === 'running', 30);
  assert.strictEqual(await readPage(page, () => document.getElementById('again').hidden), true);
}

// Every AudioContext that the page makes, and whether any of them ever ran.
function watchAudio() {
  window.audioRan = false;
  window.audioContexts = 0;
  const Real = window.AudioContext;
  window.AudioContext = class extends Real {
    constructor(...options) {
      super(...options);
      ++window.audioContexts;
      const note = () => { if (this.state === 'running') window.audioRan = true; };
      this.addEventListener('statechange', note);
      note();
    }
  };
}

async function lostGame(page, url, { click }) {
  await page.evaluateOnNewDocument(watchAudio);
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  await waitForPage(page, () => document.body.dataset.state === 'running', 20);
  if (click) {
    // A shot up a column that meets no alien: the game goes on as if no click had come.
    const clear = pointerClearOfAliens();
    await page.mouse.move(clear, pointerY);
    await waitForShipAt(page, clear);
    await page.mouse.click(clear, pointerY);
  }
  // The ship left standing in the aliens' way: they run into it, or a mothership's bomb falls on it.
  await page.mouse.move(viewport.width / 2 + 20, pointerY);
  await page.mouse.move(viewport.width / 2, pointerY, { steps: 4 });
  await pollFor('the lost game\'s label', 60, async () => {
    const mismatch = endPictureMismatch(await screenshot(page));
    return { ok: mismatch === '', seen: mismatch };
  });
  assert.strictEqual(await waitForEnd(page, 30), 0, 'the lost game did not end with status 0');
  const audio = await readPage(page, () => ({ made: window.audioContexts, ran: window.audioRan }));
  assert.strictEqual(audio.made, 1, 'the end did not open the audio device once');
  assert.strictEqual(audio.ran, click, click ? 'the click did not unlock the sound' : 'the sound played unasked');
  // Past the end, once the browser has had time to paint again: the same picture.
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.strictEqual(endPictureMismatch(await screenshot(page)), '', 'the canvas lost the end\'s picture');
}

async function main() {
  const server = await servePage(pageFolder);
  const chromium = await launchChromium(viewport);
  let failed = 0;
  try {
    for (const [name, check] of Object.entries(checks)) {
      if (only && name !== only) continue;
      const page = await chromium.browser.newPage();
      const errors = watchConsole(page);
      try {
        await check(page, server.url, server);
        assert.deepStrictEqual(errors, [], `errors on the console: ${JSON.stringify(errors)}`);
        console.log(`ok ${name}`);
      } catch (error) {
        ++failed;
        console.log(`FAILED ${name}: ${error.message}`);
        // What the page showed last, in the test's working folder.
        const shot = path.resolve(`${name}.png`);
        try {
          fs.writeFileSync(shot, await page.screenshot({ type: 'png' }));
          console.log(`  its last picture: ${shot}`);
        } catch {}
      }
      if (!page.isClosed()) await page.close();
    }
  } finally {
    await chromium.close();
    server.close();
  }
  process.exit(failed ? 1 : 0);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
