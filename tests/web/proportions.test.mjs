// The rule of proportion and the percentage calculators end to end in the browser: chosen in the
// grid, typed with the keypad, calculated, their typeset steps (the \quad| bars and the \text
// names) on the solution tab, then found in the history and reopened with their inputs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { waitUntilCurrent } from './harness.mjs';
import { startCalculatorApp } from './calculator.mjs';

const appBinary = process.env.QUARVEL_APP; // scripts/web-tests sets it
const artifacts = process.env.QUARVEL_ARTIFACTS || path.resolve('test-artifacts');

// The solution screen spaces the LaTeX for reading; the blanks are checked by the model tests.
const compact = (latex) => latex.replace(/\s+/g, '');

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

test('rule of proportion: keypad, typeset steps, history and reopen', async () => {
  await calculator.open('ROP');
  await calculator.type('a', '3');
  await calculator.type('b', '4');
  await calculator.type('d', '8');
  // Three terms given: the fourth takes no input.
  assert.equal(await calculator.isEnabled(calculator.input('c')), false);
  await page.screenshot({ path: path.join(artifacts, 'rule-of-proportion-input.png') });

  await calculator.calculate();
  const steps = await calculator.solutionSteps(5);
  assert.deepEqual(steps.map((step) => step.title), [
    'Your Input', 'Step 1    Convert', 'Step 2    Multiplication', 'Step 3    Division',
    'Step 4    Result',
  ]);
  assert.equal(compact(steps[1].latex), compact('\\frac{3}{4} = \\frac{c}{8}\\quad| \\cdot8'));
  assert.equal(compact(steps.at(-1).latex), 'c=6');
  await page.screenshot({ path: path.join(artifacts, 'rule-of-proportion-solution.png') });

  const rows = await calculator.history();
  await page.screenshot({ path: path.join(artifacts, 'rule-of-proportion-history.png') });
  await calculator.reopen(rows.first());
  assert.deepEqual(await calculator.values(), { a: '3', b: '4', c: '', d: '8' });
});

test('percentage: keypad, typeset steps, history and reopen', async () => {
  await calculator.open('PC');
  await calculator.type('UIPCpart', '1');
  await calculator.type('UIPCpercent', '44');
  assert.equal(await calculator.isEnabled(calculator.input('UIPCwhole')), false);
  await page.screenshot({ path: path.join(artifacts, 'percentage-input.png') });

  await calculator.calculate();
  const steps = await calculator.solutionSteps(6);
  // The continuation of Convert has no title and no number.
  assert.deepEqual(steps.map((step) => step.title), [
    'Your Input', 'Step 1    Convert', '', 'Step 2    Multiplication', 'Step 3    Division',
    'Step 4    Result',
  ]);
  assert.equal(compact(steps[2].latex),
    compact('1 = \\frac{44}{100}\\cdot \\text{Whole}\\quad| \\cdot100 :44'));
  assert.equal(compact(steps.at(-1).latex), compact('\\text{Whole} \\approx 2.2727272727'));
  await page.screenshot({ path: path.join(artifacts, 'percentage-solution.png') });

  const rows = await calculator.history();
  await calculator.reopen(rows.first());
  assert.deepEqual(await calculator.values(),
    { UIPCpart: '1', UIPCwhole: '', UIPCpercent: '44', UIPCfull: '100' });
});

test('the percentage screen in dark mode keeps the hundred per cent', async () => {
  await page.emulateMedia({ colorScheme: 'dark' });
  await waitUntilCurrent(page);
  await calculator.screen().waitFor();
  await page.screenshot({ path: path.join(artifacts, 'percentage-dark.png') });
  assert.equal(await calculator.value('UIPCfull'), '100');
  assert.equal(await calculator.isEnabled(calculator.input('UIPCfull')), false);
  await page.emulateMedia({ colorScheme: 'light' });
  await waitUntilCurrent(page);
});
