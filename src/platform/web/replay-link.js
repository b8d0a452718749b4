// Runs inside game.js before main(): a run given in the page's address plays as a replay to
// watch. "#run=" and a recording gzipped in base64url (what `game --share` prints), or
// "#run-url=" and where to fetch one (a recording, gzipped or not, or a link's text); "&from=N"
// starts it paused at frame N. The replay keeps its progress in memory: the player's own saved
// data is neither read nor changed. A "Replay" banner holds the viewer's buttons and "Play
// yourself", back to the game.
(function () {
  var params = new URLSearchParams(location.hash.slice(1));
  var link = params.get('run');
  var url = params.get('run-url');
  if (link === null && url === null) {
    return;
  }
  var from = params.get('from');
  Module.arguments = (Module.arguments || []).concat(['--replay', '/run.jsonl']);
  if (from !== null && /^[0-9]+$/.test(from)) {
    Module.arguments.push('--replay-from', from);
  }

  function bytesOfBase64Url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text)) {
      throw new Error('the link is not base64url');
    }
    var padded = text.replace(/-/g, '+').replace(/_/g, '/');
    padded += '==='.slice((padded.length + 3) % 4);
    var binary = atob(padded);
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; ++i) {
      bytes[i] = binary.charCodeAt(i);
    }
    return bytes;
  }

  function gunzip(bytes) {
    var stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Response(stream).text();
  }

  function recordingOfLink(text) {
    var mark = text.indexOf('#run=');
    return gunzip(bytesOfBase64Url(mark < 0 ? text : text.slice(mark + 5)));
  }

  function fetched(address) {
    return fetch(address).then(function (response) {
      if (!response.ok) {
        throw new Error(address + ': HTTP ' + response.status);
      }
      return response.arrayBuffer();
    }).then(function (body) {
      var bytes = new Uint8Array(body);
      if (bytes[0] === 0x1f && bytes[1] === 0x8b) {
        return gunzip(bytes);
      }
      var text = new TextDecoder().decode(bytes);
      return text.indexOf('#run=') >= 0 ? recordingOfLink(text.trim()) : text;
    });
  }

  var banner = document.createElement('div');
  banner.id = 'replay-banner';
  banner.setAttribute('style', 'position:fixed;top:0;left:0;right:0;z-index:10;display:flex;' +
    'flex-wrap:wrap;gap:4px;align-items:center;justify-content:center;padding:4px;' +
    'font:13px sans-serif;' +
    'background:rgba(30,40,60,0.85);color:#fff');
  function button(label, title, action) {
    var element = document.createElement('button');
    element.textContent = label;
    element.title = title;
    element.addEventListener('click', action);
    banner.appendChild(element);
    return element;
  }
  var title = document.createElement('strong');
  title.textContent = 'Replay';
  banner.appendChild(title);
  // The viewer: the game answers these as it answers P, ".", "[", "]" and a typed frame.
  function viewer(command, frame) {
    if (Module._game_replay_viewer) {
      Module._game_replay_viewer(command, frame || 0);
    }
  }
  button('Pause', 'pause or play', function () { viewer(0); });
  button('Step', 'one frame on (paused)', function () { viewer(1); });
  button('Slower', 'slower (down to 0.25x)', function () { viewer(2); });
  button('Faster', 'faster (up to 4x)', function () { viewer(3); });
  var frameBox = document.createElement('input');
  frameBox.type = 'number';
  frameBox.min = '0';
  frameBox.placeholder = 'frame';
  frameBox.style.width = '5em';
  banner.appendChild(frameBox);
  button('Go', 'jump to the frame', function () {
    var frame = Math.floor(Number(frameBox.value));
    if (!(frame >= 0)) {
      return;
    }
    // Back means from the start: the page starts over, paused at the frame.
    if (Module._game_frames_run && frame < Module._game_frames_run()) {
      params.set('from', String(frame));
      location.hash = params.toString();
      location.reload();
    } else {
      viewer(4, frame);
    }
  });
  var status = document.createElement('span');
  banner.appendChild(status);
  button('Play yourself', 'back to the game', function () {
    location.replace(location.pathname + location.search);
  });
  function showBanner() {
    document.body.appendChild(banner);
  }
  document.readyState === 'loading' ? document.addEventListener('DOMContentLoaded', showBanner)
                                    : showBanner();

  Module.preRun = [].concat(Module.preRun || []);
  Module.preRun.push(function () {
    addRunDependency('replay');
    Promise.resolve().then(function () {
      return link !== null ? recordingOfLink(link) : fetched(url);
    }).then(function (text) {
      FS.writeFile('/run.jsonl', text);
    }).catch(function (error) {
      // Nothing is written: the game says in its one line that there is no run, and plays none.
      status.textContent = 'This replay cannot be played: ' + error.message;
      console.error('Pan Dash: the replay cannot be played: ' + error.message);
    }).then(function () {
      removeRunDependency('replay');
    });
  });
})();
