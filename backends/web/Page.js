'use strict';
// The page's side of the viewer: it runs the WebAssembly viewer, paints its
// cell screen on the canvas, turns browser keys into PC keys and keeps the
// PC's clock, and gives screen readers, copying and touch the document's
// lines. The data blocks the tool writes into the page: w the viewer
// and f the font (256 glyphs of 16 rows) with the 16 colours, both deflated;
// u the US keyboard's scan codes of 20h-7Eh, g the 256 glyphs of the
// document's code page, k the browser's key names with their scan and
// character codes (the keys the page takes), z the screen's columns and
// rows and the lines between the bars, d the document's payload; beside
// them r, what printing shows.
(() => {
const $ = id => document.getElementById(id);
const bytes = id => Uint8Array.from(atob($(id).textContent), c => c.charCodeAt(0));
const inflate = b => new Response(new Blob([b]).stream().pipeThrough(new DecompressionStream('deflate-raw'))).arrayBuffer().then(a => new Uint8Array(a));
const usScan = bytes('u');
let font, colours;
const glyphs = Array.from($('g').textContent);
const namedKeys = new Map($('k').textContent.trim().split(' ').map(e => { const [n, s, c] = e.split(':'); return [n, [parseInt(s, 16), parseInt(c, 16)]]; }));
const inPage = new Map(glyphs.map((g, i) => [g, i]).reverse());
const payload = bytes('d');
const modelClock = location.hash === '#model';
const pageTitle = document.title;
$('h').textContent = pageTitle;

const [Cols, Rows, TextRows] = $('z').textContent.split(' ').map(Number);  // TextRows: the lines between the bars
const GlyphW = 8, GlyphH = 16;
const TickHz = 1193182 / 65536;
const KeyQueueSize = 15;  // the keyboard BIOS's buffer
const canvas = $('c'), pen = canvas.getContext('2d'), screen = $('s'), list = $('t'), input = $('i'), live = $('l');
// The cell in device pixels, and which glyph column and row each of its
// pixels shows: the PC font drawn at the cell's size, never smoothed.
let cellW = GlyphW, cellH = GlyphH, glyphX, glyphY, picture, pixels;

let module, ex, mem, cellsAt, saveArea, pending, resumeValue;
let keys = [], taken = [], files = [], state = 'loading', exitCode = null, nextDelay = 0;
let painted = new Int32Array(Rows * Cols).fill(-1), shownRows = null, firstScreen = null, still = false;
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
// The tab's title follows the title bar whenever the viewer waits, from the
// viewer's own copy of it: a command's message over the screen leaves it.
// A blank bar keeps the page's own name.
function followTitle() {
  const at = ex.title_line();
  const bar = Array.from(mem.subarray(at, at + Cols), c => glyphs[c]).join('').trim();
  document.title = bar || pageTitle;
  $('h').textContent = document.title;
}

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
  return inPage.has(ch) ? [0, inPage.get(ch)] : null;
}
function press(key) {
  if (keys.length >= KeyQueueSize) return;
  keys.push({ key, delay: nextDelay });
  nextDelay = 0;
  if (wake) wake();
}
const selected = () => String(getSelection() || '') !== '';
// The browser keeps Tab and Shift-Tab (the focus moves on), Ctrl-C over a
// selection (it copies), the Meta keys and every key the viewer does not
// read; a character typed into the prompt's input arrives by its input event.
function browserKeeps(e) {
  if (e.key === 'Tab' || e.metaKey) return true;
  if (e.ctrlKey && !e.altKey && e.code === 'KeyC' && selected()) return true;
  return e.target === input && e.key.length === 1 && !e.ctrlKey && !e.altKey;
}
document.addEventListener('keydown', e => {
  if (state === 'ended' || e.target.tagName === 'BUTTON' && (e.key === 'Enter' || e.key === ' ')) return;
  if (browserKeeps(e)) return;
  const key = pcKey(e);
  if (!key) return;
  e.preventDefault();  // F1, F3, Ctrl-S and the rest are the viewer's while the page has focus
  press(key);
});
// A copy of lines is their text, a line each (a blank one too), trailing
// blanks dropped; a selection elsewhere is the browser's to copy.
function selectedLines() {
  const selection = getSelection();
  if (!selection || selection.isCollapsed || !selection.rangeCount) return null;
  const range = selection.getRangeAt(0);
  // A boundary as a row and a column; one between rows is the next row's start.
  const place = (node, offset) => {
    if (node === list) return [Math.min(offset, TextRows), 0];
    const row = rowItems.findIndex(item => item.contains(node));
    if (row < 0) return null;
    return node === rowItems[row] ? (offset ? [row + 1, 0] : [row, 0]) : [row, offset];
  };
  const start = place(range.startContainer, range.startOffset), end = place(range.endContainer, range.endOffset);
  if (!start || !end) return null;
  const lines = [];
  for (let row = start[0]; row <= Math.min(end[0], TextRows - 1); ++row) {
    const text = rowItems[row].textContent;
    lines.push(text.slice(row === start[0] ? start[1] : 0, row === end[0] ? end[1] : text.length));
  }
  if (end[0] < TextRows && end[1] === 0 && lines.length > 1) lines.pop();  // up to the next row's start
  return lines.map(line => line.trimEnd()).join('\n');
}
document.addEventListener('copy', e => {
  const text = selectedLines();
  if (text === null || !e.clipboardData) return;
  e.clipboardData.setData('text/plain', text);
  e.preventDefault();
});
// The phone's keyboard: what is typed into the input goes to the viewer as
// keys, and the input is emptied again; Enter and Backspace come as keydown.
input.addEventListener('input', () => {
  for (const ch of input.value) { const key = typed(ch); if (key) press(key); }
  input.value = '';
});

// --- touch buttons, the wheel and swipes ---
// Each button's label, the browser key it gives, and what it is called.
// F, N and T open a prompt: they bring up the phone's keyboard by focusing
// the input; the other buttons give the focus back to the screen.
// A name holds the label as seen, so that a reader may say what they see.
const buttons = [['Esc', 'Escape', 'Esc'], ...Array.from({ length: 10 }, (_, i) => ['F' + (i + 1), 'F' + (i + 1), 'F' + (i + 1)]),
  ['Up', 'ArrowUp', 'Up'], ['Down', 'ArrowDown', 'Down'], ['PgUp', 'PageUp', 'PgUp'], ['PgDn', 'PageDown', 'PgDn'],
  ['Home', 'Home', 'Home'], ['End', 'End', 'End'], ['F', 'f', 'F, find'], ['C', 'c', 'C, find again'], ['N', 'n', 'N, go to a line'],
  ['T', 't', 'T, write the text'], ['⌫', 'Backspace', 'Backspace'], ['Enter', 'Enter', 'Enter']];
const opensPrompt = new Set(['f', 'n', 't']);
for (const [label, name, title] of buttons) {
  const b = document.createElement('button');
  b.textContent = label;
  b.type = 'button';
  b.setAttribute('aria-label', title);
  b.addEventListener('click', () => { press(namedKeys.get(name) || typed(name)); (opensPrompt.has(name) ? input : screen).focus(); });
  $('b').insertBefore(b, input);
}
let wheel = 0, swipe = null;
const lines = (delta, unit) => {
  wheel += delta;
  for (; Math.abs(wheel) >= unit; wheel -= Math.sign(wheel) * unit) press(namedKeys.get(wheel > 0 ? 'ArrowDown' : 'ArrowUp'));
};
screen.addEventListener('wheel', e => { e.preventDefault(); lines(e.deltaMode ? e.deltaY * 40 : e.deltaY, 40); }, { passive: false });
// One finger swipes the lines; two pinch, which the browser zooms.
screen.addEventListener('touchstart', e => { swipe = e.touches.length === 1 ? e.touches[0].clientY : null; }, { passive: true });
screen.addEventListener('touchmove', e => {
  if (swipe === null || e.touches.length !== 1) { swipe = null; return; }
  e.preventDefault();
  const y = e.touches[0].clientY;
  lines(swipe - y, screen.clientHeight / Rows);
  swipe = y;
}, { passive: false });

// --- files: a download, or the print dialog for LPT1, LPT2 and PRN ---
const asText = b => b.map(c => c === 13 ? '' : c === 10 ? '\n' : glyphs[c]).join('');
function deliver(file) {
  if (file.print) {
    // The file itself is what prints, while the dialog is open.
    $('p').textContent = asText(file.bytes);
    document.body.classList.add('file');
    setTimeout(() => { print(); document.body.classList.remove('file'); }, 0);
    return;
  }
  const a = document.createElement('a');
  a.href = URL.createObjectURL(new Blob([new Uint8Array(file.bytes)]));
  a.download = file.name.replace(/^.*[\\/:]/, '') || 'document.txt';
  a.click();
  setTimeout(() => URL.revokeObjectURL(a.href), 60000);
}

// --- painting: the cells in the PC font, bit 7 blinking (or, as a document
// may ask, giving the bright background), the blinking cursor ---
const rowCells = (r, part) => Array.from(mem.subarray(cellsAt + r * Cols * 2, cellsAt + (r + 1) * Cols * 2).filter((_, i) => i % 2 === part));
const rowText = r => rowCells(r, 0).map(c => glyphs[c]).join('');
const blinking = () => !ex || ex.screen_blinking() !== 0;
const cellColours = attr => [colours[attr & 15], colours[blinking() ? attr >> 4 & 7 : attr >> 4]];
// A row as a reader sees it: a cell in its background's colour is blank.
const rowSeen = r => {
  const attrs = rowCells(r, 1);
  return rowCells(r, 0).map((c, i) => { const [fg, bg] = cellColours(attrs[i]); return fg === bg ? ' ' : glyphs[c]; }).join('');
};
let fitted = '';
function paint(now) {
  requestAnimationFrame(paint);
  // A change of the pixel ratio alone (zoom, another monitor) fires no resize in every browser.
  const room = devicePixelRatio + ' ' + innerWidth + ' ' + innerHeight;
  if (room !== fitted) { fitted = room; fit(); }
  if (!ex) return;
  const blinkOn = still || Math.floor(now * 70 / 16000) % 2 === 0, cursorOn = !still && Math.floor(now * 70 / 8000) % 2 === 0;
  const cursor = ex.screen_cursor(), blinks = blinking();
  let changed = false;
  for (let cell = 0; cell < Rows * Cols; ++cell) {
    const ch = mem[cellsAt + cell * 2], attr = mem[cellsAt + cell * 2 + 1];
    const hidden = blinks && attr & 0x80 && !blinkOn, under = cell === cursor && cursorOn;
    const look = ch | attr << 8 | hidden << 16 | under << 17 | blinks << 18;
    if (painted[cell] === look) continue;
    painted[cell] = look;
    changed = true;
    const [fg, bg] = cellColours(attr);
    const x = cell % Cols * cellW, y = Math.floor(cell / Cols) * cellH;
    for (let row = 0; row < cellH; ++row) {
      const glyphRow = glyphY[row];
      const bits = hidden ? 0 : under && glyphRow >= 13 && glyphRow <= 14 ? 255 : font[ch * GlyphH + glyphRow];
      let at = (y + row) * Cols * cellW + x;
      for (let column = 0; column < cellW; ++column) pixels[at++] = bits & 128 >> glyphX[column] ? fg : bg;
    }
  }
  if (!changed) return;
  pen.putImageData(picture, 0, 0);
  if (firstScreen === null && state === 'waiting') firstScreen = performance.now();
  showRows(Array.from({ length: Rows }, (_, r) => rowSeen(r)));
}

// --- what a screen reader reads: the document's lines, not the bars ---
// Rows 1-23 are a list of row elements over the canvas (they also carry a
// mouse selection); the live region reads the rows a key brought into view,
// or the new top line, and the status line when only it changed (a prompt,
// a message).
const rowItems = Array.from({ length: TextRows }, (_, i) => {
  const item = document.createElement('div');
  item.setAttribute('role', 'listitem');
  item.setAttribute('aria-posinset', i + 1);
  item.setAttribute('aria-setsize', TextRows);
  list.append(item);
  return item;
});
const shown = row => row.trimEnd();
function showRows(rows) {
  const was = shownRows;
  if (was && rows.every((row, r) => row === was[r])) return;
  shownRows = rows;
  rows.slice(1, 1 + TextRows).forEach((row, i) => { if (rowItems[i].textContent !== shown(row)) rowItems[i].textContent = shown(row); });
  if (was) announce(comeIntoView(was.slice(1, 1 + TextRows), rows.slice(1, 1 + TextRows)) ||
                    (was[Rows - 1] !== rows[Rows - 1] ? [rows[Rows - 1]] : []));
}
// The rows that scrolled into view, when the rows moved by fewer than a
// page; the top line when the view changed otherwise; none when the lines stayed.
function comeIntoView(before, after) {
  if (after.every((row, r) => row === before[r])) return null;
  for (let k = 1; k < TextRows; ++k) {
    const same = (a, b) => a.slice(0, TextRows - k).every((row, r) => row === b[r + k]);
    if (same(after, before)) return after.slice(TextRows - k);  // forward by k lines
    if (same(before, after)) return after.slice(0, k);           // back by k lines
  }
  return [after[0]];
}
function announce(rows) {
  const said = rows.map(shown).filter(row => row.trim()).join('\n');
  if (said) live.textContent = said;
}

// The screen fills the room's width or height, whichever binds, in cells
// of whole device pixels at the ratio the 8 x 16 glyph has, as near as whole
// pixels allow; the rest is a margin. Follows resizes, zoom and rotation.
function fit() {
  const ratio = devicePixelRatio || 1, bar = $('b').offsetHeight;
  const roomW = Math.floor(document.documentElement.clientWidth * ratio), roomH = Math.floor((innerHeight - bar) * ratio);
  let w = Math.max(1, Math.floor(roomW / Cols)), h = Math.max(2, Math.floor(roomH / Rows));
  if (h >= 2 * w) h = 2 * w;
  else w = Math.min(w, Math.round(h / 2));
  screen.style.width = Cols * w / ratio + 'px';
  screen.style.height = Rows * h / ratio + 'px';
  list.style.top = h / ratio + 'px';
  list.style.fontSize = h / ratio + 'px';
  $('m').style.fontSize = h / ratio + 'px';
  list.style.transform = 'scaleX(' + w / ratio / ($('m').getBoundingClientRect().width / 10 || w / ratio) + ')';
  if (w === cellW && h === cellH && picture) return;
  cellW = w;
  cellH = h;
  glyphX = Uint8Array.from({ length: w }, (_, i) => Math.floor(i * GlyphW / w));
  glyphY = Uint8Array.from({ length: h }, (_, i) => Math.floor(i * GlyphH / h));
  canvas.width = Cols * w;
  canvas.height = Rows * h;
  picture = pen.createImageData(canvas.width, canvas.height);
  pixels = new Uint32Array(picture.data.buffer);
  painted.fill(-1);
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
  const payloadAt = ex.payload_buffer(payload.length);  // grows the memory: views of it are made after
  mem = new Uint8Array(ex.memory.buffer);
  cellsAt = ex.screen_cells();
  if (payloadAt) mem.set(payload, payloadAt);
  painted.fill(-1);
  exitCode = null;
  $('a').hidden = true;
  if (!payloadAt || ex.load_document(payload.length)) {
    state = 'broken';
    live.textContent = 'This page\'s document is damaged: it cannot be shown.';
    return;
  }
  screen.focus();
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
  // The canvas as it shows with blinking text visible and no cursor: its
  // size in device pixels and its RGB, row by row.
  picture: () => new Promise(done => { still = true; requestAnimationFrame(() => requestAnimationFrame(() => {
    const rgba = pen.getImageData(0, 0, canvas.width, canvas.height).data;
    let rgb = '';
    for (let i = 0; i < rgba.length; i += 4) rgb += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    done({ width: canvas.width, height: canvas.height, rgb: btoa(rgb) });
  })); }),
  // The document's lines as the list gives them to a screen reader, and what the live region last said.
  lines: () => rowItems.map(item => item.textContent),
  said: () => live.textContent,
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
