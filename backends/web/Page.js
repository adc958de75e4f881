'use strict';
// The page's side of the viewer: it runs the WebAssembly viewer, paints its
// cell screen on the canvas, turns browser keys into PC keys and keeps the
// PC's clock. The data blocks the tool writes into the page: w the viewer
// and f the font (256 glyphs of 16 rows) with the 16 colours, both deflated;
// u the US keyboard's scan codes of 20h-7Eh, g the 256 code page 437 glyphs,
// k the browser's key names with their scan and character codes, d the
// document's payload.
(() => {
const $ = id => document.getElementById(id);
const bytes = id => Uint8Array.from(atob($(id).textContent), c => c.charCodeAt(0));
const inflate = b => new Response(new Blob([b]).stream().pipeThrough(new DecompressionStream('deflate-raw'))).arrayBuffer().then(a => new Uint8Array(a));
const usScan = bytes('u');
let font, colours;
const glyphs = Array.from($('g').textContent);
const namedKeys = new Map($('k').textContent.trim().split(' ').map(e => { const [n, s, c] = e.split(':'); return [n, [parseInt(s, 16), parseInt(c, 16)]]; }));
const cp437 = new Map(glyphs.map((g, i) => [g, i]).reverse());
const payload = bytes('d');
const modelClock = location.hash === '#model';
const pageTitle = document.title;

const Cols = 80, Rows = 25, CellW = 8, CellH = 16;
const TickHz = 1193182 / 65536;
const KeyQueueSize = 15;  // the keyboard BIOS's buffer
const canvas = $('c'), pen = canvas.getContext('2d'), text = $('t');
const picture = pen.createImageData(Cols * CellW, Rows * CellH);
const pixels = new Uint32Array(picture.data.buffer);

let module, ex, mem, cellsAt, saveArea, pending, resumeValue;
let keys = [], taken = [], files = [], state = 'loading', exitCode = null, nextDelay = 0;
let painted = new Int32Array(Rows * Cols).fill(-1), shownText = '', firstScreen = null, still = false;
const Ended = {};

// --- the clock: 18.2 ticks a second from the page's start, or the model's ---
const clock = { ticks: 0, lastTaken: 0, maxTicks: 10000, finish: null, origin: performance.now(), last: -1, yielded: 0 };
const realTicks = () => Math.floor((performance.now() - clock.origin) * TickHz / 1000);

// --- resuming the viewer (binaryen's asyncify) ---
// A waiting import returns a function that arranges the resume; the run
// unwinds, and the resume rewinds it into the import with the value.
const waiting = f => (...args) => {
  if (ex.asyncify_get_state() === 2) { ex.asyncify_stop_rewind(); return resumeValue; }
  const now = f(...args);
  if (typeof now === 'number') return now;
  pending = now;
  saveArea = ex.save_area();
  ex.asyncify_start_unwind(saveArea);
  return 0;
};
const resume = value => { resumeValue = value; ex.asyncify_start_rewind(saveArea); run(); };
function run() {
  state = 'running';
  try { ex.run_viewer(); } catch (e) { if (e !== Ended) throw e; ended(); return; }
  ex.asyncify_stop_unwind();
  state = 'waiting';
  followTitle();
  pending(resume);
}
// The tab's title follows the title bar whenever the viewer waits; a blank
// bar keeps the page's own name.
function followTitle() { document.title = rowText(0).trim() || pageTitle; }

// --- keyboard ---
const keyCode = k => k[0] << 8 | k[1];
const sleep = (ms, value) => r => setTimeout(() => r(typeof value === 'function' ? value() : value), ms);
const keyDue = () => keys.length > 0 && (!modelClock || clock.ticks - clock.lastTaken >= keys[0].delay);
function takeKey() {
  const k = keys.shift();
  taken.push(k.key);
  clock.lastTaken = clock.ticks;
  return keyCode(k.key);
}
function finishModel(end) { return () => { state = end; clock.finish(end); }; }
function pastBudget() { return keys.length === 0 && clock.ticks - clock.lastTaken > clock.maxTicks; }
const imports = {
  read_key: waiting(() => {
    if (modelClock) {
      if (keys.length === 0) return finishModel('idle');
      if (!keyDue()) clock.ticks = clock.lastTaken + keys[0].delay;
      return takeKey();
    }
    return keys.length ? takeKey() : r => { wake = () => { wake = null; r(takeKey()); }; };
  }),
  test_key: waiting(() => {
    if (keyDue()) return keyCode(keys[0].key);
    if (modelClock) {
      ++clock.ticks;
      return pastBudget() ? finishModel('budget') : -1;
    }
    // A page may not spin: let the browser run now and then.
    if (performance.now() - clock.yielded < 15) return -1;
    clock.yielded = performance.now();
    return sleep(0, () => keyDue() ? keyCode(keys[0].key) : -1);
  }),
  read_ticks: waiting(() => {
    if (modelClock) { const now = clock.ticks++; return pastBudget() ? finishModel('budget') : now; }
    const now = realTicks();
    if (now !== clock.last) return clock.last = now;
    // The same tick again: sleep until the next one starts.
    const ms = (now + 1) * 1000 / TickHz - (performance.now() - clock.origin);
    clock.yielded = performance.now() + ms;
    return sleep(ms, () => clock.last = realTicks());
  }),
  file_create: at => {
    let name = '';
    for (; mem[at]; ++at) name += glyphs[mem[at]];
    if (!name) return 0;
    return files.push({ name, bytes: [], print: /^(LPT[12]|PRN):?$/i.test(name.trim()) });
  },
  file_write: (handle, at, count) => { files[handle - 1].bytes.push(...mem.subarray(at, at + count)); return count; },
  file_close: handle => { deliver(files[handle - 1]); return 1; },
  end_program: code => { exitCode = code; throw Ended; },
};
let wake = null;

// A browser key as the PC's keyboard BIOS gives it: named keys (with their
// modifiers) from the key table, typed characters with the US keyboard's
// scan code, Ctrl and Alt with a letter as the PC makes them.
function pcKey(e) {
  const altGr = e.getModifierState && e.getModifierState('AltGraph');
  const mods = altGr ? '' : (e.ctrlKey ? 'Ctrl-' : '') + (e.altKey ? 'Alt-' : '');
  const letter = /^Key[A-Z]$/.test(e.code) ? e.code[3] : e.key;
  const name = /^Numpad/.test(e.code) && /^[0-9.]$/.test(e.key) ? e.code : e.key;
  return namedKeys.get((e.shiftKey && /^F\d+$/.test(name) ? 'Shift-' : '') + mods + name) ||
    (mods && (namedKeys.get(mods + letter) || namedKeys.get(mods + e.key))) ||
    (!mods && typed(e.key));
}
function typed(ch) {
  if (ch.length !== 1) return null;
  const code = ch.charCodeAt(0);
  if (code >= 0x20 && code < 0x7F) return [usScan[code - 0x20], code];
  return cp437.has(ch) ? [0, cp437.get(ch)] : null;
}
function press(key) {
  if (keys.length >= KeyQueueSize) return;
  keys.push({ key, delay: nextDelay });
  nextDelay = 0;
  if (wake) wake();
}
document.addEventListener('keydown', e => {
  if (state === 'ended' || e.target.tagName === 'BUTTON' && (e.key === 'Enter' || e.key === ' ')) return;
  const key = pcKey(e);
  if (!key) return;
  e.preventDefault();  // F1, F3, F5, Ctrl-S and the rest are the viewer's while the page has focus
  press(key);
});

// --- touch buttons, the wheel and swipes ---
const buttonKeys = { Esc: 'Escape', PgUp: 'PageUp', PgDn: 'PageDown', F: 'f', C: 'c', N: 'n', T: 't' };
for (const label of 'Esc F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 PgUp PgDn Home End F C N T'.split(' ')) {
  const b = document.createElement('button'), name = buttonKeys[label] || label;
  b.textContent = label;
  b.addEventListener('click', () => { press(namedKeys.get(name) || typed(name)); canvas.focus(); });
  $('b').append(b);
}
let wheel = 0, swipe = null;
const lines = (delta, unit) => {
  wheel += delta;
  for (; Math.abs(wheel) >= unit; wheel -= Math.sign(wheel) * unit) press(namedKeys.get(wheel > 0 ? 'ArrowDown' : 'ArrowUp'));
};
$('s').addEventListener('wheel', e => { e.preventDefault(); lines(e.deltaMode ? e.deltaY * 40 : e.deltaY, 40); }, { passive: false });
$('s').addEventListener('touchstart', e => { swipe = e.touches[0].clientY; }, { passive: true });
$('s').addEventListener('touchmove', e => {
  if (swipe === null) return;
  e.preventDefault();
  const y = e.touches[0].clientY;
  lines(swipe - y, canvas.clientHeight / Rows);
  swipe = y;
}, { passive: false });

// --- files: a download, or the print dialog for LPT1, LPT2 and PRN ---
const asText = b => b.map(c => c === 13 ? '' : c === 10 ? '\n' : glyphs[c]).join('');
function deliver(file) {
  if (file.print) {
    $('p').textContent = asText(file.bytes);
    setTimeout(() => print(), 0);
    return;
  }
  const a = document.createElement('a');
  a.href = URL.createObjectURL(new Blob([new Uint8Array(file.bytes)]));
  a.download = file.name.replace(/^.*[\\/:]/, '') || 'document.txt';
  a.click();
  setTimeout(() => URL.revokeObjectURL(a.href), 60000);
}

// --- painting: the cells in the PC font, bit 7 blinking, the blinking cursor ---
const rowCells = (r, part) => Array.from(mem.subarray(cellsAt + r * Cols * 2, cellsAt + (r + 1) * Cols * 2).filter((_, i) => i % 2 === part));
const rowText = r => rowCells(r, 0).map(c => glyphs[c]).join('');
function paint(now) {
  requestAnimationFrame(paint);
  if (!ex) return;
  const blinkOn = still || Math.floor(now * 70 / 16000) % 2 === 0, cursorOn = !still && Math.floor(now * 70 / 8000) % 2 === 0;
  const cursor = ex.screen_cursor();
  let changed = false;
  for (let cell = 0; cell < Rows * Cols; ++cell) {
    const ch = mem[cellsAt + cell * 2], attr = mem[cellsAt + cell * 2 + 1];
    const hidden = attr & 0x80 && !blinkOn, under = cell === cursor && cursorOn;
    const look = ch | attr << 8 | hidden << 16 | under << 17;
    if (painted[cell] === look) continue;
    painted[cell] = look;
    changed = true;
    const fg = colours[attr & 15], bg = colours[attr >> 4 & 7];
    const x = cell % Cols * CellW, y = Math.floor(cell / Cols) * CellH;
    for (let row = 0; row < CellH; ++row) {
      const bits = hidden ? 0 : under && row >= 13 && row <= 14 ? 255 : font[ch * CellH + row];
      let at = (y + row) * Cols * CellW + x;
      for (let bit = 128; bit; bit >>= 1) pixels[at++] = bits & bit ? fg : bg;
    }
  }
  if (!changed) return;
  pen.putImageData(picture, 0, 0);
  if (firstScreen === null && state === 'waiting') firstScreen = performance.now();
  const screen = Array.from({ length: Rows }, (_, r) => rowText(r)).join('\n');
  if (screen === shownText) return;
  const first = !shownText;
  text.textContent = shownText = screen;
  if (first) fit();
}

// Whole device pixels per PC pixel where the window allows, else the largest fit.
function fit() {
  const ratio = devicePixelRatio || 1, room = innerHeight - $('b').offsetHeight - 8;
  let scale = Math.min(innerWidth * ratio / (Cols * CellW), room * ratio / (Rows * CellH));
  if (scale >= 1) scale = Math.floor(scale);
  const w = Cols * CellW * scale / ratio, h = Rows * CellH * scale / ratio;
  Object.assign($('s').style, { width: w + 'px', height: h + 'px' });
  text.style.fontSize = h / Rows + 'px';
  text.style.transform = '';
  text.style.transform = 'scaleX(' + w / (text.scrollWidth || w) + ')';
}
addEventListener('resize', fit);

// --- starting, ending, starting again ---
function ended() {
  state = 'ended';
  followTitle();
  if (clock.finish) clock.finish('exit');
  $('a').hidden = false;
  $('a').focus();
}
async function start() {
  const instance = await WebAssembly.instantiate(module, { env: imports });
  ex = instance.exports;
  mem = new Uint8Array(ex.memory.buffer);
  cellsAt = ex.screen_cells();
  mem.set(payload, ex.payload_buffer());
  painted.fill(-1);
  exitCode = null;
  $('a').hidden = true;
  if (ex.load_document(payload.length)) {
    state = 'broken';
    text.textContent = 'This page\'s document is damaged: it cannot be shown.';
    return;
  }
  canvas.focus();
  run();
}
$('a').addEventListener('click', () => { start(); });

// Test hooks: the screen as cells, the files written, and a run on the
// model PC's clock (the page opened with #model waits for it).
window.selfshowPage = {
  rows: () => Array.from({ length: Rows }, (_, r) => rowText(r)),
  attrs: () => Array.from({ length: Rows }, (_, r) => rowCells(r, 1).map(a => a.toString(16).toUpperCase().padStart(2, '0')).join('')),
  cursor: () => { const c = ex.screen_cursor(); return [Math.floor(c / Cols), c % Cols]; },
  state: () => state,
  firstScreen: () => firstScreen,  // ms from navigation to the first screen painted
  exitCode: () => exitCode,
  ticks: () => modelClock ? clock.ticks : realTicks(),
  files: () => files.map(f => ({ name: f.name, bytes: f.bytes })),
  keysTaken: () => taken.map(([scan, char]) => [scan, char]),  // each key the viewer read, in order
  delay: n => { nextDelay += n; },
  // The canvas as it shows with blinking text visible and no cursor: RGB, row by row.
  picture: () => new Promise(done => { still = true; requestAnimationFrame(() => requestAnimationFrame(() => {
    const rgba = pen.getImageData(0, 0, Cols * CellW, Rows * CellH).data;
    done(btoa(Array.from(rgba.filter((_, i) => i % 4 !== 3), c => String.fromCharCode(c)).join('')));
  })); }),
  runModel: maxTicks => new Promise(done => { clock.maxTicks = maxTicks; clock.finish = done; ready.then(start); }),
};

const ready = Promise.all([inflate(bytes('w')), inflate(bytes('f'))]).then(([viewer, tables]) => {
  font = tables.subarray(0, 4096);
  colours = new Uint32Array(16).map((_, i) => 0xFF000000 | tables[4098 + i * 3] << 16 | tables[4097 + i * 3] << 8 | tables[4096 + i * 3]);
  return WebAssembly.compile(viewer);
}).then(m => {
  module = m;
  fit();
  requestAnimationFrame(paint);
  if (!modelClock) start();
});
})();
