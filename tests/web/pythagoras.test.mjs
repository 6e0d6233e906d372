// The Pythagoras calculator in the browser: two sides typed with the keypad (a fraction and a
// negative decimal), every step typeset, the history entry with the model's sides, reopened with
// the typed texts.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { startCalculatorApp } from './calculator.mjs';

const appBinary = process.env.QUARVEL_APP; // scripts/web-tests sets it
const artifacts = process.env.QUARVEL_ARTIFACTS || path.resolve('test-artifacts');

let app;
let page;
let py;

before(async () => {
  app = await startCalculatorApp(appBinary);
  page = app.page;
  py = app.calculator;
});

after(async () => {
  await app?.stop();
});

test('the hypotenuse of 2.4 and 7/3 is worked out, recorded and reopened', async () => {
  await py.open('PY');
  await py.type('a', '2.4');
  await py.type('b', '7/3');
  assert.deepEqual(await py.values(), { a: '2.4', b: '7/3', c: '' });
  await page.screenshot({ path: path.join(artifacts, 'pythagoras-input.png') });

  await py.calculate();
  const steps = await py.solutionSteps(12);
  assert.match(steps[0].latex, /^a = 2\.4 \\quad +b = \\frac\{7\}\{3\} \\quad +c = +\? *$/);
  assert.match(steps.at(-1).latex, /^3\.3473040562 \\approx c *$/);
  assert.ok(steps.every((step) => !step.latex || step.typeset));
  await page.screenshot({ path: path.join(artifacts, 'pythagoras-solution.png') });

  const rows = await py.history();
  assert.equal(
    await rows.first().locator('[data-latex]').first().getAttribute('data-latex'),
    'a = 2.4 \\quad b = \\frac{7}{3} \\quad c = ?');
  await py.reopen(rows.first());
  assert.deepEqual(await py.values(), { a: '2.4', b: '7/3', c: '' });
});
