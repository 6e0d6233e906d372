// The window travels as updates: the whole window when a page connects, then only the views that
// changed. A keypad tap sends the one field it changed and touches nothing else in the page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startCalculatorApp } from './calculator.mjs';
import { waitUntilCurrent } from './harness.mjs';

const appBinary = process.env.QUARVEL_APP; // scripts/web-tests sets it

let app;
let page;
let py;

before(async () => {
  app = await startCalculatorApp(appBinary);
  page = app.page;
  py = app.calculator;
  await py.open('PY');
  await py.focus('a');
});

after(async () => {
  await app?.stop();
});

// A second stream of this page's updates, kept in window.updates.
async function listen() {
  await page.evaluate(() => new Promise((resolve) => {
    window.updates = [];
    window.updateStream?.close();
    window.updateStream = new EventSource('/events');
    window.updateStream.addEventListener('snapshot', (message) => {
      window.updates.push(JSON.parse(message.data));
      resolve();
    });
  }));
}

test('a keypad tap sends only the field it changed and changes only its text', async () => {
  await listen();
  const field = await py.field('a').getAttribute('data-id');
  await page.evaluate(() => {
    window.changed = [];
    window.observer = new MutationObserver((records) => {
      for (const record of records) {
        window.changed.push({ target: record.target, attribute: record.attributeName });
      }
    });
    window.observer.observe(document.getElementById('window'),
      { subtree: true, childList: true, attributes: true, characterData: true });
  });

  await py.key('7').click();
  await waitUntilCurrent(page);
  assert.equal(await py.value('a'), '7');
  const updates = await page.evaluate(() => window.updates);
  const tapped = updates.slice(1).filter((update) => update.views.length > 0);
  assert.equal(tapped.length, 1, JSON.stringify(updates.slice(1)));
  assert.equal(tapped[0].base, tapped[0].version - 1);
  assert.deepEqual(tapped[0].views.map((view) => String(view.id)), [field]);
  assert.deepEqual(tapped[0].removed, []);

  // Beside the field, only #window's own counters change.
  const elsewhere = await page.evaluate((id) => {
    window.observer.disconnect();
    const fieldElement = document.querySelector(`[data-id="${id}"]`);
    const windowElement = document.getElementById('window');
    return window.changed
      .filter(({ target, attribute }) => !fieldElement.contains(target)
        && !(target === windowElement && /^data-(version|posted|answered)$/.test(attribute)))
      .map(({ target, attribute }) => `${target.dataset?.kind ?? target.nodeName} ${attribute ?? 'children'}`);
  }, field);
  assert.deepEqual(elsewhere, []);
});

test('a page that connects again gets the whole window', async () => {
  await listen();
  const [whole] = await page.evaluate(() => window.updates);
  assert.equal(whole.base, 0);
  // A view's parts (a control's segments) carry its id too.
  const drawn = await page.evaluate(() => [...new Set([...document.querySelectorAll('#window .view[data-id]')]
    .map((element) => element.dataset.id))].sort());
  assert.deepEqual(whole.views.map((view) => String(view.id)).sort(), drawn);
  await page.evaluate(() => window.updateStream.close());
});
