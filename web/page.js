// The page's glue around the game's module (game.js): the one-playing-tab lock, the saved data
// folder in IndexedDB, the portrait box, audio unlocking, pausing while hidden, the service
// worker, and a small hook that reports the game's state.
'use strict';
(function () {
  const notice = document.getElementById('notice');
  const canvas = document.getElementById('canvas');
  const stage = document.getElementById('stage');
  const DATA_DIR = '/save';
  const LOCK = 'shieldclimb-play';
  const realRatio = window.devicePixelRatio || 1;

  function say(text) {
    notice.textContent = text;
    notice.hidden = !text;
  }

  // Sharp text without paying for a 3× or 4× screen: the game draws at most at 2×, and less
  // while its frames run long (the game picks the scale; SDL sizes the drawing buffer from this
  // ratio on a resize).
  let drawingScale = 1;
  Object.defineProperty(window, 'devicePixelRatio', {get: () => Math.min(2, realRatio) * drawingScale});
  // When the scale changed (ms from the start of the page load), and to what: the browser
  // makes the canvas's buffer again then, a hitch of its own.
  window.shieldclimbDrawingScaleChanges = [];
  function setDrawingScale(scale) {
    if (!(scale > 0) || scale === drawingScale) return;
    drawingScale = scale;
    window.shieldclimbDrawingScaleChanges.push({at: performance.now(), scale});
    window.dispatchEvent(new Event('resize'));
  }

  // The game's box: the whole safe area at a phone's portrait shape (9:16 to 9:21).
  function fitCanvas() {
    const w = stage.clientWidth;
    const h = stage.clientHeight;
    let width = w;
    let height = h;
    if (width / height > 9 / 16) width = Math.floor(height * 9 / 16);
    if (height / width > 21 / 9) height = Math.floor(width * 21 / 9);
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
  }
  fitCanvas();
  window.addEventListener('resize', fitCanvas);

  // No scrolling, zooming, text selection or long-press menu anywhere on the page.
  for (const type of ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick']) {
    document.addEventListener(type, (e) => { if (e.cancelable) e.preventDefault(); },
                              {passive: false});
  }
  document.addEventListener('contextmenu', (e) => e.preventDefault());

  let flushing = false;
  let flushAgain = false;
  function flushSaves() {
    if (!window.Module || !Module.FS || !Module.shieldclimbMounted) return;
    if (flushing) {
      flushAgain = true;
      return;
    }
    flushing = true;
    Module.FS.syncfs(false, (err) => {
      flushing = false;
      if (err) console.error('shieldclimb: saving to IndexedDB failed', err);
      if (flushAgain) {
        flushAgain = false;
        flushSaves();
      }
    });
  }

  function audioContext() {
    return window.Module && Module.SDL2 && Module.SDL2.audioContext;
  }

  // Browsers start audio suspended until the player touches the page.
  function unlockAudio() {
    const ctx = audioContext();
    if (ctx && ctx.state === 'suspended' && !document.hidden) ctx.resume();
  }
  for (const type of ['touchend', 'pointerup', 'keydown', 'mousedown']) {
    document.addEventListener(type, unlockAudio, {capture: true, passive: true});
  }

  function setHidden(hidden) {
    if (window.Module && Module._shieldclimb_set_paused) Module._shieldclimb_set_paused(hidden ? 1 : 0);
    const ctx = audioContext();
    if (ctx) hidden ? ctx.suspend() : ctx.resume();
    if (hidden) flushSaves();
  }
  document.addEventListener('visibilitychange', () => setHidden(document.hidden));
  window.addEventListener('pagehide', flushSaves);

  window.shieldclimbState = function () {
    if (!window.Module || !Module._shieldclimb_state || !Module.shieldclimbRunning) return null;
    return JSON.parse(Module.UTF8ToString(Module._shieldclimb_state()));
  };
  window.shieldclimbControl = function (name) {
    if (!window.Module || !Module.shieldclimbRunning) return null;
    return JSON.parse(Module.UTF8ToString(Module.ccall('shieldclimb_control', 'number', ['string'], [name])));
  };
  // When the game's code was ready, its first frame was drawn and the first frame of the
  // lobby was drawn, in ms from the start of the page load.
  window.shieldclimbTimes = {ready: null, firstFrame: null, lobby: null};
  function watchForLobby() {
    const s = window.shieldclimbState();
    if (s && s.scene === 'Master' && s.panel === 0) {
      window.shieldclimbTimes.lobby = performance.now();
      return;
    }
    requestAnimationFrame(watchForLobby);
  }
  window.shieldclimbLongTasks = [];
  if ('PerformanceObserver' in window &&
      (PerformanceObserver.supportedEntryTypes || []).includes('longtask')) {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) {
        window.shieldclimbLongTasks.push({start: e.startTime, duration: e.duration});
      }
    }).observe({type: 'longtask', buffered: true});
  }

  function startGame() {
    say('Loading…');
    window.Module = {
      canvas: canvas,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      preRun: [() => {
        // The saved folder is read back from IndexedDB before the game first looks at it.
        Module.FS.mkdir(DATA_DIR);
        Module.FS.mount(Module.FS.filesystems.IDBFS, {}, DATA_DIR);
        Module.addRunDependency('shieldclimb-saves');
        Module.FS.syncfs(true, (err) => {
          if (err) console.error('shieldclimb: reading the saves from IndexedDB failed', err);
          Module.shieldclimbMounted = true;
          Module.removeRunDependency('shieldclimb-saves');
        });
      }],
      shieldclimbFlushSaves: flushSaves,
      shieldclimbSetDrawingScale: setDrawingScale,
      onRuntimeInitialized: () => { window.shieldclimbTimes.ready = performance.now(); },
      shieldclimbStarted: () => {
        Module.shieldclimbRunning = true;
        say('');
        requestAnimationFrame(() => {
          window.shieldclimbTimes.firstFrame = performance.now();
          watchForLobby();
        });
      },
      onAbort: (what) => say('The game stopped: ' + what + '. Reload the page to play again.'),
    };
    const script = document.createElement('script');
    script.src = 'game.js';
    script.onerror = () => say('The game could not be loaded. Check the connection and reload.');
    document.body.appendChild(script);
  }

  // One tab plays: a second one waits for the first to close and never touches the saves
  // before then.
  function withPlayLock(start) {
    if (!navigator.locks) {
      start();
      return;
    }
    const hold = () => new Promise(() => {});
    navigator.locks.request(LOCK, {ifAvailable: true}, (lock) => {
      if (lock) {
        start();
        return hold();
      }
      window.shieldclimbWaitingForTab = true;
      say('Shieldclimb is already being played in another tab. ' +
          'This tab starts when that one is closed.');
      navigator.locks.request(LOCK, () => {
        window.shieldclimbWaitingForTab = false;
        start();
        return hold();
      });
      return undefined;
    });
  }

  // A new build that finished installing while the game was open waits for the next start.
  // This is one when no other tab has the game: the new build takes over before any of the
  // game's files is fetched, and the page loads again from it, so no two builds' files mix.
  // Resolves true when the page is being loaded again.
  // One try a tab: a page loaded again after a take-over starts the game whatever worker serves
  // it, so a slow activation can never keep the tab reloading instead of starting.
  const kTookOver = 'shieldclimb-took-over';
  function takeWaitingBuild(sw) {
    let tried = false;
    try {
      tried = sessionStorage.getItem(kTookOver) === '1';
      sessionStorage.removeItem(kTookOver);
    } catch (e) {
      tried = true;  // no session storage: no way to know, so no take-over
    }
    if (tried) return Promise.resolve(false);
    return sw.getRegistration().then((registration) => {
      if (!registration || !registration.waiting || !sw.controller) return false;
      return new Promise((resolve) => {
        const channel = new MessageChannel();
        const give = setTimeout(() => resolve(false), 3000);
        channel.port1.onmessage = (e) => {
          if (e.data !== 'taken') {
            clearTimeout(give);
            resolve(false);
            return;
          }
          // Taken: this page's own files are the old build's now, so it loads again, at the
          // latest after a moment if the change of worker is not reported.
          clearTimeout(give);
          let reloading = false;
          const reload = () => {
            if (reloading) return;
            reloading = true;
            try {
              sessionStorage.setItem(kTookOver, '1');
            } catch (e) {
              // Without it the next load may ask once more; each ask is still bounded.
            }
            location.reload();
            resolve(true);
          };
          sw.addEventListener('controllerchange', reload, {once: true});
          setTimeout(reload, 3000);
        };
        registration.waiting.postMessage('take-over', [channel.port2]);
      });
    }).catch(() => false);
  }

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    const sw = navigator.serviceWorker;
    takeWaitingBuild(sw).then((reloading) => {
      if (reloading) return;
      sw.register('sw.js').catch((e) => console.warn('shieldclimb: no offline copy', e));
      withPlayLock(startGame);
    });
  } else {
    withPlayLock(startGame);
  }
})();
