// A physical keyboard works the keypad: a key whose text matches a keypad key's title taps it,
// Enter taps Calculate and Backspace taps delete.

const aliases = { '*': ['·', '×', '*'], '/': ['/', '÷', ':'], '-': ['-', '−'], p: ['π'] };

function visibleButtons() {
  return [...document.querySelectorAll('button.view:not([disabled])')]
    .filter((button) => button.offsetParent !== null && !button.closest('[hidden]'));
}

function findButton(predicate) {
  return visibleButtons().find(predicate);
}

function title(button) {
  return button.querySelector('.button-title')?.textContent.trim() ?? '';
}

function matchesAid(button, word) {
  return (button.dataset.aid || '').toLowerCase().includes(word);
}

export function installKeyboard() {
  document.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.metaKey || event.altKey || event.target.matches?.('input[type=search]')) {
      return;
    }
    let button;
    if (event.key === 'Enter') {
      button = findButton((b) => matchesAid(b, 'calculate'));
    } else if (event.key === 'Backspace') {
      button = findButton((b) => matchesAid(b, 'delete') || title(b) === '⌫');
    } else if (event.key.length === 1) {
      const titles = aliases[event.key] || [event.key];
      button = findButton((b) => titles.includes(title(b)));
    }
    if (button) {
      event.preventDefault();
      button.click();
    }
  });
}
