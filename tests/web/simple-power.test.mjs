// The simple power calculator in the browser: the root layout chosen on its control, the radicand
// typed with the keypad, every step typeset with its coloured index, then the history entry
// reopened on the root layout.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { tap } from './harness.mjs';
import { startCalculatorApp } from './calculator.mjs';

const appBinary = process.env.QUARVEL_APP; // scripts/web-tests sets it
const artifacts = process.env.QUARVEL_ARTIFACTS || path.resolve('test-artifacts');

let app;
let page;
let spc;

const segment = (index) => page.locator(`[data-aid="segmentedControl"] button[data-index="${index}"]`);
// Both layouts hold a field of each id; the user acts on the one shown.
const visibleInput = (id) =>
  spc.screen().locator(`[data-kind="floatingLabelTextField"][data-aid="${id}"]:visible input`);

before(async () => {
  app = await startCalculatorApp(appBinary);
  page = app.page;
  spc = app.calculator;
});

after(async () => {
  await app?.stop();
});

test('a square root is worked out, recorded and reopened on the root layout', async () => {
  await spc.open('SPC');
  await tap(segment(1));
  assert.equal(await segment(1).getAttribute('aria-selected'), 'true');
  await tap(visibleInput('xTextField'));
  await spc.press('9');
  assert.equal(await visibleInput('xTextField').inputValue(), '9');
  assert.equal(await visibleInput('aTextField').inputValue(), '');
  await page.screenshot({ path: path.join(artifacts, 'simple-power-input.png') });

  await spc.calculate();
  const steps = await spc.solutionSteps(7);
  assert.equal(steps[0].latex, '\\sqrt[2]{9}');
  assert.ok(steps.some((step) => step.latex.includes('\\color{#ff3333}{2}')));
  assert.equal(steps.at(-2).latex, '\\sqrt[2]{9} = 3');
  assert.equal(steps.at(-1).latex, '\\sqrt[2]{9} = -3');
  assert.ok(steps.every((step) => !step.latex || step.typeset));
  await page.screenshot({ path: path.join(artifacts, 'simple-power-solution.png') });

  const rows = await spc.history();
  await spc.reopen(rows.first());
  assert.equal(await segment(1).getAttribute('aria-selected'), 'true');
  assert.equal(await visibleInput('xTextField').inputValue(), '9');
  assert.equal(await visibleInput('aTextField').inputValue(), '');
});
