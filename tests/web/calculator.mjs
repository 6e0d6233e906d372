// Drives any calculator screen of the app the same way, through the DOM contract: fields by
// their field id (data-aid), keypad keys by their title, the "calculate" and "delete" keys, the
// typeset solution steps and the charts of the solution tab.
import assert from 'node:assert/strict';
import { openBrowser, startProgram, tap, waitForFrames, waitUntilCurrent, waitUntilSettled } from './harness.mjs';
import { installColourChecks } from './colours.mjs';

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

// Starts the app in English on a page of that size (a phone's by default), through its first
// launch; stop() ends both.
export async function startCalculatorApp(appBinary, viewport = { width: 390, height: 844 }) {
  const program = await startProgram(appBinary, ['--lang', 'en']);
  const browser = await openBrowser();
  const page = await browser.newPage({ viewport });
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

// Runs in the page (page.evaluate(solutionAudit, options), after installColourChecks) and lists
// what a teacher would find wrong with the part of a solution in sight: rows taller than what they
// show, charts higher than the solution's part in sight, charts and drawings cut at their bottom
// or in a card too large for them, a sideways drawing that opens with its root out of sight (with
// options.treeBranchesInSight: its root's branches too) or without a sign that there is more,
// chart texts and marks too faint (4.5:1 for text, 3:1 for large text and for curves, bars and
// lines), formulas reaching under the window's edge.
export function solutionAudit(options = {}) {
  const problems = [];
  const table = document.querySelector('[data-aid="solutionTable"]');
  if (!table?.checkVisibility()) {
    return problems;
  }
  const windowBox = document.getElementById('window').getBoundingClientRect();
  const tableBox = table.getBoundingClientRect();
  const sight = { top: Math.max(tableBox.top, windowBox.top), bottom: Math.min(tableBox.bottom, windowBox.bottom) };
  const inSight = (box) => box.height > 0 && box.bottom > sight.top && box.top < sight.bottom;
  const px = (value) => parseFloat(value) || 0;
  const rows = [...table.children].filter((row) => row.classList.contains('kind-tableCell')
    && !row.classList.contains('far') && row.checkVisibility() && inSight(row.getBoundingClientRect()));
  const rowName = (row) => {
    const title = row.querySelector('[data-aid="solutionStepTitle"]')?.textContent.trim();
    const latex = row.querySelector('[data-aid="solutionStepMath"]')?.dataset.latex?.trim().slice(0, 30);
    return `row ${row.dataset.section}:${row.dataset.row}${title ? ` "${title}"` : latex ? ` ${latex}` : ''}`;
  };
  // A chart's card: the framed box with the card's shadow.
  const cardOf = (row) => [...row.querySelectorAll('.framed')].find((element) => getComputedStyle(element).boxShadow !== 'none');

  // Rows: a step as high as its title, formula and message (those that show anything) and its
  // padding; a chart row as high as its card with as much room below it as above.
  for (const row of rows) {
    const box = row.getBoundingClientRect();
    const style = getComputedStyle(row);
    let content = null;
    if (row.dataset.aid === 'solutionStepCell') {
      const math = row.querySelector('[data-aid="solutionStepMath"]');
      const parts = [
        row.querySelector('[data-aid="solutionStepTitle"]'),
        math?.dataset.latex?.trim() ? math.parentElement : null,
        row.querySelector('[data-aid="solutionStepMessage"]'),
      ].filter((part) => part && (part !== math?.parentElement ? part.textContent.trim() : true));
      content = px(style.paddingTop) + px(style.paddingBottom) + parts.reduce((sum, part) => {
        const partStyle = getComputedStyle(part);
        return sum + part.getBoundingClientRect().height + px(partStyle.marginTop) + px(partStyle.marginBottom);
      }, 0);
    } else if (cardOf(row)) {
      const card = cardOf(row).getBoundingClientRect();
      content = card.bottom - box.top + (card.top - box.top);
    }
    if (content !== null && box.height > content + 2) {
      problems.push(`${rowName(row)} is ${Math.round(box.height)} px high for ${Math.round(content)} px of content`);
    }
  }

  // Charts and drawings: seen whole in the solution's part in sight, inside their card, never cut
  // at the bottom; a drawing fills its card's height, scrolls only sideways, opens at its root and
  // shows where there is more.
  for (const row of rows) {
    const card = cardOf(row);
    if (!card) {
      continue;
    }
    const cardBox = card.getBoundingClientRect();
    if (cardBox.height > sight.bottom - sight.top + 1) {
      problems.push(`the chart card of ${rowName(row)} is ${Math.round(cardBox.height)} px high in ${Math.round(sight.bottom - sight.top)} px in sight`);
    }
    for (const chart of row.querySelectorAll('[data-kind="chart"]')) {
      const box = chart.getBoundingClientRect();
      if (box.bottom > cardBox.bottom + 1 || box.top < cardBox.top - 1) {
        problems.push(`the chart of ${rowName(row)} runs ${Math.round(box.top)}–${Math.round(box.bottom)} in a card ${Math.round(cardBox.top)}–${Math.round(cardBox.bottom)}`);
      }
    }
    for (const drawing of row.querySelectorAll('.kind-drawing')) {
      const strip = drawing.parentElement.closest('.kind-scrollView');
      const box = drawing.getBoundingClientRect();
      const clip = strip ? strip.getBoundingClientRect() : cardBox;
      // Its texts lie inside the drawing (which clips them) and above the card's bottom.
      const bottom = Math.min(box.bottom, strip ? clip.top + strip.clientTop + strip.clientHeight : clip.bottom);
      const cut = [...drawing.querySelectorAll('text')].filter((text) => text.textContent.trim()).filter((text) => {
        const { left, right, top, bottom: end } = text.getBoundingClientRect();
        return left < box.left - 1 || right > box.right + 1 || top < box.top - 1 || end > bottom + 1;
      });
      if (cut.length) {
        problems.push(`${cut.length} texts of the drawing in ${rowName(row)} are cut by its edges or its card's bottom, such as "${cut[0].textContent}"`);
      }
      if (!strip) {
        continue;
      }
      if (strip.scrollHeight > strip.clientHeight + 1) {
        problems.push(`the drawing in ${rowName(row)} is ${Math.round(box.height)} px high in a ${strip.clientHeight} px card`);
      } else if (box.height < strip.clientHeight * 0.85) {
        problems.push(`the drawing in ${rowName(row)} is ${Math.round(box.height)} px high and leaves its ${strip.clientHeight} px card empty below`);
      }
      if (strip.scrollWidth > strip.clientWidth + 1) {
        // It opens at its root, the top-most circle (and, where asked, with the two circles of the
        // next level), and shows where there is more.
        const stripBox = strip.getBoundingClientRect();
        const circles = [...drawing.querySelectorAll('path')].map((path) => path.getBoundingClientRect())
          .filter((circle) => circle.width > 8 && Math.abs(circle.width - circle.height) < 1)
          .sort((a, b) => a.top - b.top || a.left - b.left);
        const wanted = circles.slice(0, options.treeBranchesInSight ? 3 : 1);
        const away = wanted.filter((circle) => circle.left < stripBox.left - 1 || circle.right > stripBox.right + 1);
        if (away.length) {
          problems.push(`the drawing in ${rowName(row)} opens with ${away.length} of its ${wanted.length} top circles out of sight (${away.map((circle) => `${Math.round(circle.left)}–${Math.round(circle.right)}`).join(', ')} in ${Math.round(stripBox.left)}–${Math.round(stripBox.right)})`);
        }
        const signs = [
          [getComputedStyle(card, '::after'), strip.scrollLeft + strip.clientWidth < strip.scrollWidth - 1],
          [getComputedStyle(card, '::before'), strip.scrollLeft > 1],
        ];
        for (const [sign, more] of signs) {
          if (more && (sign.content === 'none' || Number(sign.opacity) < 0.5 || sign.display === 'none')) {
            problems.push(`the drawing in ${rowName(row)} scrolls sideways without a sign that there is more`);
          }
        }
      }
    }
  }

  // A chart's titles and names stand apart from its other texts: an axis title never on a tick
  // label (tick labels are numbers, which may touch at the axes' corner).
  for (const row of rows) {
    for (const svg of row.querySelectorAll('[data-kind="chart"] svg')) {
      const boxes = [...svg.querySelectorAll('text')].filter((text) => text.textContent.trim() && text.checkVisibility())
        .map((text) => ({ text: text.textContent.trim(), box: text.getBoundingClientRect() }));
      const overlap = (a, b) => Math.min(a.right, b.right) - Math.max(a.left, b.left) > 0
        && Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 0;
      const named = (text) => /[A-Za-z]/.test(text);
      const pair = boxes.flatMap((a, i) => boxes.slice(i + 1)
        .filter((b) => (named(a.text) || named(b.text)) && overlap(a.box, b.box)).map((b) => [a.text, b.text]))[0];
      if (pair) {
        problems.push(`the chart of ${rowName(row)} draws "${pair[0]}" on "${pair[1]}"`);
      }
    }
  }

  // Contrast of the texts and marks of charts and drawings, composited over the card beneath.
  const { parse, over, ratio, opacityOf, backgroundOf, isLarge } = window.colourChecks;
  const reported = new Set();
  for (const row of rows) {
    for (const svg of row.querySelectorAll('[data-kind="chart"] svg, .kind-drawing svg')) {
      const background = backgroundOf(svg);
      if (!background) {
        continue;
      }
      for (const mark of svg.querySelectorAll('text, path, line, polyline, polygon, circle, ellipse')) {
        const box = mark.getBoundingClientRect();
        if (!mark.checkVisibility({ opacityProperty: true, visibilityProperty: true }) || (box.width === 0 && box.height === 0)) {
          continue;
        }
        const style = getComputedStyle(mark);
        const opacity = opacityOf(mark, svg.parentElement);
        const isText = mark.localName === 'text';
        const scale = Math.hypot(mark.getScreenCTM()?.a ?? 1, mark.getScreenCTM()?.b ?? 0);
        const paint = parse(isText ? style.fill : style.stroke);
        // Grid lines and hairlines are not marks.
        if (!paint || (!isText && px(style.strokeWidth) * scale < 1.5)) {
          continue;
        }
        paint.a *= opacity * Number(isText ? style.fillOpacity : style.strokeOpacity);
        const size = px(style.fontSize) * scale;
        const needed = !isText || isLarge(size, style.fontWeight) ? 3 : 4.5;
        const found = ratio(over(paint, background), background);
        const what = isText ? `the text "${mark.textContent.slice(0, 20)}"` : `a ${mark.localName} ${px(style.strokeWidth)} px wide`;
        const key = `${rowName(row)} ${isText} ${isText ? style.fill : style.stroke} ${opacity}`;
        if (found < needed && !reported.has(key)) {
          reported.add(key);
          problems.push(`${what} in the chart of ${rowName(row)} has contrast ${found.toFixed(2)} (${isText ? style.fill : style.stroke} at ${paint.a.toFixed(2)} on rgb(${Math.round(background.r)}, ${Math.round(background.g)}, ${Math.round(background.b)}))`);
        }
      }
    }
  }

  // Formulas: inside the window's visible width, drawn smaller until they fit, down to the least
  // scale; only a formula at that scale reaches beyond it, and its strip then scrolls far enough to
  // bring its end into sight.
  for (const row of rows) {
    const label = row.querySelector('[data-aid="solutionStepMath"]');
    const formula = label?.firstElementChild;
    if (!formula?.classList.contains('katex') || !formula.getBoundingClientRect().width) {
      continue;
    }
    const strip = label.parentElement;
    const drawn = formula.getBoundingClientRect();
    const visibleRight = Math.min(windowBox.right, strip.getBoundingClientRect().right);
    const scale = Number(getComputedStyle(label).getPropertyValue('--formula-scale')) || 1;
    const what = `the formula ${(label.dataset.latex || '').slice(0, 40)}`;
    if (drawn.right > visibleRight + 1) {
      const farthest = drawn.right - (strip.scrollWidth - strip.clientWidth - strip.scrollLeft);
      if (scale > 0.701) {
        problems.push(`${what} ends ${Math.round(drawn.right - visibleRight)} px beyond the window's edge at ${scale} of its size`);
      } else if (farthest > visibleRight + 1) {
        problems.push(`${what} keeps ${Math.round(farthest - visibleRight)} px beyond the window's edge with its strip scrolled to the end`);
      }
    } else if (scale < 1 && drawn.width / scale <= visibleRight - drawn.left - 20) {
      problems.push(`${what} is drawn at ${scale} of its size with room for all of it`);
    }
  }
  return problems;
}

// Runs in the page (page.evaluate(sightAudit)) once a new solution is shown, before it is
// scrolled: the rows in sight that the page judged below sight when they came, which it drew
// empty in that frame (their formulas typeset only after it); and rows below sight that it
// judged in sight, which it typeset before that frame for nothing (a row's estimate is no exact
// height: one row more may be judged in sight).
export function sightAudit() {
  const table = document.querySelector('[data-aid="solutionTable"]');
  if (!table?.checkVisibility()) {
    return [];
  }
  const view = table.getBoundingClientRect();
  const rows = [...table.children];
  const problems = rows.filter((row) => {
    const box = row.getBoundingClientRect();
    return row.matches('.below-sight, .far') && box.height > 0 && box.top < view.bottom && box.bottom > view.top;
  }).map((row) => `row ${row.dataset.section}:${row.dataset.row} in sight was judged below sight when it came`);
  const judgedInSightBelow = rows.filter((row) => row.matches('[data-aid="solutionStepCell"]:not(.below-sight, .far)')
    && row.getBoundingClientRect().top >= view.bottom);
  if (judgedInSightBelow.length > 1) {
    problems.push(`rows ${judgedInSightBelow.map((row) => `${row.dataset.section}:${row.dataset.row}`).join(', ')} below sight were judged in sight when they came`);
  }
  return problems;
}

// Runs in the page (page.evaluate(screenAudit), after installColourChecks) and lists what a pupil would find wrong with the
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
  const { parse, over, ratio, opacityOf, backgroundOf, isLarge } = window.colourChecks;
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
    const needed = isLarge(size, style.fontWeight) ? 3 : 4.5;
    const found = ratio(over(color, background), background);
    const key = `${name(element)} ${style.color}`;
    if (found < needed && !reported.has(key)) {
      reported.add(key);
      problems.push(`${name(element)} has contrast ${found.toFixed(2)} (${style.color} on rgb(${Math.round(background.r)}, ${Math.round(background.g)}, ${Math.round(background.b)}), ${size} px)`);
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

// Runs in the page (page.evaluate(textAndFocusAudit)) beside screenAudit, after
// installColourChecks: texts shown whole (never ended with "…", no raw "_" of a subscript in a
// name or title), disabled tabs still readable (3:1), and the field the keypad types into drawn
// with a focus ring (2 px, 3:1).
export function textAndFocusAudit() {
  const { parse, over, ratio, opacityOf, backgroundOf } = window.colourChecks;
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
    if (!background) {
      continue;
    }
    const found = ratio(over(parse(getComputedStyle(title).color), background, opacityOf(title, frame)), background);
    if (found < 3) {
      problems.push(`the disabled tab "${title.textContent}" has contrast ${found.toFixed(2)}`);
    }
  }

  // The ring of a floating-label field is its frame's, around its label and text; a search field
  // has its own.
  const focused = document.activeElement?.closest?.('.kind-floatingLabelTextField, input[type="search"]');
  if (focused && frame.contains(focused) && shown(focused)) {
    const style = getComputedStyle(focused);
    const background = backgroundOf(focused.parentElement) ?? { r: 255, g: 255, b: 255, a: 1 };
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
