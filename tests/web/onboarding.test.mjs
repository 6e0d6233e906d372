// First launch of the real app: every introduction page shows its picture (the movie page its
// looping picture) and its text with the quoted app name.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { startProgram, openBrowser, tap, waitUntilCurrent } from './harness.mjs';
import { installColourChecks } from './colours.mjs';

const appBinary = process.env.QUARVEL_APP; // scripts/web-tests sets it
const artifacts = process.env.QUARVEL_ARTIFACTS || path.resolve('test-artifacts');

let program;
let browser;
let page;

before(async () => {
  program = await startProgram(appBinary, ['--lang', 'en']);
  browser = await openBrowser();
  page = await browser.newPage({ viewport: { width: 390, height: 844 } });
  page.on('pageerror', (error) => { throw error; });
  await page.goto(program.url);
  await page.waitForSelector('[data-kind="onboardingPager"]');
});

after(async () => {
  await browser?.close();
  await program?.stop();
});

const pager = () => page.locator('[data-kind="onboardingPager"]');
const pagerButton = (title) => pager().locator('button.view', { hasText: title });

// The page's picture once the browser has loaded it (or given up on it).
async function pictureShown() {
  const picture = pager().locator('.onboarding-page img');
  await picture.evaluate((img) => img.complete || new Promise((resolve) => {
    img.addEventListener('load', resolve, { once: true });
    img.addEventListener('error', resolve, { once: true });
  }));
  return picture.evaluate((img) => ({
    src: img.getAttribute('src'), loaded: img.complete && img.naturalWidth > 0, hidden: img.hidden,
  }));
}

// The pager's button is its one way on: its title reads 4.5:1 on the page, in either appearance,
// and is coloured before any calculator's palette is chosen (a grey one reads as disabled).
test('the introduction\'s button reads well in the light and the dark appearance', async () => {
  for (const scheme of ['light', 'dark', 'light']) {
    await page.emulateMedia({ colorScheme: scheme });
    await page.waitForFunction((wanted) => document.documentElement.dataset.appearance === wanted, scheme);
    await waitUntilCurrent(page);
    await page.evaluate(installColourChecks);
    const { contrast, saturation } = await pagerButton('Next').evaluate((button) => {
      const { r, g, b } = window.colourChecks.parse(getComputedStyle(button).color);
      return { contrast: window.colourChecks.textContrast(button), saturation: (Math.max(r, g, b) - Math.min(r, g, b)) / Math.max(r, g, b, 1) };
    });
    assert.ok(contrast >= 4.5, `"Next" has contrast ${contrast.toFixed(2)} in the ${scheme} appearance`);
    assert.ok(saturation >= 0.5, `"Next" is grey (saturation ${saturation.toFixed(2)}) in the ${scheme} appearance`);
  }
});

test('the introduction shows each page with its picture and leads to the calculators', async () => {
  await tap(page.getByText('Accept', { exact: true }));

  const first = await pictureShown();
  assert.equal(first.src, '/images/main_onboarding_1?lang=en');
  assert.ok(first.loaded && !first.hidden, 'the first picture loads');
  assert.match(await pager().locator('.onboarding-text').innerText(), /"Quarvel"/);
  await page.screenshot({ path: path.join(artifacts, 'onboarding-first-page.png') });

  await tap(pagerButton('Next'));
  // The movie page shows the movie's looping picture.
  const movie = await pictureShown();
  assert.equal(movie.src, '/images/videoTutorialOnboarding?lang=en');
  assert.ok(movie.loaded, 'the movie picture loads');

  await tap(pagerButton('Next'));
  assert.equal((await pictureShown()).src, '/images/main_onboarding_4?lang=en');
  await tap(pagerButton("Let's start"));
  await page.waitForSelector('[data-kind="onboardingPager"]', { state: 'detached' });
});
