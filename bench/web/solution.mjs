// Browser figures of the solution screen, against the solution test scene:
//   node bench/web/solution.mjs [scene binary]   (default build/debug/tests/quarvel_solution_scene)
// 1. Calculate tap to the typeset solution, 40 steps and a chart, 50 runs: median and 95th percentile.
// 2. Sharing a 30-step solution as one PNG (alert answered at once), 10 runs: median.
import path from 'node:path';
import { openScene, waitUntilCurrent } from '../../tests/web/harness.mjs';
import { quantile } from './quantile.mjs';

const scene = process.argv[2] || path.resolve('build/debug/tests/quarvel_solution_scene');
const opened = await openScene(scene, { acceptDownloads: true });
const { page } = opened;
await page.waitForSelector('[data-aid="calculateButton"]');

const showCalculator = async () => {
  await page.locator('[data-kind="tabBar"] > *').nth(1).click();
  await page.waitForSelector('[data-aid="calculate40Button"]');
  await waitUntilCurrent(page);
};

// Time from the tap (in the page) until the new solution shows typeset, with the chart drawn:
// every formula in sight (rows out of sight follow just after), and every formula of the
// solution. Each is timed until the frame that shows it has been laid out and painted.
const inSightTimes = [];
const typesetTimes = [];
for (let run = 1; run <= 50; run += 1) {
  await showCalculator();
  const [inSight, all] = await page.evaluate((mark) => new Promise((resolve) => {
    const table = () => document.querySelector('[data-aid="solutionTable"]');
    const labels = () => [...document.querySelectorAll('[data-aid="solutionStepMath"]')]
      .filter((label) => label.dataset.latex?.includes(mark));
    const typeset = (label) => label.querySelector('.katex');
    const arrived = (current) => current.length >= 34 && table()?.querySelector('svg');
    // A row is in sight when it overlaps the table's box. Only rows are asked for their place:
    // asking a view inside a row the page does not draw would make the page lay it out.
    const inSight = (label) => {
      const box = table().getBoundingClientRect();
      const row = label.closest('[data-row]') || label;
      const rect = row.getBoundingClientRect();
      return rect.bottom > box.top && rect.top < box.bottom && rect.bottom > 0 && rect.top < window.innerHeight;
    };
    const start = performance.now();
    const times = [undefined, undefined];
    // Checked at the start of each frame; drawn once that frame is over, when a task queued from
    // its animation frame runs.
    const frame = () => {
      const current = labels();
      const index = times[0] === undefined ? 0 : 1;
      const done = arrived(current) && (index === 0 ? current.filter(inSight) : current).every(typeset);
      if (done) {
        setTimeout(() => {
          times[index] = performance.now() - start;
          if (index === 0) {
            frame();
          } else {
            resolve(times);
          }
        });
      } else {
        requestAnimationFrame(frame);
      }
    };
    requestAnimationFrame(frame);
    document.querySelector('[data-aid="calculate40Button"]').click();
  }), `[${run}]`);
  inSightTimes.push(inSight);
  typesetTimes.push(all);
}
const figures = (times) => `median ${quantile(times, 0.5).toFixed(1)} ms, p95 ${quantile(times, 0.95).toFixed(1)} ms`;
console.log(`calculate tap to typeset solution in sight (40 steps + chart, 50 runs): ${figures(inSightTimes)}`);
console.log(`calculate tap to every row typeset (40 steps + chart, 50 runs): ${figures(typesetTimes)}`);

const shareTimes = [];
for (let run = 0; run < 10; run += 1) {
  await showCalculator();
  await page.locator('[data-aid="calculate30Button"]').click();
  await page.waitForSelector('[data-aid="shareButton"]:not([hidden])');
  await waitUntilCurrent(page);
  const start = Date.now();
  await page.locator('[data-aid="shareButton"]').click();
  const ok = page.locator('[data-layer="alert"] button', { hasText: 'OK' });
  // Listen before the tap: on an idle machine the download can come before the click returns.
  const download = page.waitForEvent('download', { timeout: 60000 });
  await ok.click();
  await download;
  shareTimes.push(Date.now() - start);
  await page.waitForSelector('[data-kind="loadingOverlay"]', { state: 'detached' });
}
console.log(`share 30 steps as one PNG (10 runs): median ${quantile(shareTimes, 0.5)} ms, min ${Math.min(...shareTimes)} ms`);

await opened.close();
