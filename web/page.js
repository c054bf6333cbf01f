// The page around the game: checks that the browser can run it, loads the module with a
// progress bar, keeps one tab playing at a time, asks for storage that lasts, tells the player
// plainly what goes wrong, and answers the state query (market.state()) for tests.
'use strict';
(function () {
  const fill = document.getElementById('fill');
  const bar = document.getElementById('bar');
  const loader = document.getElementById('loader');
  const message = document.getElementById('message');
  const retry = document.getElementById('retry');
  const notice = document.getElementById('notice');
  const progress = (fraction) => { fill.style.width = Math.round(Math.min(fraction, 1) * 100) + '%'; };

  // What stopped the start (or holds it back), in words for the player; also in the state query.
  let problem = null;
  function stop(text, canRetry = true) {
    problem = text;
    loader.classList.remove('done');
    bar.hidden = true;
    message.textContent = text;
    retry.hidden = !canRetry;
  }
  retry.addEventListener('click', () => location.reload());

  // A line over the game that does not stop it, shown once.
  const told = new Set();
  function tell(text) {
    if (told.has(text)) return;
    told.add(text);
    notice.textContent = text;
    notice.hidden = false;
    console.error(text);
  }

  window.market = {
    firstFrameMs: null,
    // When the module's deferred part was in (ms since the navigation began), and the calls
    // into it that came before it and had to load it there and then.
    deferredMs: null,
    lateCalls: [],
    // Never throws: before the game runs (or when it cannot) the answer is { ready: false }.
    state() {
      try {
        if (window.Module && Module.running) return JSON.parse(Module.UTF8ToString(Module._market_state()));
      } catch (error) {
        return { ready: false, problem: problem || String(error) };
      }
      return { ready: false, problem };
    },
    // The session's pointer events, seed and frame steps as --input lines, to replay headless.
    recording() {
      if (!window.Module || !Module.running) return '';
      return Module.UTF8ToString(Module._market_recording());
    },
  };

  // A module of one function that tail-calls itself: valid only where tail calls are supported,
  // which the game's coroutines are compiled to.
  const tailCallProbe = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0,
    10, 6, 1, 4, 0, 18, 0, 11]);
  const missing = [];
  if (typeof WebAssembly !== 'object' || !WebAssembly.validate(tailCallProbe)) {
    missing.push('WebAssembly with tail calls');
  }
  if (typeof WebGL2RenderingContext === 'undefined') missing.push('WebGL 2');
  if (missing.length) {
    stop('This browser cannot run Roadside Market: it needs ' + missing.join(' and ') +
      ', which current versions of Chrome, Edge, Firefox and Safari have. ' +
      'Updating the browser (or turning these on in its settings) will let it play.');
    return;
  }

  // The build these files belong to (the page preloads the same addresses).
  const BUILD = '@MARKET_BUILD_ID@';

  // The module's response, passed through a counter that moves the bar. The stream counts the
  // bytes as they come out of decompression, so the total is the module's own size, known at
  // build time (the content length is the compressed size).
  async function fetchWithProgress(url, total) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status);
    if (!response.body || !window.TransformStream) return response;
    let received = 0;
    const counter = new TransformStream({
      transform(chunk, controller) {
        received += chunk.length;
        progress(0.9 * received / total);
        controller.enqueue(chunk);
      },
    });
    return new Response(response.body.pipeThrough(counter),
      { headers: { 'Content-Type': 'application/wasm' } });
  }

  // Whether WebGL 2 draws in software here, by the renderer's name (unmasked where the browser
  // allows).
  function softwareRenderer(gl) {
    const info = gl.getExtension('WEBGL_debug_renderer_info');
    const name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER)).toLowerCase();
    return ['swiftshader', 'llvmpipe', 'softpipe', 'software', 'basic render'].some((soft) => name.includes(soft));
  }

  // The canvas in device pixels: its CSS size times the screen's pixel ratio, at most 2 (beyond
  // that the extra sharpness costs a phone more frame time than it is worth). The size is set
  // only when it changes, as each change remakes WebGL's drawing buffer. The game fits it every
  // frame; answers [CSS width, CSS height, width, height].
  const MAX_PIXEL_RATIO = 2;
  function fitCanvas() {
    const canvas = Module.canvas;
    const box = canvas.getBoundingClientRect();
    const ratio = Math.min(window.devicePixelRatio || 1, MAX_PIXEL_RATIO);
    const width = Math.max(1, Math.round(box.width * ratio));
    const height = Math.max(1, Math.round(box.height * ratio));
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    return [box.width, box.height, width, height];
  }

  // The game's WebGL context, made here as the game starts loading so the GPU starts while the
  // module downloads; the game takes it over (Module.openGl again, when it failed here). Null
  // where WebGL 2 does not start. Multisampling smooths the low-poly edges and costs a real GPU
  // next to nothing, but where the browser draws in software it halves the frame rate: there the
  // context is made again without it, on a fresh canvas in the old one's place (a canvas keeps
  // its first context).
  const GL_ATTRIBUTES = { alpha: false, stencil: true, powerPreference: 'high-performance' };
  function openGl() {
    try {
      fitCanvas();  // a context's buffers are made at the canvas's size: resizing remakes them
      const gl = Module.canvas.getContext('webgl2', { ...GL_ATTRIBUTES, antialias: true });
      if (!gl || !softwareRenderer(gl)) return gl;
      const lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      const fresh = Module.canvas.cloneNode(false);
      Module.canvas.replaceWith(fresh);
      Module.canvas = fresh;
      Module.softwareGl = true;
      return fresh.getContext('webgl2', { ...GL_ATTRIBUTES, antialias: false });
    } catch (error) {
      console.warn('WebGL 2 did not start early: ' + error);
      return null;
    }
  }

  const fail = (error) => {
    console.error('The game could not be loaded: ' + (error && error.message || error));
    stop(navigator.onLine === false
      ? 'The game could not be loaded: this device is offline and has not kept a copy yet.'
      : 'The game could not be loaded (' + (error && error.message || error) + '). Trying again usually helps.');
  };

  window.Module = {
    canvas: document.getElementById('canvas'),
    print: (text) => console.info(text),
    // The engine's log: errors carry the "error: " prefix, everything else is information.
    printErr: (text) => (text.startsWith('error: ') ? console.error(text) : console.info(text)),
    onRuntimeInitialized() { Module.running = true; },
    openGl,
    fitCanvas,
    onFirstFrame() {
      window.market.firstFrameMs = performance.now();  // since the navigation began
      progress(1);
      loader.classList.add('done');
      keepStorage();
      // The worker fetches the files after the deferred part, which the browser's cache then
      // hands it, so a first visit downloads each file once.
      joinDeferredPart().finally(keepOffline);
    },
    // The game cannot go on (no WebGL 2 context): the reason, with a retry.
    onFailure(text) { stop(text); },
    // Progress cannot be stored (storage blocked or full): the game plays on, the player knows.
    onStorageRefused() {
      tell('Progress cannot be saved: this browser blocks or has no room left for this site\'s ' +
        'storage. You can play, but what you do now is lost when the page closes.');
    },
  };

  // Storage that the browser may clear under pressure would take the progress with it: ask for
  // it to last (the browser may say no; saving works either way).
  function keepStorage() {
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persisted()
      .then((kept) => kept || navigator.storage.persist())
      .then((kept) => console.info(kept ? 'Storage: kept by the browser' : 'Storage: the browser may clear it when short of space'))
      .catch(() => {});
  }

  // The browser loads a site's localStorage on its first use, waiting on its own storage: done
  // now, while the module downloads, it is ready when the game reads its preferences. (Blocked
  // storage throws; the game finds that out itself and says so.)
  try { void localStorage.length; } catch (error) { /* told by the game */ }

  // Which databases this site has stored, asked now while the browser is idle: the game loads
  // its data folder from one, and a first visit, which has none, need not wait for it.
  // Null where the browser cannot say (no IndexedDB, no list of databases, private modes that
  // refuse storage): the game then loads the folder the long way.
  Module.storedDatabases = (() => {
    try { return indexedDB.databases().catch(() => null); } catch (error) { return null; }
  })();
  // The same answer as a plain list once it is in, for the game to read without waiting a turn.
  Promise.resolve(Module.storedDatabases).then((list) => { Module.storedDatabaseList = list; });

  const compile = (response) => (WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(response)
    : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)));

  // The module comes in two parts (web/split_module.mjs): market.wasm holds what a first visit
  // runs up to its first frame and the seconds after, market.deferred.wasm the rest. Each
  // function of the deferred part has a placeholder in the first one's table (imports
  // "p" "<table index>"); instantiating the deferred part puts the functions in their places, and
  // it imports what it needs of the first part from "a".
  const DEFERRED = 'market.deferred.wasm?v=' + BUILD;
  let split = false;  // whether the module came in two parts
  let primary = null;  // the first part's exports, once instantiated
  let table = null;  // its function table
  let deferredBytes = null;  // the deferred part's download, once asked for
  let deferredBuffer = null;  // its bytes, once in
  let deferredCompile = null;  // its compile, once asked for
  let deferredCompiled = null;  // the compiled part, until it is instantiated
  let deferredIn = false;
  let deferredLost = null;  // why the deferred part could not be loaded when it was needed
  function joinDeferred() {
    deferredIn = true;
    deferredBuffer = deferredCompiled = null;
    performance.mark('market:deferred');
    window.market.deferredMs = performance.now();
  }
  // Downloads the deferred part (or reads the copy the worker keeps), at most once.
  function downloadDeferred(kept) {
    deferredBytes = deferredBytes || (kept ? Promise.resolve(kept) : fetch(DEFERRED))
      .then((response) => {
        if (!response.ok) throw new Error(DEFERRED + ': ' + response.status);
        return response.arrayBuffer();
      })
      .then((bytes) => { deferredBuffer = bytes; return bytes; });
    return deferredBytes;
  }
  function compileDeferred() {
    deferredCompile = deferredCompile || downloadDeferred()
      .then((bytes) => WebAssembly.compile(bytes))
      .then((module) => { deferredCompiled = module; return module; });
    return deferredCompile;
  }
  // The deferred part, joined to the first one. Answers when it is in or could not be had (a
  // call into it then tries again, see loadDeferredNow).
  function joinDeferredPart() {
    if (!primary || deferredIn || !split) return Promise.resolve();
    return compileDeferred()
      .then((module) => deferredIn || WebAssembly.instantiate(module, { a: primary })
        .then(() => deferredIn || joinDeferred()))
      .catch((error) => {
        tell('Part of the game could not be downloaded (' + (error && error.message || error) +
          '). It plays on, and loads it when it is needed; if that fails, reloading helps.');
      });
  }
  // The bytes by a synchronous request, the only wait a call from the game can make.
  function deferredBytesNow() {
    const request = new XMLHttpRequest();
    request.open('GET', DEFERRED, false);
    // A synchronous request cannot ask for bytes; each character of this charset is one.
    request.overrideMimeType('text/plain; charset=x-user-defined');
    request.send();
    if (request.status !== 200) throw new Error(DEFERRED + ': ' + request.status);
    const text = request.responseText;
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  }
  // A call into the deferred part before it is in: the part is loaded there and then, from as
  // far as its download got, and the call goes on. The game holds still meanwhile, so this is
  // logged: the list of kept functions (web/first_frame_functions.txt) wants refreshing. When the
  // part cannot be had the game stops with the reason (asked once: the game's next calls fail at
  // once).
  function loadDeferredNow(index) {
    if (deferredLost) throw new Error(deferredLost);
    window.market.lateCalls.push({ index: Number(index), ms: performance.now() });
    console.warn('The game called function ' + index + ' of its deferred part before that part ' +
      'was in: loading it now');
    try {
      const module = deferredCompiled || new WebAssembly.Module(deferredBuffer || deferredBytesNow());
      new WebAssembly.Instance(module, { a: primary });
      joinDeferred();
    } catch (error) {
      deferredLost = 'The game could not load the rest of its code (' + (error && error.message || error) +
        '). Trying again usually helps.';
      stop(deferredLost);
      throw new Error(deferredLost);
    }
  }
  const placeholders = new Proxy({}, {
    get: (target, index) => function () {
      if (!deferredIn) loadDeferredNow(index);
      return table.get(Number(index)).apply(null, arguments);
    },
  });

  // A start with the deferred part at hand (kept by the service worker) compiles it from there
  // at once and joins it before the game runs: a returning player's market may need more of it
  // than a new one's first frame.
  const deferredKept = window.caches ? caches.match(DEFERRED).catch(() => undefined) : Promise.resolve();
  deferredKept.then((kept) => {
    if (!kept) return;
    downloadDeferred(kept);
    compileDeferred().catch(() => {});
  });

  // The module compiles while it downloads, before the script that instantiates it has run.
  // The marks show what the start waits on between the module's last byte and main: the
  // compile, the game's script (which asks for the instance) and the instantiation. Once the
  // first part is in, the wire has nothing left that the first frame waits for: the deferred
  // part downloads while the game starts, and is compiled and joined once it shows.
  const wasm = fetchWithProgress('market.wasm?v=' + BUILD, @MARKET_WASM_BYTES@)
    .then(compile)
    .then((module) => {
      performance.mark('market:compiled');
      split = WebAssembly.Module.imports(module).some((entry) => entry.module === 'p');
      if (split) deferredKept.then((kept) => downloadDeferred(kept).catch(() => {}));
      return module;
    });
  Module.instantiateWasm = (imports, done) => {
    performance.mark('market:script');
    imports.p = placeholders;
    Promise.all([wasm, ourTurn]).then(([module]) => WebAssembly.instantiate(module, imports).then((instance) => {
      performance.mark('market:instantiated');
      primary = instance.exports;
      table = Object.values(primary).find((value) => value instanceof WebAssembly.Table);
      return deferredKept.then((kept) => kept && joinDeferredPart()).then(() => done(instance, module));
    })).catch(fail);
    return {};
  };
  wasm.catch(fail);
  // Made while the module compiles, before this tab knows whether it may start (a second tab's
  // context waits with it).
  Module.gl = openGl();

  // One tab plays at a time: each tab keeps its own copy of the progress, and two would write
  // over each other. A second tab says so and starts by itself once the first one is closed.
  // Only the game's instantiation waits for the turn: its script loads and runs meanwhile.
  const ourTurn = new Promise((begin) => {
    if (!navigator.locks) {
      begin();
      return;
    }
    navigator.locks.request('roadside-market', { ifAvailable: true }, (lock) => {
      if (lock) {
        begin();
        return new Promise(() => {});  // held as long as the page lives
      }
      stop('Roadside Market is open in another tab or window. It starts here as soon as that ' +
        'one is closed.', false);
      navigator.locks.request('roadside-market', () => {
        problem = null;
        bar.hidden = false;
        message.textContent = '';
        begin();
        return new Promise(() => {});
      });
      return null;
    });
  });
  const script = document.createElement('script');
  script.src = 'market.js?v=' + BUILD;
  script.onerror = () => fail(new Error('market.js did not load'));
  document.body.appendChild(script);

  // The worker that keeps the game for offline play starts after the first frame, so its work
  // never competes with the start; it takes the files this visit downloaded.
  function keepOffline() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('Offline play unavailable: ' + error));
  }
})();
