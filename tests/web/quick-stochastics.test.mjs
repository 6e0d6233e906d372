// The quick-stochastics calculator in the browser: values typed into numbered rows, a row added,
// distribution mode with probabilities, every step typeset without KaTeX errors, then the
// history entry reopened with its rows and mode.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { startCalculatorApp } from './calculator.mjs';
import { tap } from './harness.mjs';

const appBinary = process.env.QUARVEL_APP; // scripts/web-tests sets it
const artifacts = process.env.QUARVEL_ARTIFACTS || path.resolve('test-artifacts');

let app;
let page;
let calculator;

const squeezed = (latex) => latex.replace(/\s+/g, ' ');
const segment = (index) =>
  page.locator(`[data-aid="segmentedControl"] button[data-index="${index}"]`);
const tableRows = () => page.locator('[data-aid="inputTableView"] [data-kind="tableCell"]');

before(async () => {
  app = await startCalculatorApp(appBinary);
  page = app.page;
  calculator = app.calculator;
});

after(async () => {
  await app?.stop();
});

test('a distribution typed into added rows is worked out, recorded and reopened', async () => {
  await calculator.open('QS');
  await calculator.dismissRating();
  assert.equal(await tableRows().count(), 3); // two rows and the add row
  await tap(tableRows().last());
  assert.equal(await tableRows().count(), 4);

  await calculator.selectMode(1);
  await calculator.type('event0', '1');
  await calculator.type('probability0', '0.2');
  await calculator.type('event1', '2');
  await calculator.type('probability1', '0.3');
  await calculator.type('event2', '4');
  await calculator.type('probability2', '0.5');
  await page.screenshot({ path: path.join(artifacts, 'quick-stochastics-input.png') });

  await calculator.calculate();
  const steps = await calculator.solutionSteps(22);
  // The solution screen may size the brackets (\left( ... \right)).
  assert.match(squeezed(steps[0].latex), /^x_i = \[1;2;4\] \\\\ P.*= \[0\.2;0\.3;0\.5\]$/);
  assert.equal(squeezed(steps.at(-1).latex), '\\sigma \\approx 1.249');
  assert.ok(steps.every((step) => !step.latex || step.typeset));
  await page.screenshot({ path: path.join(artifacts, 'quick-stochastics-solution.png') });

  const rows = await calculator.history();
  await calculator.reopen(rows.first());
  assert.equal(await segment(1).getAttribute('aria-selected'), 'true');
  assert.equal(await tableRows().count(), 4);
  assert.equal(await calculator.value('event2'), '4');
  assert.equal(await calculator.value('probability2'), '0.5');
});
