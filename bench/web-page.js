'use strict';
// The document page's figures: its size for a few texts, the WebAssembly
// viewer's size, and the time from navigation to the first painted screen
// in headless Chromium (the median of RUNS loads from disk).
//
// usage: NODE_PATH=build/tests/web/driver/node_modules node bench/web-page.js SELFSHOW CHROMIUM [RUNS]
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [selfshow, chromium, runs = '20'] = process.argv.slice(2);
const root = path.join(__dirname, '..');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'selfshow-bench-'));

(async () => {
  const pages = {};
  for (const name of ['plain', 'guide', 'language']) {
    const text = path.join(root, 'samples', name + '.txt');
    const page = path.join(work, name + '.html');
    execFileSync(selfshow, ['build', text, '-o', page, '--target', 'html']);
    pages[name] = page;
    const textSize = fs.statSync(text).size, pageSize = fs.statSync(page).size;
    console.log(`${name}.txt: text ${textSize} bytes, page ${pageSize} bytes (${pageSize - textSize} more than the text)`);
  }
  const wasm = path.join(path.dirname(selfshow), 'backends', 'web', 'viewer.wasm');
  if (fs.existsSync(wasm)) console.log(`viewer.wasm: ${fs.statSync(wasm).size} bytes`);

  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  const browser = await puppeteer.launch({ browser: 'chrome', executablePath: chromium, headless: true, args });
  const times = [];
  for (let i = 0; i < Number(runs); ++i) {
    const page = await browser.newPage();
    await page.goto('file://' + pages.plain);
    await page.waitForFunction(() => window.selfshowPage && selfshowPage.firstScreen() !== null);
    times.push(await page.evaluate(() => selfshowPage.firstScreen()));
    await page.close();
  }
  await browser.close();
  times.sort((a, b) => a - b);
  console.log(`first screen of plain.txt in headless Chromium: median ${times[times.length >> 1].toFixed(1)} ms, ` +
              `fastest ${times[0].toFixed(1)} ms, slowest ${times[times.length - 1].toFixed(1)} ms (${runs} loads)`);
  fs.rmSync(work, { recursive: true });
})();
