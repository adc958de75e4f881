'use strict';
// The README's pictures of the guide's page: a desktop window and a phone,
// taken in headless Chromium. They show the browser's own drawing of the
// buttons, so no test compares them with a fresh run.
//
// usage: NODE_PATH=build/tests/web/driver/node_modules node tests/web/page-pictures.js CHROMIUM SELFSHOW SOURCE_DIR
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [chromium, selfshow, sourceDir] = process.argv.slice(2);
const pictures = [
  ['page-desktop.png', { width: 1024, height: 640, deviceScaleFactor: 1 }, ''],
  ['page-phone.png', { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, 'PgDn'],
];

(async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'page-pictures-'));
  const page = path.join(work, 'guide.html');
  execFileSync(selfshow, ['build', path.join(sourceDir, 'samples', 'guide.txt'), '-o', page, '--target', 'html']);
  const browser = await puppeteer.launch({ browser: 'chrome', executablePath: chromium, headless: true,
                                           args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [] });
  for (const [name, viewport, keys] of pictures) {
    const tab = await browser.newPage();
    await tab.setViewport(viewport);
    await tab.goto('file://' + page);
    await tab.waitForFunction(() => window.selfshowPage && selfshowPage.state() === 'waiting');
    for (const key of keys.split(' ').filter(Boolean)) await tab.keyboard.press(key === 'PgDn' ? 'PageDown' : key);
    await tab.evaluate(() => selfshowPage.picture());  // blinking text shown, no cursor
    await tab.screenshot({ path: path.join(sourceDir, 'doc', name) });
    await tab.close();
  }
  await browser.close();
  fs.rmSync(work, { recursive: true });
})();
