// The sine-cosine-tangent and unit-circle calculators end to end: chosen in the grid, typed with
// the keypad, calculated into typeset steps with their graphs (and the animated circle), then
// reopened from the history.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { waitUntilCurrent } from './harness.mjs';
import { startCalculatorApp, waitUntilUnitCircleRests } from './calculator.mjs';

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

const functionLabel = () => page.locator('[data-aid="functionLabel"]');

test('SCT: the tangent of a = 2 with its steps and graph reopens on the tangent', async () => {
  await calc.open('SCT');
  await calc.dismissRating();
  await calc.selectMode(2);
  assert.equal(await functionLabel().innerText(), 'f(x) = a ‧ tan(b ‧ x)');
  await calc.type('a', '2');
  await page.screenshot({ path: path.join(artifacts, 'sct-input.png') });
  await calc.calculate();
  const steps = await calc.solutionSteps(10);
  assert.match(steps[0].latex, /a = 2/);
  assert.ok(steps.some((step) => step.title.includes('Pole')), JSON.stringify(steps));
  const charts = await calc.charts();
  assert.equal(charts.length, 1, JSON.stringify(charts));
  await page.screenshot({ path: path.join(artifacts, 'sct-solution.png') });
  await page.locator('[data-aid="solutionTable"] [data-kind="chart"]').first().scrollIntoViewIfNeeded();
  await page.screenshot({ path: path.join(artifacts, 'sct-graph.png') });

  const rows = await calc.history();
  await calc.reopen(rows.first());
  assert.equal(await calc.value('a'), '2');
  const selected = page.locator('[data-aid="segmentedControl"] > button').nth(2);
  assert.equal(await selected.getAttribute('aria-selected'), 'true');
  assert.equal(await functionLabel().innerText(), 'f(x) = a ‧ tan(b ‧ x)');
});

test('UC: 45° with its steps, the animated circle and both graphs reopens from the history', async () => {
  await calc.open('UC');
  await calc.dismissRating();
  await calc.type('α', '45');
  await calc.calculate();
  const steps = await calc.solutionSteps(20);
  assert.ok(steps.some((step) => /^b = (\\color\{#[0-9a-f]+\}\{ )?\\frac\{\\pi\}\{4\}/.test(step.latex)), JSON.stringify(steps));
  assert.ok(steps.some((step) => step.latex === 'Q = I'), JSON.stringify(steps));
  // The circle animates its arc as layers named "animation".
  await page.locator('[data-aid="solutionTable"] [data-name="animation"]').first().waitFor();
  const charts = await calc.charts();
  assert.equal(charts.length, 2, JSON.stringify(charts));
  await waitUntilUnitCircleRests(page.locator('[data-aid="solutionTable"] > *', { has: page.locator('[data-aid="animateAgainButton"]') }), 'I');
  await page.locator('[data-aid="solutionTable"] [data-kind="chart"]').first().scrollIntoViewIfNeeded();
  await page.screenshot({ path: path.join(artifacts, 'uc-solution.png') });
  await page.emulateMedia({ colorScheme: 'dark' });
  await waitUntilCurrent(page);
  await page.screenshot({ path: path.join(artifacts, 'uc-solution-dark.png') });
  await page.emulateMedia({ colorScheme: 'light' });

  const rows = await calc.history();
  await calc.reopen(rows.first());
  assert.equal(await calc.value('α'), '45');
  assert.equal(await calc.value('b'), '');
});
