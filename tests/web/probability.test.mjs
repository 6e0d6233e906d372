// The Bernoulli experiment, Bernoulli formula and binomial distribution calculators in the
// browser: inputs typed with the keypad, every step typeset without KaTeX errors, the histogram,
// the distribution function and the probability tree drawn, and a history entry reopened in its
// mode.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { startCalculatorApp } from './calculator.mjs';

const appBinary = process.env.QUARVEL_APP; // scripts/web-tests sets it
const artifacts = process.env.QUARVEL_ARTIFACTS || path.resolve('test-artifacts');

let app;
let page;
let calculator;

// The solution cells may space LaTeX out and size its brackets; neither carries meaning.
const squeezed = (latex) => latex.replace(/\\(left|right)/g, '').replace(/\s+/g, ' ');
const segment = (index) =>
  page.locator(`[data-aid="segmentedControl"] button[data-index="${index}"]`);
const points = (chart) => chart.series.flatMap((series) => series.points);

// The solution scrolled to its first chart.
async function shotOfCharts(name) {
  await page.locator('[data-aid="solutionTable"] [data-kind="chart"]').first()
    .scrollIntoViewIfNeeded();
  await page.screenshot({ path: path.join(artifacts, name) });
}

before(async () => {
  app = await startCalculatorApp(appBinary);
  page = app.page;
  calculator = app.calculator;
});

after(async () => {
  await app?.stop();
});

test('P(X > k) is worked out with its charts, recorded and reopened in its mode', async () => {
  await calculator.open('BD');
  await calculator.dismissRating();
  await calculator.selectMode(1);
  await calculator.type('kTextField', '1');
  await calculator.type('nTextField', '2');
  await calculator.type('pTextField', '0.5');
  await page.screenshot({ path: path.join(artifacts, 'binomial-distribution-input.png') });

  await calculator.calculate();
  const steps = await calculator.solutionSteps(40);
  assert.equal(squeezed(steps[0].latex), 'p = 0.5 \\quad k = 1 \\quad n = 2 \\quad X > k');
  assert.ok(steps.some((step) => squeezed(step.latex) === 'P(2, 0.5, X > 1) = 0.25'));
  const charts = await calculator.charts();
  assert.equal(charts.length, 2, JSON.stringify(charts));
  // The asked event P(X > 1) is the bar at 2; the others stand beside it.
  assert.ok(points(charts[0]).some(([x, y]) => x === 2 && y === 0.25), JSON.stringify(charts[0]));
  assert.ok(points(charts[1]).some(([x, y]) => x === 0 && y === 0.75), JSON.stringify(charts[1]));
  // Each value of the distribution function holds from its own k to the next one.
  assert.ok(charts[1].series.every((series) => series.step === 'end'), JSON.stringify(charts[1]));
  await shotOfCharts('binomial-distribution-charts.png');

  const rows = await calculator.history();
  await calculator.reopen(rows.first());
  assert.equal(await segment(1).getAttribute('aria-selected'), 'true');
  assert.deepEqual(await calculator.values(),
    { kTextField: '1', nTextField: '2', pTextField: '0.5' });
});

test('The Bernoulli formula draws the probability tree for ten trials', async () => {
  await calculator.open('BEF');
  await calculator.type('kTextField', '3');
  await calculator.type('nTextField', '10');
  await calculator.type('pTextField', '0.5');
  await page.screenshot({ path: path.join(artifacts, 'bernoulli-formula-input.png') });
  await calculator.calculate();
  const steps = await calculator.solutionSteps(27);
  assert.equal(squeezed(steps[1].latex),
    'P(10, 0.5, X=3) \\approx 0.11719 \\; \\hat{=} \\; 11.719 \\%');
  // A coloured exponent stands at its bracket, as a black one does.
  const coloured = steps.flatMap((step, index) => (/\^\{(\\;)?\\color/.test(step.latex) ? [index] : []));
  assert.equal(coloured.length, 2);
  for (const row of coloured) {
    const math = page.locator(`[data-aid="solutionTable"] > [data-row="${row}"] [data-aid="solutionStepMath"]`);
    await math.scrollIntoViewIfNeeded();
    const gap = await math.evaluate((label) => {
      const exponent = label.querySelector('.katex-html .msupsub [style*="color"]');
      const brackets = [...label.querySelectorAll('.katex-html .mclose')]
        .filter((bracket) => bracket.getBoundingClientRect().right <= exponent.getBoundingClientRect().left + 1);
      return exponent.getBoundingClientRect().left - brackets.at(-1).getBoundingClientRect().right;
    });
    assert.ok(gap <= 2, `${steps[row].latex}: the exponent stands ${gap} px from its bracket`);
  }
  await calculator.charts();
  const tree = page.locator('[data-aid="solutionTable"] .kind-drawing text');
  await tree.first().waitFor();
  await tree.first().scrollIntoViewIfNeeded();
  await page.screenshot({ path: path.join(artifacts, 'bernoulli-formula-tree.png') });
});

// Where the term after the leading "=" or "≈" of a row starts, from the end of that sign, in
// pixels of the formula's own size, with the first character of that term.
async function gapsAfterTheSign(steps) {
  const rows = steps.flatMap((step, index) => (/^(=|\\approx) /.test(step.latex) ? [index] : []));
  const gaps = [];
  for (const row of rows) {
    const math = page.locator(`[data-aid="solutionTable"] > [data-row="${row}"] [data-aid="solutionStepMath"]`);
    await math.scrollIntoViewIfNeeded();
    gaps.push(await math.evaluate((label) => {
      const glyphs = [...label.querySelectorAll('.katex-html span')].filter((span) => span.children.length === 0
        && span.textContent.trim() && span.getBoundingClientRect().width > 0);
      const [sign, next] = glyphs;
      const scale = Number(getComputedStyle(label).getPropertyValue('--formula-scale')) || 1;
      return { latex: label.dataset.latex, first: next.textContent,
        gap: (next.getBoundingClientRect().left - sign.getBoundingClientRect().right) / scale };
    }));
  }
  return gaps;
}

test('The Bernoulli formula: the distribution function ends at 1, coloured terms stand as black ones', async () => {
  await calculator.open('BEF');
  await calculator.dismissRating();
  await calculator.type('kTextField', '5');
  await calculator.type('nTextField', '20');
  await calculator.type('pTextField', '0.25');
  await calculator.calculate();
  const steps = await calculator.solutionSteps(27);
  // A coloured term after "=" keeps the space an uncoloured one has, no more.
  const gaps = await gapsAfterTheSign(steps);
  assert.ok(gaps.some((row) => row.latex.match(/^= \\color/)) && gaps.some((row) => row.latex.match(/^= [^\\]/)));
  for (const row of gaps) {
    const alike = gaps.filter((other) => other.first === row.first);
    const least = Math.min(...alike.map((other) => other.gap));
    assert.ok(row.gap <= least + 0.5, `${row.latex}: ${row.gap.toFixed(1)} px after the sign, ${least.toFixed(1)} in others`);
  }
  const charts = await calculator.charts();
  // The steps at 0 ... 20 (the drawn line runs on to either side).
  const distribution = charts[1].series[0].points;
  assert.equal(distribution.length, 21, JSON.stringify(charts[1]));
  assert.ok(points(charts[1]).every(([, y]) => y <= 1), JSON.stringify(charts[1]));
  assert.ok(distribution.every(([, y], index) => index === 0 || y >= distribution[index - 1][1]),
    JSON.stringify(distribution));
  assert.deepEqual(distribution.at(-1), [20, 1]);
  await shotOfCharts('bernoulli-formula-distribution.png');
});

test('The Bernoulli experiment from p shows the typeset distribution function', async () => {
  await calculator.open('BE');
  await calculator.dismissRating();
  await page.screenshot({ path: path.join(artifacts, 'bernoulli-experiment-counts.png') });
  await calculator.selectMode(1);
  await calculator.type('pTextField', '0.3');
  await calculator.calculate();
  const steps = await calculator.solutionSteps(20);
  assert.equal(squeezed(steps[0].latex), 'p = 0.3');
  const charts = await calculator.charts();
  assert.ok(charts.length >= 2, JSON.stringify(charts));
  await shotOfCharts('bernoulli-experiment-charts.png');
});
