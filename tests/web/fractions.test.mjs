// The simple fraction and the reduce-fraction calculators end to end in the browser: chosen in
// the grid, typed with the keypad, calculated, their typeset steps on the solution tab, then
// found in the history and reopened with their inputs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { waitUntilCurrent } from './harness.mjs';
import { startCalculatorApp } from './calculator.mjs';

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

async function reopenNewestHistoryEntry(name) {
  const rows = await calculator.history();
  await page.screenshot({ path: path.join(artifacts, `${name}-history.png`) });
  await calculator.reopen(rows.first());
}

test('simple fraction: keypad, typeset steps, history and reopen', async () => {
  await calculator.open('SFC');
  await calculator.type('a', '1');
  await calculator.type('b', '5');
  await calculator.type('c', '4');
  await calculator.type('d', '77');
  await calculator.delete();
  assert.deepEqual(await calculator.values(), { a: '1', b: '5', c: '4', d: '7' });
  await page.screenshot({ path: path.join(artifacts, 'simple-fraction-input.png') });

  await calculator.calculate();
  const steps = await calculator.solutionSteps(3);
  assert.equal(steps[0].title, 'Your Input');
  const result = steps.at(-1);
  assert.equal(result.title, 'Result');
  assert.match(result.latex, /\\frac\{27\}\{35\}/);
  await page.screenshot({ path: path.join(artifacts, 'simple-fraction-solution.png') });

  await reopenNewestHistoryEntry('simple-fraction');
  assert.deepEqual(await calculator.values(), { a: '1', b: '5', c: '4', d: '7' });
  assert.equal(await page.locator('[data-aid="signLabel"]').textContent(), '+');
});

test('reduce fraction: keypad, typeset steps, history and reopen', async () => {
  await calculator.open('RF');
  await calculator.type('a', '-0.6');
  await calculator.type('b', '-0.3');
  assert.deepEqual(await calculator.values(), { a: '-0.6', b: '-0.3' });
  await calculator.calculate();
  const steps = await calculator.solutionSteps(3);
  assert.equal(steps[0].title, 'Your Input');
  assert.equal(steps[0].latex, '\\frac{-0.6}{-0.3}');
  assert.equal(steps.at(-1).latex, '\\frac{-0.6}{-0.3} = 2');
  await page.screenshot({ path: path.join(artifacts, 'reduce-fraction-solution.png') });

  await reopenNewestHistoryEntry('reduce-fraction');
  assert.deepEqual(await calculator.values(), { a: '-0.6', b: '-0.3' });
});

test('the reduce-fraction screen in dark mode', async () => {
  await page.emulateMedia({ colorScheme: 'dark' });
  await waitUntilCurrent(page);
  await calculator.screen().waitFor();
  await page.screenshot({ path: path.join(artifacts, 'reduce-fraction-dark.png') });
  assert.equal(await calculator.key('/').count(), 1);
  assert.equal(await calculator.key('π').count(), 0);
});
