// The display end to end: a real window served by Quarvel, drawn and worked by Chromium.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { startProgram, openBrowser, postedNumber, tap, waitUntilAnswered, waitUntilCurrent } from './harness.mjs';

const sceneBinary = process.env.QUARVEL_TEST_SCENE;
const artifacts = process.env.QUARVEL_ARTIFACTS || path.resolve('test-artifacts');

let program;
let browser;
let page;

before(async () => {
  program = await startProgram(sceneBinary);
  browser = await openBrowser();
  page = await browser.newPage({ viewport: { width: 390, height: 844 } });
  page.on('pageerror', (error) => { throw error; });
  await page.goto(program.url);
  await page.waitForSelector('[data-aid="field"] input');
});

after(async () => {
  await browser?.close();
  await program?.stop();
});

const field = () => page.locator('[data-aid="field"] input');
const key = (title) => page.locator('button.view', { has: page.locator('.button-title', { hasText: title }) }).first();
const status = () => page.locator('[data-aid="status"]');
// Puts the field's cursor here; the field reports it, and the window answers.
async function moveCursor(offset) {
  const since = await postedNumber(page);
  await field().evaluate((input, at) => input.setSelectionRange(at, at), offset);
  await waitUntilAnswered(page, since);
}

test('keypad keys type at the cursor', async () => {
  await tap(key('1'));
  await tap(key('2'));
  await tap(key('3'));
  assert.equal(await field().inputValue(), '123');
  // Put the cursor after the "1" and type there.
  await moveCursor(1);
  await tap(key('+'));
  assert.equal(await field().inputValue(), '1+23');
  const cursor = await field().evaluate((input) => [input.selectionStart, input.selectionEnd]);
  assert.deepEqual(cursor, [2, 2]);
});

test('physical keys work the keypad; typing never edits the field directly', async () => {
  await field().focus();
  await waitUntilCurrent(page);
  await moveCursor((await field().inputValue()).length);
  await page.keyboard.press('Backspace');
  await page.waitForFunction(() => document.querySelector('[data-aid="field"] input').value === '1+2');
  await page.keyboard.type('x');
  await page.keyboard.press('3');
  await page.waitForFunction(() => document.querySelector('[data-aid="field"] input').value === '1+23');
  assert.equal(await field().getAttribute('inputmode'), 'none');
});

test('LaTeX is typeset by KaTeX and Enter calculates', async () => {
  const latex = page.locator('[data-aid="latex"]');
  await latex.locator('.katex').waitFor();
  assert.equal(await latex.locator('.katex-error').count(), 0);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.querySelector('[data-aid="latex"]').dataset.latex.includes('1+23'));
  assert.equal(await latex.getAttribute('data-latex'), 'x = \\color{#ff3333}{1+23}');
  // The argument takes the colour; it shows in a shade readable on the light window.
  const [given, shown] = await latex.locator('.katex-html [style*="color"]').first()
    .evaluate((e) => [e.style.color, getComputedStyle(e).color]);
  assert.equal(given, 'rgb(255, 51, 51)');
  assert.equal(shown, 'rgb(205, 41, 41)');
});

test('a chart is drawn as SVG', async () => {
  const chart = page.locator('[data-aid="chart"]');
  await chart.locator('svg path').first().waitFor({ state: 'attached' });
  const box = await chart.boundingBox();
  assert.ok(box.width > 100 && box.height > 100, JSON.stringify(box));
  // Grid lines, axes and the series: more than a handful of paths.
  assert.ok(await chart.locator('svg path').count() > 5);
});

test('an alert shows its actions and runs the chosen one', async () => {
  await key('Ask').click();
  const alert = page.locator('[data-layer="alert"]');
  await alert.waitFor();
  // The texts and actions sit on a card in the middle of the dimmed window.
  const card = await alert.locator('.alert-card').boundingBox();
  assert.ok(Math.abs(card.x + card.width / 2 - 195) < 1 && Math.abs(card.y + card.height / 2 - 422) < 1, JSON.stringify(card));
  await page.screenshot({ path: path.join(artifacts, 'display-alert.png') });
  await alert.locator('button.view', { hasText: 'Yes' }).click();
  await page.waitForFunction(() => document.querySelector('[data-aid="status"]').textContent === 'answer: Yes');
  await alert.waitFor({ state: 'detached' });
});

test('a capture sends a PNG back', async () => {
  await key('Capture').click();
  await page.waitForFunction(() => /captured \d+ bytes/.test(document.querySelector('[data-aid="status"]').textContent));
  const bytes = Number((await status().textContent()).match(/\d+/)[0]);
  assert.ok(bytes > 100);
  await page.screenshot({ path: path.join(artifacts, 'display-test-scene.png'), fullPage: true });
});

test('fast typing reaches the field intact and in order', async () => {
  await field().focus();
  await field().evaluate((input) => input.setSelectionRange(input.value.length, input.value.length));
  await waitUntilCurrent(page);
  const before = await field().inputValue();
  const typed = '123+321/213'.repeat(12);
  await page.keyboard.type(typed, { delay: 0 });
  await waitUntilCurrent(page, 15000);
  assert.equal(await field().inputValue(), before + typed);
  const window = page.locator('#window');
  assert.equal(await window.getAttribute('data-answered'), await window.getAttribute('data-posted'));
  assert.ok(Number(await window.getAttribute('data-version')) > 0);
});

test('every control a person can press says what it is; segments say their index', async () => {
  await waitUntilCurrent(page);
  const unnamed = await page.evaluate(() => [...document.querySelectorAll('#window button, #window input')]
    .filter((control) => !(control.dataset.kind && control.dataset.id)
      && !(control.matches('input') && control.parentElement.dataset.kind === 'floatingLabelTextField'))
    .map((control) => control.outerHTML.slice(0, 80)));
  assert.deepEqual(unnamed, []);

  const mode = page.locator('[data-aid="mode"]');
  const id = await mode.getAttribute('data-id');
  const segment = mode.locator('[data-kind="segment"][data-index="2"]');
  assert.equal(await segment.getAttribute('data-id'), id);
  await tap(segment);
  assert.equal(await status().textContent(), 'segment: 2');
  assert.equal(await segment.getAttribute('aria-selected'), 'true');
});

test('a chart tells what it draws in data-chart', async () => {
  const chart = page.locator('[data-aid="chart"]');
  await page.waitForFunction(() => document.querySelector('[data-aid="chart"]').dataset.chart);
  const drawn = JSON.parse(await chart.getAttribute('data-chart'));
  assert.equal(drawn.series.length, 1);
  assert.equal(drawn.series[0].name, 'f(x) = x²');
  assert.deepEqual(drawn.series[0].points[0], [-4, 16]);
  assert.equal(drawn.series[0].points.length, 9);
  assert.ok(drawn.xAxis[0].min <= -4 && drawn.xAxis[0].max >= 4, JSON.stringify(drawn.xAxis));
  assert.ok(drawn.yAxis[0].min <= 0 && drawn.yAxis[0].max >= 16, JSON.stringify(drawn.yAxis));
});
