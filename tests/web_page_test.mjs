// SPDX-License-Identifier: MIT
// The web page of make web in Debian's headless Chromium, driven with puppeteer-core: the
// site served from 127.0.0.1 (also kept by its service worker and run offline), in the
// viewports of a desktop and a phone, and the zip unpacked and opened from disk. Every
// answer is typed key by key; the screen is read back from the terminal's buffer.
//   node tests/web_page_test.mjs [BUILD_DIR]     (BUILD_DIR: build-web)
// CHROMIUM names the browser (default /usr/bin/chromium). Prints, without judging them,
// the gzipped size of the page and of the whole site, and the time from navigation to the
// first question.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '..', 'web', 'package.json'));
const puppeteer = require('puppeteer-core');

const buildDir = path.resolve(process.argv[2] ?? 'build-web');
const siteDir = path.join(buildDir, 'site');
const chromium = process.env.CHROMIUM ?? '/usr/bin/chromium';
const version = /^project\(springrate VERSION ([0-9.]+)/m.exec(
  fs.readFileSync(path.join(here, '..', 'CMakeLists.txt'), 'utf8'))[1];

const BANNER = "Tolvenbrik's SPRING CONSTANT CALCULATION";
const QUESTIONS = ['Outside diameter of spring [1.34 in] ? ', 'Wire diameter [0.157 in] ? ',
  'Compressed length of spring [1.1 in] ? '];
const INTERRUPTED = 'springrate: the run was interrupted (Ctrl-C)';
const BACKSPACE = { key: 'Backspace' };
const ctrl = (key) => ({ key, ctrl: true });

// The lines of a dialogue in which the answers were typed and each ended with Enter: the
// banner and an empty line, each question with its answer as shown, then the last line
// (the result after an empty line, or an error right below the last question).
function dialogue(shown, last, cause) {
  const lines = [BANNER, ''];
  shown.forEach((answer, i) => lines.push(QUESTIONS[i] + answer));
  if (last.startsWith('Spring constant')) lines.push('');
  lines.push(last);
  if (cause) lines.push(cause);
  return lines;
}

let server;
let serverDown = false;  // as an offline browser finds the network: every request fails
let newVersion = {};     // files of the site served in place of those built, by name
let origin;
let browser;
let userDataDir;

// The site, from memory: what was sent is also what the size is measured on.
function serve() {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
    '.txt': 'text/plain', '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
  return http.createServer((request, response) => {
    if (serverDown) {
      request.socket.destroy();
      return;
    }
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(siteDir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(siteDir + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream' });
    response.end(newVersion[path.basename(file)] ?? fs.readFileSync(file));
  });
}

before(async () => {
  assert.ok(fs.existsSync(path.join(siteDir, 'index.html')),
    `${siteDir}/index.html is missing: run make web first`);
  assert.ok(fs.existsSync(chromium), `${chromium} is missing: install Debian's chromium ` +
    '(scripts/deps.sh test-web), or name the browser in CHROMIUM');
  server = serve();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'springrate-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir, args });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (userDataDir) fs.rmSync(userDataDir, { recursive: true, force: true });
});

// A page that has loaded the site, with what went wrong on it collected: console errors
// and warnings, uncaught errors, failed requests and any request that leaves the site.
async function open(url = origin + '/', { viewport, beforeLoad } = {}) {
  const page = await browser.newPage();
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warn') {
      problems.push(`console ${message.type()}: ${message.text()}`);
    }
  });
  page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
  page.on('requestfailed', (request) => problems.push(`request failed: ${request.url()}`));
  page.on('request', (request) => {
    const where = request.url();
    if (!where.startsWith(origin + '/') && !where.startsWith('file:') && !where.startsWith('data:')) {
      problems.push(`request outside the site: ${where}`);
    }
  });
  if (viewport) await page.setViewport(viewport);
  if (beforeLoad) await beforeLoad(page);
  await page.goto(url, { waitUntil: 'load' });
  return { page, problems };
}

async function close({ page, problems }) {
  await page.close();
  assert.deepEqual(problems, [], 'the page reported problems');
}

// Types each step key by key: a text, a key with Ctrl ({ key, ctrl }), or a paste
// ({ paste: text }).
async function type(page, steps) {
  for (const step of Array.isArray(steps) ? steps : [steps]) {
    if (typeof step === 'string') {
      await page.keyboard.type(step);
    } else if (step.paste !== undefined) {
      await paste(page, step.paste);
    } else if (step.ctrl) {
      await page.keyboard.down('Control');
      await page.keyboard.press(step.key);
      await page.keyboard.up('Control');
    } else {
      await page.keyboard.press(step.key);
    }
  }
}

async function answer(page, steps) {
  await type(page, steps);
  await page.keyboard.press('Enter');
}

async function runEnded(page) {
  await page.waitForSelector('#run-again:not([hidden])', { timeout: 5000 });
}

// The screen's lines, a wrapped line joined to the one it continues, without trailing
// blanks and without the empty lines below the last.
function screenLines(page) {
  return page.evaluate(() => {
    const buffer = window.springrate.terminal.buffer.active;
    const lines = [];
    for (let y = 0; y < buffer.length; y++) {
      const line = buffer.getLine(y);
      const text = line.translateToString(false);
      if (line.isWrapped && lines.length > 0) lines[lines.length - 1] += text;
      else lines.push(text);
    }
    return lines;
  }).then((lines) => {
    const trimmed = lines.map((line) => line.trimEnd());
    while (trimmed.length > 0 && trimmed[trimmed.length - 1] === '') trimmed.pop();
    return trimmed;
  });
}

async function transcriptLines(page) {
  const text = await page.$eval('#transcript', (element) => element.textContent);
  const lines = text.split('\n').map((line) => line.trimEnd());
  while (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
  return lines;
}

// The screen and the transcript both hold the dialogue.
async function assertDialogue(page, lines) {
  const expected = lines.map((line) => line.trimEnd());
  assert.deepEqual(await screenLines(page), expected, 'the screen');
  assert.deepEqual(await transcriptLines(page), expected, 'the transcript');
}

function paste(page, text) {
  return page.$eval('.xterm-helper-textarea', (area, pasted) => {
    const data = new DataTransfer();
    data.setData('text/plain', pasted);
    area.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true,
      cancelable: true }));
  }, text);
}

describe('answers and the result line', () => {
  const sixty = '2' + '0'.repeat(59);
  // answers: what is typed for each question (Enter follows); shown: the answers as they
  // stand on the screen, where editing changed them; name: the test's, where the answers
  // do not make one.
  const rows = [
    { answers: ['', '', ''], last: 'Spring constant = 105.398 lb/in' },
    { answers: ['1', '0.1', '2'], last: 'Spring constant = 11.4237 lb/in' },
    { answers: ['2', '0.25', '3'], last: 'Spring constant = 107.843 lb/in' },
    { answers: ['0.25', '0.2', '1'], last: 'Spring constant = 5.91127e+006 lb/in' },
    { answers: ['10', '0.01', '1'], last: 'Spring constant = 1.55502e-007 lb/in' },
    { answers: ['1.34', '0.157', '0.2'], last: 'Spring constant = -1312.51 lb/in' },
    { answers: ['0.1', '0.157', '1.1'], last: 'Spring constant = -942240 lb/in' },
    { answers: ['1.34', '1e-100', '1.1'], last: 'Spring constant = 0 lb/in' },
    // Extended precision decides the sixth digit, and the powers are correctly rounded.
    { answers: ['3.112', '0.1564', '0.9'], last: 'Spring constant = 8.71084 lb/in' },
    { answers: ['1', '0.2', '1.94'], last: 'Spring constant = 595.312 lb/in' },
    // One row per floating-point error, each at the step that meets it, and its cause.
    { answers: ['1', '0', '1'], last: 'springrate: floating-point error: divide by 0',
      cause: 'springrate: the wire diameter is 0, and n = L/d - 1.7 divides by it' },
    { answers: ['1', '0', '0'], last: 'springrate: floating-point error: invalid',
      cause: 'springrate: the wire diameter is 0, and n = L/d - 1.7 divides by it' },
    { answers: ['1e308'], last: 'springrate: floating-point error: overflow',
      cause: 'springrate: the outside diameter in millimetres is beyond the double range' },
    // 60 characters, all echoed; the module keeps the first 39 (2e38 in, not 2e59 in).
    { answers: [sixty, '0.157', '1.1'], last: 'Spring constant = 2.1812e-113 lb/in' },
    // Backspace, Ctrl-W and Ctrl-U edit the answer before Enter hands it over, also back
    // across the end of a screen line.
    { name: 'answers edited to 2, 0.25, 3',
      answers: [['7', BACKSPACE, '2'], ['0.255', BACKSPACE],
      ['9'.repeat(50) + ' 88', ctrl('w'), ctrl('u'), '3']],
      shown: ['2', '0.25', '3'], last: 'Spring constant = 107.843 lb/in' },
    // What the screen shows is what the program reads: Backspace erases a character with
    // the mark on it, and a character of two cells, which an answer does not take, leaves
    // no gap.
    { name: 'e with a mark erased, then 2',
      answers: [[{ paste: 'e\u0301' }, BACKSPACE, '2'], '0.25', '3'],
      shown: ['2', '0.25', '3'], last: 'Spring constant = 107.843 lb/in' },
    { name: 'a wide character and Backspace, then 2',
      answers: [['\u4e2d', BACKSPACE, '2'], '0.25', '3'],
      shown: ['2', '0.25', '3'], last: 'Spring constant = 107.843 lb/in' },
    // Pasted controls are not echoed: an 8-bit CSI that would clear the screen, and the
    // titles and links of OSC strings, ended by BEL or ST, 7-bit and 8-bit.
    { name: 'pasted control sequences, then 2',
      answers: [[{ paste: '\u009b2J\u001b]0;title\u0007\u001b]8;;http://x/\u001b\\' +
        '\u009d0;t\u009c' }, '2'], '0.25', '3'],
      shown: ['2', '0.25', '3'], last: 'Spring constant = 107.843 lb/in' },
  ];
  for (const row of rows) {
    const shown = row.shown ?? row.answers;
    const name = row.name ?? (shown.every((text) => text === '') ? 'three empty answers' :
      shown.map((text) => text.length > 12 ? `${text.length} characters` : text).join(', '));
    test(`${name} -> ${row.last}`, async () => {
      const opened = await open();
      for (const steps of row.answers) await answer(opened.page, steps);
      await runEnded(opened.page);
      await assertDialogue(opened.page, dialogue(shown, row.last, row.cause));
      await close(opened);
    });
  }

  test('three answers pasted at once answer the questions in turn', async () => {
    const opened = await open();
    await paste(opened.page, '1\n0.1\r\n2\n');
    await runEnded(opened.page);
    await assertDialogue(opened.page, dialogue(['1', '0.1', '2'], 'Spring constant = 11.4237 lb/in'));
    await close(opened);
  });

  test('a paste of 200,000 characters is echoed and read', async () => {
    const opened = await open();
    const long = '2' + '0'.repeat(200000);
    await paste(opened.page, long + '\n0.157\n1.1\n');
    await runEnded(opened.page);
    const lines = dialogue([long, '0.157', '1.1'], 'Spring constant = 2.1812e-113 lb/in');
    assert.deepEqual(await transcriptLines(opened.page), lines, 'the transcript');
    // The long answer has scrolled the screen; its last lines are those of the dialogue.
    assert.deepEqual((await screenLines(opened.page)).slice(-4), lines.slice(-4), 'the screen');
    await close(opened);
  });

  test('Ctrl-D on an empty line ends the input: every question takes its default', async () => {
    const opened = await open();
    await type(opened.page, ctrl('d'));
    await runEnded(opened.page);
    await assertDialogue(opened.page, [BANNER, '', QUESTIONS.join(''), 'Spring constant = 105.398 lb/in']);
    await close(opened);
  });
});

describe('the screen', () => {
  test('has the focus on load, and every cell is yellow on green', async () => {
    const opened = await open();
    const { page } = opened;
    assert.ok(await page.evaluate(() =>
      document.activeElement.classList.contains('xterm-helper-textarea')), 'the terminal has the focus');
    await answer(page, '2');
    await answer(page, '0.25');
    await answer(page, '3');
    await runEnded(page);
    const cells = await cellColours(page);
    assert.deepEqual([cells.columns, cells.rows], [80, 25], 'columns and rows');
    assert.ok(cells.text > 100, 'the dialogue is on the screen');
    assert.deepEqual(cells.wrong, [], 'cells that are not yellow on green');
    // The colours as painted: the palette's green #00AA00 behind everything, the
    // palette's yellow #FFFF55 in the characters.
    const screen = await page.$('.xterm-screen');
    const pixels = decodePng(await screen.screenshot());
    let green = 0;
    let yellow = 0;
    for (let i = 0; i < pixels.data.length; i += 4) {
      const [r, g, b] = pixels.data.subarray(i, i + 3);
      if (r === 0x00 && g === 0xaa && b === 0x00) green++;
      if (r === 0xff && g === 0xff && b === 0x55) yellow++;
    }
    const all = pixels.width * pixels.height;
    assert.ok(green > all * 0.8, `${green} of ${all} pixels are #00AA00`);
    assert.ok(yellow > 50, `${yellow} pixels are #FFFF55`);
    await close(opened);
  });

  test('text can be selected; Ctrl-C with a selection copies it and leaves the run going', async () => {
    const opened = await open(origin + '/');
    const { page } = opened;
    await browser.defaultBrowserContext().overridePermissions(origin,
      ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    await page.waitForFunction(() => document.getElementById('transcript').textContent.includes('] ? '));
    // A drag over the cells of a row, as a mouse selects, then Ctrl-C.
    const box = await (await page.$('.xterm-screen')).boundingBox();
    const cell = { width: box.width / 80, height: box.height / 25 };
    async function copyRow(row, columns) {
      const y = box.y + cell.height * (row + 0.5);
      await page.mouse.move(box.x + cell.width * 0.2, y);
      await page.mouse.down();
      await page.mouse.move(box.x + cell.width * (columns - 0.2), y, { steps: 5 });
      await page.mouse.up();
      await type(page, ctrl('c'));
      return page.evaluate(() => navigator.clipboard.readText());
    }
    assert.equal(await copyRow(0, BANNER.length), BANNER);
    // The question still waits for its answer.
    await page.evaluate(() => window.springrate.terminal.clearSelection());
    await answer(page, '1');
    await answer(page, '0.1');
    await answer(page, '2');
    await runEnded(page);
    const result = 'Spring constant = 11.4237 lb/in';
    await assertDialogue(page, dialogue(['1', '0.1', '2'], result));
    // The result line, once the run has ended.
    assert.equal(await copyRow(6, result.length), result);
    await close(opened);
  });

  test('on a phone held upright (360 px, touch): readable type, as many columns as fit', async () => {
    const opened = await open(origin + '/', {
      viewport: { width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true } });
    const { page } = opened;
    const fit = await page.evaluate(() => {
      const screen = document.querySelector('.xterm-screen').getBoundingClientRect();
      const hint = document.getElementById('hint');
      // Whatever is drawn and lies beyond the window's sides.
      const beyond = [...document.querySelectorAll('body *')].filter((element) => {
        const box = element.getBoundingClientRect();
        return box.width > 0 && box.height > 0 && getComputedStyle(element).visibility !== 'hidden' &&
          (box.left < 0 || box.right > window.innerWidth);
      }).map((element) => `${element.tagName}.${element.className}`);
      return { font: parseFloat(getComputedStyle(document.querySelector('.xterm-rows')).fontSize),
        columns: window.springrate.terminal.cols, screenRight: screen.right, screenBottom: screen.bottom,
        width: window.innerWidth, scrollWidth: document.documentElement.scrollWidth, beyond,
        hint: hint.innerText, hintTop: hint.getBoundingClientRect().top };
    });
    assert.ok(fit.font >= 12, `the type is ${fit.font} px`);
    assert.ok(fit.columns >= 40 && fit.columns < 80, `${fit.columns} columns`);
    assert.ok(fit.screenRight <= fit.width, `the screen ends at ${fit.screenRight} of ${fit.width}`);
    assert.deepEqual(fit.beyond, [], 'drawn beyond the window');
    assert.ok(fit.scrollWidth <= fit.width, `the page is ${fit.scrollWidth} px wide in ${fit.width}`);
    assert.equal(fit.hint, 'Type a number and press Enter. Enter alone keeps the value in brackets.');
    assert.ok(fit.hintTop >= fit.screenBottom, 'the line of what to type is under the terminal');
    // A tap gives the terminal the focus, which brings up the on-screen keyboard.
    await page.evaluate(() => document.activeElement.blur());
    const box = await (await page.$('.xterm-screen')).boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    assert.ok(await page.evaluate(() =>
      document.activeElement.classList.contains('xterm-helper-textarea')), 'a tap focuses the terminal');
    // The first question and its answer are longer than the screen's lines, and wrap.
    const first = '0.250000000000';
    await answer(page, first);
    await answer(page, '0.2');
    await answer(page, '1');
    await runEnded(page);
    await assertDialogue(page, dialogue([first, '0.2', '1'], 'Spring constant = 5.91127e+006 lb/in'));
    assert.ok(await page.evaluate(() => window.springrate.terminal.buffer.active.getLine(3).isWrapped),
      'the first answer wraps onto the next line');
    const cells = await cellColours(page);
    assert.deepEqual([cells.columns, cells.rows], [fit.columns, 25], 'columns and rows');
    assert.deepEqual(cells.wrong, [], 'cells that are not yellow on green');
    await close(opened);
  });
  // Turned while an answer is being typed: the screen is laid out again for the new number
  // of columns, its cells all green, and erasing still matches the answer.
  const upright = { width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
  const sideways = { ...upright, width: 740, height: 360 };
  for (const [name, from, to] of [['upright to sideways', upright, sideways],
    ['sideways to upright', sideways, upright]]) {
    test(`a phone turned ${name} in the middle of an answer`, async () => {
      const opened = await open(origin + '/', { viewport: from });
      const { page } = opened;
      await type(page, '1234567890'.repeat(4) + 'e\u0301');
      const before = await page.evaluate(() => window.springrate.terminal.cols);
      await page.setViewport(to);
      await page.waitForFunction((columns) => window.springrate.terminal.cols !== columns, {}, before);
      await answer(page, [...Array(38).fill(BACKSPACE), '9']);
      await answer(page, '0.25');
      await answer(page, '3');
      await runEnded(page);
      await assertDialogue(page, dialogue(['1239', '0.25', '3'], 'Spring constant = 3.04058e-007 lb/in'));
      assert.deepEqual((await cellColours(page)).wrong, [], 'cells that are not yellow on green');
      await close(opened);
    });
  }
});

describe('the run', () => {
  test('Ctrl-C ends the run: ^C, then a line saying so', async () => {
    const opened = await open();
    await type(opened.page, ['1.5', ctrl('c')]);
    await runEnded(opened.page);
    await assertDialogue(opened.page, [BANNER, '', QUESTIONS[0] + '1.5^C', INTERRUPTED]);
    await close(opened);
  });

  test('"Run again", from the keyboard, gives a second run on a cleared screen', async () => {
    const opened = await open();
    const { page } = opened;
    for (const value of ['1', '0.1', '2']) await answer(page, value);
    await runEnded(page);
    // The control has the focus once the run has ended; Enter presses it.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'run-again');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#run-again[hidden]');
    for (const value of ['2', '0.25', '3']) await answer(page, value);
    await runEnded(page);
    await assertDialogue(page, dialogue(['2', '0.25', '3'], 'Spring constant = 107.843 lb/in'));
    await close(opened);
  });

  test('the unpacked zip works opened from disk (file://)', async () => {
    const zip = path.join(buildDir, `springrate-${version}-web.zip`);
    const into = fs.mkdtempSync(path.join(os.tmpdir(), 'springrate-zip-'));
    try {
      execFileSync('cmake', ['-E', 'tar', 'xf', zip], { cwd: into });
      const index = path.join(into, `springrate-${version}-web`, 'index.html');
      const opened = await open(pathToFileURL(index).href);
      // No manifest from disk, where the browser could only complain of it.
      assert.equal(await opened.page.$('link[rel="manifest"]'), null);
      for (const value of ['1.34', '0.157', '0.2']) await answer(opened.page, value);
      await runEnded(opened.page);
      await assertDialogue(opened.page, dialogue(['1.34', '0.157', '0.2'], 'Spring constant = -1312.51 lb/in'));
      await close(opened);
    } finally {
      fs.rmSync(into, { recursive: true, force: true });
    }
  });

  test('a script put into the page does not run: the page has a Content-Security-Policy', async () => {
    const opened = await open();
    const refused = await opened.page.evaluate(() => new Promise((resolve) => {
      document.addEventListener('securitypolicyviolation',
        (event) => resolve(event.effectiveDirective), { once: true });
      const script = document.createElement('script');
      script.textContent = 'window.injected = true;';
      document.body.appendChild(script);
      setTimeout(() => resolve(null), 1000);
    }));
    assert.equal(refused, 'script-src-elem');
    assert.equal(await opened.page.evaluate(() => window.injected), undefined);
    // The browser says that it refused the script; nothing else may be said.
    opened.problems = opened.problems.filter((problem) =>
      !/inline script violates the following Content Security Policy/.test(problem));
    await close(opened);
  });

  test('without JavaScript or WebAssembly the page says what is missing', async () => {
    const noScript = await open(origin + '/', { beforeLoad: (page) => page.setJavaScriptEnabled(false) });
    assert.match(await noScript.page.$eval('body', (body) => body.innerText), /with JavaScript, which is turned off/);
    await close(noScript);
    const noWasm = await open(origin + '/', {
      beforeLoad: (page) => page.evaluateOnNewDocument(() => { delete window.WebAssembly; }) });
    assert.match(await noWasm.page.$eval('#missing', (element) => element.innerText), /needs WebAssembly/);
    await close(noWasm);
  });

  test('size and time to the first question (measured, not judged)', async () => {
    // What a first visit downloads: the page, and every file of the site for its worker.
    const gzipped = (names) => names.reduce((sum, name) =>
      sum + zlib.gzipSync(fs.readFileSync(path.join(siteDir, name)), { level: 9 }).length, 0);
    const page = gzipped(['index.html', 'xterm.css', 'page.css', 'xterm.js', 'springrate.js', 'page.js']);
    const site = gzipped(fs.readdirSync(siteDir));
    const times = [];
    for (let i = 0; i < 5; i++) {
      const opened = await open();
      const handle = await opened.page.waitForFunction(() =>
        performance.getEntriesByName('springrate-first-question')[0]?.startTime);
      times.push(await handle.jsonValue());
      await close(opened);
    }
    times.sort((a, b) => a - b);
    console.log(`# web page: ${(page / 1024).toFixed(1)} KB gzipped, the whole site ` +
      `${(site / 1024).toFixed(1)} KB (goal <= 200 KB)`);
    console.log(`# first question: ${times[2].toFixed(0)} ms after navigation, median of 5 ` +
      `(goal <= 300 ms)`);
  });
});

describe('installed and offline', () => {
  // Every page served registers the worker; the last test takes it away again, with the
  // version that it made up.
  async function forget(page) {
    await page.evaluate(async () => {
      for (const registration of await navigator.serviceWorker.getRegistrations()) {
        await registration.unregister();
      }
      for (const name of await caches.keys()) await caches.delete(name);
    });
  }

  test('served, the page can be installed; kept after one visit, it runs offline', async () => {
    const opened = await open();
    const { page } = opened;
    try {
      await page.evaluate(() => navigator.serviceWorker.ready);
      const cdp = await page.createCDPSession();
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, [], 'installability errors');
      await page.reload({ waitUntil: 'load' });
      assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null),
        'a service worker controls the page');
      serverDown = true;
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions',
        { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      await page.reload({ waitUntil: 'load' });
      for (const value of ['2', '0.25', '3']) await answer(page, value);
      await runEnded(page);
      await assertDialogue(page, dialogue(['2', '0.25', '3'], 'Spring constant = 107.843 lb/in'));
    } finally {
      serverDown = false;
    }
    await close(opened);
  });

  test('a new version of the site replaces the kept one at the next visit', async () => {
    const opened = await open();
    const { page } = opened;
    try {
      await page.evaluate(() => navigator.serviceWorker.ready);
      assert.equal((await page.evaluate(() => caches.keys())).length, 1, 'one version is kept');
      // The new version: another page and, as every build writes it, another digest.
      const read = (name) => fs.readFileSync(path.join(siteDir, name), 'utf8');
      newVersion = {
        'index.html': read('index.html').replace('<title>', '<title>new: '),
        'sw.js': read('sw.js').replace(/springrate-[0-9a-f]+/, 'springrate-0000000000000000'),
      };
      // The visit that finds the new version runs the kept one, and keeps the new one.
      await page.reload({ waitUntil: 'load' });
      assert.doesNotMatch(await page.title(), /^new: /);
      await page.waitForFunction(async () => {
        const names = await caches.keys();
        return names.length === 1 && names[0] === 'springrate-0000000000000000';
      }, { timeout: 5000 });
      await page.reload({ waitUntil: 'load' });
      assert.match(await page.title(), /^new: /);
    } finally {
      newVersion = {};
      await forget(page);
    }
    await close(opened);
  });
});

// The attributes of every cell of the screen: the background is palette colour 2 (green)
// everywhere, and each character is in colour 14 of the text palette, bright yellow (ANSI
// 11). Gives the screen's size, the count of cells with text, and the first wrong cells.
function cellColours(page) {
  return page.evaluate(() => {
    const terminal = window.springrate.terminal;
    const buffer = terminal.buffer.active;
    const found = { columns: terminal.cols, rows: terminal.rows, text: 0, wrong: [] };
    for (let y = 0; y < terminal.rows; y++) {
      const line = buffer.getLine(y);
      for (let x = 0; x < terminal.cols; x++) {
        const cell = line.getCell(x);
        const text = cell.getChars() !== '' && cell.getChars() !== ' ';
        if (text) found.text++;
        const background = cell.isBgPalette() && cell.getBgColor() === 2;
        const foreground = !text || (cell.isFgPalette() && cell.getFgColor() === 11);
        if ((!background || !foreground) && found.wrong.length < 5) found.wrong.push([x, y]);
      }
    }
    return found;
  });
}

// The pixels of an 8-bit RGB or RGBA PNG without interlacing, as a screenshot is.
function decodePng(png) {
  let offset = 8;
  let width = 0;
  let height = 0;
  let channels = 4;
  const compressed = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const kind = png.toString('latin1', offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.equal(body[8], 8, 'an 8-bit PNG');
      channels = { 2: 3, 6: 4 }[body[9]];
      assert.ok(channels && body[12] === 0, 'an RGB or RGBA PNG without interlacing');
    } else if (kind === 'IDAT') {
      compressed.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(compressed));
  const stride = width * channels;
  const data = new Uint8Array(width * height * 4);
  let previous = new Uint8Array(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = new Uint8Array(stride);
    for (let i = 0; i < stride; i++) {
      const left = i >= channels ? out[i - channels] : 0;
      const up = previous[i];
      const corner = i >= channels ? previous[i - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner;
        const pa = Math.abs(p - left);
        const pb = Math.abs(p - up);
        const pc = Math.abs(p - corner);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      out[i] = (line[i] + predicted) & 0xff;
    }
    for (let x = 0; x < width; x++) {
      data.set(out.subarray(x * channels, x * channels + 3), (y * width + x) * 4);
      data[(y * width + x) * 4 + 3] = channels === 4 ? out[x * channels + 3] : 255;
    }
    previous = out;
  }
  return { width, height, data };
}
