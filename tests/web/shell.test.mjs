// The real app in the browser: first launch, choosing a calculator by tile and by search, the
// history.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { startProgram, openBrowser, postedNumber, tap, waitForFrames, waitUntilAnswered, waitUntilCurrent } from './harness.mjs';
import { calculatorDriver, tileInGrid } from './calculator.mjs';
import { installColourChecks } from './colours.mjs';

const appBinary = process.env.QUARVEL_APP
  || path.resolve(path.dirname(process.env.QUARVEL_TEST_SCENE || 'build/debug/tests/x'), '../app/quarvel');
const artifacts = process.env.QUARVEL_ARTIFACTS || path.resolve('test-artifacts');

let program;
let browser;
let page;

before(async () => {
  program = await startProgram(appBinary);
  browser = await openBrowser();
  page = await browser.newPage({ viewport: { width: 390, height: 844 } });
  page.on('pageerror', (error) => { throw error; });
  await page.goto(program.url);
});

after(async () => {
  await browser?.close();
  await program?.stop();
});

const tiles = () => page.locator('[data-kind="collectionCell"]');
const tile = (key) => page.locator(`[data-kind="collectionCell"][data-aid="${key}"]`);
const button = (title) => page.locator('button.view', { has: page.locator('.button-title', { hasText: title }) });
const tab = (title) => page.locator('[data-kind="tabBar"] button', { hasText: title });
const drawn = async (key) => {
  const icon = tile(key).locator('img').first();
  await page.waitForFunction((img) => img.complete && img.naturalWidth > 0, await icon.elementHandle());
};

test('first launch: onboarding with the consent alert over it, then the grid', async () => {
  // The presented sheet is the pager's own view.
  const pager = page.locator('[data-layer="presented"][data-kind="onboardingPager"]');
  await pager.waitFor();
  const alert = page.locator('[data-layer="alert"]');
  await alert.waitFor();
  await page.screenshot({ path: path.join(artifacts, 'shell-first-launch.png') });
  await tap(alert.locator('button', { hasText: 'Accept' }));
  await alert.waitFor({ state: 'detached' });
  // Through the pages; the last one's button finishes the introduction.
  for (let page_ = 0; page_ < 3; page_ += 1) {
    await tap(pager.locator('button.view').first());
  }
  await pager.waitFor({ state: 'detached' });
  await drawn('PQ');
  await page.screenshot({ path: path.join(artifacts, 'shell-grid.png') });
  // The page is sent the tiles near sight only: the last calculator's is not there yet.
  await waitUntilCurrent(page);
  assert.ok(await tiles().count() < 20, `${await tiles().count()} tiles`);
  assert.equal(await tile('HTTIE').count(), 0);
});

// Switches the page's appearance and waits until the window is drawn in it.
async function appearance(scheme) {
  await page.emulateMedia({ colorScheme: scheme });
  await page.waitForFunction((wanted) => document.documentElement.dataset.appearance === wanted, scheme);
  await waitForFrames(page);
  await waitUntilCurrent(page);
}

// The frame's bars as drawn: the main toolbar's and the tab bar's colour and luminance, and the
// contrast of each disabled tab's title on the bar.
async function frameColours() {
  await page.evaluate(installColourChecks);
  return page.evaluate(() => {
    const { parse, over, luminance, ratio } = window.colourChecks;
    const toolbar = getComputedStyle(document.querySelector('[data-kind="toolbar"]:not([data-kind="drawerLeftView"] *)'));
    const tabBar = document.querySelector('[data-kind="tabBar"]');
    const bar = parse(getComputedStyle(tabBar).backgroundColor);
    const disabledTabs = [...tabBar.querySelectorAll('button:disabled')].map((tab) => {
      const style = getComputedStyle(tab);
      return { title: tab.textContent, contrast: ratio(over(parse(style.color), bar, Number(style.opacity)), bar) };
    });
    return {
      bars: { toolbar: toolbar.backgroundColor, tabBar: getComputedStyle(tabBar).backgroundColor },
      luminance: { toolbar: luminance(parse(toolbar.backgroundColor)), tabBar: luminance(bar) },
      disabledTabs,
    };
  });
}

// The grid's bars as first drawn, per appearance.
const gridBars = {};

// Before any calculator is chosen: neutral bars, dark ones over the dark page, and the disabled
// tabs still readable on them.
test('the grid is framed in neutral bars, dark in the dark appearance, with readable disabled tabs', async () => {
  for (const scheme of ['dark', 'light']) {
    await appearance(scheme);
    const frame = await frameColours();
    gridBars[scheme] = frame.bars;
    if (scheme === 'dark') {
      assert.ok(frame.luminance.toolbar < 0.05 && frame.luminance.tabBar < 0.05, JSON.stringify(frame));
    }
    assert.equal(frame.disabledTabs.length, 2, JSON.stringify(frame));
    for (const tab of frame.disabledTabs) {
      assert.ok(tab.contrast >= 3, `${scheme}: the disabled tab ${JSON.stringify(tab)}`);
    }
  }
});

// The grid is sent the tiles near sight only, and the others as they come near.
test('a pupil who scrolls down to the last calculator finds its tile drawn, and it opens the calculator', async () => {
  const grid = page.locator('[data-aid="appSelectionGrid"]');
  const box = await grid.boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  const atEnd = () => grid.evaluate((element) => element.scrollTop + element.clientHeight >= element.scrollHeight - 1);
  for (let turn = 0; turn < 50 && !(await atEnd()); turn += 1) {
    await page.mouse.wheel(0, 300);
    await waitForFrames(page);
  }
  await waitUntilCurrent(page);
  await drawn('HTTIE');
  assert.equal(await tile('RF').count(), 0, 'the tiles far above are gone');
  await page.screenshot({ path: path.join(artifacts, 'shell-grid-end.png') });
  await tap(tile('HTTIE'));
  assert.equal(await page.locator('[data-aid="calculatorScreen"]').isVisible(), true);
  assert.equal(await page.locator('[data-aid="calculatorNotAvailable"]:visible').count(), 0);
  assert.match(await page.locator('[data-kind="toolbar"]').first().innerText(), /Hypothesis Test/);
});

// The grid is laid out anew while the mouse button is held on a tile: the browser's click then
// misses the tile it pressed, and the tap must still reach the app, once.
test('a tile held while the grid is laid out anew still opens its calculator, once', async () => {
  await tap(tab('Selection'));
  const pressed = await tileInGrid(page, 'PY');
  await pressed.scrollIntoViewIfNeeded();
  await waitUntilCurrent(page);
  const rowSelects = [];
  await page.route('**/event', (route) => {
    const body = JSON.parse(route.request().postData() || '{}');
    rowSelects.push(...(body.events || [body]).filter((event) => event.type === 'rowSelect'));
    return route.continue();
  });
  try {
    const box = await pressed.boundingBox();
    const point = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    await page.mouse.move(point.x, point.y);
    await page.mouse.down();
    // A narrower window makes smaller tiles, laid out anew: another one lies under the pointer.
    await page.setViewportSize({ width: 300, height: 844 });
    await page.waitForFunction(() => document.querySelector('[data-kind="collectionView"]').clientWidth === 300);
    await waitUntilCurrent(page);
    const under = await page.evaluate(({ x, y }) => document.elementFromPoint(x, y)?.closest('[data-aid]')?.dataset.aid, point);
    assert.notEqual(under, 'PY', 'the tile must have moved from under the pointer');
    const since = await postedNumber(page);
    await page.mouse.up();
    await waitUntilAnswered(page, since);
    assert.equal(await page.locator('[data-aid="calculatorScreen"]').isVisible(), true);
    assert.match(await page.locator('[data-kind="toolbar"]').first().innerText(), /Pythagoras/);
    assert.equal(rowSelects.length, 1, JSON.stringify(rowSelects));
  } finally {
    await page.unroute('**/event');
    await page.setViewportSize({ width: 390, height: 844 });
    await waitUntilCurrent(page);
  }
});

// A snapshot the app sent before it learnt of the person's scroll must not pull the grid back:
// the tile under the pointer would change just before a tap.
test('a snapshot older than the person\'s scroll leaves the grid where it was scrolled', async () => {
  await tap(tab('Selection'));
  const grid = page.locator('[data-kind="collectionView"]');
  await grid.evaluate((element) => element.scrollTo(0, 0));
  await waitUntilCurrent(page);
  // The scroll's report is held back until the app has sent a snapshot without it.
  let held;
  const reported = new Promise((resolve) => {
    page.route('**/event', (route) => {
      if (!held && /"type":"scroll"/.test(route.request().postData() || '')) {
        held = route;
        resolve();
      } else {
        route.continue();
      }
    });
  });
  // Posted aside from the page's events, as another page would, and answered by a snapshot.
  const appearance = (dark) => page.evaluate((value) => fetch('/event', {
    method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ type: 'appearance', dark: value }),
  }), dark);
  try {
    await grid.evaluate((element) => element.scrollTo(0, 1500));
    await reported;
    await appearance(true);
    await page.waitForFunction(() => document.documentElement.dataset.appearance === 'dark');
    assert.equal(await grid.evaluate((element) => element.scrollTop), 1500);
    await held.continue();
    await appearance(false);
    await page.waitForFunction(() => document.documentElement.dataset.appearance === 'light');
    await waitUntilCurrent(page);
    assert.equal(await grid.evaluate((element) => element.scrollTop), 1500);
  } finally {
    await page.unroute('**/event');
  }
});

test('the search narrows the grid by keywords in any language', async () => {
  await tap(tab('Selection'));
  const search = page.locator('[data-aid="appSelectionSearch"]');
  await search.waitFor();
  await search.fill('KEGEL');
  await page.waitForFunction(() => document.querySelectorAll('[data-kind="collectionCell"]').length === 2);
  assert.deepEqual(await tiles().evaluateAll((cells) => cells.map((c) => c.dataset.aid)), ['CC', 'FOAC']);
  await search.fill('约分');
  await page.waitForFunction(() => document.querySelectorAll('[data-kind="collectionCell"]').length === 1);
  await tap(tile('RF'));
  assert.equal(await page.locator('[data-aid="calculatorScreen"]').isVisible(), true);
});

test('the history lists the typeset examples and opens one', async () => {
  await tap(page.locator('[data-aid="menuButton"]'));
  await tap(page.locator('[data-aid="sideMenu"] [data-row]', { hasText: 'History' }));
  const rows = page.locator('[data-aid="historyTable"] [data-kind="tableCell"]');
  await page.waitForFunction(() => document.querySelectorAll('[data-aid="historyTable"] [data-kind="tableCell"]').length === 34);
  await rows.first().locator('.katex').first().waitFor();
  assert.equal(await page.locator('[data-aid="historyTable"] .katex-error').count(), 0);
  await page.screenshot({ path: path.join(artifacts, 'shell-history.png') });
  await tap(rows.first());
  await page.locator('[data-aid="historyTable"]').waitFor({ state: 'detached' });
  // The newest example, a hypothesis test in mode A, opens on its screen with its texts.
  const screen = page.locator('[data-aid="calculatorScreen"]');
  await screen.waitFor();
  assert.match(await page.locator('[data-kind="toolbar"]').first().innerText(), /Hypothesis Test/);
  const k1 = screen.locator('[data-kind="floatingLabelTextField"][data-aid="k1TextField"]:visible input');
  assert.equal(await k1.inputValue(), '15');
});

test('in edit mode a history entry is deleted and another moved with the row buttons', async () => {
  // The previous test left a calculator opening; let the window settle before using the menu.
  await waitUntilCurrent(page);
  await tap(page.locator('[data-aid="menuButton"]'));
  await tap(page.locator('[data-aid="sideMenu"] [data-row]', { hasText: 'History' }));
  const table = page.locator('[data-aid="historyTable"]');
  await table.waitFor();
  const cells = table.locator('[data-kind="tableCell"]');
  await page.waitForFunction(() => document.querySelectorAll('[data-aid="historyTable"] [data-kind="tableCell"]').length === 34);
  const texts = () => cells.evaluateAll((all) => all.map((cell) => cell.innerText));
  const before = await texts();
  assert.equal(await table.locator('[data-kind="rowDelete"]').count(), 0);

  await tap(page.locator('[data-aid="historyEditButton"]'));
  await table.locator('[data-kind="rowDelete"]').first().waitFor();
  assert.equal(await table.getByRole('button', { name: 'Delete' }).count(), 34);
  await page.screenshot({ path: path.join(artifacts, 'shell-history-editing.png') });

  await tap(table.locator('[data-kind="rowDelete"]').nth(1));
  await page.waitForFunction(() => document.querySelectorAll('[data-aid="historyTable"] [data-kind="tableCell"]').length === 33);
  assert.deepEqual(await texts(), [before[0], ...before.slice(2)]);

  // The keyboard moves the first entry down; the focus stays on its button.
  const firstDown = table.locator('[data-kind="rowMoveDown"]').first();
  assert.equal(await table.locator('[data-kind="rowMoveUp"]').first().isDisabled(), true);
  await firstDown.focus();
  await page.keyboard.press('Enter');
  await waitUntilCurrent(page);
  await page.waitForFunction((first) => document.querySelector('[data-aid="historyTable"] [data-kind="tableCell"]').innerText !== first, before[0]);
  assert.deepEqual(await texts(), [before[2], before[0], ...before.slice(3)]);
  assert.equal(await page.evaluate(() => document.activeElement?.dataset.kind), 'rowMoveDown');

  await tap(page.locator('[data-aid="historyEditButton"]'));
  await table.locator('[data-kind="rowDelete"]').first().waitFor({ state: 'detached' });
  assert.equal(await cells.count(), 33);
});

test('the browser\'s notification permission schedules the weekly reminder', async () => {
  const second = await startProgram(appBinary);
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, permissions: ['notifications'] });
  try {
    const other = await context.newPage();
    await other.goto(second.url);
    const pager = other.locator('[data-layer="presented"][data-kind="onboardingPager"]');
    await pager.waitFor();
    await tap(other.locator('[data-layer="alert"] button', { hasText: 'Accept' }));
    for (let step = 0; step < 3; step += 1) {
      await tap(pager.locator('button.view').first());
    }
    await pager.waitFor({ state: 'detached' });
    await second.waitForOutput(/Notification scheduled successfully/);
    assert.match(second.output(), /Notification authorization granted/);
    assert.match(second.output(), /Notification scheduled successfully/);
  } finally {
    await context.close();
    await second.stop();
  }
});

// The browser asks for /favicon.ico on every page load, whatever icon the page names.
test('a page load asks for nothing missing: /favicon.ico is the app icon', async () => {
  const other = await browser.newPage({ viewport: { width: 390, height: 844 } });
  try {
    const errors = [];
    other.on('console', (message) => {
      if (message.type() === 'error') {
        errors.push(message.text());
      }
    });
    await other.goto(program.url);
    await other.waitForFunction(() => Number(document.getElementById('window').dataset.version) > 0);
    const icon = await other.evaluate(async () => {
      const response = await fetch('/favicon.ico');
      return { status: response.status, type: response.headers.get('content-type') };
    });
    assert.deepEqual(icon, { status: 200, type: 'image/svg+xml' });
    // The browser's own request comes after the load; its answer would be logged by now.
    await other.waitForEvent('console', { predicate: (message) => message.type() === 'error', timeout: 1000 })
      .catch(() => {});
    assert.deepEqual(errors, []);
  } finally {
    await other.close();
  }
});

// The calculator's colours are its own: the grid shows its neutral bars again, whether the
// grid is chosen by its tab or the menu builds the main content anew.
test('the grid keeps its neutral bars after a calculator was open', async () => {
  const menuRow = (title) => page.locator('[data-aid="sideMenu"] [data-row]', { hasText: title });
  await tap(page.locator('[data-aid="menuButton"]'));
  await tap(menuRow('Calculate'));
  for (const scheme of ['light', 'dark']) {
    await appearance(scheme);
    assert.deepEqual((await frameColours()).bars, gridBars[scheme], `${scheme}, after the menu`);
  }
  await appearance('light');
  await tap(await tileInGrid(page, 'PY'));
  // This run's fifth calculator screen brings the rating prompt.
  await calculatorDriver(page).dismissRating();
  const calculator = (await frameColours()).bars;
  assert.notDeepEqual(calculator, gridBars.light);
  await tap(tab('Selection'));
  for (const scheme of ['light', 'dark']) {
    await appearance(scheme);
    assert.deepEqual((await frameColours()).bars, gridBars[scheme], `${scheme}, by the tab`);
  }
  await appearance('light');
});

// The side menu slides in over the dimmed window: its title, entries and header text stand
// clear of its edge, its header apart from the dimmed bars beside it; Escape and a tap on the
// dimmed window close it, and it closes before the introduction shows.
test('the side menu reads as a panel and closes by Escape, by a tap beside it and for the introduction', async () => {
  const menu = page.locator('[data-aid="sideMenu"]');
  const openMenu = async () => {
    await tap(page.locator('[data-aid="menuButton"]'));
    await menu.waitFor();
  };
  await openMenu();
  const insets = await page.locator('[data-kind="drawerLeftView"]').evaluate((drawer) => {
    const edge = drawer.getBoundingClientRect().left;
    const found = [];
    const walker = document.createTreeWalker(drawer, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const start = node.textContent.search(/\S/);
      if (start >= 0) {
        const range = document.createRange();
        range.setStart(node, start);
        range.setEnd(node, node.textContent.length);
        found.push({ text: node.textContent.trim(), inset: Math.round(range.getBoundingClientRect().left - edge) });
      }
    }
    return found;
  });
  assert.equal(insets.length, 8, JSON.stringify(insets)); // the title, six entries, a header
  assert.ok(insets.every(({ inset }) => inset >= 12), JSON.stringify(insets));
  for (const scheme of ['light', 'dark']) {
    await appearance(scheme);
    await page.evaluate(installColourChecks);
    const contrast = await page.evaluate(() => {
      const { parse, over, ratio } = window.colourChecks;
      const header = document.querySelector('[data-kind="drawerLeftView"] [data-kind="toolbar"]');
      const scrim = document.querySelector('[data-kind="drawerScrim"]');
      const box = header.getBoundingClientRect();
      // The bar beside the header, seen through the dimming.
      const beneath = document.elementsFromPoint(box.right + 24, box.top + box.height / 2)
        .find((element) => !scrim.contains(element) && parse(getComputedStyle(element).backgroundColor).a > 0);
      const dimmed = over(parse(getComputedStyle(scrim).backgroundColor), parse(getComputedStyle(beneath).backgroundColor));
      return ratio(parse(getComputedStyle(header).backgroundColor), dimmed);
    });
    assert.ok(contrast >= 1.5, `${scheme}: the menu header stands ${contrast.toFixed(2)}:1 against the dimmed bars`);
  }
  await appearance('light');

  await page.keyboard.press('Escape');
  await menu.waitFor({ state: 'hidden' });

  await openMenu();
  const scrim = page.locator('[data-kind="drawerScrim"]');
  const box = await scrim.boundingBox();
  await tap(scrim, { position: { x: box.width - 20, y: box.height / 2 } });
  await menu.waitFor({ state: 'hidden' });

  await openMenu();
  await tap(menu.locator('[data-row]', { hasText: 'Introduction' }));
  const pager = page.locator('[data-layer="presented"][data-kind="onboardingPager"]');
  await pager.waitFor();
  assert.equal(await menu.isVisible(), false, 'the menu stays open under the introduction');
  for (let step = 0; step < 3; step += 1) {
    await tap(pager.locator('button.view').first());
  }
  await pager.waitFor({ state: 'detached' });
  assert.equal(await menu.isVisible(), false);
});

// A keyboard closes the help sheet as it closes the side menu: by Escape.
test('the help sheet closes by Escape, as the side menu does', async () => {
  await tap(tab('Selection'));
  await tap(await tileInGrid(page, 'SC'));
  await calculatorDriver(page).dismissRating();
  await tap(page.locator('[data-aid="calculatorScreen"] [data-aid="manualButton"]'));
  const sheet = page.locator('[data-layer="presented"]', { has: page.locator('[data-aid="manualImage"]') });
  await sheet.waitFor();
  await page.keyboard.press('Escape');
  await sheet.waitFor({ state: 'detached' });
  assert.equal(await page.locator('[data-aid="calculatorScreen"]').isVisible(), true);
});
