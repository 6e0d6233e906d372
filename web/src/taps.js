// A tap belongs to the control that was pressed. A snapshot drawn while the mouse button is held
// may move or replace that control (a grid laid out anew hands its cells round, a list scrolled
// from the window): the browser then gives the click to what the press and the release have in
// common, or to nothing, and the tap would be lost. Such a tap is given to the control pressed,
// once: a cell as the row it stood for when pressed, any other control by its view.

const controls = 'button, input[type="checkbox"], [data-row], .popover-backdrop';
// How far the pointer may wander between press and release and still tap.
const slop = 8;

// The element that stands for the pressed control now.
function currentControl(press) {
  const { control, list, section, row } = press;
  if (list) {
    return list.isConnected
      ? [...list.children].find((cell) => cell.dataset.section === section && cell.dataset.row === row)
      : null;
  }
  if (control.isConnected || !control.dataset.id) {
    return control.isConnected ? control : null;
  }
  const { kind, id, index } = control.dataset;
  const selector = `[data-kind="${CSS.escape(kind)}"][data-id="${CSS.escape(id)}"]`
    + (index === undefined ? '' : `[data-index="${CSS.escape(index)}"]`);
  return document.querySelector(selector);
}

function pressOf(event, root) {
  // A touch is clicked at its end, where it lands then; a mouse or pen press and release are two.
  if (event.button !== 0 || event.pointerType === 'touch' || !event.isPrimary) {
    return null;
  }
  const control = event.target.closest?.(controls);
  if (!control || !root.contains(control)) {
    return null;
  }
  const press = { control, x: event.clientX, y: event.clientY, version: root.dataset.version, reached: false };
  if (control.matches('[data-row]')) {
    press.list = control.parentElement;
    press.section = control.dataset.section;
    press.row = control.dataset.row;
  }
  return press;
}

export function keepTaps(root) {
  let press = null;
  document.addEventListener('pointerdown', (event) => {
    press = pressOf(event, root);
  }, true);
  document.addEventListener('pointercancel', () => {
    press = null;
  }, true);
  document.addEventListener('click', (event) => {
    if (press && event.isTrusted && press.control.contains(event.target)) {
      press.reached = true;
    }
  }, true);
  document.addEventListener('pointerup', (event) => {
    const released = press;
    press = null;
    if (!released || Math.hypot(event.clientX - released.x, event.clientY - released.y) > slop) {
      return;
    }
    // The click, if any, follows in this same task; look after it.
    press = released;
    setTimeout(() => {
      if (press === released) {
        press = null;
      }
      if (released.reached || released.version === root.dataset.version) {
        return; // the click reached the control, or nothing was drawn while it was held
      }
      currentControl(released)?.click();
    });
  }, true);
}
