// The hypothesis test calculator in the browser: a decision rule in mode C typed with the keypad,
// every step typeset, recorded and reopened in mode C; then the type I error of a two-sided
// acceptance region in mode A.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { tap } from './harness.mjs';
import { startCalculatorApp } from './calculator.mjs';

const appBinary = process.env.QUARVEL_APP; // scripts/web-tests sets it
const artifacts = process.env.QUARVEL_ARTIFACTS || path.resolve('test-artifacts');

let app;
let page;
let httie;

const segment = (index) => page.locator(`[data-aid="segmentedControl"] button[data-index="${index}"]`);

before(async () => {
  app = await startCalculatorApp(appBinary);
  page = app.page;
  httie = app.calculator;
});

after(async () => {
  await app?.stop();
});

test('a critical value is worked out, recorded and reopened in its mode', async () => {
  await httie.open('HTTIE');
  await httie.dismissRating();
  await httie.selectMode(2);
  assert.equal(await segment(2).getAttribute('aria-selected'), 'true');
  await httie.type('alphaTextField', '0.05');
  await httie.type('h0TextField', '0.5');
  await httie.type('nTextField', '20');
  assert.equal(await httie.value('alphaTextField'), '0.05');
  await page.screenshot({ path: path.join(artifacts, 'hypothesis-test-input.png') });

  await httie.calculate();
  const steps = await httie.solutionSteps(8);
  // The solution screen tidies the LaTeX (spacing, \\left( ... \\right)): compare its parts.
  assert.ok(steps[0].latex.includes('\\alpha = 0.05'), steps[0].latex);
  assert.ok(steps.some((step) => /^k = 5$/.test(step.latex)));
  assert.ok(steps.at(-1).latex.includes('A_{2}') && steps.at(-1).latex.includes('6, ..., 20'),
    steps.at(-1).latex);
  await page.screenshot({ path: path.join(artifacts, 'hypothesis-test-solution.png') });

  const rows = await httie.history();
  await httie.reopen(rows.first());
  assert.equal(await segment(2).getAttribute('aria-selected'), 'true');
  assert.equal(await httie.value('alphaTextField'), '0.05');
  assert.equal(await httie.value('h0TextField'), '0.5');
  assert.equal(await httie.value('nTextField'), '20');
});

test('the type I error of a two-sided acceptance region', async () => {
  await httie.selectMode(0);
  assert.equal(await segment(0).getAttribute('aria-selected'), 'true');
  await httie.type('k1TextField', '3');
  await httie.type('k2TextField', '7');
  await httie.type('nTextField', '');
  await httie.delete();
  await httie.delete();
  await httie.press('1', '0');
  await page.screenshot({ path: path.join(artifacts, 'hypothesis-test-mode-a.png') });
  await httie.calculate();
  const steps = await httie.solutionSteps(38);
  assert.ok(steps[0].latex.includes('n = 10'), steps[0].latex);
  assert.ok(steps[1].latex.includes('\\bar{A}'), steps[1].latex);
  // α = 912/1024 = 0.890625, rounded from the sum itself.
  assert.ok(steps.at(-1).latex.includes('0.89063'), steps.at(-1).latex);
  await page.screenshot({ path: path.join(artifacts, 'hypothesis-test-mode-a-solution.png'),
    fullPage: true });
});

// n 10, H0 0.25, α 0.05: P(X <= 0) ≈ 0.056 is already beyond α, so "<=" has no critical value and
// "<" has k = 0 (P(X < 0) = 0); both say so under "Result".
test('a rule without a critical value says so, and k = 0 is stated', async () => {
  await tap(page.locator('[data-kind="tabBar"] button', { hasText: 'Input' }));
  await httie.selectMode(2);
  for (const [id, text] of [['alphaTextField', '0.05'], ['h0TextField', '0.25'], ['nTextField', '10']]) {
    await httie.focus(id);
    while (await httie.value(id)) {
      await httie.delete();
    }
    await httie.type(id, text);
  }
  await httie.calculate();
  await httie.solutionSteps(4);
  const result = page.locator('[data-aid="solutionStepCell"]', { hasText: 'Result' });
  assert.equal(await result.locator('[data-aid="solutionStepMessage"]').textContent(),
    'There is no critical value k.');
  await result.scrollIntoViewIfNeeded();
  await page.screenshot({ path: path.join(artifacts, 'hypothesis-test-no-critical-value.png') });

  await tap(page.locator('[data-kind="tabBar"] button', { hasText: 'Input' }));
  await httie.selectMode(3);
  await httie.calculate();
  const steps = await httie.solutionSteps(10);
  assert.ok(steps.some((step) => step.title === 'Result' && /^k = 0$/.test(step.latex)), JSON.stringify(steps));
  assert.ok(steps.some((step) => /\\leq -1(\\right)?\) = 0 \\leq 0\.05/.test(step.latex)), JSON.stringify(steps));
  await page.screenshot({ path: path.join(artifacts, 'hypothesis-test-k-zero.png') });
});
