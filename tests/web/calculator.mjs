// Drives any calculator screen of the app the same way, through the DOM contract: fields by
// their field id (data-aid), keypad keys by their title, the "calculate" and "delete" keys, the
// typeset solution steps and the charts of the solution tab.
import assert from 'node:assert/strict';
import { openBrowser, startProgram, tap, waitUntilCurrent, waitUntilSettled } from './harness.mjs';

const screenSelector = '[data-aid="calculatorScreen"]';
const stepCells = '[data-aid="solutionTable"] > [data-aid="solutionStepCell"]';

// Starts the app's first launch and goes through the consent alert and the introduction to the
// selection grid.
export async function finishFirstLaunch(page) {
  const alert = page.locator('[data-layer="alert"]');
  await tap(alert.locator('button', { hasText: 'Accept' }));
  await alert.waitFor({ state: 'detached' });
  const pager = page.locator('[data-kind="onboardingPager"]');
  // Through the three pages; the last one's button finishes the introduction.
  for (let index = 0; index < 3; index += 1) {
    await tap(pager.locator('button.view').first());
  }
  await pager.waitFor({ state: 'detached' });
  await page.locator('[data-kind="collectionCell"]').first().waitFor();
}

// Starts the app in English on a phone-sized page, through its first launch; stop() ends both.
export async function startCalculatorApp(appBinary) {
  const program = await startProgram(appBinary, ['--lang', 'en']);
  const browser = await openBrowser();
  const page = await browser.newPage({ viewport: { width: 390, height: 844 } });
  page.on('pageerror', (error) => { throw error; });
  await page.goto(program.url);
  await finishFirstLaunch(page);
  return {
    program,
    browser,
    page,
    calculator: calculatorDriver(page),
    async stop() {
      await browser.close();
      await program.stop();
    },
  };
}

// Waits until a unit circle chart has played its animation to the end: the arrow at rest (its
// "animate again" key usable again), the other quadrants faded out and the angle's one faded in.
export async function waitUntilUnitCircleRests(circle, quadrant) {
  await circle.locator('[data-aid="animateAgainButton"]:not([disabled])').waitFor();
  await circle.page().waitForFunction(([element, shown]) => [...element.querySelectorAll('.kind-label')]
    .filter((label) => ['I', 'II', 'III', 'IV'].includes(label.textContent))
    .every((label) => label.style.opacity === (label.textContent === shown ? '' : '0')),
  [await circle.elementHandle(), quadrant]);
}

function exactly(text) {
  return new RegExp(`^${text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`);
}

export function calculatorDriver(page) {
  const screen = () => page.locator(screenSelector);
  // Copies of a field on hidden panels share its id: the visible one is acted on.
  const field = (id) =>
    screen().locator(`[data-kind="floatingLabelTextField"][data-aid="${id}"]:visible`);
  const input = (id) => field(id).locator('input');
  const key = (title) => screen().locator('[data-aid="keypad"] button.view', {
    has: page.locator('.button-title', { hasText: exactly(title) }),
  });
  const special = (id) => screen().locator(`button.view[data-aid="${id}"]`);

  const driver = {
    screen,
    field,
    input,
    key,
    calculateKey: () => special('calculate'),
    deleteKey: () => special('delete'),

    // Chooses the calculator in the selection grid; its screen then shows.
    async open(appKey) {
      // The grid may still be laid out anew; a click before that lands on another cell.
      await tap(page.locator('[data-kind="tabBar"] button', { hasText: 'Selection' }));
      // A calculator may stand in more than one section of the grid.
      await tap(page.locator(`[data-kind="collectionCell"][data-aid="${appKey}"]`).first());
      await screen().waitFor();
    },
    async focus(id) {
      await input(id).click();
      await waitUntilCurrent(page);
    },
    // Taps the keys with these titles, one after the other.
    async press(...titles) {
      for (const title of titles) {
        await tap(key(title));
      }
    },
    // Focuses the field and types the text key by key.
    async type(id, text) {
      await driver.focus(id);
      await driver.press(...[...text]);
    },
    async delete() {
      await tap(special('delete'));
    },
    async calculate() {
      await tap(special('calculate'));
    },
    // Opens the history from the side menu; its rows once the newest one is typeset without
    // KaTeX errors.
    async history() {
      await tap(page.locator('[data-aid="menuButton"]'));
      await tap(page.locator('[data-aid="sideMenu"] [data-row]', { hasText: 'History' }));
      const rows = page.locator('[data-aid="historyTable"] [data-kind="tableCell"]');
      await rows.first().locator('.katex').first().waitFor();
      assert.equal(await page.locator('[data-aid="historyTable"] .katex-error').count(), 0);
      return rows;
    },
    // Reopens a history row in its calculator screen.
    async reopen(row) {
      await tap(row);
      await screen().waitFor();
    },
    // Closes the rating prompt when the screen's appearance brought it up.
    async dismissRating() {
      const cancel = page.locator('[data-aid="ratingCancel"]');
      // It is presented just after the screen appeared.
      await waitUntilSettled(page);
      if (await cancel.isVisible()) {
        await tap(cancel);
        await cancel.waitFor({ state: 'detached' });
      }
    },
    // Picks a mode on the screen's segmented control.
    async selectMode(index) {
      await tap(screen().locator('[data-aid="segmentedControl"] > button').nth(index));
    },
    async value(id) {
      return input(id).inputValue();
    },
    // The field ids to texts of every field on the screen.
    async values() {
      return screen().locator('[data-kind="floatingLabelTextField"]').evaluateAll((fields) =>
        Object.fromEntries(fields.map((f) => [f.dataset.aid, f.querySelector('input').value])));
    },
    async isEnabled(locator) {
      return locator.evaluate((element) => !element.disabled);
    },

    // Waits for the solution and returns its steps: title, LaTeX source and whether KaTeX typeset
    // it. Fails on any KaTeX error on the page.
    async solutionSteps(minimum = 1) {
      await page.waitForFunction(([selector, count]) =>
        document.querySelectorAll(selector).length >= count, [stepCells, minimum]);
      await waitUntilCurrent(page);
      const steps = await page.$$eval(stepCells, (cells) => cells.map((cell) => {
        const math = cell.querySelector('[data-aid="solutionStepMath"]');
        return {
          title: cell.querySelector('[data-aid="solutionStepTitle"]')?.textContent ?? '',
          latex: math?.dataset.latex ?? '',
          typeset: Boolean(math?.querySelector('.katex')),
        };
      }));
      assert.equal(await page.locator('.katex-error').count(), 0, 'KaTeX errors in the solution');
      const untypeset = steps.filter((step) => step.latex && !step.typeset);
      assert.deepEqual(untypeset, [], 'steps left untypeset');
      return steps;
    },
    // The charts of the solution, each as the series and axes the chart view shows.
    async charts() {
      const charts = page.locator('[data-aid="solutionTable"] [data-kind="chart"]');
      await charts.first().locator('svg').first().waitFor();
      return charts.evaluateAll((views) => views.map((view) => JSON.parse(view.dataset.chart || '{}')));
    },
  };
  return driver;
}
