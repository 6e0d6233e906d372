// The binomial coefficient and combinatorics calculators in the browser: a mode picked on the
// control, the inputs typed with the keypad, every step typeset without KaTeX errors, then the
// history entry reopened in its mode.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { startCalculatorApp } from './calculator.mjs';

const appBinary = process.env.QUARVEL_APP; // scripts/web-tests sets it
const artifacts = process.env.QUARVEL_ARTIFACTS || path.resolve('test-artifacts');

let app;
let page;
let calculator;

// The solution cells may space LaTeX commands out; the blanks carry no meaning.
const squeezed = (latex) => latex.replace(/\s+/g, ' ');
const segment = (index) =>
  page.locator(`[data-aid="segmentedControl"] button[data-index="${index}"]`);

before(async () => {
  app = await startCalculatorApp(appBinary);
  page = app.page;
  calculator = app.calculator;
});

after(async () => {
  await app?.stop();
});

test('n over k is worked out, recorded and reopened in its mode', async () => {
  await calculator.open('BC');
  await calculator.dismissRating();
  await calculator.selectMode(1);
  await calculator.type('nTextField', '5');
  await calculator.type('kTextField', '3');
  await page.screenshot({ path: path.join(artifacts, 'binomial-coefficient-input.png') });

  await calculator.calculate();
  const steps = await calculator.solutionSteps(26);
  assert.equal(squeezed(steps[0].latex), 'n = 5 \\quad k = 3');
  assert.equal(squeezed(steps.at(-1).latex), '\\binom{5}{3} = 10');
  assert.ok(steps.every((step) => !step.latex || step.typeset));
  await page.screenshot({ path: path.join(artifacts, 'binomial-coefficient-solution.png') });

  const rows = await calculator.history();
  await calculator.reopen(rows.first());
  assert.equal(await segment(1).getAttribute('aria-selected'), 'true');
  assert.equal(await calculator.value('nTextField'), '5');
  assert.equal(await calculator.value('kTextField'), '3');
});

test('a permutation with repetition is worked out, recorded and reopened with its list', async () => {
  await calculator.open('CO');
  await calculator.dismissRating();
  await calculator.selectMode(1);
  await calculator.type('kTextField', '2;3');
  await calculator.type('nTextField', '5');
  assert.equal(await calculator.value('kTextField'), '2;3');
  await page.screenshot({ path: path.join(artifacts, 'combinatorics-input.png') });

  await calculator.calculate();
  const steps = await calculator.solutionSteps(19);
  assert.equal(squeezed(steps[0].latex),
    '\\text{Permutation with repetition} \\\\ n = 5 \\quad k = [2;3]');
  assert.equal(squeezed(steps.at(-1).latex),
    '\\frac{5!}{\\prod_{i=1}^{2}k_i!} = 10; \\quad k = [2;3]');
  assert.ok(steps.every((step) => !step.latex || step.typeset));
  await page.screenshot({ path: path.join(artifacts, 'combinatorics-solution.png') });

  const rows = await calculator.history();
  await calculator.reopen(rows.first());
  assert.equal(await segment(1).getAttribute('aria-selected'), 'true');
  assert.equal(await calculator.value('kTextField'), '2;3');
  assert.equal(await calculator.value('nTextField'), '5');
});
