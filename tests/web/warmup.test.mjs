// The warm-up that readies formulas for the first solution while the page is idle: it waits for
// the first screen, and leaves no trace a pupil could see, hear or have recorded.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startProgram, openBrowser } from './harness.mjs';
import { finishFirstLaunch, calculatorDriver } from './calculator.mjs';

const appBinary = process.env.QUARVEL_APP; // scripts/web-tests sets it

let program;
let browser;
let page;

// Watches the page from its first script on: when the warm-up's boxes came and went, what the
// window held then, whether anything in a box was ever visible, and every event the page made
// or focus it moved while a box was there.
function watchWarmup() {
  const seen = { boxes: 0, windowEmptyAtStart: null, visible: false, events: [], focus: [] };
  window.__warmup = seen;
  let box = null;
  const look = () => {
    if (box?.isConnected) {
      seen.visible ||= [box, ...box.querySelectorAll('*')].some((element) => element.checkVisibility({ visibilityProperty: true, opacityProperty: true })
        && element.getBoundingClientRect().width > 0);
      requestAnimationFrame(look);
    }
  };
  const fetchBefore = window.fetch;
  window.fetch = (...args) => {
    if (box?.isConnected) {
      seen.events.push(String(args[0]));
    }
    return fetchBefore(...args);
  };
  addEventListener('focusin', (event) => {
    if (box?.isConnected) {
      seen.focus.push(event.target.outerHTML.slice(0, 80));
    }
  }, true);
  // A box may come and go within one task (a chart is drawn and thrown away at once).
  const isBox = (node) => node.nodeType === 1 && node.hasAttribute('data-warmup');
  new MutationObserver((records) => {
    for (const record of records) {
      for (const added of [...record.addedNodes].filter(isBox)) {
        seen.boxes += 1;
        if (seen.boxes === 1) {
          seen.windowEmptyAtStart = document.getElementById('window').childElementCount === 0;
          seen.focusAtStart = document.activeElement?.outerHTML.slice(0, 80);
          seen.bodyAtStart = document.body.childElementCount - (added.isConnected ? 1 : 0);
        }
      }
      if ([...record.removedNodes].some(isBox)) {
        seen.lastGone = performance.now();
      }
    }
    const present = document.querySelector('[data-warmup]');
    if (present !== box) {
      box = present;
      look();
    }
  }).observe(document, { childList: true, subtree: true });
}

before(async () => {
  program = await startProgram(appBinary, ['--lang', 'en']);
  browser = await openBrowser();
  page = await browser.newPage({ viewport: { width: 390, height: 844 } });
  page.on('pageerror', (error) => { throw error; });
  await page.addInitScript(watchWarmup);
  await page.goto(program.url);
});

after(async () => {
  await browser?.close();
  await program?.stop();
});

test('the warm-up runs after the first screen and leaves no trace', async () => {
  // Done once the last box has been gone a while.
  await page.waitForFunction(() => window.__warmup.lastGone && !document.querySelector('[data-warmup]')
    && performance.now() - window.__warmup.lastGone > 1500, null, { timeout: 15000, polling: 100 });
  const seen = await page.evaluate(() => ({ ...window.__warmup, focusAtEnd: document.activeElement?.outerHTML.slice(0, 80), bodyAtEnd: document.body.childElementCount }));
  assert.ok(seen.boxes >= 2, 'formulas and charts are warmed');
  assert.equal(seen.windowEmptyAtStart, false, 'the warm-up started before the first screen was drawn');
  assert.equal(seen.visible, false, 'something of the warm-up was visible');
  assert.deepEqual(seen.events, [], 'the warm-up made events');
  assert.deepEqual(seen.focus, [], 'focus moved during the warm-up');
  assert.equal(seen.focusAtEnd, seen.focusAtStart);
  // Nothing stays behind: no box, no formula outside the window, no KaTeX error anywhere.
  assert.equal(seen.bodyAtEnd, seen.bodyAtStart);
  assert.equal(await page.locator('[data-warmup]').count(), 0);
  assert.equal(await page.locator('.katex').count(), await page.locator('#window .katex').count());
  assert.equal(await page.locator('.katex-error').count(), 0);
});

test('after the warm-up the first solution is typeset, its icons need no request, and the history records it', async () => {
  await finishFirstLaunch(page);
  const calculator = calculatorDriver(page);
  await calculator.open('PQ');
  await calculator.dismissRating();
  await calculator.type('p', '3');
  await calculator.type('q', '-3');
  const imageRequests = [];
  const watchImages = (request) => {
    if (new URL(request.url()).pathname.startsWith('/images/')) {
      imageRequests.push(request.url());
    }
  };
  page.on('request', watchImages);
  await calculator.calculate();
  const steps = await calculator.solutionSteps(11); // fails on a step untypeset or in error
  assert.ok(steps.some((step) => step.latex.includes('\\frac{3}{2}')), JSON.stringify(steps));
  // The share button's icon (an image and its mask) comes from what the warm-up loaded.
  const share = page.locator('[data-aid="shareButton"] img.button-image');
  assert.match(await share.getAttribute('src'), /^\/images\//);
  assert.equal(await share.evaluate((img) => img.complete && img.naturalWidth > 0), true);
  page.off('request', watchImages);
  assert.deepEqual(imageRequests, []);
  // The newest record is the pupil's calculation.
  const rows = await calculator.history();
  assert.equal(await rows.first().locator('[data-latex]').first().getAttribute('data-latex'), 'p = 3 \\quad q = -3');
});
