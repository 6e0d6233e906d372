// The body calculators in the browser: the sphere's table takes r by keypad, its solution steps
// (two lines each) are typeset, the history entry reopens the table with r; a pyramid edge of 0
// marks its row.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { startCalculatorApp } from './calculator.mjs';

const appBinary = process.env.QUARVEL_APP; // scripts/web-tests sets it
const artifacts = process.env.QUARVEL_ARTIFACTS || path.resolve('test-artifacts');

let app;
let page;
let calculator;

before(async () => {
  app = await startCalculatorApp(appBinary);
  page = app.page;
  calculator = app.calculator;
});

after(async () => {
  await app?.stop();
});

test('the sphere of radius 3 is worked out, recorded and reopened', async () => {
  await calculator.open('SC');
  await calculator.type('r', '3');
  assert.equal(await calculator.value('r'), '3');
  await page.screenshot({ path: path.join(artifacts, 'bodies-input.png') });

  await calculator.calculate();
  const steps = await calculator.solutionSteps(5);
  assert.equal(steps.at(-1).title, 'Missing input to calculate ...');
  const volume = steps.find((step) => step.title === 'Volume of the sphere');
  assert.ok(volume, 'a step for the volume');
  // The formula, a line break, the values put in and the rounded result, units upright.
  assert.match(volume.latex,
    /^V = .* \\\\ +\\ldots = .*3\\,\\mathrm\{m\}\\right\)\^\{3\} \\approx 113\.10\\,\\mathrm\{m\}\^\{3\}$/);
  await page.screenshot({ path: path.join(artifacts, 'bodies-solution.png') });

  const rows = await calculator.history();
  assert.equal(
    await rows.first().locator('[data-latex]').first().getAttribute('data-latex'), ' r = 3\\,\\mathrm{m}');
  await calculator.reopen(rows.first());
  assert.equal(await calculator.value('r'), '3');
  assert.equal(await calculator.value('d'), '');
});

test('a pyramid edge of 0 marks its row', async () => {
  await calculator.open('PM');
  await calculator.type('a', '0');
  await calculator.calculate();
  // The edge a is marked, the edge b keeps the neutral border.
  await page.waitForFunction(() => {
    const border = (id) => document.querySelector(`[data-kind="floatingLabelTextField"][data-aid="${id}"]`)
      ?.style.getPropertyValue('--border-color');
    return border('a') && border('a') !== border('b');
  });
  assert.equal(await calculator.value('a'), '0');
  await page.screenshot({ path: path.join(artifacts, 'bodies-error.png') });
});
