// The advanced power calculator in the browser: mode E chosen on its control, the operator ":"
// picked from the popup, the inputs typed on the keypad, every coloured step typeset, then the
// history entry reopened on mode E with ":".
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { waitUntilCurrent, tap } from './harness.mjs';
import { startCalculatorApp } from './calculator.mjs';

const appBinary = process.env.QUARVEL_APP; // scripts/web-tests sets it
const artifacts = process.env.QUARVEL_ARTIFACTS || path.resolve('test-artifacts');

let app;
let page;
let apc;

const segment = (index) => page.locator(`[data-aid="segmentedControl"] button[data-index="${index}"]`);
const operatorButton = () => apc.screen().locator('[data-aid="operatorButton"]:visible');

before(async () => {
  app = await startCalculatorApp(appBinary);
  page = app.page;
  apc = app.calculator;
});

after(async () => {
  await app?.stop();
});

test('a quotient of two powers is simplified, recorded and reopened on mode E', async () => {
  await apc.open('APC');
  await apc.dismissRating();
  await apc.selectMode(4);
  assert.equal(await segment(4).getAttribute('aria-selected'), 'true');
  assert.equal((await operatorButton().textContent()).trim(), '+');

  await tap(operatorButton());
  const popover = page.locator('[data-layer="presented"][data-presentation="popover"]');
  await popover.waitFor();
  await popover.locator('[data-row="3"]').click();
  await popover.waitFor({ state: 'detached' });
  await waitUntilCurrent(page);
  assert.equal((await operatorButton().textContent()).trim(), ':');

  await apc.type('aTextField', '2');
  await apc.type('bTextField', '-3');
  await apc.type('c1TextField', '6');
  await apc.type('c2TextField', '3');
  assert.equal(await apc.value('bTextField'), '-3');
  await page.screenshot({ path: path.join(artifacts, 'advanced-power-input.png') });

  await apc.calculate();
  const steps = await apc.solutionSteps(8);
  const input = '\\left(6 \\cdot x^{2}\\right) : \\left(3 \\cdot y^{-3}\\right)';
  assert.equal(steps[0].latex, input);
  assert.ok(steps.some((step) => step.latex.includes('\\color{#5774f7}')));
  assert.ok(steps.some((step) => step.latex.includes('\\color{#bf5afa}')));
  assert.equal(steps.at(-1).latex, `${input} = 2 \\cdot \\frac{ x^{2}}{\\frac{1}{ y^{3}}}`);
  await page.screenshot({ path: path.join(artifacts, 'advanced-power-solution.png') });

  const rows = await apc.history();
  await apc.reopen(rows.first());
  assert.equal(await segment(4).getAttribute('aria-selected'), 'true');
  assert.equal((await operatorButton().textContent()).trim(), ':');
  assert.equal(await apc.value('bTextField'), '-3');
  assert.equal(await apc.value('xTextField'), '');
});
