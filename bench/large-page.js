'use strict';
// The page of a document past one segment (bench/make-document.py --lines
// 290000, some 16 MB) in headless Chromium: navigation to the first painted
// screen, then End, Home and a search that finds the last line, each from
// the key to the screen that shows it, and the peak resident size of the
// browser's processes (VmHWM, the largest of them: the page's renderer).
// Medians of RUNS loads.
//
// usage: NODE_PATH=build/tests/web/driver/node_modules node bench/large-page.js SELFSHOW CHROMIUM [RUNS]
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [selfshow, chromium, runs = '5'] = process.argv.slice(2);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'selfshow-large-page-'));

const median = values => values.slice().sort((a, b) => a - b)[values.length >> 1];

// The largest VmHWM among the process and its descendants, in KiB.
function peakResident(pid) {
  let peak = 0;
  const children = [];
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let status;
    try { status = fs.readFileSync(`/proc/${entry}/status`, 'utf8'); } catch (e) { continue; }
    const parent = Number((status.match(/^PPid:\s+(\d+)/m) || [])[1]);
    if (parent === pid) children.push(Number(entry));
    if (Number(entry) === pid) peak = Number((status.match(/^VmHWM:\s+(\d+)/m) || [0, 0])[1]);
  }
  for (const child of children) peak = Math.max(peak, peakResident(child));
  return peak;
}

(async () => {
  const text = path.join(work, 'large.txt'), page = path.join(work, 'large.html');
  execFileSync('python3', [path.join(__dirname, 'make-document.py'), '--lines', '290000', text]);
  execFileSync(selfshow, ['build', text, '-o', page, '--target', 'html']);
  console.log(`text ${fs.statSync(text).size} bytes, page ${fs.statSync(page).size} bytes`);
  const figures = { first: [], end: [], home: [], search: [], peak: [] };
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  for (let i = 0; i < Number(runs); ++i) {
    // A browser a load, so that each peak is that load's own.
    const browser = await puppeteer.launch({ browser: 'chrome', executablePath: chromium, headless: true, args });
    const tab = await browser.newPage();
    await tab.goto('file://' + page);
    await tab.waitForFunction(() => window.selfshowPage && selfshowPage.firstScreen() !== null, { timeout: 120000 });
    figures.first.push(await tab.evaluate(() => selfshowPage.firstScreen()));
    const timed = async (keys, shown) => {
      const start = Date.now();
      for (const key of keys) await tab.keyboard.press(key);
      await tab.waitForFunction(shown, { timeout: 120000, polling: 'raf' });
      return Date.now() - start;
    };
    figures.end.push(await timed(['End'], () => selfshowPage.rows()[23].startsWith('the end: QUETZAL')));
    figures.home.push(await timed(['Home'], () => selfshowPage.rows()[24].includes('Row=0000001')));
    figures.search.push(await timed(['KeyF', ...'QUETZAL'.split('').map(c => 'Key' + c), 'Enter'],
                                    () => selfshowPage.rows()[1].startsWith('the end: QUETZAL')));
    figures.peak.push(peakResident(browser.process().pid) / 1024);
    await browser.close();
  }
  console.log(`medians of ${runs} loads: first screen ${median(figures.first).toFixed(0)} ms, End ${median(figures.end)} ms, ` +
              `Home ${median(figures.home)} ms, F QUETZAL Enter ${median(figures.search)} ms (typing included), ` +
              `peak resident of the largest process ${median(figures.peak).toFixed(0)} MiB`);
  fs.rmSync(work, { recursive: true });
})();
