// A physical keyboard works the keypad: a key that a view names as its key equivalent in the
// snapshot (Enter for Calculate, Backspace for delete, Escape for the cover of an open side
// menu) taps that view; any other character taps the keypad key whose title it is. Enter and
// Space on a focused button, tile or row press that one instead.

const aliases = { '*': ['·', '×', '*'], '/': ['/', '÷', ':'], '-': ['-', '−'], p: ['π'] };

// The buttons that name the key as their key equivalent, the top-most layer first (alerts, then
// presented screens from the top down, then the window).
function equivalentButtons(renderer, key) {
  const layers = [...renderer.root.children];
  const depth = (element) => layers.indexOf(element.closest('[data-layer]'));
  const buttons = [];
  for (const [id, record] of renderer.records) {
    const element = record.props?.keyEquivalent === key ? renderer.element(id) : null;
    if (element) {
      buttons.push(element);
    }
  }
  return buttons.sort((a, b) => depth(b) - depth(a)
    || (a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING ? -1 : 1));
}

function usable(view) {
  return Boolean(view) && view.matches?.('.view') && !view.disabled
    && view.offsetParent !== null && !view.closest('[hidden]');
}

function visibleButtons() {
  return [...document.querySelectorAll('button.view:not([disabled])')].filter(usable);
}

function title(button) {
  return button.querySelector('.button-title')?.textContent.trim() ?? '';
}

// The control that a key presses itself: a focused button (the browser presses it), or a
// focused tile or row, which is pressed here.
function pressesFocused(event) {
  if (event.key !== 'Enter' && event.key !== ' ') {
    return false;
  }
  const target = event.target;
  if (target?.matches?.('button, input[type=checkbox]')) {
    return true;
  }
  if (target?.matches?.('[data-row][tabindex]')) {
    event.preventDefault();
    if (!event.repeat) {
      target.click();
    }
    return true;
  }
  return false;
}

export function installKeyboard(renderer) {
  document.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.metaKey || event.altKey || event.target.matches?.('input[type=search]')
      || pressesFocused(event)) {
      return;
    }
    let button = event.key ? equivalentButtons(renderer, event.key).find(usable) : undefined;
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
