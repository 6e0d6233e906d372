// The app started on saved data it cannot use as it is: the window tells the pupil so, first
// thing, in a card that holds the whole text on a phone.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { chownSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { startProgram, openBrowser, tap } from './harness.mjs';

const appBinary = process.env.QUARVEL_APP; // scripts/web-tests sets it
const artifacts = process.env.QUARVEL_ARTIFACTS || path.resolve('test-artifacts');
const folders = [];

after(() => {
  for (const folder of folders) rmSync(folder, { recursive: true, force: true });
});

// Starts the app on a data folder prepared by `prepare`, and gives the notice it shows.
async function noticeOn(prepare, screenshot, { lang = 'en', width = 390, height = 844 } = {}) {
  const dataDir = mkdtempSync(path.join(tmpdir(), 'quarvel-notice-'));
  folders.push(dataDir);
  prepare(dataDir);
  const program = await startProgram(appBinary, ['--lang', lang, '--data-dir', dataDir]);
  const browser = await openBrowser();
  try {
    const page = await browser.newPage({ viewport: { width, height } });
    page.on('pageerror', (error) => { throw error; });
    await page.goto(program.url);
    const alert = page.locator('[data-layer="alert"]');
    await alert.waitFor();
    const card = alert.locator('.alert-card');
    const box = await card.boundingBox();
    assert.ok(box.x >= 0 && box.x + box.width <= width && box.y >= 0 && box.y + box.height <= height,
      `the card fits the phone: ${JSON.stringify(box)}`);
    await page.screenshot({ path: path.join(artifacts, screenshot) });
    const text = await card.innerText();
    // Closing it leads on to the first-start questions.
    await tap(alert.locator('button.view', { hasText: 'OK' }));
    return text;
  } finally {
    await browser.close();
    await program.stop();
  }
}

test('a folder in place of the store: nothing can be saved', async () => {
  const text = await noticeOn((dataDir) => mkdirSync(path.join(dataDir, 'store.sqlite')),
    'store-notice-unsaved.png');
  assert.match(text, /Nothing can be saved now/);
  assert.match(text, /its file store\.sqlite in your data folder/);
  assert.doesNotMatch(text, /quarvel-notice-/, 'the path stays on the terminal');
});

const anotherUsersDamagedStore = (dataDir) => {
  const store = path.join(dataDir, 'store.sqlite');
  writeFileSync(store, Buffer.alloc(8192, 0x5a), { mode: 0o444 });
  chownSync(store, 65534, 65534);
};
const asRoot = { skip: process.getuid?.() !== 0 && 'only root can give a file to another user' };

test('a damaged store of another user: what was read is shown, and nothing is saved', asRoot, async () => {
  const text = await noticeOn(anotherUsersDamagedStore, 'store-notice-damaged-unsaved.png');
  assert.match(text, /Your saved data was damaged/);
  assert.match(text, /History entries recovered: 0/);
  assert.match(text, /kept in your data folder as store\.sqlite$/m);
  assert.match(text, /cannot save anything now/);
});

test('the longest notice fits a small phone in German', asRoot, async () => {
  const text = await noticeOn(anotherUsersDamagedStore, 'store-notice-damaged-unsaved-de.png',
    { lang: 'de', width: 360, height: 640 });
  assert.match(text, /Deine gespeicherten Daten waren beschädigt/);
  assert.match(text, /nichts speichern/);
});
