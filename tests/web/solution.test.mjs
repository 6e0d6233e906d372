// The solution screen in the browser: typeset steps, a chart, and sharing one PNG of every row.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { openScene, waitForFrames, waitUntilCurrent } from './harness.mjs';
import { sightAudit } from './calculator.mjs';

const sceneBinary = process.env.QUARVEL_SOLUTION_SCENE
  || path.join(path.dirname(process.env.QUARVEL_TEST_SCENE || ''), 'quarvel_solution_scene');
const artifacts = process.env.QUARVEL_ARTIFACTS || path.resolve('test-artifacts');

let scene;
let page;

before(async () => {
  scene = await openScene(sceneBinary, { acceptDownloads: true });
  page = scene.page;
  await page.waitForSelector('[data-aid="calculateButton"]');
});

after(async () => {
  await scene?.close();
});

const stepCells = '[data-aid="solutionTable"] > [data-aid="solutionStepCell"]';

// Calculates anew with one of the scene's buttons, from the input tab; resolves once the new
// solution's steps are there (their last formula another than before), typeset or not.
async function calculateAnew(button, steps) {
  const lastBefore = await page.$$eval(`${stepCells} [data-aid="solutionStepMath"]`, (labels) => labels.at(-1)?.dataset.latex);
  await page.locator('[data-kind="tabBar"] > *').nth(1).click();
  await page.locator(`[data-aid="${button}"]`).click();
  await page.waitForFunction(([selector, count, old]) => {
    const labels = document.querySelectorAll(`${selector} [data-aid="solutionStepMath"]`);
    return labels.length === count && labels[labels.length - 1].dataset.latex !== old;
  }, [stepCells, steps, lastBefore]);
}

// Width and height of a PNG, from its header.
function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString('latin1'), 'PNG');
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

test('a solution of several steps and a chart typesets without KaTeX errors', async () => {
  await page.locator('[data-aid="calculateButton"]').click();
  await page.waitForFunction((selector) => document.querySelectorAll(selector).length === 8, stepCells);
  await page.locator('[data-aid="solutionTable"] svg').first().waitFor();
  await waitUntilCurrent(page);

  const formulas = await page.$$eval(`${stepCells} [data-aid="solutionStepMath"]`, (labels) => labels
    .filter((label) => label.dataset.latex)
    .map((label) => ({ latex: label.dataset.latex, typeset: Boolean(label.querySelector('.katex')) })));
  assert.ok(formulas.length >= 6);
  assert.ok(formulas.every((formula) => formula.typeset), JSON.stringify(formulas));
  assert.equal(await page.locator('.katex-error').count(), 0);
  // The app's own wording stays in data-latex; KaTeX got its own alignment.
  assert.ok(formulas.some((formula) => formula.latex.includes('\\begin{eqalign}')));
  assert.ok(formulas.some((formula) => formula.latex.includes('\\left(')));

  const weights = await page.$$eval(`${stepCells} [data-aid="solutionStepTitle"]`,
    (titles) => titles.map((title) => [title.textContent, getComputedStyle(title).fontWeight]));
  assert.deepEqual(weights[0], ['Step 1    Calculate', '800']);
  assert.equal(weights[1][1], '400');
  assert.equal(await page.locator('[data-aid="solutionStepMessage"]', { hasText: 'no solution' }).count(), 1);
  await page.screenshot({ path: path.join(artifacts, 'solution.png') });
});

// The drawn height of every row; rows out of sight are laid out only on demand (as for a capture).
function rowHeights() {
  return page.$eval('[data-aid="solutionTable"]', (table) => {
    table.classList.add('capturing');
    const heights = [...table.querySelectorAll(':scope > [data-row]')].map((cell) => cell.getBoundingClientRect().height);
    table.classList.remove('capturing');
    return heights;
  });
}

async function shareOnePng(name) {
  const downloads = [];
  const listener = (download) => downloads.push(download);
  page.on('download', listener);
  // Listen before the tap: when the machine is idle the download can come before the click returns.
  const first = page.waitForEvent('download', { timeout: 30000 });
  await page.locator('[data-aid="shareButton"]').click();
  const ok = page.locator('[data-layer="alert"] button', { hasText: 'OK' });
  await ok.waitFor();
  await ok.click();
  await first;
  // A second picture would come with the answer to the share.
  await waitUntilCurrent(page);
  await waitForFrames(page);
  page.off('download', listener);
  assert.equal(downloads.length, 1);
  const saved = path.join(artifacts, name);
  await downloads[0].saveAs(saved);
  assert.equal(await page.locator('[data-kind="loadingOverlay"]').count(), 0);
  const bytes = await readFile(saved);
  return { ...pngSize(bytes), bytes };
}

// The rows (by their heights, top to bottom) whose band of the picture is one colour: drawn empty.
function blankRows(bytes, heights) {
  return page.evaluate(async ({ data, heights }) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const scale = image.height / heights.reduce((sum, height) => sum + height, 0);
    const blank = [];
    let top = 0;
    heights.forEach((height, row) => {
      const band = context.getImageData(0, Math.round(top * scale), image.width, Math.max(1, Math.round(height * scale) - 1)).data;
      const differs = (i) => [0, 1, 2].some((c) => Math.abs(band[i + c] - band[c]) > 60);
      let drawn = false;
      for (let i = 0; i < band.length && !drawn; i += 4) drawn = differs(i);
      if (!drawn) blank.push(row);
      top += height;
    });
    return blank;
  }, { data: bytes.toString('base64'), heights });
}

test('sharing produces one PNG that holds every row', async () => {
  const rows = await rowHeights();
  const size = await shareOnePng('solution-shared.png');
  const expected = rows.reduce((sum, height) => sum + height, 0);
  assert.equal(rows.length, 9); // eight steps and the chart
  assert.ok(Math.abs(size.height - expected) <= rows.length * 2, `${size.height} vs ${expected}`);
  assert.ok(size.width >= 390, String(size.width));
  assert.deepEqual(await blankRows(size.bytes, rows), []);
});

test('a solution far longer than the window is shared whole, rows out of sight included', async () => {
  await page.locator('[data-kind="tabBar"] > *').nth(1).click();
  await page.locator('[data-aid="calculate30Button"]').click();
  await page.waitForFunction((selector) => document.querySelectorAll(selector).length === 30, stepCells);
  await waitUntilCurrent(page);
  // Formulas out of sight are typeset just after the rows in sight, and all before the window is current.
  const untypeset = await page.$$eval(`${stepCells} [data-aid="solutionStepMath"]`, (labels) => labels
    .filter((label) => label.dataset.latex && !label.querySelector('.katex')).length);
  assert.equal(untypeset, 0);
  const rows = await rowHeights();
  const size = await shareOnePng('solution-shared-30.png');
  const expected = rows.reduce((sum, height) => sum + height, 0);
  assert.ok(expected > 2 * 844, String(expected));
  assert.ok(Math.abs(size.height - expected) <= rows.length * 2, `${size.height} vs ${expected}`);
  assert.deepEqual(await blankRows(size.bytes, rows), []);
});

// Rows judged below sight get their formulas only after the frame that brings them: a row in
// sight judged so would show empty in that frame; a row below sight judged in sight would be
// typeset before that frame for nothing. Steps of every height, tall ones (formulas of several
// lines) and ones far lower than the rows' estimate.
test('the rows a new solution shows in sight are those judged in sight when it comes', async () => {
  for (const [button, count] of [['calculate40Button', 40], ['calculateShortButton', 40]]) {
    await calculateAnew(button, count);
    await waitUntilCurrent(page);
    const seen = await page.$eval('[data-aid="solutionTable"]', (table) => {
      const view = table.getBoundingClientRect();
      return [...table.children].filter((row) => {
        const box = row.getBoundingClientRect();
        return box.height > 0 && box.top < view.bottom && box.bottom > view.top;
      }).length;
    });
    assert.ok(seen >= 8, `${button}: ${seen} rows in sight`);
    assert.deepEqual(await page.evaluate(sightAudit), [], button);
  }
});

test('a step scrolled to before the rows above it are drawn stays where the pupil scrolled it', async () => {
  // As soon as the steps are there, the 25th is brought to the top, as a fling does; the rows
  // above it are drawn only now. The rows are the last solution's: after one of short steps, all
  // drawn, they must not stand at the short steps' heights.
  for (const before of [null, 'calculateShortButton']) {
    if (before) {
      await calculateAnew(before, 40);
      await waitUntilCurrent(page);
      await page.$eval('[data-aid="solutionTable"]', (table) => table.classList.add('capturing'));
      await waitForFrames(page);
      await page.$eval('[data-aid="solutionTable"]', (table) => table.classList.remove('capturing'));
      await waitForFrames(page);
    }
    await calculateAnew('calculate30Button', 30);
    const target = `${stepCells}:nth-child(25)`;
    await page.$eval(target, (row) => {
      const table = row.parentElement;
      table.scrollTop += row.getBoundingClientRect().top - table.getBoundingClientRect().top;
    });
    await waitForFrames(page);
    await waitUntilCurrent(page);
    await waitForFrames(page);
    // Rows not drawn yet stand at estimated heights: the step may move by less than a line, never
    // by rows (it moved 166 px when they all stood at one height).
    const moved = await page.$eval(target, (row) => row.getBoundingClientRect().top - row.parentElement.getBoundingClientRect().top);
    assert.ok(Math.abs(moved) <= 24, `after ${before}: the step moved ${Math.round(moved)} px`);
  }
});

// The pupil reads the solution to its end, so that every row is drawn in sight once, and goes
// back to its top.
function readToEnd() {
  return page.$eval('[data-aid="solutionTable"]', (table) => new Promise((resolve) => {
    const next = () => {
      if (table.scrollTop + table.clientHeight >= table.scrollHeight - 1) {
        table.scrollTop = 0;
        requestAnimationFrame(() => requestAnimationFrame(resolve));
        return;
      }
      table.scrollTop += table.clientHeight / 2;
      requestAnimationFrame(() => requestAnimationFrame(next));
    };
    next();
  }));
}

// The browser keeps the height a row was drawn at for while it is out of sight. A row that now
// shows a step of another shape (short steps before, tall ones now) must not stand at it: the
// rows below would be off by hundreds of pixels until drawn, and a fling there land elsewhere.
test('a row below sight that shows a step of another shape stands at its usual height, not at the last one drawn there', async () => {
  await calculateAnew('calculateShortButton', 40);
  await waitUntilCurrent(page);
  await readToEnd();
  await waitUntilCurrent(page);
  // Each row's usual height, as it stands now and in the first frame that holds the new steps,
  // before any row below sight is drawn; with the height the row stands at in that frame.
  await page.evaluate((selector) => {
    const usualOf = (row) => row.style.containIntrinsicHeight.match(/(\d+)px/)?.[1];
    const stepsBefore = [...document.querySelectorAll(selector)];
    const before = stepsBefore.map(usualOf);
    const old = stepsBefore.at(-1)?.querySelector('[data-aid="solutionStepMath"]')?.dataset.latex;
    window.firstFrame = null;
    const look = () => {
      const rows = [...document.querySelectorAll(selector)];
      if (rows.length !== 30 || rows.at(-1).querySelector('[data-aid="solutionStepMath"]')?.dataset.latex === old) {
        requestAnimationFrame(look);
        return;
      }
      window.firstFrame = rows.map((row, index) => {
        const style = getComputedStyle(row);
        const edges = ['paddingTop', 'paddingBottom', 'borderTopWidth', 'borderBottomWidth']
          .reduce((sum, side) => sum + parseFloat(style[side]), 0);
        const box = row.getBoundingClientRect();
        return {
          index,
          below: box.top >= row.parentElement.getBoundingClientRect().bottom,
          skipped: !row.firstElementChild?.checkVisibility({ contentVisibilityAuto: true }),
          reshaped: usualOf(row) !== undefined && usualOf(row) !== before[index],
          usual: Number(usualOf(row)),
          height: box.height - edges,
        };
      });
    };
    requestAnimationFrame(look);
  }, stepCells);
  await calculateAnew('calculate30Button', 30);
  const reshaped = (await page.evaluate(() => window.firstFrame)).filter((row) => row.below && row.skipped && row.reshaped);
  assert.ok(reshaped.length >= 5, `${reshaped.length} rows of another shape below sight`);
  const off = reshaped.filter((row) => Math.abs(row.height - row.usual) > 1);
  assert.deepEqual(off.map((row) => `row ${row.index + 1}: ${Math.round(row.height)} px, usually ${row.usual} px`), []);
});

test('the steps of a long solution out of sight are drawn as the pupil scrolls to them, and all soon after', async () => {
  await calculateAnew('calculate30Button', 30);
  await page.waitForFunction((selector) => document.querySelector(`${selector} [data-aid="solutionStepMath"]`)
    .querySelector('.katex'), stepCells);
  await waitUntilCurrent(page);
  // Straight to the last step, as a fling does.
  await page.$eval('[data-aid="solutionTable"]', (table) => { table.scrollTop = table.scrollHeight; });
  await page.waitForFunction((selector) => {
    const table = document.querySelector('[data-aid="solutionTable"]');
    const label = [...document.querySelectorAll(`${selector} [data-aid="solutionStepMath"]`)].at(-1);
    const shown = label.getBoundingClientRect();
    const view = table.getBoundingClientRect();
    return label.querySelector('.katex') && label.checkVisibility() && shown.height > 0
      && shown.bottom > view.top && shown.top < view.bottom;
  }, stepCells, { timeout: 15000 });
  // Every step is drawn soon, in sight or not, so that it can be read aloud or found in the page
  // (a step with a message shows no formula).
  await page.waitForFunction((selector) => [...document.querySelectorAll(`${selector} [data-aid="solutionStepMath"]:not([data-latex=""])`)]
    .every((label) => label.checkVisibility({ contentVisibilityAuto: false }) && label.querySelector('.katex')), stepCells, { timeout: 5000 });
  await waitUntilCurrent(page);
  // The rows drawn at the end grew from their estimates: the end stays in sight all the same.
  const belowEnd = await page.$eval('[data-aid="solutionTable"]', (table) => table.scrollHeight - table.clientHeight - table.scrollTop);
  assert.ok(belowEnd <= 1, `${belowEnd} px below sight`);
  await page.screenshot({ path: path.join(artifacts, 'solution-scrolled-30.png') });
});

// Until Quarvel answers a narrower window with its new layout, a frame or more later, the screen
// laid out for the wider one is drawn smaller: no formula reaches past the window's edge in any
// frame. A strip that scrolls sideways is left out: it shows its end when scrolled.
test('a window made narrower cuts no formula in the frames before the new layout comes', async () => {
  await calculateAnew('calculateButton', 8);
  await waitUntilCurrent(page);
  const widths = [[420, 1280], [360, 0], [1280, 0], [360, 0]];
  for (const [width, before] of widths) {
    if (before) {
      await page.setViewportSize({ width: before, height: 844 });
      await waitUntilCurrent(page);
      await waitForFrames(page);
    }
    await page.evaluate((frames) => {
      window.framesPast = [];
      const sample = () => {
        const edge = document.getElementById('window').getBoundingClientRect().right;
        const past = [...document.querySelectorAll('[data-aid="solutionStepScroll"]')]
          .filter((strip) => strip.scrollWidth <= strip.clientWidth + 1)
          .map((strip) => (strip.querySelector('.katex')?.getBoundingClientRect().right ?? 0) - edge);
        window.framesPast.push(Math.max(0, ...past));
        if (window.framesPast.length < frames) {
          requestAnimationFrame(sample);
        }
      };
      requestAnimationFrame(sample);
    }, 12);
    await page.setViewportSize({ width, height: 844 });
    await page.waitForFunction(() => window.framesPast.length >= 12);
    const past = await page.evaluate(() => window.framesPast);
    assert.ok(past.every((pixels) => pixels <= 1), `${width} px: ${past.map(Math.round)}`);
  }
  await page.setViewportSize({ width: 390, height: 844 });
  await waitUntilCurrent(page);
});
