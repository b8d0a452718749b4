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
    removeRunDependency('stored-data');
  });
});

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
