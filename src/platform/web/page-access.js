// The game's screens for a screen reader and a keyboard: each screen said in a live region as
// it opens, and one real button over each of the game's buttons on screen, in reading order,
// named after what it does. The buttons catch no touch (the canvas keeps those); Tab reaches
// them and Enter, Space or a screen reader's activation presses the game's button under them.
function PageAccess(canvas, layer, announcer) {
  var buttons = new Map();
  var spoken = null;
  var lastLevel = '';

  // "LEVEL 12" is shouted only on screen.
  function sentence(text) {
    var trimmed = text.trim();
    if (trimmed !== trimmed.toUpperCase()) {
      return trimmed;
    }
    return trimmed.charAt(0) + trimmed.slice(1).toLowerCase();
  }

  // "ZoomInButton" reads "Zoom in".
  function nameToWords(name) {
    var words = name.replace(/Button$/, '').replace(/([a-z])([A-Z])/g, '$1 $2');
    return words.charAt(0) + words.slice(1).toLowerCase();
  }

  function shown(object) {
    return object.activeInHierarchy && object.screenRect && object.screenRect[2] > 0 &&
           object.screenRect[3] > 0;
  }

  function textOf(objects, path) {
    var object = objects.get(path);
    return object && object.components.Text ? sentence(object.components.Text.text) : '';
  }

  // The words on a button: its own label when it has one in words, else its name; a switch
  // says which way it is (its icon is "sound-on" or "sound-off").
  function label(object, objects) {
    var inside = [];
    var state = null;
    var key = object.name.toLowerCase();
    objects.forEach(function (child, path) {
      if (path.indexOf(object.path + '/') !== 0 || !child.activeInHierarchy) {
        return;
      }
      if (child.components.Text && /[A-Za-z]{2}/.test(child.components.Text.text)) {
        inside.push(child);
      }
      var picture = child.components.Image && child.components.Image.picture;
      if (picture === key + '-on' || picture === key + '-off') {
        state = picture.slice(key.length + 1);
      }
    });
    inside.sort(function (a, b) {
      return ((a.screenRect || [0, 0])[1] - (b.screenRect || [0, 0])[1]);
    });
    var words = inside.map(function (child) { return sentence(child.components.Text.text); });
    if (object.components.Dropdown) {
      return words.join(': ') || nameToWords(object.name);
    }
    return (words.length === 1 ? words[0] : nameToWords(object.name)) +
           (state ? ', ' + state : '');
  }

  function pressable(object) {
    var control = object.components.Button || object.components.Dropdown ||
                  object.components.Toggle;
    return control && control.enabled !== false && control.interactable !== false &&
           shown(object);
  }

  // What the player is looking at, in a few words; the topmost screen wins.
  function screenWords(dump, objects) {
    var words = null;
    objects.forEach(function (object, path) {
      if (words === null && path.indexOf('Ad Screen/') === 0 && object.activeInHierarchy &&
          object.name === 'Kind') {
        words = 'Ad: ' + textOf(objects, path);
      }
    });
    if (words !== null) {
      return words;
    }
    var won = false;
    var lost = false;
    var level = '';
    objects.forEach(function (object, path) {
      if (object.components.Text && object.activeInHierarchy &&
          object.components.Text.text === 'Well done!') {
        won = true;
      }
      // The lose screen's object stays on; what it shows comes and goes.
      if (/(^|\/)LoseScreen\//.test(path) && object.activeInHierarchy &&
          (object.components.Text || object.components.Button)) {
        lost = true;
      }
      if (!level && /(^|\/)Level(Number|Reached)$/.test(path)) {
        level = textOf(objects, path);
      }
    });
    // The level's label is not always on screen; the last one seen names the level then.
    if (level) {
      lastLevel = level;
    } else {
      level = lastLevel;
    }
    if (won) {
      return 'Well done!';
    }
    if (lost) {
      return 'You lost';
    }
    if (dump.scene === 'menu') {
      return 'Menu' + (level ? ', ' + level : '');
    }
    return level || sentence(dump.scene);
  }

  function say(words) {
    if (words !== spoken) {
      spoken = words;
      announcer.textContent = words;
    }
  }

  // A press where the game's button is: the pointer moves there, goes down, and comes up two
  // frames later, as a click the game's UI sees in its own frames.
  function press(rect) {
    var box = canvas.getBoundingClientRect();
    var scale = box.width / canvas.width;
    var at = { clientX: box.left + (rect[0] + rect[2] / 2) * scale,
               clientY: box.top + (rect[1] + rect[3] / 2) * scale, bubbles: true,
               cancelable: true, view: window };
    canvas.dispatchEvent(new MouseEvent('mousemove', at));
    canvas.dispatchEvent(new MouseEvent('mousedown', Object.assign({ button: 0, buttons: 1 }, at)));
    requestAnimationFrame(function () {
      requestAnimationFrame(function () {
        document.dispatchEvent(new MouseEvent('mouseup', Object.assign({ button: 0, buttons: 0 },
                                                                        at)));
      });
    });
  }

  // Only a button that moved is laid out again.
  function place(element, rect) {
    var scale = canvas.clientWidth / canvas.width;
    var box = rect.map(function (value) { return Math.round(value * scale) + 'px'; });
    if (element.placed === box.join(' ')) {
      return;
    }
    element.placed = box.join(' ');
    element.style.left = box[0];
    element.style.top = box[1];
    element.style.width = box[2];
    element.style.height = box[3];
  }

  function button(path) {
    var element = buttons.get(path);
    if (!element) {
      element = document.createElement('button');
      element.type = 'button';
      element.className = 'game-button';
      element.addEventListener('click', function () { press(element.rect); });
      buttons.set(path, element);
    }
    return element;
  }

  function refresh(dump) {
    var objects = new Map();
    dump.objects.forEach(function (object) { objects.set(object.path, object); });
    say(screenWords(dump, objects));
    var wanted = [];
    objects.forEach(function (object, path) {
      if (pressable(object)) {
        wanted.push(object);
      }
    });
    // Reading order: top to bottom, then left to right; a whole-screen button last.
    wanted.sort(function (a, b) {
      var fullA = a.screenRect[3] >= canvas.height * 0.9;
      var fullB = b.screenRect[3] >= canvas.height * 0.9;
      return (fullA - fullB) || (a.screenRect[1] - b.screenRect[1]) ||
             (a.screenRect[0] - b.screenRect[0]);
    });
    var keep = new Set();
    wanted.forEach(function (object, index) {
      var element = button(object.path);
      keep.add(object.path);
      element.rect = object.screenRect;
      var name = label(object, objects);
      if (element.getAttribute('aria-label') !== name) {
        element.setAttribute('aria-label', name);
      }
      place(element, object.screenRect);
      if (layer.children[index] !== element) {
        layer.insertBefore(element, layer.children[index] || null);
      }
    });
    buttons.forEach(function (element, path) {
      if (!keep.has(path)) {
        element.remove();
        buttons.delete(path);
      }
    });
  }

  // The game reads the keyboard on the whole window and would keep Tab from moving the focus;
  // keys meant for a focused button stay with it.
  ['keydown', 'keypress', 'keyup'].forEach(function (type) {
    window.addEventListener(type, function (event) {
      var onButton = layer.contains(document.activeElement);
      if (event.key === 'Tab' || (onButton && (event.key === 'Enter' || event.key === ' '))) {
        event.stopPropagation();
      }
    }, true);
  });

  return { refresh: refresh };
}
