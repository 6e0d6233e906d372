// The binomial-formula calculator in the browser: a formula chosen on its control, numbers and
// letters typed with the keypad, every step typeset, then a history entry reopened with its
// terms and its formula.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { waitUntilCurrent, tap } from './harness.mjs';
import { startCalculatorApp } from './calculator.mjs';

const appBinary = process.env.QUARVEL_APP; // scripts/web-tests sets it
const artifacts = process.env.QUARVEL_ARTIFACTS || path.resolve('test-artifacts');

let app;
let page;
let bf;

const segment = (index) => page.locator(`[data-aid="choosenFormula"] button[data-index="${index}"]`);

// The solution cell sizes the brackets with \left and \right; the model writes them plain.
const plain = (latex) => latex.replaceAll('\\left(', '(').replaceAll('\\right)', ')');

async function chooseFormula(index) {
  await tap(segment(index));
  assert.equal(await segment(index).getAttribute('aria-selected'), 'true');
  const picture = page.locator('[data-aid="formulaImageView"] img, img[data-aid="formulaImageView"]');
  assert.match(await picture.first().getAttribute('src'), new RegExp(`bf_form${index}`));
}

async function showInputTab() {
  await tap(page.locator('[data-kind="tabBar"] button', { hasText: 'Input' }));
  await bf.screen().waitFor();
  await waitUntilCurrent(page);
}

before(async () => {
  app = await startCalculatorApp(appBinary);
  ({ page, calculator: bf } = app);
});

after(async () => {
  await app?.stop();
});

test('the third formula computes the number', async () => {
  await bf.open('BF');
  await chooseFormula(2);
  await bf.type('a', '5');
  await bf.type('b', '3');
  await page.screenshot({ path: path.join(artifacts, 'binomial-formula-input.png') });
  await bf.calculate();
  const steps = await bf.solutionSteps(3);
  assert.equal(plain(steps.at(-1).latex), '(5 + 3) \\cdot (5 - 3) = 16');
  assert.ok(steps.at(-1).typeset);
});

test('letters take the quick and the full solution, every step typeset', async () => {
  await showInputTab();
  // Clear all empties the terms and keeps the formula.
  await tap(page.locator('[data-aid="toolbarRemoveButton"]'));
  assert.deepEqual(await bf.values(), { a: '', b: '' });
  assert.equal(await segment(2).getAttribute('aria-selected'), 'true');
  await chooseFormula(0);
  await bf.focus('a');
  await bf.press('x/y');
  // The letter key hands on to b.
  await bf.press('x/y');
  assert.deepEqual(await bf.values(), { a: 'x', b: 'y' });
  await bf.calculate();
  const steps = await bf.solutionSteps(14);
  assert.equal(steps.length, 14);
  assert.equal(steps[2].title, 'Quick Solution');
  assert.equal(plain(steps[2].latex), '(a + b)^2 = a^2 + 2 \\cdot a \\cdot b + b^2');
  await page.screenshot({ path: path.join(artifacts, 'binomial-formula-solution.png'), fullPage: true });
});

test('a history entry reopens with its terms and its formula', async () => {
  await tap(page.locator('[data-aid="menuButton"]'));
  await tap(page.locator('[data-aid="sideMenu"] [data-row]', { hasText: 'History' }));
  const rows = page.locator('[data-aid="historyTable"] [data-kind="tableCell"]');
  await rows.nth(1).locator('.katex').first().waitFor();
  assert.equal(await page.locator('[data-aid="historyTable"] .katex-error').count(), 0);
  await rows.nth(1).click();
  await bf.screen().waitFor();
  await waitUntilCurrent(page);
  assert.deepEqual(await bf.values(), { a: '5', b: '3' });
  assert.equal(await segment(2).getAttribute('aria-selected'), 'true');
  await page.screenshot({ path: path.join(artifacts, 'binomial-formula-reopened.png') });
});

test('the screen in dark mode', async () => {
  await page.emulateMedia({ colorScheme: 'dark' });
  await waitUntilCurrent(page);
  await bf.screen().waitFor();
  assert.deepEqual(await bf.values(), { a: '5', b: '3' });
  await page.screenshot({ path: path.join(artifacts, 'binomial-formula-dark.png') });
  assert.equal(await bf.key('x/y').count(), 1);
});
