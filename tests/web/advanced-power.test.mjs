// The advanced power calculator in the browser: mode E chosen on its control, the operator ":"
// picked from the popup, the inputs typed on the keypad, every coloured step typeset, then the
// history entry reopened on mode E with ":".
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { waitForFrames, waitUntilCurrent, tap } from './harness.mjs';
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

// A coloured fraction exponent stands at its base: 3^{2/3} is no "3  2/3".
test('a coloured fraction exponent stands at its base', async () => {
  await tap(page.locator('[data-kind="tabBar"] button', { hasText: 'Input' }));
  await apc.selectMode(4);
  const texts = { aTextField: '2', bTextField: '2/3', c1TextField: '-1', c2TextField: '3', yTextField: '3' };
  for (const [id, text] of Object.entries(texts)) {
    await apc.focus(id);
    while (await apc.value(id)) {
      await apc.delete();
    }
    await apc.type(id, text);
  }
  await apc.calculate();
  const steps = await apc.solutionSteps(6);
  const row = steps.findIndex((step) => step.latex.includes('^{\\frac{\\color'));
  assert.ok(row >= 0, JSON.stringify(steps));
  const math = page.locator(`[data-aid="solutionTable"] > [data-row="${row}"] [data-aid="solutionStepMath"]`);
  await math.scrollIntoViewIfNeeded();
  const gap = await math.evaluate((label) => {
    const glyphs = (element) => [...element.querySelectorAll('span')].filter((span) => span.children.length === 0
      && span.textContent.trim() && span.getBoundingClientRect().width > 0);
    const exponent = [...label.querySelectorAll('.katex-html .msupsub')].find((script) => script.querySelector('.mfrac'));
    const start = Math.min(...glyphs(exponent).map((glyph) => glyph.getBoundingClientRect().left));
    const base = glyphs(label.querySelector('.katex-html')).filter((glyph) => !exponent.contains(glyph)
      && glyph.getBoundingClientRect().right <= start + 1).at(-1);
    // In ems of the formula: a fraction keeps a little room at its sides, a thick space is 0.28 em.
    const em = parseFloat(getComputedStyle(label.querySelector('.katex')).fontSize);
    return (start - base.getBoundingClientRect().right) / em;
  });
  assert.ok(gap <= 0.2, `${steps[row].latex}: the exponent starts ${gap.toFixed(2)} em after its base`);
  await page.screenshot({ path: path.join(artifacts, 'advanced-power-fraction-exponent.png') });
  await tap(page.locator('[data-kind="tabBar"] button', { hasText: 'Input' }));
});

// Mode E holds six fields and the round operator button in one row: at every width each field
// takes a tap anywhere on it and is reached with the Tab key, and the button stays round.
test('in mode E every field takes a tap and the Tab key at every width', async () => {
  await apc.selectMode(4);
  const fields = ['c1TextField', 'xTextField', 'aTextField', 'c2TextField', 'yTextField', 'bTextField'];
  for (const width of [360, 420, 768, 1280, 1920]) {
    await page.setViewportSize({ width, height: 860 });
    await waitForFrames(page);
    await waitUntilCurrent(page);
    const row = await apc.screen().locator('[data-aid="modeEView"]').evaluate((view) => {
      const covered = [...view.querySelectorAll('input')].filter((input) => {
        const box = input.getBoundingClientRect();
        return [0.1, 0.5, 0.9].some((across) => [0.2, 0.5, 0.8].some((down) => {
          const hit = document.elementFromPoint(box.left + box.width * across, box.top + box.height * down);
          return !input.parentElement.contains(hit);
        }));
      }).map((input) => input.parentElement.dataset.aid);
      const button = view.querySelector('[data-aid="operatorButton"]').getBoundingClientRect();
      return { covered, button: { width: Math.round(button.width), height: Math.round(button.height) } };
    });
    assert.deepEqual(row.covered, [], `${width} px: fields partly covered`);
    assert.ok(Math.abs(row.button.width - row.button.height) <= 1, `${width} px: the operator button is ${JSON.stringify(row.button)}`);
    for (const id of fields) {
      await apc.focus(id);
    }
    await apc.focus(fields[0]);
    const reached = [];
    for (let step = 0; step < fields.length; step += 1) {
      await page.keyboard.press('Tab');
      await waitUntilCurrent(page);
      reached.push(await page.evaluate(() => document.activeElement?.closest('[data-aid]')?.dataset.aid));
    }
    assert.deepEqual(reached, [...fields.slice(1, 3), 'operatorButton', ...fields.slice(3)], `${width} px`);
  }
  await page.setViewportSize({ width: 390, height: 844 });
  await waitUntilCurrent(page);
});
