// Charts in the browser: one chart row of each kind drawn by ECharts, KaTeX or SVG, and the unit
// circle's animation played in the page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { startProgram, openBrowser } from './harness.mjs';
import { waitUntilUnitCircleRests } from './calculator.mjs';

const artifacts = process.env.QUARVEL_ARTIFACTS || path.resolve('test-artifacts');

let program;
let browser;
let page;

const sheet = () => page.locator('[data-layer="presented"]');
const button = (title) => page.getByRole('button', { name: title, exact: true });
const row = (index) => sheet().locator(`[data-aid="chartRow${index}"]`);

before(async () => {
  program = await startProgram(process.env.QUARVEL_TEST_SCENE);
  browser = await openBrowser();
  // Tall enough to show every row at once.
  page = await browser.newPage({ viewport: { width: 390, height: 3400 } });
  page.on('pageerror', (error) => { throw error; });
  await page.goto(program.url);
  await button('Charts').click();
  await row(8).waitFor();
});

after(async () => {
  await browser?.close();
  await program?.stop();
});

test('every chart kind is drawn in its row', async () => {
  // ECharts rows: line, step, histogram, sine, tangent and the row of two curves.
  for (const index of [0, 1, 3, 4, 5, 6]) {
    await row(index).locator('.kind-chart svg path').first().waitFor({ state: 'attached' });
  }
  const titles = await sheet().locator('.kind-chart svg text').allTextContents();
  for (const title of ['Linear function', 'Distribution function', 'Histogram', 'Sin', 'Tan', 'Exp']) {
    assert.ok(titles.includes(title), `no chart titled ${title} in ${JSON.stringify(titles)}`);
  }
  // The π labels of the function graphs.
  assert.ok(titles.includes('π'), 'the sine graph has no π label');
  // The typeset distribution function.
  await row(2).locator('.katex').first().waitFor();
  assert.equal(await row(2).locator('.kind-latexLabel').count(), 8);
  // The tree: drawn circles and the leaf labels.
  const treeTexts = await row(7).locator('.kind-drawing text').allTextContents();
  assert.ok(treeTexts.some((text) => text.startsWith('12.5%')), JSON.stringify(treeTexts));
  // Each chart stays within its row.
  const boxes = await sheet().locator('[data-aid^="chartRow"]').evaluateAll((cells) => cells.map((cell) => {
    const chart = cell.querySelector('.view .view');
    return { row: cell.getBoundingClientRect().toJSON(), chart: chart?.getBoundingClientRect().toJSON() };
  }));
  assert.equal(boxes.length, 9);
  boxes.forEach(({ row: box, chart }, index) => {
    assert.ok(chart && chart.height > 0 && chart.y >= box.y - 0.5 && chart.bottom <= box.bottom + 0.5,
      `row ${index}: ${JSON.stringify(box)} does not hold ${JSON.stringify(chart)}`);
  });
});

test('a tooltip writes the calculator\'s places and each series goes by its own name', async () => {
  // The first jump of the step chart, (0, 0.25), whose calculator writes one place.
  const steps = row(1).locator('.chart');
  await steps.locator('svg path').first().waitFor({ state: 'attached' });
  await steps.evaluate((chart) => chart.chart.dispatchAction({ type: 'showTip', seriesIndex: 0, dataIndex: 0 }));
  await page.waitForFunction(() => document.querySelector('[data-aid="chartRow1"]').innerText.includes('F(X): '));
  const tooltip = await row(1).innerText();
  assert.match(tooltip, /x: 0\s+F\(X\): 0\.3(\s|$)/, tooltip);
  const names = async (index) => JSON.parse(await row(index).locator('.chart').getAttribute('data-chart')).series.map((series) => series.name);
  assert.deepEqual(await names(0), ['y', 'Points']);
  assert.deepEqual(await names(1), ['Jump points', 'F(X)']);
  assert.deepEqual(await names(3), ['k ≤ 1', 'k > 1']);
});

test('the unit circle animates its turns and ends on the angle', async () => {
  const circle = row(8);
  await button('Animate').click();
  // Arcs appear as layers named "animation" while the arrow turns.
  await circle.locator('[data-name="animation"]').first().waitFor();
  await page.waitForFunction(() => [...document.querySelectorAll('[data-aid="chartRow8"] .kind-label')]
    .some((label) => label.textContent === '400°'));
  await page.waitForFunction(() => document.querySelectorAll('[data-aid="chartRow8"] [data-name="animation"]').length === 4);
  const texts = await circle.locator('.kind-label').allTextContents();
  for (const text of ['400°', '40°', '0.77', '0.64']) {
    assert.ok(texts.includes(text), `${text} missing in ${JSON.stringify(texts)}`);
  }
  await waitUntilUnitCircleRests(circle, 'I');
  await sheet().screenshot({ path: path.join(artifacts, 'charts.png') });
});
