// Tile tap -> the calculator's screen drawn, on the real app (best on a Release build):
//   node bench/web/open-calculator.mjs [app binary] [runs] [calculators]
//   (default build/release/app/quarvel, 20 runs, PQ,UC,BD)
// Each run taps the calculator's tile in the grid (the app builds its screen then) and measures,
// in the page, from the click until the frame that shows the screen has been drawn; then it goes
// back to the grid by its tab.
import path from 'node:path';
import { tap, waitUntilSettled } from '../../tests/web/harness.mjs';
import { startCalculatorApp, tileInGrid } from '../../tests/web/calculator.mjs';
import { quantile } from './quantile.mjs';

const binary = path.resolve(process.argv[2] || 'build/release/app/quarvel');
const runs = Number(process.argv[3]) || 20;
const chosen = (process.argv[4] || 'PQ,UC,BD').split(',');

const app = await startCalculatorApp(binary);
try {
  const { page } = app;
  console.log(`${binary}, ${runs} runs`);
  for (const key of chosen) {
    const times = [];
    for (let run = 0; run < runs; run += 1) {
      const tile = await tileInGrid(page, key);
      times.push(await tile.evaluate((element) => new Promise((resolve) => {
        const shown = () => document.querySelector('[data-aid="calculatorScreen"]')?.checkVisibility();
        const start = performance.now();
        const drawn = () => requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start)));
        const observer = new MutationObserver(() => {
          if (shown()) {
            observer.disconnect();
            drawn();
          }
        });
        observer.observe(document.getElementById('window'), { subtree: true, childList: true, attributes: true });
        element.click();
      })));
      // The rating prompt comes once a session, after some screens: it is put away.
      await waitUntilSettled(page);
      const cancel = page.locator('[data-aid="ratingCancel"]');
      if (await cancel.count() > 0) {
        await tap(cancel);
      }
      await tap(page.locator('[data-kind="tabBar"] button', { hasText: 'Selection' }));
    }
    console.log(`${key}: tile tap -> screen drawn median ${quantile(times, 0.5).toFixed(1)} ms, p95 ${quantile(times, 0.95).toFixed(1)} ms`);
  }
} finally {
  await app.stop();
}
