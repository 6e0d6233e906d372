// A long solution's rows far below sight are not drawn in the frame that shows its first rows:
// left to the browser, a new row is laid out whole before it is known to be out of sight, so a
// 40-step solution cost a layout of every step. Whether a row is far is judged without layout,
// from the least heights of the rows above it. A far row is drawn once it comes near sight, and
// the rest soon after, a few per idle moment, so that every step is there to read aloud or find.
//
// The formulas of the rows in sight are typeset with the update that brings them, those below
// sight after its frame. Which rows are in sight is judged by the heights rows usually have: a
// row of a solution step is as high as what it shows, which only the layout tells. A row that
// might be in sight all the same (judged by the least heights) is looked at once the frame has
// laid it out, before the frame is drawn: one in sight is typeset there and then, so that no
// frame shows a row in sight empty.
//
// Rows come near sight at the heights they were judged at and are drawn at their own, mostly
// higher: a pupil who flings to the end would see the end pushed below sight by the rows drawn
// there. A list scrolled to its end is kept at its end while its rows grow.
import { whenIdle } from './idle.js';
import { scrollForPerson, setStyle } from './style.js';
import { formulaChangeCount, typesetRowsNow } from './typesetting.js';

const farClass = 'far';
const belowClass = 'below-sight';
const idleBatch = 8;

const observers = new WeakMap(); // list -> its IntersectionObserver
const endKept = new WeakSet(); // lists kept at their end whenever scrolled there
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

// At its end, not at its start: a list that does not scroll stays at its start as it grows.
function standsAtEnd(list) {
  return list.scrollTop > 0 && list.scrollTop + list.clientHeight >= list.scrollHeight - 1;
}

// Read where the scroll brought the list once per frame, where the page reads it anyway
// (style.js reports it to the window). Rows are observed afresh: a new solution brings new ones.
function keepEndInSight(list) {
  endKept.add(list);
  if (typeof ResizeObserver !== 'function') {
    return;
  }
  let keeper = null; // observes the rows while the list stands at its end
  let pending = 0;
  list.addEventListener('scroll', () => {
    cancelAnimationFrame(pending);
    pending = requestAnimationFrame(() => {
      keeper?.disconnect();
      keeper = null;
      if (standsAtEnd(list)) {
        keeper = new ResizeObserver(() => {
          if (!standsAtEnd(list)) {
            scrollForPerson(list, list.scrollHeight);
          }
        });
        [...list.children].forEach((row) => keeper.observe(row));
      }
    });
  }, { passive: true });
}

// Whether a row lies in what the window shows of its list, as laid out.
function isInSight(row) {
  const box = row.getBoundingClientRect();
  const view = row.parentElement.getBoundingClientRect();
  return box.height > 0 && box.top < Math.min(view.bottom, window.innerHeight) && box.bottom > Math.max(view.top, 0);
}

// A resize observer reports a row once it is laid out, before the frame is drawn (a new
// observation reports at once); the formulas' own observer (style.js, made earlier) has fitted
// them by then, so the rows stand where the frame draws them. All are read before any is changed.
const maybeInSight = typeof ResizeObserver === 'function'
  ? new ResizeObserver((entries) => {
    const rows = entries.map(({ target }) => target);
    rows.forEach((row) => maybeInSight.unobserve(row));
    const shown = rows.filter((row) => row.isConnected && row.classList.contains(belowClass) && isInSight(row));
    shown.forEach((row) => row.classList.remove(belowClass));
    typesetRowsNow(shown);
  })
  : null;

// The heights of a solution step, which is drawn as high as the parts it shows (app.css): its
// padding and rule, a line of its title, its formula's strip (apart from a title above it) with
// the lines of the formula, a line of its message (apart from a title above it). Least: a line is
// at least 1.1 times its font's size, and a fitted formula is drawn smaller but its label's line
// is not; a formula's further line is at least KaTeX's line (1.2 × 1.21 em) at the least fit;
// usual: as the page's fonts draw a title and a formula, each line of it the taller for every
// fraction, root or limit stacked in another. A font of unknown size counts as none.
const stepChrome = 10 + 6 + 1;
const stepParts = {
  solutionStepTitle: { gap: 0, padding: 0, least: 1.1, usual: 1.15, size: (props) => props.font?.size },
  solutionStepScroll: {
    gap: 8, padding: 4, least: 1.1, usual: 1.75, size: (props, part) => part('solutionStepMath')?.props?.fontSize,
    shape: (part) => formulaShape(part('solutionStepMath')?.props?.latex),
    furtherLine: { least: 1, usual: 1.55 },
    stackedLevel: { least: 0, usual: 0.65 },
  },
  solutionStepMessage: { gap: 8, padding: 0, least: 1.1, usual: 1.2, size: (props) => props.font?.size },
};

// The arguments that each command stacks a level up: a fraction's two, a root's one. Beyond a
// few levels a formula is drawn smaller to fit, so the levels counted have a limit.
const stackingArguments = { frac: 2, dfrac: 2, tfrac: 2, binom: 2, sqrt: 1 };
const mostStacked = 6;

// A formula's line breaks (each "\\" starts a line, at its top or in a row of an alignment),
// and how many stacked levels its tallest part has beyond a plain fraction: the arguments of a
// fraction or root stand a level up, limits above and below an operator two, and an alignment
// (drawn in display style) one.
function formulaShape(latex) {
  const shape = { breaks: 0, stacked: 0 };
  if (typeof latex !== 'string') {
    return shape;
  }
  let level = 0;
  let deepest = 0;
  let stackingGroups = 0;
  const groups = [];
  const aligned = [];
  for (const [token, command] of latex.matchAll(/\\([a-zA-Z]+)|\\.|[{}]/g)) {
    if (token === '\\\\') {
      shape.breaks += 1;
    } else if (token === '{') {
      groups.push(level);
      if (stackingGroups > 0) {
        stackingGroups -= 1;
        level += 1;
      }
    } else if (token === '}') {
      level = groups.pop() ?? 0;
    } else if (Object.hasOwn(stackingArguments, command ?? '')) {
      stackingGroups = stackingArguments[command];
      deepest = Math.max(deepest, level + 1);
    } else if (command === 'limits') {
      deepest = Math.max(deepest, level + 3);
    } else if (command === 'begin') {
      aligned.push(level);
      level += 1;
    } else if (command === 'end') {
      level = aligned.pop() ?? level;
    }
  }
  shape.stacked = Math.min(Math.max(deepest - 1, 0), mostStacked);
  return shape;
}

// record: the step's view record; recordOf(id): the record of a view by id. Besides the least and
// usual heights, the usual height of its content.
export function stepHeights(record, recordOf) {
  const byAid = new Map();
  const visit = (node, depth) => {
    for (const id of Array.isArray(node?.children) ? node.children : []) {
      const child = recordOf(String(id));
      const aid = child?.props?.accessibilityIdentifier;
      if (aid && !byAid.has(aid)) {
        byAid.set(aid, child);
      }
      if (child && depth < 3) {
        visit(child, depth + 1);
      }
    }
  };
  visit(record, 0);
  const shown = (aid) => byAid.has(aid) && !byAid.get(aid).props?.hidden;
  const heights = { least: stepChrome, usual: stepChrome };
  for (const [aid, part] of Object.entries(stepParts)) {
    if (shown(aid)) {
      const partOf = (name) => byAid.get(name);
      const size = part.size(byAid.get(aid).props || {}, partOf);
      const { breaks, stacked } = part.shape?.(partOf) ?? { breaks: 0, stacked: 0 };
      const room = (shown('solutionStepTitle') ? part.gap : 0) + part.padding;
      for (const which of ['least', 'usual']) {
        const lines = part[which] + (breaks > 0 ? breaks * part.furtherLine[which] : 0)
          + (stacked > 0 ? (breaks + 1) * stacked * part.stackedLevel[which] : 0);
        heights[which] += room + (Number.isFinite(size) && size > 0 ? size * lines : 0);
      }
    }
  }
  heights.content = heights.usual - stepChrome; // without its padding and rule
  return heights;
}

// A row the browser has not drawn yet stands at the height it usually has: with one height for
// all, rows drawn as the pupil scrolls grew or shrank above the row scrolled to, and the browser,
// which keeps in place only what it has drawn, let that row slide away. A row drawn once keeps
// the height it was drawn at while out of sight ('auto'): a solution's rows are the last one's,
// and a step of like shape stands nearer that height than the usual one. A step of another
// shape (its usual height another) does not: a short step drawn there before would leave it far
// too low.
export function holdPlace(row, content) {
  const height = Number.isFinite(content) ? `${Math.max(0, Math.round(content))}px` : '';
  row.showsAnew = row.placeHeight !== undefined && row.placeHeight !== height && height !== '';
  row.placeHeight = height;
  setPlace(row);
}

function setPlace(row) {
  const height = row.placeHeight;
  setStyle(row, 'containIntrinsicHeight', height && !row.forgetting ? `auto ${height}` : height);
}

// The browser forgets the height a row was drawn at in the first frame that draws it without
// 'auto'. Only rows below sight need it: one in sight is drawn at its own height anyway.
function forgetDrawnHeight(row) {
  const forgetting = (row.forgetting ?? 0) + 1;
  row.forgetting = forgetting;
  setPlace(row);
  requestAnimationFrame(() => requestAnimationFrame(() => {
    if (row.forgetting === forgetting) {
      row.forgetting = 0;
      setPlace(row);
    }
  }));
}

// rows: [element, top as rows usually are, least top] in order; offset: the list's scroll offset
// as last known; height: how much of the list the window shows at most. Only rows that match
// `deferrable` are ever kept far, and only when formulas changed since the list was last placed:
// a row drawn already stays drawn while the pupil scrolls.
export function keepFarRowsUndrawn(list, rows, offset, height, deferrable) {
  if (typeof IntersectionObserver !== 'function' || list.formulaChanges === formulaChangeCount()) {
    return;
  }
  if (!endKept.has(list) && rows.some(([row]) => row.matches(deferrable))) {
    keepEndInSight(list);
  }
  list.formulaChanges = formulaChangeCount();
  // Only rows that may be in sight are drawn with them: rows surely below sight are kept far,
  // and those within a screenful below are drawn in the frame after (the observer's margin), so
  // the first frame lays out no row that it cannot show.
  const sight = offset + height;
  const capturing = list.classList.contains('capturing');
  let anyFar = false;
  for (const [row, top, least] of rows) {
    const below = top > sight;
    const surelyBelow = least > sight;
    const deferred = row.matches(deferrable);
    row.classList.toggle(belowClass, below);
    if (row.showsAnew && below) {
      forgetDrawnHeight(row);
    }
    row.showsAnew = false;
    if (below && !surelyBelow && deferred) {
      maybeInSight?.observe(row);
    }
    const far = surelyBelow && deferred && !capturing;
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
