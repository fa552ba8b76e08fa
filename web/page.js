// SPDX-License-Identifier: MIT
// The page around springrate: an 80 x 25 terminal in the 16-colour text palette (fewer
// columns where 80 do not fit), the line editing that a terminal does for a program (echo,
// Backspace, Ctrl-U, Ctrl-W, Enter, Ctrl-D, Ctrl-C), one run of the program at a time, the
// plain-text transcript of the dialogue for screen readers, and, served over http(s), the
// manifest and the service worker that make the page installable and keep it offline.
//
// The program (springrate.js, a factory that starts one run per call) writes its standard
// output and standard error straight to the terminal. Its reads of standard input wait,
// suspended, for the next line that the user ends with Enter (textcore/input_wait_web.cpp):
// keys, typed or pasted, queue up here and are edited and echoed only while a read waits,
// so that pasted lines answer the questions in turn, each echoed when its question takes
// it.
(function () {
  'use strict';

  var COLUMNS = 80;
  var ROWS = 25;
  var LARGEST_FONT = 20;  // px; the screen grows no further on a wide window
  var SMALLEST_FONT = 12;  // px; the type stays readable on a narrow one
  var MINIMUM_COLUMNS = 20;
  var FIRST_QUESTION_MARK = 'springrate-first-question';

  var screenElement = document.getElementById('screen');
  var transcriptElement = document.getElementById('transcript');
  var runAgainButton = document.getElementById('run-again');
  var missingElement = document.getElementById('missing');

  function sayMissing(text) {
    missingElement.textContent = text;
    missingElement.hidden = false;
    screenElement.hidden = true;
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    sayMissing('springrate needs WebAssembly, which this browser lacks or has turned off. ' +
      'Open the page in a browser that runs WebAssembly.');
    return;
  }
  if (typeof Terminal !== 'function' || typeof createSpringrate !== 'function') {
    sayMissing('The page is incomplete: xterm.js or springrate.js did not load. ' +
      'Keep the files of the page together in one folder.');
    return;
  }

  // The standard 16-colour text palette, in the terminal's ANSI order. Before the program
  // sets its colours the screen shows the palette's light grey on black.
  var term = new Terminal({
    cols: COLUMNS,
    rows: ROWS,
    scrollback: 0,
    allowProposedApi: true,  // for term.unicode, below
    convertEol: true,  // a newline of the program starts a new line, as a terminal's driver does
    cursorBlink: true,
    cursorStyle: 'underline',
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace',
    fontSize: 16,
    theme: {
      background: '#000000', foreground: '#AAAAAA', cursor: '#FFFF55', cursorAccent: '#00AA00',
      selectionBackground: '#5555FF', selectionForeground: '#FFFFFF',
      black: '#000000', red: '#AA0000', green: '#00AA00', yellow: '#AA5500',
      blue: '#0000AA', magenta: '#AA00AA', cyan: '#00AAAA', white: '#AAAAAA',
      brightBlack: '#555555', brightRed: '#FF5555', brightGreen: '#55FF55',
      brightYellow: '#FFFF55', brightBlue: '#5555FF', brightMagenta: '#FF55FF',
      brightCyan: '#55FFFF', brightWhite: '#FFFFFF'
    }
  });
  // The cells that each character takes, the same for the terminal, which draws with it,
  // and for the line editing, which erases by it: none for controls and for marks and
  // format characters (a mark joins the cell before it), two for East Asian wide and
  // fullwidth characters and emoji, one for the rest.
  var ZERO_WIDTH = /^[\p{Mn}\p{Me}\p{Cf}]$/u;
  var TWO_CELLS = new RegExp('^(?:[\u1100-\u115f\u2329\u232a\u2e80-\u303e\u3041-\u33ff' +
    '\u3400-\u4dbf\u4e00-\ua4cf\ua960-\ua97f\uac00-\ud7a3\uf900-\ufaff\ufe10-\ufe19' +
    '\ufe30-\ufe6f\uff00-\uff60\uffe0-\uffe6\u{16fe0}-\u{18aff}\u{1b000}-\u{1b2ff}' +
    '\u{1f200}-\u{1f2ff}\u{20000}-\u{3fffd}]|\\p{Emoji_Presentation})$', 'u');
  function cellWidth(codePoint) {
    if (codePoint < 0x20 || (codePoint >= 0x7f && codePoint < 0xa0)) return 0;
    var character = String.fromCodePoint(codePoint);
    if (ZERO_WIDTH.test(character)) return 0;
    return TWO_CELLS.test(character) ? 2 : 1;
  }
  // Text that an answer may hold: no control, format, private-use or unassigned character,
  // no line or paragraph separator.
  var PRINTABLE = /^[^\p{C}\p{Zl}\p{Zp}]$/u;
  // The control characters that edit a line (below, Input).
  var EDITING_KEYS = '\r\n\x03\x04\x08\x15\x17\x7f';
  term.unicode.register({
    version: 'springrate',
    wcwidth: cellWidth,
    // As a terminal joins: a character of no cells joins a preceding one that has cells.
    // The value packs the width (bits 1 and 2) and whether the character joins (bit 0).
    charProperties: function (codePoint, preceding) {
      var width = cellWidth(codePoint);
      var precedingWidth = (preceding >> 1) & 3;
      var joins = width === 0 && precedingWidth !== 0;
      return ((joins ? precedingWidth : width) << 1) | (joins ? 1 : 0);
    }
  });
  term.unicode.activeVersion = 'springrate';
  term.open(screenElement);
  // For scripts that read the screen, such as the page's tests.
  window.springrate = { terminal: term };

  // Everything written to the terminal since it was cleared, so that the screen can be
  // laid out anew for another number of columns: the terminal is reset to the new size
  // and all of it written again, as if the run had had that size from the start. The
  // terminal's own reflow would not do: it misplaces the cursor within the answer being
  // edited, so that erasing no longer matches the line, and leaves the cells it adds
  // uncoloured. Writes made while a new layout waits for the terminal are kept for it.
  var written = [];         // { data, whenShown }: whenShown until the terminal has it
  var wantedColumns = null; // the number of columns of the layout that waits, if one does
  function write(data, whenShown) {
    var entry = { data: data, whenShown: whenShown };
    written.push(entry);
    if (wantedColumns !== null) return;
    entry.whenShown = null;
    term.write(data, whenShown);
  }
  function setColumns(columns) {
    if (wantedColumns === null && columns === term.cols) return;
    var waiting = wantedColumns !== null;
    wantedColumns = columns;
    if (waiting) return;
    // Once the terminal has parsed all that was written to it.
    term.write('', function () {
      term.reset();
      term.resize(wantedColumns, ROWS);
      wantedColumns = null;
      written.forEach(function (entry) {
        term.write(entry.data, entry.whenShown || undefined);
        entry.whenShown = null;
      });
    });
  }
  // Clears the screen for a run.
  function clear() {
    written = [];
    term.reset();
    // Backspace at the start of a wrapped line goes back to the end of the line above, so
    // that a long answer can be erased across the wrap.
    write('\x1b[?45h');
  }
  clear();

  // Keys that the browser keeps: Ctrl-C with text selected copies it, Ctrl-V (Cmd-V)
  // pastes, and Tab moves the focus on rather than into an answer.
  term.attachCustomKeyEventHandler(function (event) {
    var command = event.ctrlKey || event.metaKey;
    if (command && !event.altKey && (event.key === 'c' || event.key === 'C') &&
        term.hasSelection()) return false;
    if (command && !event.altKey && (event.key === 'v' || event.key === 'V')) return false;
    if (event.key === 'Tab') return false;
    return true;
  });

  // A tap on the terminal gives it the focus, which brings up a touch device's keyboard:
  // the full text keyboard of the terminal's text area, not a numeric keypad, since an
  // answer may need a minus sign, an exponent and Enter, which the decimal keypads of some
  // phones lack.
  screenElement.addEventListener('click', function () { if (run && !run.finished) term.focus(); });

  // The screen's font is sized so that the 80 columns fill the width of the page's column,
  // between SMALLEST_FONT and LARGEST_FONT. Where 80 columns of the smallest font do not
  // fit, as on a phone, the screen has as many columns as do, and longer lines wrap, as in
  // a narrow terminal window. The terminal thus never overflows the window, and selection
  // keeps working, as it would not under a CSS scale. Browser zoom enlarges the CSS pixel,
  // and so the type, and fewer columns then fit; only while 80 columns are still fitted
  // does a larger zoom take a smaller font, which a page cannot tell from a narrower
  // window.
  function fitToWidth() {
    var canvas = term.element.querySelector('.xterm-screen');
    var column = screenElement.parentElement;
    var style = getComputedStyle(column);
    var available = column.clientWidth - parseFloat(style.paddingLeft) -
      parseFloat(style.paddingRight);
    for (var tries = 0; tries < 4; tries++) {
      var width = canvas.getBoundingClientRect().width;
      if (!width) return;
      var cell = width / term.cols;
      var size = term.options.fontSize;
      var wanted = Math.max(SMALLEST_FONT, Math.min(LARGEST_FONT,
        Math.floor(size * available / (cell * COLUMNS) * 4) / 4));
      if (wanted !== size) {
        term.options.fontSize = wanted;
        continue;
      }
      var columns = Math.max(MINIMUM_COLUMNS, Math.min(COLUMNS, Math.floor(available / cell)));
      setColumns(columns);
      return;
    }
  }
  window.addEventListener('resize', fitToWidth);
  fitToWidth();

  // Control sequences and carriage returns are what the terminal acts on; the transcript
  // keeps the text.
  var CONTROLS = /\x1b(?:\[[0-?]*[ -\/]*[@-~]|\][^\x07\x1b]*(?:\x07|\x1b\\)|[@-Z\\-_])|[\x00-\x08\x0b-\x1f\x7f]/g;
  function addToTranscript(text) {
    var plain = text.replace(CONTROLS, '');
    if (plain) transcriptElement.appendChild(document.createTextNode(plain));
  }

  // What the program writes: bytes, collected and written to the terminal in one piece
  // when the program waits or ends.
  function Output() {
    var bytes = [];
    var decoder = new TextDecoder();
    this.put = function (byte) {
      if (byte !== null && byte !== undefined) bytes.push(byte & 0xff);
    };
    this.flush = function (whenShown) {
      var chunk = new Uint8Array(bytes);
      bytes = [];
      write(chunk, whenShown);
      addToTranscript(decoder.decode(chunk, { stream: true }));
    };
  }

  // The keyboard of one run, as a terminal's line discipline: keys are edited into a line
  // and echoed, and Enter hands the line over to the program. Ctrl-D on an empty line ends
  // the input for the rest of the run (elsewhere in a line it does nothing), and Ctrl-C
  // calls interrupt. The line holds exactly what its cells show: one character of one cell
  // each, with the marks that join it, so that Backspace takes back what it erases.
  function Input(echo, interrupt) {
    var keys = [];        // keys typed or pasted, from nextKey on not yet taken by a read
    var nextKey = 0;
    var line = [];        // the line being edited: the text of each of its cells
    var joinable = false; // whether the echo last drew the line's last cell, so that a mark
                          // joins that cell on the screen as it does in the line
    var shown = '';       // the echo of the keys taken so far, written in one piece
    var handedOver = [];  // bytes of finished lines that the program has yet to read
    var nextByte = 0;
    var ended = false;
    var wake = null;      // resolves the program's waiting read
    var encoder = new TextEncoder();

    function show(text) { shown += text; }
    function showNow() {
      if (shown) echo(shown);
      shown = '';
    }

    function erase(cells) {
      for (var i = 0; i < cells; i++) show('\b \b');
      joinable = false;
    }

    function handOver(bytes) {
      handedOver = handedOver.slice(nextByte).concat(Array.from(bytes));
      nextByte = 0;
      var resolve = wake;
      wake = null;
      resolve();
    }

    function take(key) {
      switch (key) {
      case '\r':  // Enter
      case '\n': {
        var text = line.join('') + '\n';
        line = [];
        joinable = false;
        show('\r\n');
        addToTranscript(text);
        handOver(encoder.encode(text));
        return;
      }
      case '\x04':  // Ctrl-D: the end of input on an empty line, nothing otherwise
        if (line.length === 0) {
          ended = true;
          handOver([]);
        }
        return;
      case '\x03':  // Ctrl-C
        show('^C');
        showNow();
        addToTranscript(line.join('') + '^C');
        line = [];
        interrupt();
        return;
      case '\x7f':  // Backspace: the last cell, a character with its marks
        if (line.length > 0) {
          line.pop();
          erase(1);
        }
        return;
      case '\x15':  // Ctrl-U: the whole line
        erase(line.length);
        line = [];
        return;
      case '\x17':  // Ctrl-W, or Ctrl-Backspace where the browser keeps Ctrl-W: the word
      case '\x08': {
        var kept = line.length;
        while (kept > 0 && /^\s/.test(line[kept - 1])) kept--;
        while (kept > 0 && !/^\s/.test(line[kept - 1])) kept--;
        erase(line.length - kept);
        line.length = kept;
        return;
      }
      default: {
        // Printable text of one cell; a mark joins the cell drawn last. Other characters
        // are not taken into an answer: controls (Tab among them), a mark with no cell of
        // the line just before it, and characters of two cells, which a text screen of one
        // cell per character does not have.
        if (!PRINTABLE.test(key)) return;
        var width = cellWidth(key.codePointAt(0));
        if (width === 1) {
          line.push(key);
          joinable = true;
        } else if (width === 0 && joinable) {
          line[line.length - 1] += key;
        } else {
          return;
        }
        show(key);
      }
      }
    }

    // Takes keys while a read waits.
    function pump() {
      while (wake && nextKey < keys.length) take(keys[nextKey++]);
      if (nextKey === keys.length) {
        keys = [];
        nextKey = 0;
      }
      showNow();
    }

    // The keys of typed or pasted text, without the terminal's control sequences, which
    // are dropped whole: function keys (ESC [ or ESC O, parameters, a final character),
    // Alt and a key (ESC and the key), and control strings up to BEL or ST (ESC ] and
    // the like, as a pasted title or link holds them), in their 7-bit and 8-bit forms
    // alike. Only editing keys and text are queued; no sequence reaches the echo.
    this.type = function (data) {
      var codes = Array.from(data);
      for (var i = 0; i < codes.length; i++) {
        var key = codes[i];
        var code = key.codePointAt(0);
        var kind;  // the character that follows ESC, or that the C1 control stands for
        if (key === '\x1b') {
          if (++i === codes.length) break;  // the Escape key alone
          kind = codes[i];
        } else if (code >= 0x80 && code < 0xa0) {
          kind = String.fromCharCode(code - 0x40);
        } else {
          if (code >= 0x20 || EDITING_KEYS.indexOf(key) >= 0) keys.push(key);
          continue;
        }
        if (kind === '[' || kind === 'O') {
          while (++i < codes.length && !/[@-~]/.test(codes[i])) { /* parameters */ }
        } else if ('P]X^_'.indexOf(kind) >= 0) {
          for (i++; i < codes.length; i++) {
            if (codes[i] === '\x07' || codes[i] === '\x9c') break;
            if (codes[i] === '\x1b' && codes[i + 1] === '\\') {
              i++;
              break;
            }
          }
        }
      }
      pump();
    };
    // For the program, after a read found nothing: resolves once there is input.
    this.next = function () {
      return new Promise(function (resolve) {
        wake = resolve;
        pump();
      });
    };
    // The program's input device: the next byte, null at the end of input, and undefined
    // (EAGAIN for the program) while a line is still to come.
    this.read = function () {
      if (nextByte < handedOver.length) return handedOver[nextByte++];
      return ended ? null : undefined;
    };
    this.stop = function () {
      wake = null;
      keys = [];
      nextKey = 0;
    };
  }

  var run = null;

  function finish(current) {
    if (current.finished) return;
    current.finished = true;
    current.input.stop();
    // Once the terminal has drawn all that was written to it.
    write('', function () {
      runAgainButton.hidden = false;
      runAgainButton.focus();
    });
  }

  function startRun() {
    var current = { finished: false };
    var output = new Output();
    function echo(text) { write(text); }
    current.input = new Input(echo, function interrupt() {
      output.flush();
      var text = '\r\nspringrate: the run was interrupted (Ctrl-C)\r\n';
      write(text);
      addToTranscript(text);
      finish(current);
    });
    run = current;

    // Asked by the program (textcore/input_wait_web.cpp) when a read found nothing.
    var input = {
      next: function () {
        output.flush(function () {
          if (performance.getEntriesByName(FIRST_QUESTION_MARK).length === 0) {
            performance.mark(FIRST_QUESTION_MARK);
          }
        });
        return current.input.next();
      }
    };

    createSpringrate({
      springrateInput: input,
      stdin: current.input.read,
      stdout: output.put,
      stderr: output.put,
      onExit: function () {
        output.flush();
        finish(current);
      },
      onAbort: function (what) {
        output.flush();
        var text = '\r\nspringrate: the program stopped: ' + what + '\r\n';
        write(text);
        addToTranscript(text);
        finish(current);
      }
    }).catch(function () {
      // A program that could not start or stopped was reported by onAbort.
    });
  }

  term.onData(function (data) {
    if (run && !run.finished) run.input.type(data);
  });

  // The end of a run throws Emscripten's ExitStatus through the page's promise that woke
  // the program; it is the program's exit, already handled by onExit.
  function isExit(error) { return error && error.name === 'ExitStatus'; }
  window.addEventListener('unhandledrejection', function (event) {
    if (isExit(event.reason)) event.preventDefault();
  });
  window.addEventListener('error', function (event) {
    if (isExit(event.error)) event.preventDefault();
  });

  runAgainButton.addEventListener('click', function () {
    runAgainButton.hidden = true;
    clear();
    transcriptElement.textContent = '';
    term.focus();
    startRun();
  });

  // Served over http(s), the page can be installed and is kept for offline use by its
  // service worker (sw.js). Opened from disk, where neither works, it asks for neither:
  // a manifest linked there only earns the browser's errors.
  if (location.protocol === 'https:' || location.protocol === 'http:') {
    var manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.appendChild(manifest);
    // Only a secure context (https, or http from this machine) has service workers.
    if (navigator.serviceWorker) {
      navigator.serviceWorker.register('sw.js').catch(function () {
        // Without it the page works as it is, needing the network at each visit.
      });
    }
  }

  term.focus();
  startRun();
})();
