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

// Probabilities that do not add up to 1 are refused with a toast near the bottom of the window:
// its text stands in the middle of its box, as a label's does.
test('probabilities that miss 1 are refused in a toast, its text in the middle of its box', async () => {
  await tap(page.locator('[data-aid="toolbarRemoveButton"]'));
  await calculator.selectMode(1);
  await calculator.type('event0', '1');
  await calculator.type('probability0', '0.5');
  await calculator.type('event1', '2');
  await calculator.type('probability1', '0.2');
  await calculator.calculate();
  const toast = page.locator('[data-kind="toast"]', { hasText: 'The probabilities must add up to 1.' });
  await toast.waitFor();
  const { box, text } = await toast.evaluate((element) => {
    const range = document.createRange();
    range.selectNodeContents(element);
    const { top, bottom } = range.getBoundingClientRect();
    const frame = element.getBoundingClientRect();
    return { box: (frame.top + frame.bottom) / 2, text: (top + bottom) / 2 };
  });
  assert.ok(Math.abs(box - text) <= 2, `the text's middle lies ${(text - box).toFixed(1)} px from its box's`);
  await page.screenshot({ path: path.join(artifacts, 'quick-stochastics-toast.png') });
});
