// A physical keyboard works the keypad: a key that a button names as its key equivalent in the
// snapshot (Enter for Calculate, Backspace for delete) taps that button; any other character
// taps the keypad key whose title it is.

const aliases = { '*': ['·', '×', '*'], '/': ['/', '÷', ':'], '-': ['-', '−'], p: ['π'] };

// Key -> ids of the buttons that name it, the top-most layer first (alerts, then presented
// screens from the top down, then the window).
function keyEquivalents(snapshot) {
  const byKey = new Map();
  const visit = (node) => {
    const key = node?.props?.keyEquivalent;
    if (typeof key === 'string' && key) {
      if (!byKey.has(key)) {
        byKey.set(key, []);
      }
      byKey.get(key).push(String(node.id));
    }
    for (const child of node?.children || []) {
      visit(child);
    }
  };
  const layers = [...(snapshot?.alerts || [])].reverse()
    .concat([...(snapshot?.presented || [])].reverse(), snapshot?.root ? [snapshot.root] : []);
  layers.forEach(visit);
  return byKey;
}

function usable(button) {
  return Boolean(button) && button.matches?.('button.view:not([disabled])')
    && button.offsetParent !== null && !button.closest('[hidden]');
}

function visibleButtons() {
  return [...document.querySelectorAll('button.view:not([disabled])')].filter(usable);
}

function title(button) {
  return button.querySelector('.button-title')?.textContent.trim() ?? '';
}

export function installKeyboard(renderer) {
  let equivalents = new Map();
  // Remember each snapshot's key equivalents as the renderer draws it.
  const render = renderer.render.bind(renderer);
  renderer.render = (message) => {
    const before = renderer.version;
    render(message);
    if (renderer.version !== before) {
      equivalents = keyEquivalents(message.window);
    }
  };

  document.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.metaKey || event.altKey || event.target.matches?.('input[type=search]')) {
      return;
    }
    let button = (equivalents.get(event.key) || [])
      .map((id) => renderer.element(id))
      .find(usable);
    if (!button && event.key.length === 1) {
      const titles = aliases[event.key] || [event.key];
      button = visibleButtons().find((b) => titles.includes(title(b)));
    }
    if (button) {
      event.preventDefault();
      button.click();
    }
  });
}
