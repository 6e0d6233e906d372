// Layout in the browser: a form sheet holding a table of LaTeX rows of mixed height, a grid of
// tiles and a field that is marked and unmarked, in light and dark appearance.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { startProgram, openBrowser, postedNumber, tap, waitUntilAnswered, waitUntilCurrent } from './harness.mjs';

const artifacts = process.env.QUARVEL_ARTIFACTS || path.resolve('test-artifacts');

let program;
let browser;
let page;

const sheet = () => page.locator('[data-layer="presented"]');
const button = (title) => page.getByRole('button', { name: title, exact: true });

before(async () => {
  program = await startProgram(process.env.QUARVEL_TEST_SCENE);
  browser = await openBrowser();
  page = await browser.newPage({ viewport: { width: 390, height: 844 } });
  page.on('pageerror', (error) => { throw error; });
  await page.goto(program.url);
  await button('Layout').click();
  await sheet().locator('[data-aid="steps"] .katex').first().waitFor();
});

after(async () => {
  await browser?.close();
  await program?.stop();
});

// Boxes relative to the window, rounded to tenths of a pixel.
function boxes(selector) {
  return page.locator(selector).evaluateAll((elements) => elements.map((element) => {
    const origin = document.getElementById('window').getBoundingClientRect();
    const box = element.getBoundingClientRect();
    const round = (value) => Math.round(value * 10) / 10;
    return { x: round(box.x - origin.x), y: round(box.y - origin.y), width: round(box.width), height: round(box.height) };
  }));
}

test('table rows are as wide as the table and as high as their typeset content', async () => {
  const rows = '[data-aid="steps"] > .kind-tableCell';
  await page.waitForFunction((selector) => document.querySelectorAll(`${selector} .katex`).length === 6, rows);
  const [table] = await boxes('[data-aid="steps"]');
  const cells = await boxes(rows);
  const formulas = await boxes(`${rows} .kind-latexLabel`);
  assert.equal(cells.length, 6);
  cells.forEach((cell, index) => {
    const formula = formulas[index];
    assert.ok(Math.abs(cell.width - table.width) < 1, `row ${index} is ${cell.width} of ${table.width} px wide`);
    assert.ok(cell.height >= 44, `row ${index} is ${cell.height} px, less than the row height`);
    assert.ok(formula.y >= cell.y - 0.5 && formula.y + formula.height <= cell.y + cell.height + 0.5,
      `row ${index} ${JSON.stringify(cell)} does not hold its formula ${JSON.stringify(formula)}`);
    if (index > 0) {
      assert.ok(cell.y >= cells[index - 1].y + cells[index - 1].height - 0.5, `row ${index} overlaps the row above`);
    }
  });
  // The nested fraction is far taller than a plain line and than the least row height.
  assert.ok(cells[3].height > 66 && cells[3].height > cells[0].height + 20, JSON.stringify(cells));
});

test('grid items keep their size and wrap into lines', async () => {
  const [grid] = await boxes('[data-aid="grid"]');
  const tiles = await boxes('[data-aid="grid"] > .kind-collectionCell');
  assert.equal(tiles.length, 6);
  for (const tile of tiles) {
    assert.deepEqual([tile.width, tile.height], [100, 60]);
    assert.ok(tile.x >= grid.x && tile.x + tile.width <= grid.x + grid.width + 0.5, JSON.stringify({ grid, tile }));
  }
  const lines = new Set(tiles.map((tile) => tile.y));
  const perLine = Math.floor((grid.width + 10) / 110);
  assert.equal(lines.size, Math.ceil(6 / perLine), JSON.stringify(tiles));
  tiles.forEach((a, i) => tiles.slice(i + 1).forEach((b) => {
    const apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
    assert.ok(apart, `tiles overlap: ${JSON.stringify([a, b])}`);
  }));
});

test('a field marked as wrong returns to the neutral border when unmarked', async () => {
  const input = sheet().locator('[data-aid="marked"] input');
  const border = () => input.evaluate((element) => getComputedStyle(element).borderBottomColor);
  const neutral = await border();
  await button('Mark').click();
  await page.waitForFunction(() => getComputedStyle(document.querySelector('[data-aid="marked"] input')).borderBottomColor === 'rgba(255, 0, 0, 0.5)');
  await button('Unmark').click();
  await page.waitForFunction((color) => getComputedStyle(document.querySelector('[data-aid="marked"] input')).borderBottomColor === color, neutral);
  assert.equal(await border(), neutral);
});

test('a floating placeholder takes its active colour and font while its field is edited', async () => {
  const field = sheet().locator('[data-aid="marked"]');
  const placeholder = () => field.locator('.placeholder').evaluate((element) => [getComputedStyle(element).color, getComputedStyle(element).fontSize]);
  assert.equal((await placeholder())[0], 'rgb(0, 0, 255)');
  await field.locator('input').click();
  await page.waitForFunction(() => document.querySelector('[data-aid="marked"]').classList.contains('floating'));
  await waitUntilCurrent(page);
  // The placeholder moves up and shrinks in a short transition.
  await page.waitForFunction(() => getComputedStyle(document.querySelector('[data-aid="marked"] .placeholder')).fontSize === '10px');
  assert.deepEqual(await placeholder(), ['rgb(0, 128, 0)', '10px']);
});

test('a form sheet sits where the window puts it', async () => {
  // The frame in the snapshot is the only thing that places the sheet.
  const placed = () => sheet().evaluate((element) => {
    const origin = document.getElementById('window').getBoundingClientRect();
    const box = element.getBoundingClientRect();
    return {
      shown: [box.x - origin.x, box.y - origin.y, box.width, box.height],
      frame: ['left', 'top', 'width', 'height'].map((side) => parseFloat(element.style[side])),
    };
  });
  const phone = await placed();
  assert.deepEqual(phone.shown, phone.frame);
  assert.equal(phone.frame[2], 390);
  // A pad shows a form sheet as a centred panel.
  await page.setViewportSize({ width: 1000, height: 800 });
  await page.waitForFunction(() => document.querySelector('[data-layer="presented"]').style.width === '540px');
  const pad = await placed();
  assert.deepEqual(pad.shown, [230, 90, 540, 620]);
  assert.deepEqual(pad.frame, pad.shown);
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForFunction(() => document.querySelector('[data-layer="presented"]').style.width === '390px');
  await page.screenshot({ path: path.join(artifacts, 'layout-sheet.png') });
});

test('scrolling to a row brings the row as drawn into view', async () => {
  // A short window leaves the table less room than its rows need.
  await page.setViewportSize({ width: 390, height: 420 });
  await waitUntilCurrent(page);
  const since = await postedNumber(page);
  await tap(button('Scroll'));
  const aligned = () => {
    const table = document.querySelector('[data-aid="steps"]');
    const row = table.querySelector('[data-row="3"]').getBoundingClientRect();
    return table.scrollTop > 0 && Math.abs(row.bottom - table.getBoundingClientRect().bottom) < 1;
  };
  await page.waitForFunction(aligned);
  // Quarvel learnt the offset reached (the event after the tap), and its answer leaves the row
  // where it is.
  await waitUntilAnswered(page, since + 1);
  assert.ok(await page.evaluate(aligned));
  await page.setViewportSize({ width: 390, height: 844 });
  await waitUntilCurrent(page);
});

test('a popover sits below its source view as drawn', async () => {
  await button('Pick').click();
  const popover = page.locator('[data-layer="presented"][data-presentation="popover"]');
  await popover.waitFor();
  await waitUntilCurrent(page);
  const [source] = await boxes('[data-layer="presented"] button[aria-label="Pick"]');
  const [window] = await boxes('#window');
  const [shown] = await boxes('[data-presentation="popover"]');
  assert.deepEqual([shown.width, shown.height], [200, 120]);
  const within = (value, room) => Math.max(0, Math.min(value, room));
  assert.equal(shown.x, within(source.x, window.width - 200));
  assert.equal(shown.y, within(source.y + source.height, window.height - 120));
  await popover.getByRole('button', { name: 'Done', exact: true }).click();
  await popover.waitFor({ state: 'detached' });
  // A tap beside it closes it too, and does not reach the sheet's button beneath.
  await button('Pick').click();
  await popover.waitFor();
  await page.mouse.click(5, 5);
  await popover.waitFor({ state: 'detached' });
  await waitUntilCurrent(page);
  assert.equal(await sheet().count(), 1);
});

test('dark mode switches the window and the system colours', async () => {
  const colours = () => page.evaluate(() => ({
    sheet: getComputedStyle(document.querySelector('[data-layer="presented"]')).backgroundColor,
    label: getComputedStyle(document.querySelector('[data-aid="systemLabel"]')).color,
    tile: getComputedStyle(document.querySelector('[data-aid="grid"] > .kind-collectionCell')).backgroundColor,
  }));
  const appearance = async (scheme) => {
    await page.emulateMedia({ colorScheme: scheme });
    await page.waitForFunction((expected) => document.documentElement.dataset.appearance === expected, scheme);
    await waitUntilCurrent(page);
    return colours();
  };
  const light = await appearance('light');
  const dark = await appearance('dark');
  await page.screenshot({ path: path.join(artifacts, 'layout-sheet-dark.png') });
  assert.equal(dark.sheet, 'rgb(0, 0, 0)');
  assert.notEqual(dark.label, light.label);
  assert.notEqual(dark.tile, light.tile);
  assert.deepEqual(await appearance('light'), light);
});

test('a text field that goes takes its document listener along', async () => {
  const cdp = await page.context().newCDPSession(page);
  const listeners = async () => {
    const { result } = await cdp.send('Runtime.evaluate', { expression: 'document' });
    const { listeners: all } = await cdp.send('DOMDebugger.getEventListeners', { objectId: result.objectId });
    return all.filter((listener) => listener.type === 'selectionchange').length;
  };
  assert.equal(await listeners(), 2); // the window's field and the sheet's
  await button('Close').click();
  await sheet().waitFor({ state: 'detached' });
  assert.equal(await listeners(), 1);
});

test('an onboarding pager shows its page and its buttons lead through the pages', async () => {
  await button('Onboarding').click();
  const pager = page.locator('[data-aid="onboarding"]');
  await pager.waitFor();
  const shown = () => pager.evaluate((element) => [...element.querySelectorAll('.onboarding-title, .onboarding-text')].map((part) => part.textContent));
  assert.deepEqual(await shown(), ['Welcome', 'Type your numbers.']);
  await page.waitForFunction(() => document.querySelector('.onboarding-image').complete);
  const image = await pager.locator('.onboarding-image').evaluate((img) => ({ src: img.getAttribute('src'), drawn: img.naturalWidth > 0 }));
  assert.deepEqual(image, { src: '/images/plus?lang=en', drawn: true });
  await pager.getByRole('button', { name: 'Next', exact: true }).click();
  await page.waitForFunction(() => document.querySelector('[data-aid="onboarding"]').dataset.page === '1');
  assert.deepEqual(await shown(), ['Solutions', 'Every step explained.']);
  await page.screenshot({ path: path.join(artifacts, 'onboarding.png') });
  await pager.getByRole('button', { name: 'Start', exact: true }).click();
  await pager.waitFor({ state: 'detached' });
});
