// Runs in the page before the game starts (emcc --pre-js).
// - The query string is the command line: ?autoplay=1&levels=1&seed=1&fps=1&noads=1&style=..&mode=..
// - One tab plays at a time: a Web Lock on the store; a second tab says the game is open elsewhere.
// - The data folder /data is IndexedDB (IDBFS), loaded before main and copied back after writes.
(function () {
  var query = new URLSearchParams(window.location.search);
  var args = [];
  if (query.get('autoplay') === '1') args.push('--autoplay');
  if (query.get('fps') === '1') args.push('--fps');
  if (query.get('noads') === '1') args.push('--no-ads');
  ['levels', 'seed', 'style', 'mode'].forEach(function (name) {
    var value = query.get(name);
    if (value !== null && value !== '') args.push('--' + name, value);
  });
  Module['arguments'] = (Module['arguments'] || []).concat(args);

  var syncing = false;
  var again = false;
  var failures = 0;
  // Copies the data folder to IndexedDB; a request while a copy runs starts one more after it.
  Module['velkSync'] = function () {
    if (typeof FS === 'undefined' || !Module['velkStoreLoaded']) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        // A file the store removed while the copy ran (its log, at a checkpoint): copy again.
        failures += 1;
        if (failures <= 3) again = true;
        // Said once; later writes try again.
        else if (failures === 4) console.error('velk: saving to IndexedDB failed: ' + err);
      } else {
        failures = 0;
        Module['velkSaves'] = (Module['velkSaves'] || 0) + 1;
      }
      if (again) { again = false; Module['velkSync'](); }
    });
  };
  Module['velkSyncing'] = function () { return syncing || again; };

  function flush() {
    if (Module['_velk_web_flush'] && Module['velkStoreLoaded']) Module['_velk_web_flush']();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') flush();
  });
  window.addEventListener('pagehide', flush);

  Module['preRun'] = Module['preRun'] || [];
  if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
  Module['preRun'].push(function () {
    console.log('velk: runtime ready after ' + Math.round(performance.now()) + ' ms');
    // ?renderer=opengles2 draws through WebGL instead of the 2D software renderer.
    var renderer = query.get('renderer');
    if (renderer && /^[a-z0-9_]+$/.test(renderer)) ENV['SDL_RENDER_DRIVER'] = renderer;
    addRunDependency('velk-store');
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    var load = function () {
      FS.syncfs(true, function (err) {
        if (err) console.error('velk: reading the store from IndexedDB failed: ' + err);
        Module['velkStoreLoaded'] = true;
        console.log('velk: store loaded after ' + Math.round(performance.now()) + ' ms');
        removeRunDependency('velk-store');
      });
    };
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request('velk-store', { ifAvailable: true }, function (lock) {
        if (!lock) {
          // The game never starts here: the other tab owns the store.
          console.log('velk: open elsewhere');
          document.title = 'velk: open elsewhere';
          if (Module['velkOpenElsewhere']) Module['velkOpenElsewhere']();
          return undefined;
        }
        load();
        // Held for as long as this page lives.
        return new Promise(function () {});
      });
    } else {
      load();
    }
  });
})();
