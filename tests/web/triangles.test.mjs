// The right triangle in the browser: the rows narrowed by a search, two legs typed into their rows
// with the keypad, every step of the network typeset, the history entry reopened with the legs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { startCalculatorApp } from './calculator.mjs';
import { waitUntilCurrent, tap } from './harness.mjs';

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

test('the right triangle with legs 3 and 4 is worked out, recorded and reopened', async () => {
  await calculator.open('RT');
  await page.locator('input[data-aid="searchBar"]').click();
  await page.keyboard.type('leg');
  await waitUntilCurrent(page);
  assert.deepEqual(Object.keys(await calculator.values()), ['a', 'b']);
  await calculator.type('a', '3');
  await calculator.type('b', '4');
  assert.equal(await calculator.value('a'), '3');
  assert.equal(await calculator.value('b'), '4');
  await page.screenshot({ path: path.join(artifacts, 'triangles-input.png') });

  await calculator.calculate();
  const steps = await calculator.solutionSteps(16);
  assert.equal(steps.at(-1).title, 'Finished');
  const hypotenuse = steps.find((step) => step.title === 'Hypotenuse c');
  assert.ok(hypotenuse, 'a step for the hypotenuse');
  assert.match(hypotenuse.latex, /= 5\\,\\mathrm\{m\}$/);
  await page.screenshot({ path: path.join(artifacts, 'triangles-solution.png') });

  const rows = await calculator.history();
  assert.equal(
    await rows.first().locator('[data-latex]').first().getAttribute('data-latex'),
    ' a = 3\\,\\mathrm{m}, b = 4\\,\\mathrm{m}');
  await calculator.reopen(rows.first());
  assert.equal(await calculator.value('a'), '3');
  assert.equal(await calculator.value('b'), '4');
  assert.equal(await calculator.value('c'), '');
});

test('the isosceles switch shows the nine rows of the obtuse triangle', async () => {
  await calculator.open('IT');
  const rows = () => calculator.screen().locator('[data-kind="floatingLabelTextField"]');
  assert.equal(await rows().count(), 18);
  await tap(calculator.screen().locator('[data-aid="triangleSwitch"]'));
  assert.equal(await rows().count(), 9);
  await page.screenshot({ path: path.join(artifacts, 'triangles-obtuse.png') });
});
