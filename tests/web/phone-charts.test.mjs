// The unit circle, the probability tree and long formulas as a pupil sees them on a phone (360
// wide) and a laptop, in light and dark: the angle's quadrant numeral clear of the arrow and the
// cosine line readable on black; every leaf label of the tree upright, full size and apart, and
// the tree's arrows over no node; a long formula never painted wider than its row, not even in
// the frames before it is fitted.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { waitForFrames, waitUntilCurrent } from './harness.mjs';
import { startCalculatorApp, solutionAudit, waitUntilUnitCircleRests } from './calculator.mjs';
import { installColourChecks } from './colours.mjs';

const appBinary = process.env.QUARVEL_APP; // scripts/web-tests sets it
const artifacts = process.env.QUARVEL_ARTIFACTS || path.resolve('test-artifacts');

const views = [
  { name: '360', width: 360, height: 740 },
  { name: '1280', width: 1280, height: 800 },
];

let app;
let page;
let calc;

before(async () => {
  app = await startCalculatorApp(appBinary, { width: 360, height: 740 });
  ({ page, calculator: calc } = app);
  await page.addLocatorHandler(page.locator('[data-aid="ratingCancel"]'), async (cancel) => {
    await cancel.click();
    await waitUntilCurrent(page);
  });
});

after(async () => {
  await app?.stop();
});

async function show(view, scheme) {
  await page.setViewportSize({ width: view.width, height: view.height });
  await page.emulateMedia({ colorScheme: scheme });
  await page.waitForFunction((wanted) => document.documentElement.dataset.appearance === wanted, scheme);
  await waitForFrames(page);
  await waitUntilCurrent(page);
}

const chartRow = (has) => page.locator('[data-aid="solutionTable"] > *', { has: page.locator(has) }).first();

// Brings a chart row to the top of the solution in sight.
async function scrollTo(row) {
  await row.evaluate((element) => {
    const table = element.parentElement;
    table.scrollTop += element.getBoundingClientRect().top - table.getBoundingClientRect().top;
  });
  await waitForFrames(page);
  await waitUntilCurrent(page);
}

async function calculateExample(key, inputs, mode = null) {
  await calc.open(key);
  if (mode !== null) {
    await calc.selectMode(mode);
  }
  for (const [id, text] of Object.entries(inputs)) {
    await calc.type(id, text);
  }
  await calc.calculate();
  await calc.solutionSteps(3);
}

// Watches every frame until stopped: a formula in sight painted past the window's edge at more
// than the least scale, that is, before it was fitted.
function watchFormulaFrames() {
  const seen = [];
  const check = () => {
    const windowBox = document.getElementById('window').getBoundingClientRect();
    for (const label of document.querySelectorAll('[data-aid="solutionTable"] .kind-latexLabel')) {
      const formula = label.firstElementChild;
      if (!formula?.classList.contains('katex') || !formula.checkVisibility({ visibilityProperty: true })) {
        continue;
      }
      const box = formula.getBoundingClientRect();
      if (box.width === 0 || box.bottom < windowBox.top || box.top > windowBox.bottom) {
        continue;
      }
      const scale = Number(getComputedStyle(label).getPropertyValue('--formula-scale')) || 1;
      const strip = label.parentElement.getBoundingClientRect();
      if (box.right > Math.min(windowBox.right, strip.right) + 1 && scale > 0.701) {
        seen.push(`${(label.dataset.latex || '').slice(0, 40)} painted ${Math.round(box.right - windowBox.right)} px past the edge at ${scale}`);
      }
    }
  };
  // After a frame's rendering (its fits included), what it painted.
  const frame = () => {
    if (window.formulaWatch.stopped) {
      return;
    }
    requestAnimationFrame(() => {
      setTimeout(check, 0);
      frame();
    });
  };
  window.formulaWatch = { seen, stopped: false };
  frame();
}

// First in a fresh page, before the typesetter's fonts are in use.
test('a long formula is never painted wider than its row at 360 (BD sums, FQ)', async () => {
  const cases = [
    ['BD', { kTextField: '2', nTextField: '5', pTextField: '0.3' }, 1],
    ['FQ', { a: '0.25', b: '1.5', c: '2.25' }, null],
  ];
  for (const [key, inputs, mode] of cases) {
    await calc.open(key);
    if (mode !== null) {
      await calc.selectMode(mode);
    }
    for (const [id, text] of Object.entries(inputs)) {
      await calc.type(id, text);
    }
    await page.evaluate(watchFormulaFrames);
    await calc.calculate();
    await calc.solutionSteps(3);
    // Down through the solution as a pupil reads it, a part at a time.
    const table = page.locator('[data-aid="solutionTable"]');
    for (let step = 0; step < 12; step += 1) {
      await table.evaluate((element) => { element.scrollTop += element.clientHeight * 0.6; });
      await waitForFrames(page);
      await waitForFrames(page);
    }
    const seen = await page.evaluate(() => {
      window.formulaWatch.stopped = true;
      return window.formulaWatch.seen;
    });
    await page.screenshot({ path: path.join(artifacts, `phone-charts-${key}-360-end.png`) });
    assert.deepEqual([...new Set(seen)], [], key);
  }
});

test('UC 55°: the numeral I stands clear of the arrow and the cosine line reads in dark', async () => {
  await calculateExample('UC', { 'α': '55' });
  const circle = chartRow('[data-aid="animateAgainButton"]');
  await scrollTo(circle);
  await waitUntilUnitCircleRests(circle, 'I');
  for (const view of views) {
    for (const scheme of ['light', 'dark']) {
      await show(view, scheme);
      await scrollTo(circle);
      await waitUntilUnitCircleRests(circle, 'I');
      const where = `${view.name} ${scheme}`;
      await page.screenshot({ path: path.join(artifacts, `phone-charts-uc-${view.name}-${scheme}.png`) });
      // Points of the numeral's glyphs that the arrow (the drawing's one filled path) covers.
      const covered = await circle.evaluate((row) => {
        const label = [...row.querySelectorAll('.kind-label')].find((element) => element.textContent === 'I');
        const range = document.createRange();
        range.selectNodeContents(label);
        const box = range.getBoundingClientRect();
        const arrow = [...row.querySelectorAll('svg path')].find((element) => getComputedStyle(element).fill !== 'none'
          && !element.closest('[data-name="animation"]'));
        const toArrow = arrow.getScreenCTM().inverse();
        let hits = 0;
        for (let i = 0; i <= 8; i += 1) {
          for (let j = 0; j <= 8; j += 1) {
            const point = new DOMPoint(box.left + (box.width * i) / 8, box.top + (box.height * j) / 8).matrixTransform(toArrow);
            hits += arrow.isPointInFill(point) || arrow.isPointInStroke(point) ? 1 : 0;
          }
        }
        return hits;
      });
      assert.equal(covered, 0, `${where}: the arrow covers the numeral I`);
      await page.evaluate(installColourChecks);
      const lines = await circle.evaluate((row) => {
        const { parse, ratio, backgroundOf } = window.colourChecks;
        return [...row.querySelectorAll('[data-name="animation"] path')].map((element) => {
          const svg = element.ownerSVGElement;
          return ratio(parse(getComputedStyle(element).stroke), backgroundOf(svg));
        });
      });
      assert.ok(lines.length >= 3, `${where}: ${lines.length} lines drawn`);
      assert.ok(lines.every((found) => found >= 3), `${where}: line contrasts ${lines.map((found) => found.toFixed(2))}`);
      const problems = await page.evaluate(solutionAudit);
      assert.deepEqual(problems, [], where);
    }
  }
});

test('BEF on a phone: every leaf label upright, 12 px or more, apart, and no arrow over a node', async () => {
  await show(views[0], 'light');
  await calculateExample('BEF', { kTextField: '2', nTextField: '5', pTextField: '0.3' });
  const tree = page.locator('[data-aid="probabilityTree"]').first();
  const row = chartRow('[data-aid="probabilityTree"]');
  for (const scheme of ['light', 'dark']) {
    await show(views[0], scheme);
    await scrollTo(row);
    // As it opens: its root and the root's branches in sight, its texts and marks readable.
    await page.evaluate(installColourChecks);
    assert.deepEqual(await page.evaluate(solutionAudit, { treeBranchesInSight: true }), [], `${scheme} audit`);
    const strip = tree.locator('[data-aid="probabilityTreeScroll"]');
    const width = await strip.evaluate((element) => element.scrollWidth - element.clientWidth);
    assert.ok(width > 0, 'the five-stage tree scrolls sideways at 360');
    for (const share of [0, 0.5, 1]) {
      await strip.evaluate((element, at) => { element.scrollLeft = at * (element.scrollWidth - element.clientWidth); }, share);
      await waitForFrames(page);
      const where = `${scheme} scrolled ${share}`;
      await page.screenshot({ path: path.join(artifacts, `phone-charts-tree-360-${scheme}-${share}.png`) });
      const found = await tree.evaluate((card) => {
        const problems = [];
        const stripBox = card.querySelector('[data-aid="probabilityTreeScroll"]').getBoundingClientRect();
        const inSight = (box) => box.right > stripBox.left && box.left < stripBox.right;
        const texts = [...card.querySelectorAll('.kind-drawing text')].filter((text) => text.textContent.trim());
        const boxes = [];
        for (const text of texts) {
          const matrix = text.getScreenCTM();
          const size = parseFloat(getComputedStyle(text).fontSize) * Math.hypot(matrix.a, matrix.b);
          if (Math.abs(matrix.b) > 1e-6 || Math.abs(matrix.c) > 1e-6) {
            problems.push(`"${text.textContent}" is turned`);
          }
          if (size < 12 - 0.01) {
            problems.push(`"${text.textContent}" is ${size.toFixed(1)} px`);
          }
          boxes.push({ text: text.textContent, box: text.getBoundingClientRect() });
        }
        for (let i = 0; i < boxes.length; i += 1) {
          for (let j = i + 1; j < boxes.length; j += 1) {
            const [a, b] = [boxes[i].box, boxes[j].box];
            const across = Math.min(a.right, b.right) - Math.max(a.left, b.left);
            const down = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
            if (across > 0.5 && down > 0.5 && inSight(a)) {
              problems.push(`"${boxes[i].text}" runs into "${boxes[j].text}"`);
            }
          }
        }
        // The arrows are the card's ::before and ::after, placed by their computed style.
        const cardBox = card.getBoundingClientRect();
        const arrows = ['::before', '::after'].map((part) => {
          const style = getComputedStyle(card, part);
          const right = cardBox.right - parseFloat(style.right);
          const top = cardBox.top + parseFloat(style.top);
          return { part, shown: Number(style.opacity) > 0.05, left: right - parseFloat(style.width), right, top, bottom: top + parseFloat(style.height) };
        });
        const nodes = [...card.querySelectorAll('.kind-drawing path')].map((element) => element.getBoundingClientRect())
          .filter((box) => box.width > 8 && Math.abs(box.width - box.height) < 1);
        for (const arrow of arrows.filter((candidate) => candidate.shown)) {
          for (const node of [...nodes, ...boxes.map((entry) => entry.box)]) {
            if (Math.min(arrow.right, node.right) > Math.max(arrow.left, node.left)
              && Math.min(arrow.bottom, node.bottom) > Math.max(arrow.top, node.top)) {
              problems.push(`the arrow ${arrow.part} covers a node or label at ${Math.round(node.left)}, ${Math.round(node.top)}`);
              break;
            }
          }
        }
        if (!arrows.some((arrow) => arrow.shown)) {
          problems.push('no arrow shows that there is more');
        }
        return problems;
      });
      assert.deepEqual(found, [], where);
    }
  }
});

