// The p-q formula and the AC method end to end in the browser: chosen in the grid, typed with the
// keypad, calculated, the steps typeset without KaTeX errors, then found in the history and
// reopened with their inputs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { waitUntilCurrent, tap } from './harness.mjs';
import { startCalculatorApp } from './calculator.mjs';
import { katexSource } from '../../web/src/katexOptions.js';

const appBinary = process.env.QUARVEL_APP; // scripts/web-tests sets it
const artifacts = process.env.QUARVEL_ARTIFACTS || path.resolve('test-artifacts');

let app;
let page;
let calculator;

before(async () => {
  app = await startCalculatorApp(appBinary);
  ({ page, calculator } = app);
});

after(async () => {
  await app?.stop();
});

// Opens the history and reopens its newest entry; returns the entry's typeset summary source.
async function reopenNewestHistoryEntry() {
  await tap(page.locator('[data-aid="menuButton"]'));
  await tap(page.locator('[data-aid="sideMenu"] [data-row]', { hasText: 'History' }));
  const rows = page.locator('[data-aid="historyTable"] [data-kind="tableCell"]');
  await rows.first().locator('.katex').first().waitFor();
  assert.equal(await page.locator('[data-aid="historyTable"] .katex-error').count(), 0);
  const summary = await rows.first().locator('[data-latex]').first().getAttribute('data-latex');
  await rows.first().click();
  await calculator.screen().waitFor();
  await waitUntilCurrent(page);
  return summary;
}

test('p-q formula: keypad input, typeset steps, history and reopening', async () => {
  await calculator.open('PQ');
  await calculator.type('p', '2');
  await calculator.type('q', '-3');
  assert.deepEqual(await calculator.values(), { p: '2', q: '-3' });
  await page.screenshot({ path: path.join(artifacts, 'pq-input.png') });
  await calculator.calculate();
  const steps = await calculator.solutionSteps(11);
  assert.equal(steps.length, 11);
  assert.match(steps[0].title, /Your Input/);
  assert.equal(steps[10].title, 'Result');
  // The solution screen tidies the LaTeX it shows ("1.0" is written 1).
  assert.match(steps[10].latex, /x_1 = 1(\.0)? .*x_2 = -3(\.0)?$/);
  await page.screenshot({ path: path.join(artifacts, 'pq-solution.png') });

  assert.equal(await reopenNewestHistoryEntry(), 'p = 2 \\quad q = -3');
  assert.deepEqual(await calculator.values(), { p: '2', q: '-3' });
});

test('AC method: sign key, typeset coloured steps, history and reopening', async () => {
  // The grid is laid out anew after the history pick: let it settle before a cell is tapped.
  await tap(page.locator('[data-kind="tabBar"] button', { hasText: 'Selection' }));
  await calculator.open('AC');
  await calculator.type('a', '1');
  await calculator.type('b', '5');
  // The sign key switches the sign of the whole number, twice back to where it was.
  await calculator.press('-');
  assert.equal(await calculator.value('b'), '-5');
  await calculator.press('-');
  assert.equal(await calculator.value('b'), '5');
  await calculator.type('c', '6');
  await calculator.calculate();
  const steps = await calculator.solutionSteps(20);
  const example = steps.find((step) => /Result/.test(step.title));
  assert.match(example?.latex ?? '', /= \\left\(1x \+ 2\\right\)\\left\(1x \+ 3\\right\)/);
  assert.ok(steps.some((step) => step.latex.includes('\\color{#5774f7}')));
  // Product and sum start their lines at the same place; the split of the middle term is a step
  // of its own, not the input again.
  for (const title of ['AC Method', 'Insert', 'Calculate']) {
    const starts = await lineStarts(steps.findIndex((step) => step.title.endsWith(title)));
    assert.equal(starts.length, 2, title);
    assert.ok(Math.abs(starts[0] - starts[1]) <= 1, `${title}: the lines start at ${starts.join(' and ')}`);
  }
  assert.deepEqual(steps.filter((step) => /Your Input/.test(step.title)).map((step) => step.title),
    ['Your Input', 'Step 1    Your Input']);
  assert.ok(steps.some((step) => step.title === 'Step 5    Split the middle term'));
  // Every "+" is set as an operator with its spaces, also next to the question marks of ?₁ and ?₂.
  const ordinaryPluses = await page.$$eval('[data-aid="solutionTable"] [data-aid="solutionStepMath"] .katex-html .mord',
    (glyphs) => glyphs.filter((glyph) => glyph.children.length === 0 && glyph.textContent === '+')
      .map((glyph) => glyph.closest('[data-aid="solutionStepMath"]').dataset.latex));
  assert.deepEqual(ordinaryPluses, []);
  await page.screenshot({ path: path.join(artifacts, 'ac-solution.png') });

  assert.equal(await reopenNewestHistoryEntry(), '1x^2 + 5x + 6');
  assert.deepEqual(await calculator.values(), { a: '1', b: '5', c: '6' });
  await page.screenshot({ path: path.join(artifacts, 'ac-reopened.png') });
});

// Where each line of a step's aligned formula starts on the page (its leftmost glyph).
async function lineStarts(row) {
  const label = page.locator(`[data-aid="solutionTable"] > [data-row="${row}"] [data-aid="solutionStepMath"]`);
  await label.scrollIntoViewIfNeeded();
  return label.evaluate((element) => {
    const starts = [];
    for (const column of element.querySelectorAll('.mtable > [class*="col-align"]')) {
      [...(column.querySelector('.vlist')?.children ?? [])].forEach((line, index) => {
        const glyphs = [...line.querySelectorAll('*')].filter((glyph) => !glyph.classList.contains('pstrut')
          && glyph.textContent.trim() && glyph.getBoundingClientRect().width > 0);
        if (glyphs.length) {
          starts[index] = Math.min(starts[index] ?? Infinity, ...glyphs.map((glyph) => glyph.getBoundingClientRect().left));
        }
      });
    }
    return starts.filter((start) => start !== undefined);
  });
}

// Typeset labels on the page whose formula has no MathML for screen readers, or the MathML of
// another LaTeX than the label's.
async function labelsWithoutTheirMathml() {
  const labels = await page.$$eval('[data-latex]', (elements) => elements
    .filter((label) => label.querySelector('.katex'))
    .map((label) => ({
      latex: label.dataset.latex,
      annotation: label.querySelector('.katex > .katex-mathml > math annotation')?.textContent ?? null,
    })));
  assert.ok(labels.length > 0);
  return labels.filter((label) => label.annotation !== katexSource(label.latex));
}

test('every typeset formula gets its MathML: fresh, and copied before or after it came', async () => {
  await tap(page.locator('[data-kind="tabBar"] button', { hasText: 'Selection' }));
  await calculator.open('PQ');
  await calculator.dismissRating();
  // Values no earlier test used: their formulas are typeset anew.
  for (const [id, text] of [['p', '3'], ['q', '-4']]) {
    await calculator.focus(id);
    for (let index = 0; index < 4; index += 1) await calculator.delete();
    await calculator.type(id, text);
  }
  await calculator.calculate();
  const steps = await calculator.solutionSteps(11);
  assert.match(steps[0].latex, /q = -4$/);
  assert.deepEqual(await labelsWithoutTheirMathml(), []);

  // q = -5 and at once back to -4, without waiting in between: the rows come back as copies of
  // the first solution's formulas, made after those got their MathML.
  const inputTab = page.locator('[data-kind="tabBar"] button', { hasText: 'Input' });
  for (const target of [inputTab, calculator.deleteKey(), calculator.key('5'), calculator.calculateKey(),
    inputTab, calculator.deleteKey(), calculator.key('4'), calculator.calculateKey()]) {
    await target.click();
  }
  await waitUntilCurrent(page);
  assert.match((await calculator.solutionSteps(11))[0].latex, /q = -4$/);
  assert.deepEqual(await labelsWithoutTheirMathml(), []);

  // The history lists this example twice: the second entry is a copy of the first, made before
  // the first got its MathML.
  const rows = await calculator.history();
  await waitUntilCurrent(page);
  assert.ok(await rows.count() >= 2);
  assert.deepEqual(await labelsWithoutTheirMathml(), []);
});
