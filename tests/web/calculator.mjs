// Drives any calculator screen of the app the same way, through the DOM contract: fields by
// their field id (data-aid), keypad keys by their title, the "calculate" and "delete" keys, the
// typeset solution steps and the charts of the solution tab.
import assert from 'node:assert/strict';
import { openBrowser, startProgram, tap, waitForFrames, waitUntilCurrent, waitUntilSettled } from './harness.mjs';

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

// The grid holds tiles only near sight: scrolls it from the top a screen at a time, as a person
// does, until the calculator's tile is there (the first one: a calculator may stand in more than
// one section). At the end of the grid the tile is returned anyway, and tapping it fails.
export async function tileInGrid(page, appKey) {
  const tile = page.locator(`[data-kind="collectionCell"][data-aid="${appKey}"]`).first();
  const grid = page.locator('[data-aid="appSelectionGrid"]');
  const scroll = async (step) => {
    const moved = await grid.evaluate(step);
    await waitForFrames(page); // the scroll is reported on the next frame
    await waitUntilCurrent(page);
    return moved;
  };
  await waitUntilCurrent(page);
  if (await tile.count() === 0) {
    await scroll((element) => { element.scrollTo(0, 0); });
  }
  while (await tile.count() === 0) {
    const moved = await scroll((element) => {
      const before = element.scrollTop;
      element.scrollBy(0, element.clientHeight);
      return element.scrollTop !== before;
    });
    if (!moved) {
      break;
    }
  }
  return tile;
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
      await tap(await tileInGrid(page, appKey));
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
      // Charts out of sight are drawn a little later; the window counts them until then.
      await waitUntilCurrent(page);
      return charts.evaluateAll((views) => views.map((view) => JSON.parse(view.dataset.chart || '{}')));
    },
  };
  return driver;
}

// Runs in the page (page.evaluate(screenAudit)) and lists what a pupil would find wrong with the
// screen shown: sideways scrolling, controls beyond the window, unreadable texts and keys (WCAG
// AA contrast against the computed background), charts wider than their cards that do not
// scroll, and titles or row names cut with an ellipsis.
export function screenAudit() {
  const problems = [];
  const page = document.documentElement;
  const frame = document.getElementById('window');
  if (page.scrollWidth > page.clientWidth) {
    problems.push(`the page is ${page.scrollWidth} px wide in ${page.clientWidth}`);
  }
  if (frame.scrollWidth > frame.clientWidth) {
    problems.push(`#window is ${frame.scrollWidth} px wide in ${frame.clientWidth}`);
  }
  for (const element of [frame, ...frame.querySelectorAll(':scope > [data-layer]')]) {
    if (element.scrollLeft !== 0) {
      problems.push(`${element.id || element.dataset.layer} is scrolled ${element.scrollLeft} px sideways`);
    }
  }
  if (window.scrollX !== 0) {
    problems.push(`the page is scrolled ${window.scrollX} px sideways`);
  }

  const name = (element) => {
    const text = (element.textContent || element.value || '').trim().slice(0, 30);
    return `${element.dataset.aid || element.dataset.kind || element.className || element.tagName}${text ? ` "${text}"` : ''}`;
  };
  const shown = (element) => element.checkVisibility({ opacityProperty: true, visibilityProperty: true })
    && element.getBoundingClientRect().width > 0 && element.getBoundingClientRect().height > 0;
  const layerOf = (element) => element.closest('[data-layer]');
  const scrolls = (style, axis) => /(auto|scroll)/.test(style[axis]);
  const windowBox = frame.getBoundingClientRect();

  // Controls: inside the window, and inside every box that clips them without scrolling.
  for (const control of frame.querySelectorAll('button.view, input, [data-kind="segment"]')) {
    if (!shown(control)) {
      continue;
    }
    const box = control.getBoundingClientRect();
    let inScroller = false;
    let outOfSight = false;
    for (let parent = control.parentElement; parent && parent !== layerOf(control); parent = parent.parentElement) {
      const style = getComputedStyle(parent);
      if (style.overflowX === 'visible' && style.overflowY === 'visible') {
        continue;
      }
      const clip = parent.getBoundingClientRect();
      if (box.right <= clip.left || box.left >= clip.right || box.bottom <= clip.top || box.top >= clip.bottom) {
        outOfSight = true; // scrolled away, or hidden by design
        break;
      }
      if (scrolls(style, 'overflowX') || scrolls(style, 'overflowY')) {
        inScroller = true;
      } else if (box.left < clip.left - 1 || box.right > clip.right + 1) {
        problems.push(`${name(control)} is cut by its container (${Math.round(box.left)}–${Math.round(box.right)} in ${Math.round(clip.left)}–${Math.round(clip.right)})`);
      }
    }
    if (outOfSight) {
      continue;
    }
    if (box.left < windowBox.left - 1 || box.right > windowBox.right + 1
      || (!inScroller && (box.top < windowBox.top - 1 || box.bottom > windowBox.bottom + 1))) {
      problems.push(`${name(control)} lies outside the window (${Math.round(box.left)}, ${Math.round(box.top)}, ${Math.round(box.right)}, ${Math.round(box.bottom)})`);
    }
  }

  // Contrast of every text, composited over the backgrounds beneath it.
  const parse = (text) => {
    const parts = text.match(/[\d.]+/g)?.map(Number) || [];
    return parts.length >= 3 ? { r: parts[0], g: parts[1], b: parts[2], a: parts.length > 3 ? parts[3] : 1 } : null;
  };
  const over = (top, bottom) => ({
    r: top.r * top.a + bottom.r * (1 - top.a),
    g: top.g * top.a + bottom.g * (1 - top.a),
    b: top.b * top.a + bottom.b * (1 - top.a),
    a: 1,
  });
  const luminance = ({ r, g, b }) => {
    const linear = (value) => {
      const c = value / 255;
      return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
  };
  const ratio = (a, b) => {
    const [x, y] = [luminance(a) + 0.05, luminance(b) + 0.05];
    return Math.max(x, y) / Math.min(x, y);
  };
  // The colour beneath an element; null where an image or gradient lies beneath.
  const backgroundOf = (element) => {
    const layers = [];
    for (let node = element; node; node = node.parentElement) {
      const style = getComputedStyle(node);
      if (style.backgroundImage !== 'none' || node.tagName === 'IMG') {
        return null;
      }
      const color = parse(style.backgroundColor);
      if (color && color.a > 0) {
        layers.push(color);
        if (color.a >= 1) {
          break;
        }
      }
    }
    return layers.reverse().reduce((below, layer) => over(layer, below), { r: 255, g: 255, b: 255, a: 1 });
  };
  const opacityOf = (element) => {
    let opacity = 1;
    for (let node = element; node; node = node.parentElement) {
      opacity *= Number(getComputedStyle(node).opacity);
    }
    return opacity;
  };
  const texts = new Set();
  const walker = document.createTreeWalker(frame, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (node.textContent.replace(/[\s\u200b]/g, '')) {
      texts.add(node.parentElement);
    }
  }
  for (const input of frame.querySelectorAll('input[type="text"], input[type="search"]')) {
    if (input.value) {
      texts.add(input);
    }
  }
  const reported = new Set();
  for (const element of texts) {
    // Disabled and dimmed controls are exempt, as are texts hidden for typesetting.
    if (!shown(element) || element.closest(':disabled, .katex-mathml, [aria-hidden="true"]:not(.katex-html)')
      || opacityOf(element) < 0.99) {
      continue;
    }
    const style = getComputedStyle(element);
    const background = backgroundOf(element);
    if (!background) {
      continue;
    }
    const color = parse(style.color);
    const size = parseFloat(style.fontSize);
    const large = size >= 24 || (size >= 18.66 && Number(style.fontWeight) >= 700);
    const needed = large ? 3 : 4.5;
    const found = ratio(over(color, background), background);
    const key = `${name(element)} ${style.color}`;
    if (found < needed && !reported.has(key)) {
      reported.add(key);
      problems.push(`${name(element)} has contrast ${found.toFixed(2)} (${style.color} on rgb(${Math.round(background.r)}, ${Math.round(background.g)}, ${Math.round(background.b)}), ${size} px)`);
    }
  }

  // Formulas in sight in a sideways strip (those out of sight are fitted as they come into it):
  // drawn smaller until they fit, down to the least scale; only a formula at that scale makes its
  // strip scroll, and just as far as it reaches.
  for (const strip of frame.querySelectorAll('.kind-scrollView')) {
    const label = strip.firstElementChild;
    const formula = label?.firstElementChild;
    if (!label?.classList.contains('kind-latexLabel') || !formula?.classList.contains('katex') || !shown(formula)) {
      continue;
    }
    const drawn = formula.getBoundingClientRect();
    if (drawn.bottom <= windowBox.top || drawn.top >= windowBox.bottom) {
      continue;
    }
    const what = `the formula ${(label.dataset.latex || '').slice(0, 40)}`;
    const scale = Number(getComputedStyle(label).getPropertyValue('--formula-scale')) || 1;
    // Measured from the strip's scrolled content; the label keeps its padding after the formula.
    const start = strip.getBoundingClientRect().left + strip.clientLeft - strip.scrollLeft;
    const end = drawn.right - start + parseFloat(getComputedStyle(label).paddingRight);
    const room = strip.clientWidth - (end - drawn.width);
    if (strip.scrollWidth > strip.clientWidth + 1) {
      if (scale > 0.701) {
        problems.push(`${what} makes its strip scroll at ${scale} of its size`);
      }
      if (strip.scrollWidth > end + 2) {
        problems.push(`${what} ends at ${Math.round(end)} px, its strip scrolls to ${strip.scrollWidth} px`);
      }
    } else if (scale < 1 && drawn.width / scale <= room) {
      problems.push(`${what} is drawn at ${scale} of its size with room for all of it`);
    }
  }

  // Charts and drawings: no wider than their card, unless something between them scrolls.
  for (const chart of frame.querySelectorAll('[data-kind="chart"], .drawing svg, [data-kind="drawingView"]')) {
    if (!shown(chart)) {
      continue;
    }
    const card = chart.parentElement.closest('.kind-tableCell, .kind-collectionCell, [data-layer]');
    const width = chart.getBoundingClientRect().width;
    const room = card.getBoundingClientRect().width;
    if (width <= room + 1) {
      continue;
    }
    let scrolling = false;
    for (let parent = chart.parentElement; parent && parent !== card; parent = parent.parentElement) {
      scrolling ||= scrolls(getComputedStyle(parent), 'overflowX') && parent.scrollWidth > parent.clientWidth;
    }
    if (!scrolling) {
      problems.push(`${name(chart)} is ${Math.round(width)} px wide in a ${Math.round(room)} px card`);
    }
  }

  // Field labels stay legible.
  for (const label of frame.querySelectorAll('.kind-floatingLabelTextField .placeholder')) {
    const size = parseFloat(getComputedStyle(label).fontSize);
    if (size < 12 && shown(label)) {
      problems.push(`the label ${name(label)} is ${size} px`);
    }
  }

  // Titles and row names: never cut with an ellipsis or a line clamp.
  for (const element of frame.querySelectorAll('*')) {
    const style = getComputedStyle(element);
    const clamped = style.webkitLineClamp !== 'none' && element.scrollHeight > element.clientHeight + 1;
    const ellipsis = style.textOverflow === 'ellipsis' && element.scrollWidth > element.clientWidth + 1;
    if ((clamped || ellipsis) && shown(element)) {
      problems.push(`${name(element)} is cut`);
    }
  }
  return problems;
}

// Runs in the page (page.evaluate(installColourChecks)): window.colourChecks then holds what the
// contrast checks of the tests need: a CSS colour read as {r, g, b, a}, one colour over another,
// relative luminance and WCAG contrast, the opaque colour an element is drawn on, and the
// contrast of an element's text on it.
export function installColourChecks() {
  const parse = (text) => {
    const parts = text.match(/[\d.]+/g)?.map(Number) || [];
    return parts.length >= 3 ? { r: parts[0], g: parts[1], b: parts[2], a: parts.length > 3 ? parts[3] : 1 } : null;
  };
  const over = (top, bottom, alpha = top.a) => ({
    r: top.r * alpha + bottom.r * (1 - alpha), g: top.g * alpha + bottom.g * (1 - alpha), b: top.b * alpha + bottom.b * (1 - alpha), a: 1,
  });
  const luminance = ({ r, g, b }) => {
    const linear = (value) => {
      const c = value / 255;
      return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
  };
  const ratio = (a, b) => {
    const [x, y] = [luminance(a) + 0.05, luminance(b) + 0.05];
    return Math.max(x, y) / Math.min(x, y);
  };
  const backgroundOf = (element) => {
    const layers = [];
    for (let node = element; node; node = node.parentElement) {
      const color = parse(getComputedStyle(node).backgroundColor);
      if (color && color.a > 0) {
        layers.push(color);
        if (color.a >= 1) {
          break;
        }
      }
    }
    return layers.reverse().reduce((below, layer) => over(layer, below), { r: 255, g: 255, b: 255, a: 1 });
  };
  const textContrast = (element) => {
    const background = backgroundOf(element);
    return ratio(over(parse(getComputedStyle(element).color), background), background);
  };
  window.colourChecks = { parse, over, luminance, ratio, backgroundOf, textContrast };
}

// Runs in the page (page.evaluate(textAndFocusAudit)) beside screenAudit, after
// installColourChecks: texts shown whole (never ended with "…", no raw "_" of a subscript in a
// name or title), disabled tabs still readable (3:1), and the field the keypad types into drawn
// with a focus ring (2 px, 3:1).
export function textAndFocusAudit() {
  const { parse, over, ratio, backgroundOf } = window.colourChecks;
  const problems = [];
  const frame = document.getElementById('window');
  const shown = (element) => element.checkVisibility({ opacityProperty: true, visibilityProperty: true })
    && element.getBoundingClientRect().width > 0 && element.getBoundingClientRect().height > 0;
  const what = (element) => `${element.dataset.aid || element.dataset.kind || element.className} "${element.textContent.trim().slice(0, 30)}"`;

  const walker = document.createTreeWalker(frame, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const element = node.parentElement;
    if (!element || element.closest('.katex, input') || !shown(element)) {
      continue;
    }
    const text = node.textContent.trim();
    if (text.endsWith('…')) {
      problems.push(`${what(element)} is cut with "…"`);
    }
    if (/\p{L}_[\p{L}\p{N}]/u.test(text)) {
      problems.push(`${what(element)} shows a raw subscript`);
    }
  }

  for (const tab of frame.querySelectorAll('[data-kind="tabBar"] > button:disabled')) {
    const title = tab.querySelector('.button-title');
    if (!title || !shown(tab)) {
      continue;
    }
    const background = backgroundOf(tab);
    let opacity = 1;
    for (let node = title; node && node !== frame; node = node.parentElement) {
      opacity *= Number(getComputedStyle(node).opacity);
    }
    const found = ratio(over(parse(getComputedStyle(title).color), background, opacity), background);
    if (found < 3) {
      problems.push(`the disabled tab "${title.textContent}" has contrast ${found.toFixed(2)}`);
    }
  }

  const focused = document.activeElement?.closest?.('.kind-floatingLabelTextField');
  if (focused && frame.contains(focused) && shown(focused)) {
    const style = getComputedStyle(focused);
    const background = backgroundOf(focused.parentElement);
    const outline = style.outlineStyle !== 'none' ? parseFloat(style.outlineWidth) : 0;
    const ring = outline >= 2 ? parse(style.outlineColor) : null;
    if (!ring || ratio(over(ring, background), background) < 3) {
      problems.push(`the focused field ${focused.dataset.aid} shows no focus ring (outline ${style.outlineStyle} ${style.outlineWidth} ${style.outlineColor})`);
    }
  }
  return problems;
}

// The rating prompt's empty stars are controls: each stands 3:1 against its card, in the light
// and the dark appearance. Leaves the page in the appearance it found.
export async function ratingStarsAudit(page) {
  const appearance = async (scheme) => {
    await page.emulateMedia({ colorScheme: scheme });
    await page.waitForFunction((wanted) => document.documentElement.dataset.appearance === wanted, scheme);
    await waitUntilCurrent(page);
  };
  const found = await page.evaluate(() => document.documentElement.dataset.appearance);
  await page.evaluate(installColourChecks);
  const problems = [];
  for (const scheme of ['light', 'dark']) {
    await appearance(scheme);
    const ratios = await page.locator('[data-aid="ratingStars"] > button:not(.filled)')
      .evaluateAll((stars) => stars.map((star) => window.colourChecks.textContrast(star)));
    const least = Math.min(...ratios);
    if (least < 3) {
      problems.push(`an empty rating star has contrast ${least.toFixed(2)} in the ${scheme} appearance`);
    }
  }
  await appearance(found);
  return problems;
}
