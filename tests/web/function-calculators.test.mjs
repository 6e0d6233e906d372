// The power-and-logarithmic-function and exponential-growth calculators end to end: chosen in
// the grid, typed with the keypad, calculated into typeset steps with the graph, then reopened
// from the history with their mode and texts.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { waitUntilCurrent, tap } from './harness.mjs';
import { startCalculatorApp } from './calculator.mjs';

const appBinary = process.env.QUARVEL_APP; // scripts/web-tests sets it
const artifacts = process.env.QUARVEL_ARTIFACTS || path.resolve('test-artifacts');

let app;
let page;
let calc;

before(async () => {
  app = await startCalculatorApp(appBinary);
  ({ page, calculator: calc } = app);
});

after(async () => {
  await app?.stop();
});

async function toInputTab() {
  await tap(page.locator('[data-kind="tabBar"] button', { hasText: 'Input' }));
}

test('PLF: the exponential form with its steps, graph and inverse', async () => {
  await calc.open('PLF');
  await calc.dismissRating();
  await calc.selectMode(1);
  await calc.type('aTextField', '3');
  await calc.type('bTextField', '2');
  await calc.type('dTextField', '4');
  await calc.press('-');
  await calc.type('xTextField', '1/2');
  await page.screenshot({ path: path.join(artifacts, 'power-function-input.png') });
  await calc.calculate();
  const steps = await calc.solutionSteps(20);
  // c = 0 is left out of the input line, as the steps leave it out.
  assert.match(steps[0].latex, /3\^\{2 x\} -4.*x=\\frac\{1\}\{2\}$/);
  assert.ok(steps.some((step) => step.title.includes('Inverse function')), JSON.stringify(steps));
  assert.match(steps.at(-1).latex, /^x = \\frac\{1\}\{2\} \\cdot \\log_\{3\}/);
  const [chart] = await calc.charts();
  assert.equal(chart.series.length, 2, JSON.stringify(chart));
  await page.locator('[data-aid="solutionTable"] [data-kind="chart"]').first().scrollIntoViewIfNeeded();
  await page.screenshot({ path: path.join(artifacts, 'power-function-graph.png') });
  await page.emulateMedia({ colorScheme: 'dark' });
  await waitUntilCurrent(page);
  await page.screenshot({ path: path.join(artifacts, 'power-function-solution-dark.png') });
  await page.emulateMedia({ colorScheme: 'light' });
});

test('PLF: the logarithmic form of empty fields shows its message steps', async () => {
  await toInputTab();
  await tap(page.locator('[data-aid="toolbarRemoveButton"]'));
  await calc.selectMode(0);
  await calc.calculate();
  const steps = await calc.solutionSteps(10);
  assert.match(steps[0].latex, /\\log_\{2\}/);
  assert.ok(await page.getByText('The function is not defined at x = 0.').isVisible());
  const [chart] = await calc.charts();
  assert.equal(chart.series.length, 2);
});

test('PLF: the calculation reopens from the history with its form and texts', async () => {
  const rows = await calc.history();
  // The newest row is the logarithmic form of empty fields, the one before it the typed one.
  await calc.reopen(rows.nth(1));
  assert.equal(await calc.value('aTextField'), '3');
  assert.equal(await calc.value('xTextField'), '1/2');
  assert.equal(await calc.value('cTextField'), '');
  const selected = page.locator('[data-aid="segmentedControl"] > button').nth(1);
  assert.equal(await selected.getAttribute('aria-selected'), 'true');
});

// log_2(x) typed in full: the input reads as the steps do, the domain keeps its space after "=",
// the exponentiation of both sides is written as such and the legend names the inverse whole.
test('PLF: log_2(x) with every parameter typed reads as written', async () => {
  await toInputTab();
  await tap(page.locator('[data-aid="toolbarRemoveButton"]'));
  await calc.selectMode(0);
  const texts = { aTextField: '2', bTextField: '1', cTextField: '0', dTextField: '0', xTextField: '1', zTextField: '1' };
  for (const [id, text] of Object.entries(texts)) {
    await calc.type(id, text);
  }
  await calc.calculate();
  const steps = await calc.solutionSteps(12);
  assert.match(steps[0].latex, /^f\\left\(x\\right\) = \\log_\{2\}\\left\(x\\right\)\\quad\s+\\quad\s+x=1$/);
  assert.ok(steps.every((step) => !step.latex.includes('\\wedge')), JSON.stringify(steps));
  const domain = page.locator('[data-aid="solutionTable"] [data-aid="solutionStepMath"][data-latex^="D = "]');
  assert.match(await domain.getAttribute('data-latex'), /^D = \\left\]0, \\infty\\right\[$/);
  const gap = await domain.evaluate((label) => {
    const glyphs = [...label.querySelectorAll('.katex-html span')].filter((span) => span.children.length === 0
      && span.textContent.trim() && span.getBoundingClientRect().width > 0);
    const sign = glyphs.findIndex((glyph) => glyph.textContent === '=');
    return glyphs[sign + 1].getBoundingClientRect().left - glyphs[sign].getBoundingClientRect().right;
  });
  assert.ok(gap >= 3, `the bracket stands ${gap} px after "="`);
  const [chart] = await calc.charts();
  assert.deepEqual(chart.series.map((series) => series.name), ['Log', 'Inverse function']);
  const legend = page.locator('[data-aid="solutionTable"] [data-kind="chart"] svg text', { hasText: 'Inverse function' });
  assert.equal(await legend.count(), 1);
  await page.screenshot({ path: path.join(artifacts, 'logarithmic-function-steps.png') });
  await legend.scrollIntoViewIfNeeded();
  await page.screenshot({ path: path.join(artifacts, 'logarithmic-function-graph.png') });
});

test('EGD: the example from the history is calculated with its growth curve', async () => {
  await calc.open('EGD');
  await calc.dismissRating();
  const rows = await calc.history();
  const example = rows.filter({ hasText: '1000' }).last();
  await calc.reopen(example);
  await calc.dismissRating();
  assert.equal(await calc.value('arpTextField'), '20');
  assert.equal(await calc.value('nTTextField'), '');
  assert.equal(await calc.isEnabled(calc.input('nTTextField')), false);
  const selected = page.locator('[data-aid="segmentedControl"] > button').nth(2);
  assert.equal(await selected.getAttribute('aria-selected'), 'true');
  await page.screenshot({ path: path.join(artifacts, 'growth-input.png') });
  await calc.calculate();
  const steps = await calc.solutionSteps(8);
  assert.match(steps[0].latex, /^N\\left\(t\\right\) = 1000 \\cdot a\^\{5\}/);
  assert.equal(steps.at(-1).title, 'Result');
  assert.match(steps.at(-1).latex, /2488\.32$/);
  const [chart] = await calc.charts();
  assert.equal(chart.series.length, 1, JSON.stringify(chart));
  await page.locator('[data-aid="solutionTable"] [data-kind="chart"]').first().scrollIntoViewIfNeeded();
  await page.screenshot({ path: path.join(artifacts, 'growth-graph.png') });
});

test('EGD: the time sought, recorded and reopened', async () => {
  await toInputTab();
  await tap(page.locator('[data-aid="toolbarRemoveButton"]'));
  await calc.selectMode(0);
  await calc.type('arpTextField', '2');
  await calc.type('n0TextField', '100');
  await calc.type('nTTextField', '800');
  assert.equal(await calc.isEnabled(calc.input('tTextField')), false);
  await calc.calculate();
  const steps = await calc.solutionSteps(9);
  assert.match(steps.at(-1).latex, /^3(\.0)? = t$/);
  const rows = await calc.history();
  await calc.reopen(rows.first());
  await calc.dismissRating();
  assert.equal(await calc.value('nTTextField'), '800');
  assert.equal(await calc.value('tTextField'), '');
});
