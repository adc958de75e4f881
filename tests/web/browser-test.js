'use strict';
// The document page in a real browser, against the model PC: each case
// builds a page, types its key script into the page with the browser's own
// key events, runs it on the model's clock through the page's test hook and
// compares screen, cursor, end, ticks and files with `selfshow simulate`.
// Then the page on the real clock: first screen, keys typed after the
// viewer waits, timed scrolling at the PC's pace, Esc and starting again.
//
// usage: node browser-test.js chrome|firefox EXECUTABLE SELFSHOW SOURCE_DIR WORK_DIR
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');
const zlib = require('zlib');

const [browserName, executable, selfshow, sourceDir, work] = process.argv.slice(2);
const sample = name => path.join(sourceDir, 'samples', name);
const fixture = name => path.join(sourceDir, 'tests', 'web', 'docs', name);
// A page has no command interpreter: the model gets an environment without one.
const noInterpreter = ['--env', 'PATH=C:\\'];

// Document, key script, and what the case shows.
const cases = [
  ['first screen', sample('plain.txt'), ''],
  ['paging and sideways', sample('plain.txt'), 'PgDn PgDn Down Down Right Right Left End Home PgUp Up'],
  ['keys typed ahead', sample('plain.txt'), 'PgDn End'],
  ['keys after a wait', sample('plain.txt'), '+1 PgDn +3 End'],
  ['search and continue', sample('plain.txt'), '"f" "pond" Enter "c" "c"'],
  ['go to a line', sample('plain.txt'), '"n" "120" Enter'],
  ['labels and the title and status commands', sample('language.txt'), 'F2 F3 F1'],
  ['the guide, to its end and out', sample('guide.txt'), 'End Up Esc'],
  ['wait command', fixture('wait.txt'), 'Space PgDn'],
  ['wait command ended by Esc', fixture('wait.txt'), 'Esc'],
  ['no command interpreter', fixture('command.txt'), '+2 Enter Down'],
  ['write to a file', sample('plain.txt'), '"t" "POND.TXT" Enter'],
  ['write to a printer', sample('plain.txt'), '"t" "LPT1" Enter'],
  ['write prompt left with Esc', sample('plain.txt'), '"t" "X" Backspace Esc'],
  ['direct video', sample('plain.txt'), '"s" PgDn Down "S" Up'],
  ['keypad, modifiers and ignored keys', sample('plain.txt'), 'KP3 KP2 Alt-X Ctrl-A Shift-F1 Ctrl-S F12 KP9'],
  ['timed scrolling, faster and slower', fixture('scroll.txt'), '+40 Ins +30 Ins +30 Del +50 Esc'],
  ['timed scrolling paused', fixture('scroll.txt'), '+20 Space +50 Space +20 Up'],
];

const browserKeys = {
  Esc: 'Escape', Enter: 'Enter', Tab: 'Tab', Backspace: 'Backspace', Space: ' ',
  Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Home: 'Home', End: 'End',
  PgUp: 'PageUp', PgDn: 'PageDown', Ins: 'Insert', Del: 'Delete', 'KP.': 'NumpadDecimal',
};
const modifierKeys = { Shift: 'Shift', Ctrl: 'Control', Alt: 'Alt' };

// The script's tokens as browser key presses; +N as the page's delay hook.
async function typeScript(page, script) {
  for (const token of script.match(/"(?:[^"\\]|\\.)*"|\S+/g) || []) {
    if (token[0] === '+') await page.evaluate(n => selfshowPage.delay(n), Number(token.slice(1)));
    else if (token[0] === '"') await page.keyboard.type(JSON.parse(token));
    else {
      const [, modifier, key] = token.match(/^(?:(Shift|Ctrl|Alt)-)?(.+)$/);
      const name = browserKeys[key] || (/^KP\d$/.test(key) ? 'Numpad' + key[2] : /^[A-Z]$/.test(key) ? 'Key' + key : key);
      if (modifier) await page.keyboard.down(modifierKeys[modifier]);
      await page.keyboard.press(name);
      if (modifier) await page.keyboard.up(modifierKeys[modifier]);
    }
  }
}

function simulate(doc, script) {
  const out = execFileSync(selfshow, ['simulate', doc, '--keys', script, ...noInterpreter], { encoding: 'utf8' });
  return JSON.parse(out);
}

const pagePath = doc => {
  const out = path.join(work, path.basename(doc, '.txt') + '.html');
  // The documents show the viewer's behaviour, cycles included, so the check's errors are forced past.
  if (!fs.existsSync(out)) execFileSync(selfshow, ['build', doc, '-o', out, '--target', 'html', '--force']);
  return out;
};

async function openPage(browser, file, hash) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', e => errors.push(e.message));
  page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto('file://' + file + hash);
  await page.waitForFunction(() => window.selfshowPage !== undefined);
  return { page, errors };
}

async function modelCase(browser, [name, doc, script]) {
  const expected = simulate(doc, script);
  const { page, errors } = await openPage(browser, pagePath(doc), '#model');
  await typeScript(page, script);
  const end = await page.evaluate(() => selfshowPage.runModel(10000));
  const got = await page.evaluate(() => ({
    rows: selfshowPage.rows(), attrs: selfshowPage.attrs(), cursor: selfshowPage.cursor(),
    exit: selfshowPage.exitCode(), ticks: selfshowPage.ticks(),
    files: Object.fromEntries(selfshowPage.files().map(f => [f.name, f.bytes])),
  }));
  await page.close();
  const files = Object.fromEntries(Object.entries(got.files).map(([n, b]) => [n, Buffer.from(b).toString('base64')]));
  assert.deepStrictEqual(errors, [], name + ': errors on the page');
  assert.strictEqual(end, expected.end, name + ': end');
  assert.deepStrictEqual(got.rows, expected.rows, name + ': rows');
  assert.deepStrictEqual(got.attrs, expected.attrs, name + ': attributes');
  assert.deepStrictEqual(got.cursor, expected.cursor, name + ': cursor');
  assert.strictEqual(got.exit, expected.exit_code, name + ': exit code');
  assert.strictEqual(got.ticks, expected.ticks, name + ': ticks');
  assert.deepStrictEqual(files, expected.files, name + ': files');
}

// A PNG's pixels as RGB: the palette images `selfshow screenshot` writes.
function pngRgb(file) {
  const png = fs.readFileSync(file);
  let at = 8, width, height, depth, palette, data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at), type = png.toString('latin1', at + 4, at + 8), body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') [width, height, depth] = [body.readUInt32BE(0), body.readUInt32BE(4), body[8]];
    if (type === 'PLTE') palette = body;
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data)), stride = Math.ceil(width * depth / 8), out = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], row = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const left = i ? row[i - 1] : 0, up = previous[i], corner = i ? previous[i - 1] : 0;
      const p = left + up - corner, nearest = Math.abs(p - left) <= Math.abs(p - up) && Math.abs(p - left) <= Math.abs(p - corner) ? left : Math.abs(p - up) <= Math.abs(p - corner) ? up : corner;
      row[i] = (row[i] + [0, left, up, (left + up) >> 1, nearest][filter]) & 255;
    }
    for (let x = 0; x < width; ++x) {
      const index = (row[(x * depth) >> 3] >> (8 - depth - (x * depth) % 8)) & ((1 << depth) - 1);
      palette.copy(out, (y * width + x) * 3, index * 3, index * 3 + 3);
    }
    previous = row;
  }
  return out;
}

// The canvas against `selfshow screenshot` for the same document and keys.
async function pictureCase(browser, [name, doc, script]) {
  const png = path.join(work, 'shot.png');
  execFileSync(selfshow, ['screenshot', doc, '--keys', script, '-o', png]);
  const { page, errors } = await openPage(browser, pagePath(doc), '#model');
  await typeScript(page, script);
  await page.evaluate(() => selfshowPage.runModel(10000));
  const canvas = Buffer.from(await page.evaluate(() => selfshowPage.picture()), 'base64');
  await page.close();
  assert.deepStrictEqual(errors, [], name + ': errors on the page');
  const expected = pngRgb(png);
  const differing = canvas.findIndex((b, i) => b !== expected[i]);
  assert.ok(canvas.length === expected.length && differing < 0,
            name + ': the canvas differs from the screenshot' + (differing < 0 ? '' : ' at pixel ' + Math.floor(differing / 3)));
}

const sleep = ms => new Promise(r => setTimeout(r, ms));
const topLine = async page => (await page.evaluate(() => selfshowPage.rows()))[1];

// The real clock: the page starts by itself, keys come after it waits,
// timed scrolling steps every 8 ticks (about 440 ms) and stops on a key.
async function realTimeCases(browser) {
  const plain = pagePath(sample('plain.txt'));
  let { page, errors } = await openPage(browser, plain, '');
  await page.waitForFunction(() => selfshowPage.state() === 'waiting');
  assert.deepStrictEqual(await page.evaluate(() => selfshowPage.rows()), simulate(sample('plain.txt'), '').rows,
                         'real time: the first screen');
  await typeScript(page, 'PgDn End');
  await page.waitForFunction(() => selfshowPage.state() === 'waiting');
  await sleep(100);
  assert.deepStrictEqual(await page.evaluate(() => selfshowPage.rows()), simulate(sample('plain.txt'), '+1 PgDn +1 End').rows,
                         'real time: keys typed after the viewer waits');
  await typeScript(page, 'Esc');
  await page.waitForFunction(() => selfshowPage.state() === 'ended');
  assert.strictEqual(await page.evaluate(() => selfshowPage.exitCode()), 0, 'real time: Esc ends the viewer');
  assert.strictEqual(await page.evaluate(() => document.getElementById('a').hidden), false, 'real time: the page offers to start again');
  await page.click('#a');
  await page.waitForFunction(() => selfshowPage.state() === 'waiting');
  assert.deepStrictEqual(await page.evaluate(() => selfshowPage.rows()), simulate(sample('plain.txt'), '').rows,
                         'real time: started again');
  assert.deepStrictEqual(errors, [], 'real time: errors on the page');
  await page.close();

  ({ page, errors } = await openPage(browser, pagePath(fixture('scroll.txt')), ''));
  await page.waitForFunction(() => selfshowPage.state() === 'waiting' || selfshowPage.state() === 'running');
  const lineNumber = async () => Number(((await topLine(page)).match(/line (\d+)/) || [0, 0])[1]);
  await sleep(300);
  const first = await lineNumber(), startTicks = await page.evaluate(() => selfshowPage.ticks());
  await sleep(3000);
  const moved = (await lineNumber()) - first, ticks = (await page.evaluate(() => selfshowPage.ticks())) - startTicks;
  // One line per 8 ticks: within a line or two of the ticks that passed.
  assert.ok(ticks >= 50 && ticks <= 60, 'real time: the clock runs at 18.2 ticks a second, not ' + ticks + ' in 3 s');
  assert.ok(Math.abs(moved - ticks / 8) <= 1.5, 'real time: timed scrolling moved ' + moved + ' lines in ' + ticks + ' ticks');
  await typeScript(page, 'Up');
  await sleep(300);
  const stopped = await lineNumber();
  await sleep(1000);
  assert.strictEqual(await lineNumber(), stopped, 'real time: a key stops timed scrolling');
  assert.deepStrictEqual(errors, [], 'real time scrolling: errors on the page');
  await page.close();
}

(async () => {
  const args = browserName === 'chrome' && process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  const browser = await puppeteer.launch({ browser: browserName, executablePath: executable, headless: true, args });
  let failures = 0;
  const check = async (name, body) => {
    try {
      await body();
      console.log('ok   ' + name);
    } catch (e) {
      failures++;
      console.log('FAIL ' + name + '\n' + e.message);
    }
  };
  try {
    for (const c of cases) await check(c[0], () => modelCase(browser, c));
    for (const c of [['picture: first screen', sample('plain.txt'), ''], ['picture: colours and the line drawing', sample('guide.txt'), 'PgDn'],
                     ['picture: the write prompt', sample('plain.txt'), '"t" "NAME"'],
                     ['picture: blinking text in its visible phase', fixture('blink.txt'), '']])
      await check(c[0], () => pictureCase(browser, c));
    await check('real time', () => realTimeCases(browser));
  } finally {
    await browser.close();
  }
  console.log(failures ? failures + ' failed' : 'all passed in ' + browserName);
  process.exit(failures ? 1 : 0);
})();
