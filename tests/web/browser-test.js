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
// A page's environment names an interpreter that runs nothing: the model gets the same.
const pageEnvironment = ['--env', 'COMSPEC=BROWSER'];

// Document, key script, and what the case shows.
// A document past one segment: 70,000 numbered lines, one of them, QUETZAL,
// starting three bytes before the 64 KB boundary at A0000h of the text (its
// CR LF line ends counted), so that the search matches across it.
const largeDoc = (() => {
  const file = path.join(work, 'large.txt'), boundary = 0xA0000, lines = [];
  let size = 0, quetzal = -1;
  for (let i = 0; i < 70000; ++i) {
    let line = 'line ' + i;
    if (quetzal < 0 && size + 37 > boundary) {
      line = '-'.repeat(boundary - 5 - size);
      quetzal = i + 1;
    } else if (i === quetzal) {
      line = 'QUETZAL crosses';
    }
    lines.push(line);
    size += line.length + 2;
  }
  fs.writeFileSync(file, lines.join('\n') + '\n');
  return file;
})();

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
  ['a command, after its message', fixture('command.txt'), '+2 Enter Down'],
  ['write to a file', sample('plain.txt'), '"t" "POND.TXT" Enter'],
  ['write to a printer', sample('plain.txt'), '"t" "LPT1" Enter'],
  ['write prompt left with Esc', sample('plain.txt'), '"t" "X" Backspace Esc'],
  ['direct video', sample('plain.txt'), '"s" PgDn Down "S" Up'],
  ['keypad, modifiers and ignored keys', sample('plain.txt'), 'KP3 KP2 Alt-X Ctrl-A Shift-F1 Ctrl-S F12 KP9'],
  ['Ctrl-C without a selection is C', sample('plain.txt'), '"f" "pond" Enter Ctrl-C'],
  // The keypad as a browser reports it with Num Lock on (KP7/on: key "7",
  // code Numpad7) and off (KP7/off: key "Home", code Numpad7), in a field,
  // where a digit or the point is typed, and in the main loop, where the scan
  // code counts. These cases hold no key the page ignores, so that each
  // keypad key's place among the keys the viewer read is known.
  ['keypad with Num Lock on and off, in a field', sample('plain.txt'),
   '"f" KP1/on KP2/on KP./on KP0/on KP4/off KP./off KP7/off KP6/off KP3/on KP1/off KP./on Enter'],
  ['keypad with Num Lock on and off, in the go-to field', sample('plain.txt'),
   '"n" KP1/on KP./on KP4/on KP5/on KP6/on KP7/on KP8/on KP9/on KP4/off KP./off KP7/off KP1/off KP0/on Enter'],
  ['keypad with Num Lock on and off, moving the view', sample('plain.txt'),
   'KP3/off KP3/on KP2/off KP2/on KP6/off KP6/on KP8/off KP4/off KP1/off KP9/off KP7/off KP./on KP0/off'],
  ['timed scrolling, faster and slower', fixture('scroll.txt'), '+40 Ins +30 Ins +30 Del +50 Esc'],
  ['timed scrolling paused', fixture('scroll.txt'), '+20 Space +50 Space +20 Up'],
  ['past one segment: End', largeDoc, 'End'],
  ['past one segment: Home', largeDoc, 'End Home'],
  ['past one segment: a line-number jump past 65,536', largeDoc, 'End Home "n" "65537" Enter'],
  // The keys of one case fit the PC's keyboard buffer of 15.
  ['past one segment: a search across 64 KB', largeDoc, 'End Home "f" "quetzal" Enter'],
];

const browserKeys = {
  Esc: 'Escape', Enter: 'Enter', Tab: 'Tab', Backspace: 'Backspace', Space: ' ',
  Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Home: 'Home', End: 'End',
  PgUp: 'PageUp', PgDn: 'PageDown', Ins: 'Insert', Del: 'Delete', 'KP.': 'NumpadDecimal',
};
const modifierKeys = { Shift: 'Shift', Ctrl: 'Control', Alt: 'Alt' };
// The keypad with Num Lock off: what its keys report as key, and the key script's name for it.
const keypadOff = { 0: ['Insert', 'Ins'], 1: ['End', 'End'], 2: ['ArrowDown', 'Down'], 3: ['PageDown', 'PgDn'],
  4: ['ArrowLeft', 'Left'], 5: ['Clear', null], 6: ['ArrowRight', 'Right'], 7: ['Home', 'Home'], 8: ['ArrowUp', 'Up'],
  9: ['PageUp', 'PgUp'], '.': ['Delete', 'Del'] };
const keypadToken = /^KP([0-9.])\/(on|off)$/;
const tokens = script => script.match(/"(?:[^"\\]|\\.)*"|\S+/g) || [];
// The script as the model reads it: a keypad key with Num Lock off is the key it reports.
const modelScript = script => tokens(script).map(t => {
  const [, key, state] = t.match(keypadToken) || [];
  return !key ? t : state === 'off' ? keypadOff[key][1] : 'KP' + key;
}).filter(t => t !== null).join(' ');

// The script's tokens as browser key presses; +N as the page's delay hook.
// The keyboard BIOS's scan codes of the keypad keys 0-9 and the point; with
// Num Lock on they come with the digit or the point, off with 0, as the keys
// they are marked with.
const keypadScans = { 0: 0x52, 1: 0x4F, 2: 0x50, 3: 0x51, 4: 0x4B, 5: 0x4C, 6: 0x4D, 7: 0x47, 8: 0x48, 9: 0x49, '.': 0x53 };

// A headless browser's Num Lock cannot be set, so keypad keys are sent as
// the events a browser sends for them, with Num Lock on or off. Gives the
// keypad keys typed: where each stands among the keys and the PC key it must be.
async function typeScript(page, script) {
  const keypadKeys = [];
  let typed = 0;
  for (const token of tokens(script)) {
    const keypad = token.match(keypadToken);
    if (keypad) {
      const [, key, state] = keypad, off = state === 'off';
      const init = { key: off ? keypadOff[key][0] : key, code: key === '.' ? 'NumpadDecimal' : 'Numpad' + key,
                     location: 3 };  // the numeric keypad
      await page.evaluate(e => document.dispatchEvent(new KeyboardEvent('keydown', { ...e, bubbles: true, cancelable: true })),
                          init);
      keypadKeys.push({ token, at: typed++, pc: [keypadScans[key], off ? 0 : key.charCodeAt(0)] });
    } else if (token[0] === '+') await page.evaluate(n => selfshowPage.delay(n), Number(token.slice(1)));
    else if (token[0] === '"') {
      const text = JSON.parse(token);
      await typeText(page, text);
      typed += [...text].length;
    } else {
      const [, modifier, key] = token.match(/^(?:(Shift|Ctrl|Alt)-)?(.+)$/);
      const name = browserKeys[key] || (/^KP\d$/.test(key) ? 'Numpad' + key[2] : /^[A-Z]$/.test(key) ? 'Key' + key : key);
      if (modifier) await page.keyboard.down(modifierKeys[modifier]);
      await page.keyboard.press(name);
      if (modifier) await page.keyboard.up(modifierKeys[modifier]);
      ++typed;
    }
  }
  return keypadKeys;
}

// Text as a reader types it, a key event for each character. Firefox's
// driver types a character beyond the US keyboard as a key action carrying
// it; Chromium's would insert it as text with no key event, so there it is
// the key event a keyboard layout with that character sends.
const devtools = new WeakMap();
async function typeText(page, text) {
  for (const ch of text) {
    if (browserName !== 'chrome' || ch.charCodeAt(0) < 0x80) {
      await page.keyboard.type(ch);
      continue;
    }
    if (!devtools.has(page)) devtools.set(page, await page.createCDPSession());
    const session = devtools.get(page);
    await session.send('Input.dispatchKeyEvent', { type: 'keyDown', key: ch, text: ch, unmodifiedText: ch });
    await session.send('Input.dispatchKeyEvent', { type: 'keyUp', key: ch });
  }
}

function simulate(doc, script, options = []) {
  const out = execFileSync(selfshow, ['simulate', doc, '--keys', modelScript(script), ...pageEnvironment, ...options],
                           { encoding: 'utf8' });
  return JSON.parse(out);
}

const pagePath = (doc, options = []) => {
  const out = path.join(work, path.basename(doc, '.txt') + '.html');
  // The documents show the viewer's behaviour, cycles included, so the check's errors are forced past.
  if (!fs.existsSync(out)) execFileSync(selfshow, ['build', doc, '-o', out, '--target', 'html', '--force', ...options]);
  return out;
};

// The sample of each code page (tests/codepage-samples.txt, the table every
// target's test reads): number, text, box line. Each is a document of two
// lines, its title the text's first words, written as cpN.txt.
const codePageSamples = fs.readFileSync(path.join(sourceDir, 'tests', 'codepage-samples.txt'), 'utf8')
  .split('\n').filter(line => line && line[0] !== '#').map(line => {
    const [number, text, box] = line.split('\t');
    const doc = path.join(work, 'cp' + number + '.txt');
    fs.writeFileSync(doc, text + '\n' + box + '\n');
    return { number, text, box, doc, options: ['--codepage', number, '--title', text.split(':')[0]] };
  });

// Letters of the code pages beyond 437 typed into the fields and searches
// that fold capitals and small letters (tests/typed-letters.txt, the table
// the terminal's and the Windows console's typing tests read too): each a
// case against the model, its document written as typed-cpN.txt.
const typedLetters = (() => {
  const documents = {}, typed = [];
  for (const line of fs.readFileSync(path.join(sourceDir, 'tests', 'typed-letters.txt'), 'utf8').split('\n')) {
    if (!line || line[0] === '#') continue;
    const [number, name, rest] = line.split('\t');
    if (name === 'document') {
      documents[number] = path.join(work, 'typed-cp' + number + '.txt');
      fs.writeFileSync(documents[number], rest.split(' | ').join('\n') + '\n');
    } else {
      typed.push(['typed letters: cp' + number + ' ' + name, documents[number], rest, ['--codepage', number]]);
    }
  }
  return typed;
})();

async function openPage(browser, file, hash, viewport = null) {
  const page = await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  const errors = [];
  page.on('pageerror', e => errors.push(e.message));
  page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto('file://' + file + hash);
  await page.waitForFunction(() => window.selfshowPage !== undefined);
  return { page, errors };
}

// The document's lines over the canvas (what a screen reader reads and a
// copy takes) once the page has painted what the viewer last wrote.
const textLayer = page => page.evaluate(() => new Promise(done =>
  requestAnimationFrame(() => requestAnimationFrame(() => done(selfshowPage.lines())))));
// The lines a reader sees in the model's rows 1-23: a cell in its
// background's colour is blank, and trailing blanks are dropped.
const seenLines = (rows, attrs) => rows.slice(1, 24).map((row, r) => Array.from(row, (ch, c) => {
  const a = parseInt(attrs[r + 1].substr(2 * c, 2), 16);
  return (a & 15) === (a >> 4 & 7) ? ' ' : ch;
}).join('').trimEnd());

async function modelCase(browser, [name, doc, script, options = []]) {
  const expected = simulate(doc, script, options);
  const { page, errors } = await openPage(browser, pagePath(doc, options), '#model');
  // A headless browser's print dialog would stop the page: the case counts the prints instead.
  await page.evaluate(() => { window.printed = 0; window.print = () => { ++window.printed; }; });
  const keypadKeys = await typeScript(page, script);
  const end = await page.evaluate(() => selfshowPage.runModel(10000));
  const got = await page.evaluate(() => ({
    rows: selfshowPage.rows(), attrs: selfshowPage.attrs(), cursor: selfshowPage.cursor(),
    exit: selfshowPage.exitCode(), ticks: selfshowPage.ticks(), taken: selfshowPage.keysTaken(), title: document.title,
    files: Object.fromEntries(selfshowPage.files().map(f => [f.name, f.bytes])),
  }));
  const text = await textLayer(page);  // two frames later: the print a write to a printer asks for has come
  got.printed = await page.evaluate(() => window.printed);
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
  assert.deepStrictEqual(text, seenLines(expected.rows, expected.attrs), name + ': the lines a screen reader reads');
  const printers = Object.keys(expected.files).filter(n => /^(LPT[12]|PRN):?$/i.test(n.trim())).length;
  assert.strictEqual(got.printed, printers, name + ': the print dialog opened for each printer written');
  for (const k of keypadKeys)
    assert.deepStrictEqual(got.taken[k.at], k.pc, name + ': ' + k.token + ' as the keyboard BIOS gives it');
  // The tab's title follows the title bar; a blank bar leaves the page's own.
  assert.strictEqual(got.title, expected.rows[0].trim() || builtTitle(doc), name + ': the page title');
}

// The page's own title, as the build wrote it.
const builtTitle = doc => fs.readFileSync(pagePath(doc), 'utf8').match(/<title>(.*)<\/title>/)[1];

// A command: where its output would be, the page says that programs do not
// run in a browser and names the command; the rest is the model's screen.
async function commandCase(browser) {
  const doc = fixture('command.txt'), expected = simulate(doc, '');
  const { page, errors } = await openPage(browser, pagePath(doc), '#model');
  await page.evaluate(() => selfshowPage.runModel(10000));
  const rows = await page.evaluate(() => selfshowPage.rows());
  await page.close();
  assert.deepStrictEqual(errors, [], 'command: errors on the page');
  const row = t => t.padEnd(80);
  assert.deepStrictEqual(rows, [row('Programs do not run in a browser. The document asked for this command:'),
                                row('dir /w'), ...expected.rows.slice(0, 23)], 'command: the page says why it runs none');
  assert.strictEqual(expected.rows[1].trim(), 'Press any key to continue.......', 'command: the model waits');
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

// The screenshot's 640 x 400 RGB scaled by a whole factor, each pixel a square of them.
function scaled(rgb, factor) {
  if (factor === 1) return rgb;
  const width = 640 * factor, out = Buffer.alloc(rgb.length * factor * factor);
  for (let y = 0; y < 400 * factor; ++y)
    for (let x = 0; x < width; ++x) rgb.copy(out, (y * width + x) * 3, ((y / factor | 0) * 640 + (x / factor | 0)) * 3, ((y / factor | 0) * 640 + (x / factor | 0)) * 3 + 3);
  return out;
}

// The canvas against the screenshot: the same pixels at the canvas's whole scale.
async function sameAsScreenshot(page, png, name) {
  const shot = await page.evaluate(() => selfshowPage.picture());
  const canvas = Buffer.from(shot.rgb, 'base64'), factor = shot.width / 640;
  assert.ok(Number.isInteger(factor) && shot.height === 400 * factor, name + ': the canvas is ' + shot.width + ' x ' + shot.height);
  const expected = scaled(pngRgb(png), factor);
  const differing = canvas.findIndex((b, i) => b !== expected[i]);
  assert.ok(canvas.length === expected.length && differing < 0,
            name + ': the canvas differs from the screenshot' + (differing < 0 ? '' : ' at pixel ' + Math.floor(differing / 3)));
}

// The canvas against `selfshow screenshot` for the same document, options
// and keys, in a window of the screen's own 640 x 400.
async function pictureCase(browser, [name, doc, script, options = []]) {
  const png = path.join(work, 'shot.png');
  execFileSync(selfshow, ['screenshot', doc, '--keys', script, '-o', png, ...options]);
  const { page, errors } = await openPage(browser, pagePath(doc, options), '#model', { width: 640, height: 400 });
  await typeScript(page, script);
  await page.evaluate(() => selfshowPage.runModel(10000));
  await sameAsScreenshot(page, png, name);
  await page.close();
  assert.deepStrictEqual(errors, [], name + ': errors on the page');
}

// A code page's sample as a reader opens its page: the lines under the
// title bar read the sample's Unicode text, the tab's title is the bar's,
// and the page names the code page's language where it has one.
async function codePageCase(browser, sample) {
  const { page, errors } = await openPage(browser, pagePath(sample.doc, sample.options), '');
  await page.waitForFunction(() => selfshowPage.state() === 'waiting');
  const lines = await textLayer(page), bar = (await page.evaluate(() => selfshowPage.rows()))[0];
  const title = await page.evaluate(() => document.title), lang = await page.evaluate(() => document.documentElement.lang);
  await page.close();
  assert.deepStrictEqual(errors, [], 'errors on the page');
  assert.strictEqual(lines[0], sample.text, 'the first line');
  assert.strictEqual(lines[1], sample.box, 'the second line');
  assert.strictEqual(title, sample.options[3], 'the page title');
  assert.strictEqual(bar.trim(), sample.options[3], 'the title bar');
  const languages = { 737: 'el', 857: 'tr', 860: 'pt', 863: 'fr', 866: 'ru' };
  assert.strictEqual(lang, languages[sample.number] || 'und', 'the page\'s language');
}

const sleep = ms => new Promise(r => setTimeout(r, ms));
const CaseSeconds = 60;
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
  const afterKeys = simulate(sample('plain.txt'), '+1 PgDn +1 End');
  assert.deepStrictEqual(await page.evaluate(() => selfshowPage.rows()), afterKeys.rows, 'real time: keys typed after the viewer waits');
  assert.deepStrictEqual(await textLayer(page), seenLines(afterKeys.rows, afterKeys.attrs), 'real time: the lines after keys');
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

// --- the page as people read the web ---

const waitingPage = async (browser, file, viewport) => {
  const opened = await openPage(browser, file, '', viewport);
  await opened.page.waitForFunction(() => selfshowPage.state() === 'waiting');
  await frames(opened.page);  // the first screen painted
  return opened;
};
const frames = page => page.evaluate(() => new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done))));

// The screen's place in the window: CSS and device pixels, and the room it had.
const screenSize = page => page.evaluate(() => {
  const box = document.getElementById('s').getBoundingClientRect(), canvas = document.getElementById('c');
  return { css: [box.width, box.height], device: [canvas.width, canvas.height], ratio: devicePixelRatio,
           room: [document.documentElement.clientWidth, innerHeight - document.getElementById('b').offsetHeight] };
});

// Window sizes as readers have them. Zoom at 200 % is a window of half the
// CSS pixels at twice the ratio; a phone turned is the next size on the same page.
const viewportRuns = [
  ['a phone, upright then turned', [{ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
                                    { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true }]],
  ['a desktop window at ratio 1 and 2, 4K, zoomed to 200 %',
   [{ width: 1280, height: 800, deviceScaleFactor: 1 }, { width: 1280, height: 800, deviceScaleFactor: 2 },
    { width: 3840, height: 2160, deviceScaleFactor: 1 }, { width: 640, height: 400, deviceScaleFactor: 2 }]],
];

// The screen fills the width or the height, whichever binds, by at least
// 90 %, in cells of whole device pixels; the canvas is the screenshot
// wherever the scale is whole.
async function viewportCase(browser, [name, viewports]) {
  const doc = sample('plain.txt'), png = path.join(work, 'viewport.png');
  execFileSync(selfshow, ['screenshot', doc, '-o', png]);
  const { page, errors } = await waitingPage(browser, pagePath(doc), viewports[0]);
  for (const viewport of viewports) {
    await page.setViewport(viewport);
    await page.waitForFunction(r => devicePixelRatio === r && innerWidth > 0, {}, viewport.deviceScaleFactor);
    await frames(page);
    const size = await screenSize(page), at = name + ' at ' + viewport.width + ' x ' + viewport.height + ' x ' + viewport.deviceScaleFactor;
    console.log('     ' + at + ': ' + size.css.map(n => n.toFixed(1)).join(' x ') + ' CSS px, ' + size.device.join(' x ') +
                ' device px, ' + (100 * Math.max(size.css[0] / size.room[0], size.css[1] / size.room[1])).toFixed(1) + ' %');
    assert.strictEqual(size.ratio, viewport.deviceScaleFactor, at + ': the pixel ratio');
    assert.ok(size.device[0] % 80 === 0 && size.device[1] % 25 === 0, at + ': cells of whole device pixels');
    for (const d of [0, 1]) assert.ok(Math.abs(size.css[d] * size.ratio - size.device[d]) < 0.5, at + ': one canvas pixel a device pixel');
    assert.ok(size.css[0] <= size.room[0] + 0.5 && size.css[1] <= size.room[1] + 0.5, at + ': the screen fits');
    assert.ok(Math.max(size.css[0] / size.room[0], size.css[1] / size.room[1]) >= 0.9, at + ': the screen fills 90 % or more');
    assert.strictEqual(await page.evaluate(() => getComputedStyle(document.getElementById('s')).touchAction), 'pinch-zoom',
                       at + ': pinch zoom is the browser\'s');
    const cell = [size.device[0] / 80, size.device[1] / 25];
    if (cell[0] % 8 === 0 && cell[1] === 2 * cell[0]) await sameAsScreenshot(page, png, at);
  }
  await page.close();
  assert.deepStrictEqual(errors, [], name + ': errors on the page');
}

// axe-core's rules against the page as it opens, after PgDn and with the
// touch buttons shown: no violation.
const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof axe !== 'undefined'))) await page.evaluate(axeSource);
  const result = await page.evaluate(() => axe.run(document).then(r => r.violations.map(v =>
    v.id + ': ' + v.help + ' (' + v.nodes.map(n => n.target.join(' ')).join(', ') + ')')));
  return result;
}
async function axeCase(browser) {
  const viewports = [{ width: 1280, height: 800 }, { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }];
  for (const viewport of viewports) {
    const { page, errors } = await waitingPage(browser, pagePath(sample('plain.txt')), viewport);
    assert.deepStrictEqual(await axeViolations(page), [], viewport.width + ' px: axe-core on the first screen');
    await typeScript(page, 'PgDn');
    await frames(page);
    assert.deepStrictEqual(await axeViolations(page), [], viewport.width + ' px: axe-core after PgDn');
    await page.close();
    assert.deepStrictEqual(errors, [], 'axe-core: errors on the page');
  }
  // A document of one language names it; the page's own words stay English.
  const { page } = await waitingPage(browser, pagePath(codePageSamples.find(c => c.number === '866').doc,
                                                      codePageSamples.find(c => c.number === '866').options));
  assert.deepStrictEqual(await axeViolations(page), [], 'axe-core on a Russian document');
  await page.close();
}

// What a screen reader is told: the document's lines (rows 1-23) as a
// list, never the bars; a key that moves the view says the top line after
// a page and the line that came into view after a line.
async function screenReaderCase(browser) {
  const doc = sample('plain.txt');
  const { page, errors } = await waitingPage(browser, pagePath(doc));
  let typed = '';
  const expect = async (script, said, what) => {
    await typeScript(page, script.slice(typed.length));
    typed = script;
    await page.waitForFunction(() => selfshowPage.state() === 'waiting');
    await frames(page);
    const model = simulate(doc, script.replace(/(^| )/g, '$1+1 '));
    const lines = seenLines(model.rows, model.attrs);
    assert.deepStrictEqual(await page.evaluate(() => selfshowPage.lines()), lines, what + ': the lines');
    assert.strictEqual(await page.evaluate(() => selfshowPage.said()), said(lines), what + ': what the live region says');
    return model;
  };
  await expect('PgDn', lines => lines[0], 'PgDn');
  await expect('PgDn Down', lines => lines[22], 'Down');
  const model = await expect('PgDn Down Up', lines => lines[0], 'Up');
  const roles = await page.evaluate(() => {
    const list = document.querySelector('[role=list]'), items = Array.from(list.children);
    return { list: list.getAttribute('aria-label'), items: items.length,
             posinset: items.map(i => i.getAttribute('role') + ' ' + i.getAttribute('aria-posinset') + '/' + i.getAttribute('aria-setsize')),
             focused: document.activeElement.id, live: document.getElementById('l').getAttribute('aria-live'),
             outline: getComputedStyle(document.activeElement).outlineStyle };
  });
  assert.strictEqual(roles.list, 'The document\'s lines', 'the list is named');
  assert.deepStrictEqual(roles.posinset, Array.from({ length: 23 }, (_, i) => 'listitem ' + (i + 1) + '/23'), 'each line its place');
  assert.strictEqual(roles.focused, 's', 'the screen has the focus');
  assert.strictEqual(roles.outline, 'solid', 'the focus is visible');
  assert.strictEqual(roles.live, 'polite', 'the live region');
  if (browserName === 'chrome') {
    // The accessibility tree as Chromium gives it to a screen reader.
    const tree = await page.accessibility.snapshot({ interestingOnly: false });
    const nodes = [];
    const walk = n => { nodes.push(n); (n.children || []).forEach(walk); };
    walk(tree);
    const region = nodes.find(n => n.role === 'region');
    assert.ok(region && region.focused && region.name === (model.rows[0].trim() || builtTitle(doc)), 'the screen: a focused region named by the title bar');
    const items = nodes.filter(n => n.role === 'listitem');
    assert.deepStrictEqual(items.map(n => n.name || (n.children || []).map(c => c.name).join('')), seenLines(model.rows, model.attrs), 'the tree\'s list items are the lines');
    const status = model.rows[24].trim();
    assert.ok(!nodes.some(n => n.name && n.name.includes(status)), 'the status line is not in the tree');
  }
  // A prompt changes the status line only: that is what is said.
  await typeScript(page, '"f"');
  await frames(page);
  const prompt = simulate(doc, '+1 PgDn +1 Down +1 Up +1 "f"').rows[24];
  assert.strictEqual(await page.evaluate(() => selfshowPage.said()), prompt.trimEnd(), 'F: the prompt is said');
  await page.close();
  assert.deepStrictEqual(errors, [], 'screen reader: errors on the page');
}

// Keys the page leaves to the browser (their default not prevented) and
// keys it takes, as a browser sends them to the focused screen.
const browserKeyCases = [
  ['Tab', { key: 'Tab', code: 'Tab' }, false], ['Shift-Tab', { key: 'Tab', code: 'Tab', shiftKey: true }, false],
  ['Ctrl-A', { key: 'a', code: 'KeyA', ctrlKey: true }, false], ['Ctrl-L', { key: 'l', code: 'KeyL', ctrlKey: true }, false],
  ['Ctrl-R', { key: 'r', code: 'KeyR', ctrlKey: true }, false], ['Alt-X', { key: 'x', code: 'KeyX', altKey: true }, false],
  ['Ctrl-P', { key: 'p', code: 'KeyP', ctrlKey: true }, false], ['Shift-F5', { key: 'F5', code: 'F5', shiftKey: true }, false],
  ['Meta-C', { key: 'c', code: 'KeyC', metaKey: true }, false], ['F12', { key: 'F12', code: 'F12' }, false],
  ['PgDn', { key: 'PageDown', code: 'PageDown' }, true], ['F5, the label key 5', { key: 'F5', code: 'F5' }, true],
  ['Ctrl-S', { key: 's', code: 'KeyS', ctrlKey: true }, true], ['Ctrl-H, a field\'s Backspace', { key: 'h', code: 'KeyH', ctrlKey: true }, true],
  ['Ctrl-C without a selection', { key: 'c', code: 'KeyC', ctrlKey: true }, true], ['a', { key: 'a', code: 'KeyA' }, true],
];
async function browserKeysCase(browser) {
  const { page, errors } = await waitingPage(browser, pagePath(sample('plain.txt')));
  for (const [name, init, taken] of browserKeyCases) {
    const prevented = await page.evaluate(e => {
      const event = new KeyboardEvent('keydown', { ...e, bubbles: true, cancelable: true });
      document.getElementById('s').dispatchEvent(event);
      return event.defaultPrevented;
    }, init);
    assert.strictEqual(prevented, taken, name + (taken ? ': the page takes it' : ': left to the browser'));
  }
  // Tab moves the focus off the screen.
  await page.focus('#s');
  await page.keyboard.press('Tab');
  assert.notStrictEqual(await page.evaluate(() => document.activeElement.id), 's', 'Tab leaves the screen');
  await page.close();
  assert.deepStrictEqual(errors, [], 'browser keys: errors on the page');
}

// Ctrl-C over a selection of lines copies their text, trailing blanks
// dropped, and is no key for the viewer; read back from the clipboard.
async function copyCase(browser) {
  const doc = sample('plain.txt');
  const { page, errors } = await waitingPage(browser, pagePath(doc));
  await page.evaluate(() => {
    const items = document.querySelectorAll('#t > div'), range = document.createRange();
    range.setStart(items[4], 0);
    range.setEnd(items[6], items[6].childNodes.length);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
    window.copied = null;
    addEventListener('copy', e => { window.copied = e.clipboardData.getData('text/plain'); });
  });
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyC', browserName === 'chrome' ? { commands: ['copy'] } : {});
  await page.keyboard.up('Control');
  await frames(page);
  const rows = simulate(doc, '').rows.slice(5, 8).map(r => r.trimEnd()).join('\n');
  let copied = await page.evaluate(() => window.copied);
  if (browserName === 'chrome') {
    await browser.defaultBrowserContext().overridePermissions('file://', ['clipboard-read']);
    copied = await page.evaluate(() => navigator.clipboard.readText());
  }
  assert.strictEqual(copied, rows, 'the clipboard holds the lines');
  assert.deepStrictEqual(await page.evaluate(() => selfshowPage.keysTaken()), [], 'the viewer got no key');
  await page.close();
  assert.deepStrictEqual(errors, [], 'copy: errors on the page');
}

// A document of three printed pages and more, with codes: the PDF of its
// printing holds the title and every line, without the codes.
async function printCase(browser) {
  const doc = path.join(work, 'printed.txt');
  const lines = Array.from({ length: 240 }, (_, i) => 'Printed line ' + (i + 1) + ' of the pond notes');
  fs.writeFileSync(doc, lines.map((l, i) => i % 2 ? '~1E' + l + '~1F' : l).join('\n') + '\n');
  const { page, errors } = await waitingPage(browser, pagePath(doc, ['--title', 'Pond notes']));
  const pdf = path.join(work, 'printed.pdf');
  fs.writeFileSync(pdf, await page.pdf({ format: 'A4' }));
  await page.close();
  let text;
  try {
    text = execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
  } catch (e) {
    throw new Error('reading the PDF needs pdftotext (install poppler-utils): ' + e.message);
  }
  const pages = text.split('\f').filter(p => p.trim());
  assert.ok(pages.length >= 3, 'the PDF has ' + pages.length + ' pages');
  assert.match(pages[0], /Pond notes/, 'the title is printed');
  const printed = text.split('\n').map(l => l.trim());
  for (const line of lines) assert.ok(printed.includes(line), 'the PDF holds "' + line + '"');
  assert.ok(!text.includes('~1E'), 'no codes are printed');
  assert.deepStrictEqual(errors, [], 'print: errors on the page');
}

// By touch on a phone: F, a word typed on the phone's keyboard (the input
// the F button focuses), a mistake taken back with Backspace, Enter finds
// it; N, digits, Enter; T, a name, Enter writes the file.
async function touchCase(browser) {
  const doc = sample('plain.txt');
  const { page, errors } = await waitingPage(browser, pagePath(doc),
                                             { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const tap = label => page.tap('#b button[aria-label="' + label + '"]');
  const settle = async () => { await sleep(150); await page.waitForFunction(() => selfshowPage.state() === 'waiting'); await frames(page); };
  const steps = [
    ['F, find', 'pondx', '"f" "pond" Enter'], ['N, go to a line', '120', '"n" "120" Enter'],
    ['T, write the text', 'POND.TXT', '"t" "POND.TXT" Enter'],
  ];
  // A swipe up by three rows moves three lines on.
  const box = await page.evaluate(() => { const r = document.getElementById('s').getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2, r.height / 25]; });
  await page.touchscreen.touchStart(box[0], box[1]);
  await page.touchscreen.touchMove(box[0], box[1] - 3.5 * box[2]);
  await page.touchscreen.touchEnd();
  await settle();
  let script = 'Down Down Down';
  assert.deepStrictEqual(await page.evaluate(() => selfshowPage.rows()), simulate(doc, script).rows, 'a swipe: the screen');
  for (const [button, text, keys] of steps) {
    await tap(button);
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'i', button + ': the phone\'s keyboard comes up');
    await settle();
    await page.keyboard.type(text);
    if (text.endsWith('x')) await tap('Backspace');
    await tap('Enter');
    await settle();
    script += ' ' + keys;
    const model = simulate(doc, script);
    assert.deepStrictEqual(await page.evaluate(() => selfshowPage.rows()), model.rows, button + ' by touch: the screen');
    if (button === 'T, write the text') {
      const files = await page.evaluate(() => selfshowPage.files().map(f => f.name));
      assert.deepStrictEqual(files, Object.keys(model.files), 'T by touch: the file written');
    }
  }
  await page.close();
  assert.deepStrictEqual(errors, [], 'touch: errors on the page');
}

// The tab's title is the title bar's while a command's message covers the screen.
async function titleCase(browser) {
  const doc = fixture('command.txt');
  const { page, errors } = await openPage(browser, pagePath(doc), '#model');
  await page.evaluate(() => selfshowPage.runModel(10000));
  const [title, top] = await page.evaluate(() => [document.title, selfshowPage.rows()[0]]);
  await page.close();
  assert.match(top, /^Programs do not run/, 'the message covers the title bar');
  assert.strictEqual(title, simulate(doc, '+2 Enter').rows[0].trim() || builtTitle(doc), 'the tab keeps the document\'s title');
  assert.deepStrictEqual(errors, [], 'title: errors on the page');
}

(async () => {
  const args = browserName === 'chrome' && process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  const browser = await puppeteer.launch({ browser: browserName, executablePath: executable, headless: true, args });
  let failures = 0;
  // Each case gets a time of its own: one whose page hangs fails by its name,
  // and the run ends there, well inside the test's own timeout.
  const check = async (name, body) => {
    let timer;
    const limit = new Promise(r => { timer = setTimeout(r, CaseSeconds * 1000); });
    try {
      if (await Promise.race([body().then(() => false), limit.then(() => true)])) {
        console.log('FAIL ' + name + '\nno result within ' + CaseSeconds + ' s; the cases after it did not run');
        process.exit(1);
      }
      console.log('ok   ' + name);
    } catch (e) {
      failures++;
      console.log('FAIL ' + name + '\n' + e.message);
    } finally {
      clearTimeout(timer);
    }
  };
  try {
    for (const c of [...cases, ...typedLetters]) await check(c[0], () => modelCase(browser, c));
    await check('a command, while it waits', () => commandCase(browser));
    for (const c of [['picture: first screen', sample('plain.txt'), ''], ['picture: colours and the line drawing', sample('guide.txt'), 'PgDn'],
                     ['picture: the write prompt', sample('plain.txt'), '"t" "NAME"'],
                     ['picture: blinking text in its visible phase', fixture('blink.txt'), ''],
                     ['picture: bright backgrounds, as the document asks', fixture('bright.txt'), '', ['--bright-backgrounds']]])
      await check(c[0], () => pictureCase(browser, c));
    for (const sample of codePageSamples) {
      await check('code page ' + sample.number + ': the lines and the language', () => codePageCase(browser, sample));
      await check('code page ' + sample.number + ': the picture', () =>
        pictureCase(browser, ['code page ' + sample.number, sample.doc, '', sample.options]));
    }
    await check('real time', () => realTimeCases(browser));
    for (const c of viewportRuns) await check('viewports: ' + c[0], () => viewportCase(browser, c));
    await check('axe-core: no violations', () => axeCase(browser));
    await check('screen readers: the lines and what a key brings into view', () => screenReaderCase(browser));
    await check('keys left to the browser', () => browserKeysCase(browser));
    await check('Ctrl-C copies the selected lines', () => copyCase(browser));
    await check('the title stays the document\'s during a command', () => titleCase(browser));
    if (browserName === 'chrome') {
      // Printing to PDF and emulated touch are Chromium's (Firefox's driver has neither).
      await check('printing: every line of a 3-page document', () => printCase(browser));
      await check('touch: find, go to a line, write', () => touchCase(browser));
    }
  } finally {
    await browser.close();
  }
  console.log(failures ? failures + ' failed' : 'all passed in ' + browserName);
  process.exit(failures ? 1 : 0);
})();
