// LaTeX labels typeset by KaTeX. A snapshot typesets its changed formulas in sight once it is in
// place, while a small time budget lasts, in the order they stand, so the rows that show are
// done before the frame is drawn. The rest (a long solution's rows out of sight) follow after
// that frame in short tasks, nearest first, which leave the page free to draw and take taps.
// KaTeX's MathML, which only screen readers use, costs the first frame much of its layout: each
// formula is drawn first, and gets its MathML in those later tasks once every waiting formula
// is drawn, so that the page ends as KaTeX's 'htmlAndMathml' output would leave it.
import { whenIdle } from './idle.js';
import { katexOptions, katexSource } from './katexOptions.js';
import { formulaTypeset } from './style.js';

const drawnOptions = { ...katexOptions, output: 'html' };
const mathmlOptions = { ...katexOptions, output: 'mathml' };

// KaTeX comes with the first formula, or when the page is idle: the first screen needs none.
// Until it is there, formulas wait in the queue below.
let katex = null;
let loading = null;
let failed = false;
function loadKatex() {
  loading ??= import('katex').then((module) => {
    katex = module.default;
    warmFonts();
    queueTask();
  }, giveUpFormulas);
  return loading;
}

// Without KaTeX (its code could not be loaded) a formula shows its LaTeX as it stands, the
// window says that formulas cannot be drawn, and nothing waits for them: charts are drawn.
function giveUpFormulas() {
  failed = true;
  document.getElementById('window')?.setAttribute('data-typesetter', 'failed');
  for (const element of waiting) {
    element.textContent = element.dataset.latex ?? '';
  }
  waiting.clear();
  mathmlWaiting.clear();
  showWaiting();
}

// The faces nearly every formula uses are fetched with KaTeX, not by the first solution's frame.
const usualFaces = ['1em KaTeX_Main', 'bold 1em KaTeX_Main', 'italic 1em KaTeX_Math', '1em KaTeX_Size1', '1em KaTeX_Size2'];
function warmFonts() {
  for (const face of usualFaces) {
    document.fonts?.load(face).catch(() => {});
  }
}
whenIdle(() => loadKatex(), { timeout: 3000, fallbackDelay: 500 });

// Milliseconds of typesetting per snapshot, and per later task. A snapshot typesets only what
// is in sight, and all of it unless that is very much: a frame with half its rows empty would
// need another frame. A screen's worth of formulas is typeset whatever it costs, so that a slow
// or busy machine shows them in one frame too. The later tasks are short, so that a tap or a
// frame never waits long behind a long solution's rest.
const snapshotBudget = 30;
const snapshotLeast = 20;
const taskBudget = 16;

const waiting = new Set(); // labels whose formula is not typeset yet, in the order they came
const mathmlWaiting = new Map(); // typeset labels still without MathML -> the LaTeX typeset
const otherWaiting = new Set(); // other views still to draw (charts out of sight)
let spent = 0; // in the running task
let resetQueued = false;
let taskQueued = false;

function showWaiting() {
  const window = document.getElementById('window');
  if (!window) {
    return;
  }
  // Formulas still without MathML count too: the window is current once it stays as it is,
  // for screen readers as well.
  const count = waiting.size + mathmlWaiting.size + otherWaiting.size;
  if (count > 0) {
    window.dataset.typesetting = String(count);
  } else {
    delete window.dataset.typesetting;
  }
}

// Each distinct formula is typeset once: later labels with the same LaTeX (rows of another
// solution, the history, the next update) get a copy of the first one's result. The most
// recently used stand last; the oldest go beyond the limit. A formula typeset before its MathML
// came gets it later; the kept one gets it too, so that later copies carry it.
const typesetCopies = new Map(); // LaTeX -> KaTeX's element
const typesetCopiesLimit = 2000;

function typesetCopy(latex) {
  const copy = typesetCopies.get(latex);
  if (copy) {
    typesetCopies.delete(latex);
    typesetCopies.set(latex, copy);
  }
  return copy?.cloneNode(true);
}

function typeset(element) {
  waiting.delete(element);
  const start = performance.now();
  const latex = element.dataset.latex ?? '';
  const copy = typesetCopy(latex);
  if (copy) {
    element.replaceChildren(copy);
  } else {
    katex.render(katexSource(latex), element, drawnOptions);
    // KaTeX draws one element; later labels get copies of it (recoloured alike, so no harm).
    if (element.childNodes.length === 1) {
      typesetCopies.set(latex, element.firstChild);
      if (typesetCopies.size > typesetCopiesLimit) {
        typesetCopies.delete(typesetCopies.keys().next().value);
      }
    }
  }
  if (lacksMathml(element.firstChild)) {
    mathmlWaiting.set(element, latex);
  }
  formulaTypeset(element);
  spend(start);
}

// A formula KaTeX drew (not its error text) that has no MathML yet.
function lacksMathml(formula) {
  return Boolean(formula?.classList?.contains('katex')) && !formula.querySelector(':scope > .katex-mathml');
}

function giveMathml(formula, mathml) {
  formula.insertBefore(mathml, formula.querySelector(':scope > .katex-html'));
}

// KaTeX's MathML of the LaTeX, in the span KaTeX puts it in next to what is drawn.
function buildMathml(latex) {
  const scratch = document.createElement('span');
  katex.render(katexSource(latex), scratch, mathmlOptions);
  const math = scratch.querySelector('math');
  if (!math) {
    return null;
  }
  const mathml = document.createElement('span');
  mathml.className = 'katex-mathml';
  mathml.append(math);
  return mathml;
}

// Only while the label still shows the formula it was typeset with: a label given another
// LaTeX meanwhile waits for that one's own.
function addMathml(element) {
  const latex = mathmlWaiting.get(element);
  mathmlWaiting.delete(element);
  const formula = element.firstChild;
  if (element.dataset.latex !== latex || !lacksMathml(formula)) {
    return;
  }
  const start = performance.now();
  const kept = typesetCopies.get(latex);
  let mathml = kept?.querySelector(':scope > .katex-mathml')?.cloneNode(true);
  if (!mathml) {
    mathml = buildMathml(latex);
    if (mathml && kept !== formula && lacksMathml(kept)) {
      giveMathml(kept, mathml.cloneNode(true));
    }
  }
  if (mathml) {
    giveMathml(formula, mathml);
  }
  spend(start);
}

function spend(start) {
  spent += performance.now() - start;
  if (!resetQueued) {
    // The budget is per task: it starts again once the running one ends.
    resetQueued = true;
    queueMicrotask(() => {
      spent = 0;
      resetQueued = false;
    });
  }
}

// A message port runs the next task without the clamped delay of nested timers.
const channel = new MessageChannel();
channel.port1.onmessage = () => {
  taskQueued = false;
  typesetWaiting(taskBudget);
};

// The first later task waits for the frame that shows what the snapshot typeset; the next
// ones follow each other, with the page free to draw and take taps in between.
function queueTask(afterFrame = true) {
  if (!katex) {
    loadKatex();
    return;
  }
  if (!taskQueued && (waiting.size > 0 || mathmlWaiting.size > 0)) {
    taskQueued = true;
    if (afterFrame) {
      requestAnimationFrame(() => channel.port2.postMessage(null));
    } else {
      channel.port2.postMessage(null);
    }
  }
}

// Labels in rows in sight come first, then those below sight, then those in rows far out of
// sight (rowSight.js), which are not drawn yet. The same order serves MathML.
const passes = [
  (element) => element.closest('.below-sight, .far') === null,
  (element) => element.closest('.far') === null,
  () => true,
];

function nearFirst(queue, work, budget, upTo = passes.length, least = 0) {
  let done = 0;
  for (const pass of passes.slice(0, upTo)) {
    for (const element of queue.keys()) {
      if (spent >= budget && done >= least) {
        return;
      }
      if (pass(element)) {
        work(element);
        done += 1;
      }
    }
  }
}

// MathML comes once no formula waits to be drawn.
function typesetWaiting(budget, withMathml = true) {
  if (!katex) {
    queueTask();
    return;
  }
  nearFirst(waiting, typeset, budget);
  if (withMathml && waiting.size === 0) {
    nearFirst(mathmlWaiting, addMathml, budget);
  }
  showWaiting();
  queueTask(false);
}

// The label's formula (data-latex) is typeset once the snapshot is in place (typesetSnapshot),
// or soon after when that snapshot's budget is spent; until then the label is empty.
export function typesetLabel(element) {
  formulaChanges += 1;
  element.replaceChildren();
  mathmlWaiting.delete(element);
  waiting.delete(element);
  if (failed) {
    element.textContent = element.dataset.latex ?? '';
    return;
  }
  waiting.add(element);
}

// Typesets the snapshot's new formulas in sight while the snapshot's budget lasts; the rest
// follow after the next frame.
export function typesetSnapshot() {
  if (katex) {
    nearFirst(waiting, typeset, snapshotBudget, 1, snapshotLeast);
  }
  showWaiting();
  queueTask();
}

// Whether a formula in sight still waits to be typeset.
function sightWaits() {
  for (const element of waiting) {
    if (passes[0](element)) {
      return true;
    }
  }
  return false;
}

// Runs work (drawing a view out of sight) in a task after a frame that showed every formula in
// sight typeset: what is out of sight never holds up what is in it.
export function afterSightDrawn(work) {
  requestAnimationFrame(() => setTimeout(() => {
    if (sightWaits()) {
      afterSightDrawn(work);
    } else {
      work();
    }
  }));
}

// A view other than a formula that is drawn a little later: until it is, #window shows it as
// waiting, like a formula, so that whoever waits for the window to be current waits for it too.
export function drawingWaits(element, waits) {
  if (waits) {
    otherWaiting.add(element);
  } else {
    otherWaiting.delete(element);
  }
  showWaiting();
}

// Counts the formulas given to labels, so that a list can tell whether its rows got new ones.
let formulaChanges = 0;
export function formulaChangeCount() {
  return formulaChanges;
}

// Typesets the waiting formulas of these rows now, whatever it costs: they were found in sight
// as the frame that shows them is drawn.
export function typesetRowsNow(rows) {
  if (!katex || rows.length === 0) {
    return;
  }
  for (const row of rows) {
    for (const label of row.querySelectorAll('[data-latex]')) {
      if (waiting.has(label)) {
        typeset(label);
      }
    }
  }
  showWaiting();
}

// Typesets every waiting formula now (before the page is captured, which leaves MathML out:
// that still comes in the later tasks).
export function typesetAll() {
  typesetWaiting(Infinity, false);
}
