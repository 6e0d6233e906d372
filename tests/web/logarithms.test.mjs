// The logarithm calculators end to end: SL chosen in the grid, a task picked, typed with the
// keypad, calculated, its typeset steps, then reopened from the history with mode and texts;
// LI with its picture and a hidden field.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { waitUntilCurrent } from './harness.mjs';
import { startCalculatorApp } from './calculator.mjs';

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

test('SL: a task is picked, typed and calculated into typeset steps', async () => {
  await calc.open('SL');
  await calc.dismissRating();
  await calc.selectMode(2);
  await calc.type('aTextField', '2');
  await calc.type('bTextField', '8');
  await calc.type('xTextField', '6');
  await page.screenshot({ path: path.join(artifacts, 'simple-logarithm-input.png') });
  await calc.calculate();
  const steps = await calc.solutionSteps(9);
  assert.equal(steps[0].latex, '6 = \\log_{2}8^{c}');
  assert.equal(steps.at(-1).title, 'Result');
  assert.equal(steps.at(-1).latex, '2 = c');
  await page.screenshot({ path: path.join(artifacts, 'simple-logarithm-solution.png') });
});

test('SL: the calculation reopens from the history with its mode and texts', async () => {
  await page.locator('[data-kind="tabBar"] button', { hasText: 'Input' }).click();
  await waitUntilCurrent(page);
  await calc.selectMode(0);
  assert.ok(await calc.screen().locator('[data-aid="modeAView"]').isVisible());
  const rows = await calc.history();
  await calc.reopen(rows.first());
  assert.equal(await calc.value('cTextField'), '');
  assert.equal(await calc.value('xTextField'), '6');
  assert.equal(await calc.value('bTextField'), '8');
  const selected = page.locator('[data-aid="segmentedControl"] > button').nth(2);
  assert.ok(await calc.screen().locator('[data-aid="modeCView"]').isVisible());
  assert.equal(await selected.getAttribute('aria-selected'), 'true');
});

test('LI: the picture follows the identity and the steps typeset', async () => {
  await calc.open('LI');
  await calc.dismissRating();
  await calc.selectMode(5);
  for (const [id, text] of [['aTextField', '2'], ['bTextField', '2'], ['uTextField', '8'],
    ['vTextField', '2']]) {
    await calc.focus(id);
    for (let index = 0; index < 4; index += 1) await calc.delete();
    await calc.type(id, text);
  }
  await page.screenshot({ path: path.join(artifacts, 'logarithmic-identities-input.png') });
  await calc.calculate();
  const steps = await calc.solutionSteps(6);
  assert.equal(steps.at(-1).latex, '3 = 3');
  await page.emulateMedia({ colorScheme: 'dark' });
  await waitUntilCurrent(page);
  await page.screenshot({ path: path.join(artifacts, 'logarithmic-identities-solution-dark.png') });
  await page.emulateMedia({ colorScheme: 'light' });
});

test('SL: a fraction base and a negative summand typeset in every step', async () => {
  await calc.open('SL');
  await calc.dismissRating();
  await page.locator('[data-aid="toolbarRemoveButton"]').click();
  await waitUntilCurrent(page);
  await calc.open('SL');
  await calc.dismissRating();
  await calc.selectMode(3);
  await calc.type('aTextField', '1/2');
  await calc.type('bTextField', '8');
  await calc.type('cTextField', '2');
  await calc.type('dTextField', '1');
  await calc.press('-');
  await calc.calculate();
  const steps = await calc.solutionSteps(15);
  assert.equal(steps[0].latex, '\\left(\\frac{1}{2}\\right)^{2x -1} = 8');
  assert.match(steps.at(-1).latex, /^x = (\(-1\)|\\left\(-1\\right\))$/);
  assert.ok(steps.some((step) => step.title === 'Addition'), JSON.stringify(steps));
  await page.screenshot({ path: path.join(artifacts, 'simple-logarithm-negative-summand.png') });
});

// Types the texts into a cleared screen under the mode, calculates and checks the steps typeset.
async function calculateCase(mode, texts) {
  await page.locator('[data-kind="tabBar"] button', { hasText: 'Input' }).click();
  await waitUntilCurrent(page);
  await page.locator('[data-aid="toolbarRemoveButton"]').click();
  await waitUntilCurrent(page);
  await calc.selectMode(mode);
  for (const [id, text] of Object.entries(texts)) {
    await calc.type(id, text);
  }
  await calc.calculate();
  const steps = await calc.solutionSteps(2);
  assert.equal(steps.at(-1).title, 'Result', JSON.stringify(steps));
  return steps;
}

test('SL: every task and sought letter typesets its steps', async () => {
  await calc.open('SL');
  await calc.dismissRating();
  const cases = [
    [0, { aTextField: '1/2', bTextField: '8' }],
    [0, { bTextField: '8', xTextField: '3' }],
    [1, { bTextField: '8', xTextField: '3' }],
    [1, { aTextField: '2', xTextField: '-3' }],
    [2, { bTextField: '2', cTextField: '3', xTextField: '3' }],
    [2, { aTextField: '2', cTextField: '2', xTextField: '3' }],
    [2, { aTextField: '4', bTextField: '8', xTextField: '3' }],
  ];
  for (const [mode, texts] of cases) {
    await calculateCase(mode, texts);
  }
});

test('LI: every identity typesets its steps', async () => {
  await calc.open('LI');
  await calc.dismissRating();
  const shown = [['a', 'u', 'v'], ['a', 'u', 'v'], ['a', 'u', 'v'], ['a', 'u', 'v'], ['a', 'b', 'u']];
  const values = { a: '1/2', b: '3', u: '4', v: '0.5' };
  for (const [mode, letters] of shown.entries()) {
    const texts = Object.fromEntries(letters.map((letter) => [`${letter}TextField`, values[letter]]));
    await calculateCase(mode, texts);
  }
});
