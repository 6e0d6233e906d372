// The first calculator end to end in the browser: chosen in the grid, typed with the keypad,
// calculated, its typeset steps and chart on the solution tab, then found in the history and
// reopened with its inputs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { tap, waitForFrames, waitUntilCurrent } from './harness.mjs';
import { startCalculatorApp } from './calculator.mjs';

const appBinary = process.env.QUARVEL_APP; // scripts/web-tests sets it
const artifacts = process.env.QUARVEL_ARTIFACTS || path.resolve('test-artifacts');

let app;
let page;
let le;

before(async () => {
  app = await startCalculatorApp(appBinary);
  ({ page, calculator: le } = app);
});

after(async () => {
  await app?.stop();
});

test('typing with the keypad enables Calculate once the input can be solved', async () => {
  await le.open('LE');
  assert.equal(await le.isEnabled(le.calculateKey()), false);
  await le.type('p_1_x_1', '12');
  await le.delete();
  await le.type('p_1_y_1', '3');
  assert.equal(await le.isEnabled(le.calculateKey()), false);
  await le.type('m', '2');
  assert.deepEqual(await le.values(),
    { m: '2', n: '', p_1_x_1: '1', p_1_y_1: '3', p_2_x_2: '', p_2_y_2: '' });
  assert.equal(await le.isEnabled(le.calculateKey()), true);
  await page.screenshot({ path: path.join(artifacts, 'linear-function-input.png') });
});

test('Calculate shows the typeset steps and the line chart', async () => {
  await le.calculate();
  const steps = await le.solutionSteps(3);
  assert.equal(steps[0].title, 'Your Input');
  assert.ok(steps.some((step) => /Result/.test(step.title)), JSON.stringify(steps));
  const [chart] = await le.charts();
  assert.ok(chart, 'a chart is drawn');
  // y = 2x + 1 in the window [-10, 10], through the typed point (1, 3).
  assert.deepEqual(chart.xAxis[0], { min: -10, max: 10 });
  const points = chart.series.flatMap((series) => series.points);
  assert.ok(points.some(([x, y]) => x === 1 && y === 3), JSON.stringify(chart.series));
  await page.screenshot({ path: path.join(artifacts, 'linear-function-solution.png') });
});

test('the calculation is the newest history entry and reopens with its inputs', async () => {
  const rows = await le.history();
  await page.screenshot({ path: path.join(artifacts, 'linear-function-history.png') });
  await le.reopen(rows.first());
  assert.deepEqual(await le.values(),
    { m: '2', n: '', p_1_x_1: '1', p_1_y_1: '3', p_2_x_2: '', p_2_y_2: '' });
  // The restored input is checked at once.
  assert.equal(await le.isEnabled(le.calculateKey()), true);
});

test('a value the model refuses is marked and keeps Calculate off', async () => {
  await le.type('n', '1/0');
  assert.equal(await le.isEnabled(le.calculateKey()), false);
  await page.keyboard.press('Backspace');
  await waitUntilCurrent(page);
  assert.equal(await le.value('n'), '1/');
  await page.screenshot({ path: path.join(artifacts, 'linear-function-error.png') });
});

test('fields tapped in quick turns settle on the last one, with nothing posted after', async () => {
  const ids = ['m', 'n', 'p_1_x_1', 'p_1_y_1'];
  // No waiting between taps: snapshots answering earlier taps arrive after later ones.
  for (let round = 0; round < 5; round += 1) {
    for (const id of ids) {
      await le.input(id).click();
    }
  }
  await waitUntilCurrent(page);
  const posted = () => page.locator('#window').getAttribute('data-posted');
  const settled = await posted();
  await waitForFrames(page);
  await waitUntilCurrent(page);
  assert.equal(await posted(), settled);
  assert.equal(await page.evaluate(() => document.activeElement.closest('[data-aid]')?.dataset.aid), 'p_1_y_1');
});

test('the screen in dark mode', async () => {
  await page.emulateMedia({ colorScheme: 'dark' });
  await waitUntilCurrent(page);
  await le.screen().waitFor();
  await page.screenshot({ path: path.join(artifacts, 'linear-function-dark.png') });
  assert.equal(await le.key('7').count(), 1);
});

// The slope from two points names them "Right" and "Left": words, set upright, not a product of
// italic letters.
test('the slope from two points names its points in upright words', async () => {
  await page.emulateMedia({ colorScheme: 'light' });
  await tap(page.locator('[data-aid="toolbarRemoveButton"]'));
  for (const [id, text] of [['p_1_x_1', '2'], ['p_1_y_1', '2'], ['p_2_x_2', '1'], ['p_2_y_2', '3']]) {
    await le.type(id, text);
  }
  await le.calculate();
  const steps = await le.solutionSteps(6);
  const row = steps.findIndex((step) => step.latex.includes('y_{\\text{Right}}'));
  assert.ok(row >= 0, JSON.stringify(steps));
  const math = page.locator(`[data-aid="solutionTable"] > [data-row="${row}"] [data-aid="solutionStepMath"]`);
  await math.scrollIntoViewIfNeeded();
  const italic = await math.evaluate((label) => [...label.querySelectorAll('.katex-html .mathnormal')]
    .map((glyph) => glyph.textContent).sort().join(''));
  assert.equal(italic, 'mxxyy', `italic letters: ${italic}`);
  await page.screenshot({ path: path.join(artifacts, 'linear-function-two-points.png') });
});
