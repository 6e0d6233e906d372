// The find-x calculator in the browser: the typed equation typeset while typing, the steps of
// its solution, an error on the side at fault, and the screen in dark mode.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { waitUntilCurrent } from './harness.mjs';
import { startCalculatorApp } from './calculator.mjs';

const appBinary = process.env.QUARVEL_APP; // scripts/web-tests sets it
const artifacts = process.env.QUARVEL_ARTIFACTS || path.resolve('test-artifacts');

let app;
let page;
let fx;

const preview = () => fx.screen().locator('[data-aid="latexStringLabel"]');

before(async () => {
  app = await startCalculatorApp(appBinary);
  ({ page, calculator: fx } = app);
});

after(async () => {
  await app?.stop();
});

test('the preview typesets the equation key by key', async () => {
  await fx.open('FX');
  assert.equal(await preview().getAttribute('data-latex'), '0 = 0');
  await fx.type('left', '2*x^2');
  await fx.type('right', '8');
  assert.equal(await preview().getAttribute('data-latex'), '2 \\cdot x^{2} = 8');
  await preview().locator('.katex').first().waitFor();
  assert.equal(await fx.screen().locator('.katex-error').count(), 0);
  // An exponent still to be typed is typeset as well.
  await fx.type('right', '*x^');
  assert.equal(await preview().getAttribute('data-latex'), '2 \\cdot x^{2} = 8 \\cdot x^{}');
  await waitUntilCurrent(page);
  assert.equal(await fx.screen().locator('.katex-error').count(), 0);
  await fx.delete();
  await fx.delete();
  await fx.delete();
  assert.deepEqual(await fx.values(), { left: '2*x^2', right: '8' });
  await page.screenshot({ path: path.join(artifacts, 'find-x-input.png') });
});

test('Calculate shows every step and both solutions', async () => {
  await fx.calculate();
  const steps = await fx.solutionSteps(4);
  assert.equal(steps[0].title, 'Your Input');
  assert.equal(steps[0].latex, '2\\cdot x^{2} = 8');
  const results = steps.slice(steps.findIndex((step) => /Result/.test(step.title)));
  assert.deepEqual(results.map((step) => step.latex), ['x_{1} = -2', 'x_{2} = 2']);
  await page.screenshot({ path: path.join(artifacts, 'find-x-solution.png') });
});

test('a syntax error is marked on its side', async () => {
  await page.locator('[data-kind="tabBar"] button', { hasText: 'Input' }).click();
  await fx.screen().waitFor();
  await fx.type('right', '+');
  await fx.calculate();
  // The right side is marked, the left one keeps the neutral border.
  await page.waitForFunction(() => {
    const border = (id) => document.querySelector(`[data-kind="floatingLabelTextField"][data-aid="${id}"]`)
      ?.style.getPropertyValue('--border-color');
    return border('right') && border('right') !== border('left');
  });
  await page.screenshot({ path: path.join(artifacts, 'find-x-error.png') });
});

test('fractions before brackets, and a tiny root written so that it stays visible', async () => {
  await page.locator('[data-aid="toolbarRemoveButton"]').click();
  await waitUntilCurrent(page);
  assert.deepEqual(await fx.values(), { left: '', right: '' });
  await fx.type('left', '1/2*(x+4)');
  await fx.type('right', '1/3*(x-3)');
  await fx.calculate();
  assert.equal((await fx.solutionSteps(3)).at(-1).latex, 'x_{1} = -18');

  await page.locator('[data-kind="tabBar"] button', { hasText: 'Input' }).click();
  await fx.screen().waitFor();
  await page.locator('[data-aid="toolbarRemoveButton"]').click();
  await waitUntilCurrent(page);
  await fx.type('left', '1/x');
  await fx.type('right', '1000000');
  await fx.calculate();
  const steps = await fx.solutionSteps(3);
  assert.equal(steps.at(-1).latex, 'x_{1} = 1 \\cdot 10^{-6}');
  assert.ok(steps.at(-1).typeset);
  await page.screenshot({ path: path.join(artifacts, 'find-x-tiny-root.png') });
  await page.locator('[data-kind="tabBar"] button', { hasText: 'Input' }).click();
  await fx.screen().waitFor();
});

test('the screen in dark mode', async () => {
  await page.emulateMedia({ colorScheme: 'dark' });
  await waitUntilCurrent(page);
  await fx.screen().waitFor();
  await page.screenshot({ path: path.join(artifacts, 'find-x-dark.png') });
  assert.equal(await fx.key('x').count(), 1);
});
