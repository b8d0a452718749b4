// Runs inside game.js before main(): the data folder and the console of the web build.

// SDL's per-user folder in the browser is /libsdl/<org>/<app>; it lives in IndexedDB. main()
// waits until the stored files are read back, so the game starts with the saved progress.
Module.preRun = [].concat(Module.preRun || []);
Module.preRun.push(function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('stored-data');
  FS.syncfs(true, function (error) {
    if (error) {
      console.warn('Pan Dash: the browser keeps no saved data here (' + error + '); ' +
                   'progress lasts until the page closes');
    }
    Module.savedProgress.restore();
    removeRunDependency('stored-data');
  });
});

// The progress (prefs.json) has a second copy in localStorage, so that a store the browser
// cleared is noticed, said in the log and made whole again. Once there is progress to lose the
// page asks the browser to keep its storage through storage pressure.
Module.savedProgress = (function () {
  var file = '/libsdl/PanDash studio/Pan Dash/prefs.json';
  var key = 'pan-dash-progress';
  var asked = false;

  function stored() {
    try {
      return localStorage.getItem(key);
    } catch (error) {
      return null;
    }
  }
  function read() {
    return FS.analyzePath(file).exists ? FS.readFile(file, { encoding: 'utf8' }) : null;
  }
  function level(text) {
    try {
      return JSON.parse(text).Level || 0;
    } catch (error) {
      return 0;
    }
  }

  function restore() {
    var copy = stored();
    if (read() !== null || copy === null) {
      return;
    }
    console.warn('Pan Dash: the saved progress was gone from IndexedDB; ' +
                 'restored it from its copy in localStorage (level ' + level(copy) + ')');
    FS.mkdirTree(file.slice(0, file.lastIndexOf('/')));
    FS.writeFile(file, copy);
  }

  function keepPersistent() {
    if (asked || !navigator.storage || !navigator.storage.persist) {
      return;
    }
    asked = true;
    navigator.storage.persisted().then(function (persisted) {
      return persisted || navigator.storage.persist();
    }).then(function (persisted) {
      console.log('Pan Dash: storage ' + (persisted ? 'kept through storage pressure'
                                                     : 'may be cleared by the browser'));
    });
  }

  // After every copy of the data folder to IndexedDB.
  function saved() {
    var text = read();
    if (text === null) {
      return;
    }
    if (text !== stored()) {
      try {
        localStorage.setItem(key, text);
      } catch (error) {
        console.warn('Pan Dash: no second copy of the progress (' + error + ')');
      }
    }
    if (level(text) > 1) {
      keepPersistent();
    }
  }

  return { restore: restore, saved: saved };
})();

// The game's log goes to stderr, one "[level] text" line each: only its errors are console
// errors.
if (!Module.printErr) {
  Module.printErr = function (text) {
    if (text.startsWith('[error]')) {
      console.error(text);
    } else if (text.startsWith('[warning]')) {
      console.warn(text);
    } else {
      console.log(text);
    }
  };
}

// Browsers start audio only from a gesture, and a phone's touchstart is not one: the sound
// device is woken by the end of the player's first touch, click or key (and again after the
// browser suspends it).
['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
  document.addEventListener(type, function () {
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') {
      audio.resume();
    }
  }, true);
});

// The canvas is drawn at most at Module.maxRenderScale pixels per CSS pixel (a phone's full
// ratio of 3 costs more than twice the pixels for little to see), and at less when frames stay
// too slow: the median of the last second's frame intervals above the budget lowers the scale
// one step, down to one pixel per CSS pixel. The canvas follows at the next resize pass.
Module.renderScale = (function () {
  var budgetMs = 1000 / 45;
  var step = 0.25;
  var frames = 60;
  var floor = Math.min(1, self.devicePixelRatio || 1);
  var scale = Math.min(self.devicePixelRatio || 1, Module.maxRenderScale || 2);
  var intervals = [];
  var last = 0;
  function watch(now) {
    // A gap this long is a hidden page or a stall, not the cost of a frame.
    if (last && now - last < 250) {
      intervals.push(now - last);
    }
    last = now;
    if (intervals.length === frames) {
      var median = intervals.slice().sort(function (a, b) { return a - b; })[frames >> 1];
      intervals.length = 0;
      if (median > budgetMs && scale > floor) {
        scale = Math.max(floor, scale - step);
        dispatchEvent(new Event('resize'));
      }
    }
    requestAnimationFrame(watch);
  }
  if (Module.adaptiveRenderScale) {
    requestAnimationFrame(watch);
  }
  return function () { return scale; };
})();

// The page's errors, promises rejected with no handler and an abort of the game's code become the
// game's error events: handed to it while it runs, else kept in localStorage (the latest 20)
// until its next start takes them, as an abort leaves no code running to take one. An error that
// repeats every frame is reported 20 times a page, not thousands.
(function () {
  var key = 'pan-dash-page-errors';
  var taking = false;
  var reported = 0;
  function stored() {
    try {
      var list = JSON.parse(localStorage.getItem(key) || '[]');
      return Array.isArray(list) ? list : [];
    } catch (error) {
      return [];
    }
  }
  function keep(critical, message) {
    try {
      localStorage.setItem(key, JSON.stringify(stored().concat([[critical, message]]).slice(-20)));
    } catch (error) {
      console.warn('Pan Dash: a page error could not be kept for the next start: ' + error);
    }
  }
  function report(critical, message) {
    reported += 1;
    if (reported > 20) {
      if (reported === 21) {
        console.warn('Pan Dash: more page errors; the rest of them are not reported');
      }
      return;
    }
    message = String(message).slice(0, 4096);
    if (taking && !ABORT) {
      Module.ccall('game_page_error', null, ['number', 'string'], [critical ? 1 : 0, message]);
    } else {
      keep(critical, message);
    }
  }
  Module.takePageErrors = function () {
    var list = stored();
    localStorage.removeItem(key);
    taking = true;
    list.forEach(function (entry) { report(entry[0], entry[1]); });
  };
  addEventListener('error', function (event) {
    // An abort also throws out to the page; onAbort has reported it already.
    if (ABORT) {
      return;
    }
    var where = event.filename ? ' at ' + event.filename + ':' + event.lineno + ':' + event.colno : '';
    report(false, 'page error: ' + event.message + where);
  });
  addEventListener('unhandledrejection', function (event) {
    var reason = event.reason;
    report(false, 'unhandled rejection: ' + (reason && reason.stack ? reason.stack : reason));
  });
  var previousAbort = Module.onAbort;
  Module.onAbort = function (what) {
    keep(true, 'code aborted: ' + what);
    if (previousAbort) {
      previousAbort(what);
    }
  };
})();
