// A long solution's rows far below sight are not drawn in the frame that shows its first rows:
// left to the browser, a new row is laid out whole before it is known to be out of sight, so a
// 40-step solution cost a layout of every step. Whether a row is far is judged without layout,
// from the least heights of the rows above it. A far row is drawn once it comes near sight, and
// the rest soon after, a few per idle moment, so that every step is there to read aloud or find.
import { whenIdle } from './idle.js';
import { formulaChangeCount } from './typesetting.js';

const farClass = 'far';
const belowClass = 'below-sight';
const idleBatch = 8;

const observers = new WeakMap(); // list -> its IntersectionObserver
const revealing = new WeakSet(); // lists whose far rows are being drawn as the page idles

function reveal(row) {
  row.classList.remove(farClass);
  observers.get(row.parentElement)?.unobserve(row);
}

function observerOf(list) {
  let observer = observers.get(list);
  if (!observer) {
    observer = new IntersectionObserver((entries) => {
      for (const { target, isIntersecting } of entries) {
        if (isIntersecting) {
          reveal(target);
        }
      }
    }, { root: list, rootMargin: '100% 0px' });
    observers.set(list, observer);
  }
  return observer;
}

function revealWhenIdle(list) {
  if (revealing.has(list)) {
    return;
  }
  revealing.add(list);
  const next = () => whenIdle(() => {
    const far = [...list.children].filter((row) => row.classList.contains(farClass)).slice(0, idleBatch);
    far.forEach(reveal);
    if (far.length === idleBatch) {
      next();
    } else {
      revealing.delete(list);
    }
  }, { timeout: 2000 });
  next();
}

// rows: [element, least top in px] in order; offset: the list's scroll offset as last known.
// Only rows that match `deferrable` are ever kept far, and only when formulas changed since the
// list was last placed: a row drawn already stays drawn while the pupil scrolls.
export function keepFarRowsUndrawn(list, rows, offset, deferrable) {
  if (typeof IntersectionObserver !== 'function' || list.formulaChanges === formulaChangeCount()) {
    return;
  }
  list.formulaChanges = formulaChangeCount();
  // The list is never taller than the window; half a window more is drawn ahead of scrolling.
  // Rows below sight but near it are drawn, their formulas typeset after those in sight.
  const sight = offset + window.innerHeight;
  const near = offset + window.innerHeight * 1.5;
  let anyFar = false;
  for (const [row, top] of rows) {
    row.classList.toggle(belowClass, top > sight);
    const far = top > near && row.matches(deferrable) && !list.classList.contains('capturing');
    if (far && !row.classList.contains(farClass)) {
      row.classList.add(farClass);
      observerOf(list).observe(row);
    } else if (!far && row.classList.contains(farClass)) {
      reveal(row);
    }
    anyFar ||= far;
  }
  if (anyFar) {
    revealWhenIdle(list);
  }
}
