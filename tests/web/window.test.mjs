// Every calculator at phone, tablet and laptop size, in light and dark appearance: opened from
// the grid, its first-start example typed on the keypad and calculated. Each screen must fit the
// window's width and never scroll the page sideways, keep its controls inside the window, keep
// every text and key readable (contrast 4.5:1, 3:1 for large text), keep its charts inside
// their cards (or let them scroll) and no higher than the part of the solution in sight, and
// show titles and row names whole. Then the grid, the side menu and the history, in both
// appearances.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { openBrowser, postedNumber, startProgram, tap, waitForFrames, waitUntilAnswered, waitUntilCurrent } from './harness.mjs';
import { calculatorDriver, startCalculatorApp, screenAudit, sightAudit, solutionAudit, textAndFocusAudit, ratingStarsAudit } from './calculator.mjs';
import { installColourChecks } from './colours.mjs';

const appBinary = process.env.QUARVEL_APP; // scripts/web-tests sets it
const artifacts = process.env.QUARVEL_ARTIFACTS || path.resolve('test-artifacts');

const sizes = [
  { name: 'phone', width: 420, height: 860 },
  { name: 'tablet', width: 768, height: 1024 },
  { name: 'laptop', width: 1280, height: 800 },
];
const schemes = ['light', 'dark'];

// The first-start examples: calculator, the mode (segment) to pick, the field texts to type (or
// the keys to press, where a key's title is not the character it types), the rows to add.
const examples = [
  ['LE', null, { p_1_x_1: '2', p_1_y_1: '2', p_2_x_2: '1', p_2_y_2: '3' }],
  ['RF', null, { a: '-5.5/10', b: '2.05' }],
  ['PY', null, { a: '2.4', b: '7/3' }],
  ['PQ', null, { p: '-2.4', q: '7/3' }],
  // The variable key stands for x in the first field.
  ['BF', null, { a: ['-', '2', '.', '4', 'x/y'], b: '7/3' }],
  ['FX', null, { left: '(-2.4*x^2+4)*x-8*(x*3+8)', right: '2' }],
  ['FQ', null, { a: '0.25', b: '1.5', c: '2.25' }],
  ['ROP', null, { a: '1', b: '5', c: '4' }],
  ['PC', null, { UIPCpart: '1', UIPCpercent: '44' }],
  ['AC', null, { a: '0.25', b: '1.5', c: '2.25' }],
  ['SFC', null, { a: '1', b: '5', c: '4', d: '7' }],
  ['SC', null, { r: '9/3', alpha: '30' }],
  ['RT', null, { a: '9/3', beta: '30' }],
  ['IT', null, { a: '9/3', alpha: '55' }],
  ['PM', null, { a: '8/2', b: '3', h: '7' }],
  ['UC', null, { 'α': '55' }],
  ['AT', null, { a: '5', b: '8', c: '7' }],
  ['SCT', null, { a: '1', b: '1', k: '-1', x: '3' }],
  ['APC', 4, { aTextField: '2', bTextField: '2/3', c1TextField: '-1', c2TextField: '3', yTextField: '3' }],
  ['SPC', 0, { aTextField: '-2', xTextField: '3/2' }],
  ['SL', 0, { aTextField: '3', bTextField: '9' }],
  ['LI', 5, { aTextField: '2', bTextField: '3', uTextField: '4', vTextField: '6' }],
  ['PLF', 0, { aTextField: '2', bTextField: '1', cTextField: '0', dTextField: '0', xTextField: '1', zTextField: '1' }],
  ['EGD', 2, { arpTextField: '20', n0TextField: '1000', tTextField: '5' }],
  ['CC', null, { r: '3', h: '7' }],
  // The screens name the base and top edges (radii) a₁, a₂ (r₁, r₂).
  ['FOAP', null, { a_1: '5', a_2: '3', h: '2' }],
  ['FOAC', null, { r_1: '5', r_2: '2', h: '2.5' }],
  ['BC', 1, { kTextField: '3', nTextField: '5' }],
  ['BE', 1, { pTextField: '0.2' }],
  ['BEF', null, { kTextField: '2', nTextField: '5', pTextField: '0.3' }],
  ['BD', 1, { kTextField: '2', nTextField: '5', pTextField: '0.3' }],
  ['QS', 1, {
    event0: '4', probability0: '0.3', event1: '5', probability1: '0.25', event2: '3', probability2: '0.4',
    event3: '7', probability3: '0.04', event4: '4', probability4: '0.01',
  }, { addRows: 3 }],
  ['CO', 1, { kTextField: '2;3;4', nTextField: '9' }],
  ['HTTIE', 0, { h0TextField: '0.3', k1TextField: '15', nTextField: '50' }],
];

let app;
let page;
let calculator;
const started = Date.now();
const problems = [];

before(async () => {
  app = await startCalculatorApp(appBinary);
  page = app.page;
  calculator = app.calculator;
  page.setDefaultTimeout(10000);
  // The rating prompt comes up once a run, over whichever screen is shown: it starts with no
  // star filled, and is closed.
  await page.addLocatorHandler(page.locator('[data-aid="ratingCancel"]'), async (cancel) => {
    const filled = await page.locator('[data-aid="ratingStars"] .filled').count();
    if (filled) {
      problems.push(`the rating prompt shows ${filled} stars before any touch`);
    }
    problems.push(...await ratingStarsAudit(page));
    await cancel.click();
    await waitUntilCurrent(page);
  });
});

after(async () => {
  await app?.stop();
  console.log(`window walk: ${((Date.now() - started) / 1000).toFixed(1)} s`);
});

let shown = { width: 0, height: 0, scheme: '' };
async function show(size, scheme) {
  if (shown.width !== size.width || shown.height !== size.height) {
    await page.setViewportSize({ width: size.width, height: size.height });
  }
  if (shown.scheme !== scheme) {
    await page.emulateMedia({ colorScheme: scheme });
    await page.waitForFunction((dark) => document.documentElement.dataset.appearance === dark, scheme);
  }
  shown = { ...size, scheme };
  // The viewport and appearance reach Quarvel a frame later.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  await waitUntilCurrent(page);
}

async function audit(where) {
  // Formulas are fitted and coloured in the frame after they are typeset.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  await page.evaluate(installColourChecks);
  for (const check of [screenAudit, textAndFocusAudit]) {
    const found = await page.evaluate(check);
    problems.push(...found.map((problem) => `${where}: ${problem}`));
  }
  await auditSolution(where);
}

// The solution's rows, charts and formulas in sight (none on other screens).
async function auditSolution(where, options = {}) {
  await page.evaluate(installColourChecks);
  const found = await page.evaluate(solutionAudit, options);
  problems.push(...found.map((problem) => `${where}: ${problem}`));
}

// On a phone the probability tree opens with its root's two branches in sight beside it.
const auditOptions = (key, size) => ({ treeBranchesInSight: key === 'BEF' && size.width <= 420 });

const tab = (title) => page.locator('[data-kind="tabBar"] button', { hasText: title });

test('every calculator fits, reads and scrolls well at every size and appearance', async () => {
  for (const [key, mode, inputs, setUp] of examples) {
    const begun = Date.now();
    try {
      await walk(key, mode, inputs, setUp);
    } catch (error) {
      await page.screenshot({ path: path.join(artifacts, `window-${key}-failed.png`) });
      problems.push(`${key}: ${error.message.split('\n')[0]}`);
    }
    if (process.env.QUARVEL_WALK_LOG) {
      console.log(`${key}: ${Date.now() - begun} ms`);
    }
  }
  writeFileSync(path.join(artifacts, 'window-problems.txt'), problems.join('\n'));
  assert.deepEqual(problems, []);
});

async function scrollSolution(where) {
  await page.locator('[data-aid="solutionTable"]').evaluate((table, end) => {
    table.scrollTop = end ? table.scrollHeight : 0;
  }, where === 'end');
  await waitUntilCurrent(page);
}

// The charts grow into place as they come into sight: a screenshot shows them at rest.
async function chartsAtRest() {
  await page.waitForFunction(() => [...document.querySelectorAll('[data-aid="solutionTable"] [data-kind="chart"]')]
    .every((element) => element.chart?.getZr?.().animation?.isFinished?.() ?? true));
  // A unit circle starts turning a moment after its row comes into sight; it rests once it has
  // turned (its arcs drawn, its key to turn again usable) and drawn its cosine and sine.
  await page.waitForFunction(() => [...document.querySelectorAll('[data-aid="solutionTable"] [data-aid="animateAgainButton"]')]
    .map((key) => [key, key.closest('[data-row]')])
    .every(([key, row]) => !key.disabled && row?.querySelector('[data-name="animation"]')
      && row.getAnimations({ subtree: true }).every((animation) => animation.playState !== 'running')));
}

// Each chart row of the solution brought to the top of sight, as a pupil scrolls down to it; the
// solution is scrolled back to its start afterwards.
async function auditCharts(key, size, scheme) {
  const table = page.locator('[data-aid="solutionTable"]');
  const charts = await table.evaluate((element) => [...element.children]
    .filter((row) => Number(row.dataset.section) > 0 && !row.querySelector('.video')).map((row) => row.dataset.row));
  for (const row of charts) {
    await table.evaluate((element, index) => {
      const cell = element.querySelector(`:scope > [data-section="1"][data-row="${index}"]`);
      element.scrollTop += cell.getBoundingClientRect().top - element.getBoundingClientRect().top;
    }, row);
    await waitForFrames(page); // the scroll is reported on the next frame
    await waitUntilCurrent(page);
    await waitForFrames(page);
    await auditSolution(`${key} chart ${row} ${size.name} ${scheme}`, auditOptions(key, size));
    if (size.name !== 'tablet') {
      await chartsAtRest();
      await page.screenshot({ path: path.join(artifacts, `window-${key}-chart${row}-${size.name.replace(' ', '-')}-${scheme}.png`) });
    }
  }
  if (charts.length) {
    await scrollSolution('start');
  }
}

// Scrolls a list from its start to its end a screen at a time, checking what is in sight on each
// screen (check(screen number)); it is left at its end.
async function readThrough(list, check) {
  await list.evaluate((element) => { element.scrollTop = 0; });
  await waitUntilCurrent(page);
  for (let screen = 1; ; screen += 1) {
    await waitForFrames(page);
    await check(screen);
    const moved = await list.evaluate((element) => {
      const before = element.scrollTop;
      element.scrollTop += element.clientHeight * 0.9;
      return element.scrollTop !== before;
    });
    if (!moved) {
      break;
    }
    await waitForFrames(page); // the scroll is reported on the next frame
    await waitUntilCurrent(page);
  }
}

// The solution's rows in sight on each screen, from its start to its end.
async function readSolutionThrough(where) {
  await readThrough(page.locator('[data-aid="solutionTable"]'), (screen) => auditSolution(`${where} screen ${screen}`));
}

// A list of fields draws only the rows in sight: it is scrolled from the top until the field
// shows.
async function reveal(id) {
  for (let step = 0; step < 12; step += 1) {
    if (await calculator.field(id).count()) {
      return true;
    }
    const moved = await calculator.screen().evaluate((screen, first) => {
      let any = false;
      for (const list of screen.querySelectorAll('.kind-tableView')) {
        const next = first ? 0 : Math.min(list.scrollTop + list.clientHeight * 0.7, list.scrollHeight - list.clientHeight);
        if (list.checkVisibility() && Math.abs(next - list.scrollTop) >= 1) {
          list.scrollTop = next;
          any = true;
        }
      }
      return any;
    }, step === 0);
    if (!moved && step > 0) {
      return false;
    }
    await page.waitForTimeout(50);
    await waitUntilCurrent(page);
  }
  return false;
}

async function walk(key, mode, inputs, setUp = {}) {
  await show(sizes[0], 'light');
  await calculator.open(key);
  // A list of rows starts with two; the last row adds one.
  for (let row = 0; row < (setUp.addRows ?? 0); row += 1) {
    await calculator.screen().locator('[data-aid="inputTableView"] [data-kind="tableCell"]').last().click();
    await waitUntilCurrent(page);
  }
  if (mode !== null) {
    await calculator.selectMode(mode);
  }
  for (const [id, text] of Object.entries(inputs)) {
    const keys = [...text];
    const missing = [];
    for (const title of new Set(keys)) {
      if (!await calculator.key(title).count()) {
        missing.push(title);
      }
    }
    if (!await reveal(id) || missing.length) {
      problems.push(`${key}: cannot type ${text} into ${id} (keys missing: ${missing.join(' ')})`);
      continue;
    }
    await calculator.focus(id);
    await calculator.press(...keys);
  }
  await calculator.calculate();
  await calculator.solutionSteps();
  problems.push(...(await page.evaluate(sightAudit)).map((problem) => `${key} solution: ${problem}`));

  for (const size of sizes) {
    for (const scheme of schemes) {
      await show(size, scheme);
      await audit(`${key} solution ${size.name} ${scheme}`);
      if (size.name !== 'tablet') {
        await page.screenshot({ path: path.join(artifacts, `window-${key}-solution-${size.name}-${scheme}.png`) });
      }
      await auditCharts(key, size, scheme);
    }
  }
  // Every row, as it comes into sight on the narrowest phone a screen at a time: a formula too
  // wide for it may stand anywhere in the solution; each chart brought to the top of sight.
  await show(narrowest, schemes[0]);
  await readSolutionThrough(`${key} solution ${narrowest.name} ${schemes[0]}`);
  await auditCharts(key, narrowest, schemes[0]);
  await show(sizes[0], schemes[0]);
  await scrollSolution('end');
  await audit(`${key} solution end ${sizes[0].name} ${schemes[0]}`);
  await scrollSolution('start');
  await tab('Input').click();
  await waitUntilCurrent(page);
  for (const size of [...sizes].reverse()) {
    for (const scheme of schemes) {
      await show(size, scheme);
      await audit(`${key} input ${size.name} ${scheme}`);
      if (size.name !== 'tablet' && scheme === 'dark') {
        await page.screenshot({ path: path.join(artifacts, `window-${key}-input-${size.name}-${scheme}.png`) });
      }
    }
    // Tapping a field never moves the page sideways (on a phone and a laptop: the tablet lies
    // between them).
    for (const id of size.name === 'tablet' ? [] : Object.keys(inputs)) {
      if (await calculator.field(id).count()) {
        await calculator.focus(id);
        await audit(`${key} input ${size.name} after tapping ${id}`);
      }
    }
  }
  await auditNarrowest(key);
  await page.locator('[data-aid="toolbarRemoveButton"]').click();
  await waitUntilCurrent(page);
  await audit(`${key} input after Clear`);
}

// The narrowest window a pupil's phone gives: row names and titles still whole.
const narrowest = { name: 'small phone', width: 360, height: 740 };
async function auditNarrowest(key) {
  for (const scheme of schemes) {
    await show(narrowest, scheme);
    await audit(`${key} input ${narrowest.name} ${scheme}`);
  }
  await show(sizes[0], schemes[0]);
}

test('the grid shows more than one and a half lines of tiles on a laptop, says when a search finds nothing, and fits from 360 to 1920 px', async () => {
  problems.length = 0;
  await show(sizes[2], 'light');
  await tab('Selection').click();
  await waitUntilCurrent(page);
  const grid = page.locator('[data-aid="appSelectionGrid"]');
  // Each line of tiles counts with the part of it in sight.
  const { lines, height } = await grid.evaluate((element) => {
    const box = element.getBoundingClientRect();
    const rows = new Map();
    for (const tile of element.querySelectorAll('[data-kind="collectionCell"]')) {
      const { top, bottom } = tile.getBoundingClientRect();
      rows.set(Math.round(top), { top, bottom });
    }
    const seen = [...rows.values()].map(({ top, bottom }) =>
      Math.max(0, Math.min(bottom, box.bottom) - Math.max(top, box.top)) / (bottom - top));
    return { lines: seen.reduce((sum, part) => sum + part, 0), height: box.height };
  });
  assert.ok(lines > 1.5, `${lines} lines of tiles in ${height} px`);
  await audit('grid laptop light');
  const search = page.locator('[data-aid="appSelectionSearch"]');
  await search.click();
  await page.keyboard.type('zzzz');
  await waitUntilCurrent(page);
  await page.locator('[data-aid="appSelectionNoMatch"]', { hasText: 'No calculator found' }).waitFor();
  await show(sizes[0], 'dark');
  await audit('grid search without a hit, phone dark');
  await page.screenshot({ path: path.join(artifacts, 'window-grid-no-match-phone-dark.png') });
  await search.fill('');
  await waitUntilCurrent(page);
  // The narrowest and the widest window.
  for (const size of [{ name: 'small phone', width: 360, height: 740 }, { name: 'wide screen', width: 1920, height: 1080 }]) {
    await show(size, 'light');
    await audit(`grid ${size.name}`);
    await tab('Input').click();
    await waitUntilCurrent(page);
    await audit(`last calculator ${size.name}`);
    await page.screenshot({ path: path.join(artifacts, `window-input-${size.width}.png`) });
    await tab('Selection').click();
    await waitUntilCurrent(page);
  }
  assert.deepEqual(problems, []);
});

// The history, the side menu and the grid read in both appearances, whether they were opened in
// it or it changed while they were shown: the history's rows on their calculators' shades, its
// bar and buttons, the menu's panel, and the grid's bar, which shows no calculator's Clear.
test('the history, the side menu and the grid read in both appearances, also after a switch', async () => {
  problems.length = 0;
  await show(sizes[0], 'light');
  await calculator.open('APC');
  await tab('Selection').click();
  await waitUntilCurrent(page);
  const clearOnGrid = async (where) => {
    if (await page.locator('[data-aid="toolbarRemoveButton"]:visible').count()) {
      problems.push(`${where}: the grid's bar shows a calculator's Clear`);
    }
  };
  for (const scheme of schemes) {
    await show(sizes[0], scheme);
    await audit(`grid after APC ${scheme}`);
    await clearOnGrid(`grid after APC ${scheme}`);
  }
  const menu = page.locator('[data-aid="sideMenu"]');
  await page.locator('[data-aid="menuButton"]').click();
  await menu.waitFor();
  await waitUntilCurrent(page);
  await audit('side menu over the grid dark');
  await menu.locator('[data-row]', { hasText: 'History' }).click();
  await page.locator('[data-aid="historyTable"] .katex').first().waitFor();
  await waitUntilCurrent(page);
  // Opened in the dark, switched to light and back while shown, at both sizes.
  for (const [size, scheme] of [[sizes[0], 'dark'], [sizes[0], 'light'], [sizes[2], 'light'], [sizes[2], 'dark'], [sizes[0], 'dark']]) {
    await show(size, scheme);
    await readHistoryThrough(`history ${size.name} ${scheme}`);
    await page.screenshot({ path: path.join(artifacts, `window-history-${size.name}-${scheme}.png`) });
  }
  await page.locator('[data-aid="menuButton"]').click();
  await menu.waitFor();
  await waitUntilCurrent(page);
  await audit('side menu over the history dark');
  await page.screenshot({ path: path.join(artifacts, 'window-side-menu-phone-dark.png') });
  await show(sizes[0], 'light');
  await audit('side menu over the history, switched to light');
  await page.keyboard.press('Escape');
  await menu.waitFor({ state: 'hidden' });
  assert.deepEqual(problems, []);
});

// The history holds the rows near sight only: it is read from its start a screen at a time, each
// row's chevron at its trailing edge, clear of its texts.
async function readHistoryThrough(where) {
  const table = page.locator('[data-aid="historyTable"]');
  await readThrough(table, async (screen) => {
    await audit(`${where} screen ${screen}`);
    const misplaced = await table.evaluate((element) => [...element.querySelectorAll(':scope > [data-kind="tableCell"]')]
      .filter((row) => row.lastElementChild?.dataset.kind === 'imageView'
        && row.lastElementChild.getBoundingClientRect().left < row.getBoundingClientRect().right - 44)
      .map((row) => row.innerText.split('\n').pop()));
    if (misplaced.length) {
      problems.push(`${where} screen ${screen}: the chevrons of ${misplaced.join(', ')} stand away from the rows' trailing edge`);
    }
  });
  await table.evaluate((element) => { element.scrollTop = 0; });
  await waitForFrames(page);
  await waitUntilCurrent(page);
}

// The window in German, as a pupil finds it with a phone or a laptop and with the keyboard alone:
// the privacy dialog stands apart from the dark page, no tile breaks a word without a hyphen,
// every help picture and the history's edit mode speak German, a toast holds its longer text,
// the keyboard opens calculators, and the side menu closes when its entry acts.
test('the German window reads whole, works by keyboard and closes its menu', async () => {
  problems.length = 0;
  const program = await startProgram(appBinary, ['--lang', 'de']);
  const browser = await openBrowser();
  const german = await browser.newPage({ viewport: { width: 360, height: 740 }, colorScheme: 'dark' });
  german.on('pageerror', (error) => { throw error; });
  const shot = (name) => german.screenshot({ path: path.join(artifacts, `german-${name}.png`) });
  const view = async (width, height, scheme) => {
    await german.setViewportSize({ width, height });
    await german.emulateMedia({ colorScheme: scheme });
    await german.waitForFunction((dark) => document.documentElement.dataset.appearance === dark, scheme);
    await waitForFrames(german);
    await waitUntilCurrent(german);
  };
  try {
    await german.goto(program.url);
    const alert = german.locator('[data-layer="alert"]');
    await alert.waitFor();
    await waitUntilCurrent(german);
    assert.equal(await german.evaluate(() => document.documentElement.lang), 'de');
    // The dialog's card is told apart from the dimmed black page by its shade and its edge.
    await german.evaluate(installColourChecks);
    const edge = await alert.evaluate((layer) => {
      const { parse, over, ratio } = window.colourChecks;
      const card = layer.querySelector('.alert-card');
      const page = over(parse(getComputedStyle(layer).backgroundColor), { r: 0, g: 0, b: 0, a: 1 });
      const ring = parse(getComputedStyle(card).boxShadow.match(/rgba?\([^)]*\)/)?.[0]);
      const shade = parse(getComputedStyle(card).backgroundColor);
      return { ring: ring ? ratio(over(ring, page), page) : 1, shade: ratio(shade, page) };
    });
    assert.ok(edge.ring >= 3 && edge.shade > 1.1, `the dark dialog's edge: ${JSON.stringify(edge)}`);
    await shot('privacy-dialog-360-dark');
    await tap(alert.locator('button').first());
    const pager = german.locator('[data-kind="onboardingPager"]');
    const next = () => pager.locator('button.view').first().evaluate((button) => getComputedStyle(button).color);
    const firstStartNext = await next();
    for (let index = 0; index < 3; index += 1) {
      await tap(pager.locator('button.view').first());
    }
    await german.locator('[data-kind="collectionCell"]').first().waitFor();

    // Tiles: a word breaks only at a hyphen, a soft hyphen or a space.
    const grid = german.locator('[data-aid="appSelectionGrid"]');
    for (const [width, height, scheme] of [[360, 740, 'dark'], [360, 740, 'light'], [420, 860, 'light'], [1280, 800, 'dark']]) {
      await view(width, height, scheme);
      await readThrough(grid, async (screen) => {
        const broken = await grid.evaluate((element) => [...element.querySelectorAll('[data-kind="collectionCell"] .kind-label')].flatMap((label) => {
          const text = label.firstChild;
          if (!text || text.nodeType !== Node.TEXT_NODE) {
            return [];
          }
          const range = document.createRange();
          const breaks = [];
          let top = null;
          for (let index = 0; index < text.length; index += 1) {
            range.setStart(text, index);
            range.setEnd(text, index + 1);
            // A letter right after a broken soft hyphen also reports a box where the hyphen is.
            const box = [...range.getClientRects()].filter((rect) => rect.width > 0).pop();
            if (!box) {
              continue; // an unbroken soft hyphen, or a space at a line's end
            }
            if (top !== null && box.top > top + 2 && !/[\s\-\u00ad]/.test(text.data[index - 1])) {
              breaks.push(`${text.data.slice(0, index).replace(/\u00ad/g, '')}|${text.data.slice(index)}`);
            }
            top = box.top;
          }
          return breaks;
        }));
        problems.push(...broken.map((name) => `grid ${width} ${scheme} screen ${screen}: "${name}" breaks a word without a hyphen`));
      });
      await grid.evaluate((element) => { element.scrollTop = 0; });
      await waitForFrames(german);
      await waitUntilCurrent(german);
      await shot(`grid-${width}-${scheme}`);
    }

    // Keyboard alone: Tab reaches a tile, Enter opens it; Enter presses a focused tab and the
    // menu button; Enter in a search with one match opens that calculator.
    await view(1280, 800, 'light');
    const screen = german.locator('[data-aid="calculatorScreen"]');
    await german.evaluate(() => document.activeElement?.blur());
    let reached = null;
    for (let press = 0; press < 12 && !reached; press += 1) {
      await german.keyboard.press('Tab');
      reached = await german.evaluate(() => document.activeElement?.closest('[data-kind="collectionCell"]')?.dataset.aid ?? null);
    }
    assert.ok(reached, 'Tab never reached a tile');
    // On from there through every tile, those not drawn yet included.
    const tabbed = [reached];
    for (let press = 0; press < 60; press += 1) {
      await german.keyboard.press('Tab');
      await waitForFrames(german);
      await waitUntilCurrent(german);
      await waitForFrames(german);
      const now = await german.evaluate(() => {
        const focused = document.activeElement;
        return focused?.closest('[data-aid="appSelectionGrid"]') ? focused.dataset.aid ?? 'placeholder' : null;
      });
      if (!now) {
        break;
      }
      tabbed.push(now);
    }
    assert.equal(new Set(tabbed.filter((key) => key !== 'placeholder')).size, 34, `Tab reached ${tabbed.join(' ')}`);
    // Back on the last tile (the search field follows the grid), Enter opens its calculator.
    await german.keyboard.press('Shift+Tab');
    await waitForFrames(german);
    await waitUntilCurrent(german);
    assert.equal(await german.evaluate(() => document.activeElement?.dataset.aid), tabbed.at(-1));
    let since = await postedNumber(german);
    await german.keyboard.press('Enter');
    await waitUntilAnswered(german, since);
    await screen.waitFor();
    const tabButton = german.locator('[data-kind="tabBar"] button', { hasText: 'Auswahl' });
    await tabButton.focus();
    since = await postedNumber(german);
    await german.keyboard.press('Enter');
    await waitUntilAnswered(german, since);
    await grid.waitFor();
    const search = german.locator('[data-aid="appSelectionSearch"]');
    await search.focus();
    await german.keyboard.type('einheitskreis');
    await waitUntilCurrent(german);
    since = await postedNumber(german);
    await german.keyboard.press('Enter');
    await waitUntilAnswered(german, since);
    await screen.waitFor();

    // Every help picture is served with German words: each text that holds a word differs
    // from the English one, and each line stays inside the picture.
    const english = await german.evaluate(async (names) => {
      const picture = async (name, language) => {
        const holder = document.createElement('div');
        holder.style.cssText = 'position: fixed; left: 0; top: 0; visibility: hidden;';
        holder.innerHTML = await (await fetch(`/images/${name}?lang=${language}`)).text();
        document.body.append(holder);
        return holder;
      };
      const texts = (holder) => [...holder.querySelectorAll('text, tspan, title')].flatMap((element) => [...element.childNodes])
        .filter((node) => node.nodeType === Node.TEXT_NODE).map((node) => node.data.trim());
      const left = [];
      for (const name of names) {
        const [de, en] = [await picture(name, 'de'), await picture(name, 'en')];
        const englishTexts = texts(en);
        texts(de).forEach((text, index) => {
          const words = (text.match(/[A-Za-z]{3,}/g) || []).filter((word) => !['sin', 'cos', 'tan', 'log', 'gon', 'III'].includes(word));
          if (words.length && text === englishTexts[index]) {
            left.push(`${name}: "${text}" is English`);
          }
        });
        for (const [language, holder] of [['de', de], ['en', en]]) {
          const svg = holder.querySelector('svg');
          const { x, width } = svg.viewBox.baseVal;
          const lines = [...svg.querySelectorAll('text')];
          for (const line of lines) {
            const box = line.getBBox();
            if (box.x < x - 1 || box.x + box.width > x + width + 1) {
              left.push(`${name} (${language}): "${line.textContent}" runs out of the picture`);
            }
          }
          // A legend's symbol and its explanation share a line and keep apart.
          lines.forEach((line, index) => lines.slice(index + 1).forEach((other) => {
            const [a, b] = [line.getBBox(), other.getBBox()];
            if (line.getAttribute('y') === other.getAttribute('y')
              && Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x) > -2) {
              left.push(`${name} (${language}): "${line.textContent}" runs into "${other.textContent}"`);
            }
          }));
        }
        de.remove();
        en.remove();
      }
      return left;
    }, ['uc_info', 'sct_info', 'spc_info', 'apc_info', 'sl_info', 'li_info', 'plf_info', 'egd_info', 'at_info', 'cc_info',
      'pm_info', 'foac_info', 'foap_info', 'rightTriangleCalculation', 'isoscelesTriangleCalculation',
      'isoscelesTriangleCalculation_stumpf', 'sphereCalculation', 'main_onboarding_1', 'videoTutorialOnboarding']);
    problems.push(...english.map((text) => `German picture ${text}`));
    // The unit circle's help sheet, as drawn.
    await tap(german.locator('button.view[data-aid="manualButton"]'));
    const manual = german.locator('[data-aid="manualImage"]');
    await german.waitForFunction((image) => image.complete && image.naturalWidth > 0, await manual.elementHandle());
    assert.match(await manual.getAttribute('src'), /lang=de$/);
    for (const [width, height, scheme] of [[1280, 800, 'dark'], [1280, 800, 'light'], [360, 740, 'light'], [360, 740, 'dark']]) {
      await view(width, height, scheme);
      await shot(`help-unit-circle-${width}-${scheme}`);
    }
    await german.keyboard.press('Escape');
    await manual.waitFor({ state: 'detached' });

    // A toast grows with its text: a German one takes two lines on a phone.
    await tap(german.locator('[data-aid="toolbarRemoveButton"]'));
    await tap(german.locator('button.view[data-aid="calculate"]'));
    const toast = german.locator('[data-kind="toast"]').last();
    await toast.waitFor();
    const held = await toast.evaluate((element) => ({ text: element.textContent, height: element.clientHeight, needs: element.scrollHeight }));
    assert.ok(held.needs <= held.height + 1, `the toast cuts its text: ${JSON.stringify(held)}`);
    await shot('toast-360-dark');

    // The side menu closes when an entry brings an alert, and stays closed after it.
    const menu = german.locator('[data-aid="sideMenu"]');
    await tap(german.locator('[data-aid="menuButton"]'));
    await menu.waitFor();
    await tap(menu.locator('[data-row]', { hasText: 'Datenschutz' }));
    await alert.waitFor();
    await waitUntilCurrent(german);
    assert.equal(await menu.isVisible(), false, 'the menu stays open behind the privacy alert');
    await shot('privacy-from-menu-360-dark');
    await tap(alert.locator('button').first());
    await alert.waitFor({ state: 'detached' });
    assert.equal(await menu.isVisible(), false, 'the menu opens again after the alert');
    // The introduction's button has the colour it had at first start.
    await tap(german.locator('[data-aid="menuButton"]'));
    await tap(menu.locator('[data-row]', { hasText: 'Einführung' }));
    await pager.waitFor();
    await waitUntilCurrent(german);
    assert.equal(await next(), firstStartNext);
    for (let index = 0; index < 3; index += 1) {
      await tap(pager.locator('button.view').first());
    }
    await pager.waitFor({ state: 'detached' });

    // The history's edit mode: German words, white on a red that reads, names ended with "…".
    await tap(german.locator('[data-aid="menuButton"]'));
    await tap(menu.locator('[data-row]', { hasText: 'Verlauf' }));
    await german.locator('[data-aid="historyTable"] .katex').first().waitFor();
    await tap(german.locator('[data-aid="historyEditButton"]'));
    await german.locator('.row-edit').first().waitFor();
    for (const scheme of ['dark', 'light']) {
      await view(360, 740, scheme);
      await german.evaluate(installColourChecks);
      const edit = await german.locator('[data-aid="historyTable"]').evaluate((table) => {
        const { parse, ratio } = window.colourChecks;
        const found = [];
        for (const button of table.querySelectorAll('.row-edit button:not([hidden])')) {
          const style = getComputedStyle(button);
          if (/Delete|Move/.test(button.textContent + button.title)) {
            found.push(`an English button "${button.textContent}" (${button.title})`);
          }
          if (button.classList.contains('row-delete') && ratio(parse(style.color), parse(style.backgroundColor)) < 4.5) {
            found.push(`"${button.textContent}" has contrast ${ratio(parse(style.color), parse(style.backgroundColor)).toFixed(2)}`);
          }
        }
        for (const row of table.querySelectorAll('.kind-tableCell.edited')) {
          const edge = row.getBoundingClientRect().right;
          for (const label of row.querySelectorAll('.kind-label')) {
            const style = getComputedStyle(label);
            const cut = label.scrollWidth > label.clientWidth + 1;
            if (label.getBoundingClientRect().right > edge + 0.5 || (cut && style.textOverflow !== 'ellipsis')) {
              found.push(`"${label.textContent}" is cut without "…"`);
            }
          }
        }
        return found;
      });
      problems.push(...edit.map((problem) => `history edit mode ${scheme}: ${problem}`));
      await shot(`history-edit-360-${scheme}`);
    }
    await tap(german.locator('[data-aid="historyEditButton"]'));

    // Without the typesetter's code the page says so, shows the formulas' LaTeX and still draws
    // the charts.
    const bare = await browser.newPage({ viewport: { width: 360, height: 740 } });
    bare.on('pageerror', (error) => { throw error; });
    await bare.route(/\/app\/katex-[^/]*\.js/, (route) => route.abort());
    await bare.goto(program.url);
    await tap(bare.locator('[data-aid="menuButton"]'));
    await tap(bare.locator('[data-aid="sideMenu"] [data-row]', { hasText: 'Rechnen' }));
    await bare.locator('[data-aid="appSelectionSearch"]').focus();
    await bare.keyboard.type('binomialverteilung');
    await waitUntilCurrent(bare);
    since = await postedNumber(bare);
    await bare.keyboard.press('Enter');
    await waitUntilAnswered(bare, since);
    const binomial = calculatorDriver(bare);
    for (const [id, text] of Object.entries({ kTextField: '2', nTextField: '5', pTextField: '0.3' })) {
      await binomial.type(id, text);
    }
    await binomial.calculate();
    await bare.locator('#window[data-typesetter="failed"]').waitFor();
    await bare.locator('[data-aid="solutionTable"] [data-kind="chart"] svg').first().waitFor();
    await waitUntilCurrent(bare);
    const notice = await bare.evaluate(() => getComputedStyle(document.getElementById('window'), '::before').content);
    assert.match(notice, /Formeln können nicht gezeichnet werden/);
    const math = await bare.locator('[data-aid="solutionStepMath"]').first().evaluate((label) => [label.textContent, label.dataset.latex]);
    assert.equal(math[0], math[1]);
    await bare.screenshot({ path: path.join(artifacts, 'german-without-typesetter-360.png') });
    await bare.close();
  } finally {
    await browser.close();
    await program.stop();
  }
  assert.deepEqual(problems, []);
});
