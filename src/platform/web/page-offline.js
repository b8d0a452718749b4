// The offline copy of this build and the way a newer one comes in. A first visit hands the
// service worker the responses it already downloaded (the page itself from the HTTP cache), so
// nothing is fetched twice whatever the server's cache headers say. A newer build found later
// installs beside this one and is offered on the menu, never in the middle of a stage.
function PageOffline(build, precache, prompt, saveData) {
  var supported = 'serviceWorker' in navigator && 'caches' in self;
  var controlled = supported && navigator.serviceWorker.controller !== null;
  var kept = new Map();
  var waiting = null;
  var updating = false;
  var registered = null;
  var lastScene = null;

  // A copy of a response the page is about to read, for the offline cache. A page the worker
  // already serves has its files cached.
  function keep(url, response) {
    if (supported && !controlled && response.ok && precache.indexOf(url) >= 0) {
      kept.set(url, response.clone());
    }
  }

  function handOver() {
    if (controlled) {
      return Promise.resolve();
    }
    return caches.open('pan-dash-downloads-' + build).then(function (cache) {
      return Promise.all(precache.map(function (url) {
        var response = kept.get(url);
        return (response ? Promise.resolve(response) : fetch(url, { cache: 'force-cache' }))
          .then(function (answer) { return answer.ok ? cache.put(url, answer) : null; });
      }));
    });
  }

  function watch(registration) {
    function noteWaiting() {
      if (registration.waiting && navigator.serviceWorker.controller) {
        waiting = registration.waiting;
      }
    }
    registration.addEventListener('updatefound', function () {
      var worker = registration.installing;
      worker.addEventListener('statechange', function () {
        if (worker.state === 'installed') {
          noteWaiting();
        }
      });
    });
    noteWaiting();
    registered = registration;
    // A page left open on the menu for days still hears of a newer build.
    document.addEventListener('visibilitychange', function () {
      if (!document.hidden) {
        lookForUpdate();
      }
    });
  }

  // Asks for the worker's script (a 304 while the build is the same). The browser's own check
  // after a navigation may come long after, or not at all while a stage plays.
  function lookForUpdate() {
    if (registered && navigator.serviceWorker.controller) {
      registered.update().catch(function () {});
    }
  }

  // Once the game runs and has its sounds: the copy, then the worker that serves it.
  function start() {
    if (!supported) {
      return;
    }
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (updating) {
        location.reload();
      }
    });
    handOver().catch(function (error) {
      console.warn('Pan Dash: the offline copy fetches its files itself (' + error + ')');
    }).then(function () {
      kept.clear();
      return navigator.serviceWorker.register('sw.js');
    }).then(watch).catch(function (error) {
      console.warn('Pan Dash: no offline copy (' + error + ')');
    });
  }

  // Each time the menu opens it looks for a newer build, and offers one that is ready.
  function refresh(scene) {
    if (scene === 'menu' && lastScene !== 'menu') {
      lookForUpdate();
    }
    lastScene = scene;
    prompt.classList.toggle('hidden', !(waiting && scene === 'menu') || updating);
  }

  prompt.addEventListener('click', function () {
    if (!waiting) {
      return;
    }
    updating = true;
    prompt.classList.add('hidden');
    var worker = waiting;
    saveData().catch(function () {}).then(function () { worker.postMessage('take-over'); });
  });

  return { keep: keep, start: start, refresh: refresh };
}
