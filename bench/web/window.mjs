// Browser figures of the real app's window (best on a Release build):
//   node bench/web/window.mjs [app binary] [runs] [calculators]
//   (default build/release/app/quarvel, 20 runs, PQ,FX,RT,UC,BD,QS)
// 1. exec -> first whole snapshot on a stream (its size), on the first launch and on a later one
// 2. first contentful paint of a fresh page (no cache) and of a page loaded again (cached)
// 3. resident memory of the app with a page open
// 4. keypad tap -> the field's text changed in the page (median, p95)
// 5. Calculate -> the first frame with the rows and charts in sight typeset and drawn, and the
//    frame with every row typeset and chart drawn, for PQ FX RT UC BD QS (median, p95): each
//    until that frame's layout and paint are over
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import http from 'node:http';
import { loadavg, tmpdir } from 'node:os';
import path from 'node:path';
import { openBrowser, waitUntilCurrent } from '../../tests/web/harness.mjs';
import { calculatorDriver, finishFirstLaunch } from '../../tests/web/calculator.mjs';
import { quantile } from './quantile.mjs';

const binary = path.resolve(process.argv[2] || 'build/release/app/quarvel');
const runs = Number(process.argv[3]) || 20;
const chosen = (process.argv[4] || 'PQ,FX,RT,UC,BD,QS').split(',');

// A run that never finished counts as missed.
const figures = (all) => {
  const values = all.filter((value) => Number.isFinite(value));
  const missed = all.length - values.length;
  return `median ${quantile(values, 0.5)?.toFixed(1)} ms, p95 ${quantile(values, 0.95)?.toFixed(1)} ms${missed ? ` (${missed} missed)` : ''}`;
};

// Apps still running when the benchmark ends (by an error too) are stopped.
const children = new Set();
process.on('exit', () => children.forEach((child) => child.kill('SIGTERM')));

// Starts the app on a free port; resolves once it printed its address.
function start(dataDir) {
  const started = performance.now();
  const child = spawn(binary, ['--port', '0', '--no-browser', '--lang', 'en', '--data-dir', dataDir], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  children.add(child);
  child.on('exit', () => children.delete(child));
  let output = '';
  // The app writes a debug line per event to stderr; a pipe nobody reads fills up and blocks it.
  let errors = '';
  child.stderr.on('data', (data) => { errors = (errors + data).slice(-4096); });
  return new Promise((resolve, reject) => {
    child.stdout.on('data', (data) => {
      output += data;
      const match = output.match(/http:\/\/127\.0\.0\.1:(\d+)\/\?token=([0-9a-f]+)/);
      if (match) {
        resolve({ child, started, url: match[0], port: Number(match[1]), token: match[2] });
      }
    });
    child.on('exit', (code) => reject(new Error(`exited with ${code}: ${output}${errors}`)));
  });
}

async function stop(app) {
  app.child.kill('SIGTERM');
  await new Promise((resolve) => (app.child.exitCode !== null ? resolve() : app.child.on('exit', resolve)));
}

// Milliseconds from exec until a stream has the whole first snapshot, and its size.
async function firstSnapshot(dataDir) {
  const app = await start(dataDir);
  const result = await new Promise((resolve, reject) => {
    const request = http.get({ host: '127.0.0.1', port: app.port, path: '/events', headers: { 'X-Quarvel-Token': app.token } }, (response) => {
      let text = '';
      response.setEncoding('utf8');
      response.on('data', (chunk) => {
        text += chunk;
        const end = text.indexOf('\n\n', text.indexOf('event: snapshot'));
        if (text.includes('event: snapshot') && end >= 0) {
          resolve({ ms: performance.now() - app.started, bytes: Buffer.byteLength(text.slice(0, end)) });
          request.destroy();
        }
      });
    });
    request.on('error', reject);
  });
  await stop(app);
  return result;
}

const residentKilobytes = (pid) => Number(readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmRSS:\s+(\d+)/)[1]);

console.log(`${binary}, ${runs} runs, load average ${loadavg().map((l) => l.toFixed(1)).join(' ')}`);
const browser = await openBrowser();
const dataDir = mkdtempSync(path.join(tmpdir(), 'quarvel-bench-'));
try {
  // 1. The first launch shows the consent alert and the introduction; later ones the calculators.
  const firstLaunch = [];
  for (let run = 0; run < runs; run += 1) {
    const fresh = mkdtempSync(path.join(tmpdir(), 'quarvel-bench-'));
    firstLaunch.push(await firstSnapshot(fresh));
    rmSync(fresh, { recursive: true, force: true });
  }

  const app = await start(dataDir);
  let page = await browser.newPage({ viewport: { width: 390, height: 844 } });
  page.on('pageerror', (error) => { throw error; });
  await page.goto(app.url);
  await finishFirstLaunch(page);
  await page.close();
  await stop(app);

  const laterLaunch = [];
  for (let run = 0; run < runs; run += 1) {
    laterLaunch.push(await firstSnapshot(dataDir));
  }
  const sizes = (list) => `${Math.round(quantile(list.map((r) => r.bytes), 0.5) / 1024)} KB`;
  console.log(`exec -> first whole snapshot, first launch: ${figures(firstLaunch.map((r) => r.ms))} (${sizes(firstLaunch)})`);
  console.log(`exec -> first whole snapshot, later launch: ${figures(laterLaunch.map((r) => r.ms))} (${sizes(laterLaunch)})`);

  // 2. First contentful paint: a new context has an empty cache; a reload in it uses the cache.
  const running = await start(dataDir);
  const paint = async (target) => {
    await target.goto(running.url);
    await target.locator('[data-kind="collectionCell"]').first().waitFor();
    return target.evaluate(() => performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN);
  };
  const cold = [];
  const warm = [];
  for (let run = 0; run < runs; run += 1) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
    const fresh = await context.newPage();
    cold.push(await paint(fresh));
    warm.push(await paint(fresh));
    await context.close();
  }
  console.log(`first contentful paint, empty cache: ${figures(cold)}`);
  console.log(`first contentful paint, cached: ${figures(warm)}`);

  // 3. Memory with one page open and settled.
  page = await browser.newPage({ viewport: { width: 390, height: 844 } });
  page.on('pageerror', (error) => { throw error; });
  await page.goto(running.url);
  await page.locator('[data-kind="collectionCell"]').first().waitFor();
  await waitUntilCurrent(page);
  await page.waitForTimeout(1000);
  console.log(`resident memory with a page open: ${(residentKilobytes(running.child.pid) / 1024).toFixed(1)} MB`);

  // 4. Keypad taps: a digit, then delete, each timed from the tap until the input shows the text.
  const calculator = calculatorDriver(page);
  const openKeypad = async () => {
    await calculator.open('PQ');
    await calculator.dismissRating();
    await calculator.focus('p');
  };
  await openKeypad();
  const tapTimes = [];
  for (let tap = 0; tap < Math.max(50, runs); tap += 1) {
    const digit = String((tap % 9) + 1);
    for (const [title, expected] of [[digit, digit], ['delete', '']]) try {
      const button = title === 'delete' ? calculator.deleteKey() : calculator.key(title);
      const handle = await button.elementHandle();
      tapTimes.push(await page.evaluate(([key, text]) => new Promise((resolve) => {
        const input = document.querySelector('[data-aid="calculatorScreen"] [data-kind="floatingLabelTextField"][data-aid="p"] input');
        const value = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value');
        const start = performance.now();
        Object.defineProperty(input, 'value', {
          configurable: true,
          get() { return value.get.call(this); },
          set(next) {
            value.set.call(this, next);
            if (next === text) {
              delete input.value;
              resolve(performance.now() - start);
            }
          },
        });
        key.click();
      }), [handle, expected]));
      await waitUntilCurrent(page);
    } catch (error) {
      console.warn(`tap ${tap}: ${error.message.split('\n')[0]}`);
      tapTimes.push(NaN);
      await page.reload();
      await page.locator('[data-kind="tabBar"] button').first().waitFor();
      await openKeypad();
      break;
    }
  }
  console.log(`keypad tap -> field text (${tapTimes.length} taps): ${figures(tapTimes)}`);

  // 5. Calculate: each run changes one input, so every run brings a new solution.
  const inputTab = () => page.locator('[data-kind="tabBar"] button', { hasText: 'Input' });
  // The rating prompt comes up now and then, a moment after a screen appeared.
  const dismissRating = async () => {
    const cancel = page.locator('[data-aid="ratingCancel"]');
    if (await cancel.isVisible()) {
      await cancel.click();
      await cancel.waitFor({ state: 'detached' });
      await waitUntilCurrent(page);
    }
  };
  const retype = async (field, text) => {
    await dismissRating();
    await calculator.focus(field);
    for (let left = (await calculator.value(field)).length; left > 0; left -= 1) {
      await calculator.delete();
    }
    await calculator.press(...[...text]);
  };
  const calculators = [
    { key: 'PQ', rows: 11, setup: async () => { await retype('q', '-3'); }, vary: (run) => [['p', String(run + 2)]] },
    { key: 'FX', rows: 4, setup: async () => { await retype('left', '2*x^2'); }, vary: (run) => [['right', String(run + 8)]] },
    {
      key: 'RT', rows: 16,
      setup: async () => {
        await page.locator('input[data-aid="searchBar"]').click();
        await page.keyboard.type('leg');
        await waitUntilCurrent(page);
        await retype('a', '3');
      },
      vary: (run) => [['b', String(run + 4)]],
    },
    { key: 'UC', rows: 20, charts: 1, setup: async () => {}, vary: (run) => [['α', String(run + 20)]] },
    {
      key: 'BD', rows: 40, charts: 2,
      setup: async () => { await calculator.selectMode(1); await retype('kTextField', '1'); await retype('pTextField', '0.5'); },
      vary: (run) => [['nTextField', String(run + 2)]],
    },
    {
      key: 'QS', rows: 10,
      setup: async () => { await calculator.selectMode(1); await retype('event0', '1'); await retype('event1', '2'); },
      vary: (run) => {
        const p = (run % 9) + 1;
        return [['probability0', `0.${p}`], ['probability1', `0.${10 - p}`]];
      },
    },
  ];
  for (const calc of calculators.filter((entry) => chosen.includes(entry.key))) {
    const openCalculator = async () => {
      await calculator.open(calc.key);
      await calculator.dismissRating();
      await calc.setup();
    };
    await openCalculator();
    const times = [];
    for (let run = 0; run < runs; run += 1) {
      try {
        times.push(await calculate(calc, run));
      } catch (error) {
        // A tap the page lost leaves it behind for good: count the run as missed, load anew.
        console.warn(`${calc.key} run ${run}: ${error.message.split('\n')[0]}`);
        times.push({ sight: NaN, all: NaN });
        await page.reload();
        await page.locator('[data-kind="tabBar"] button').first().waitFor();
        await openCalculator();
      }
    }
    const what = `${calc.key} (${calc.rows}+ rows${calc.charts ? `, ${calc.charts} charts` : ''})`;
    console.log(`calculate -> in sight typeset and drawn, ${what}: ${figures(times.map((t) => t.sight))}`);
    console.log(`calculate -> all typeset and drawn, ${what}: ${figures(times.map((t) => t.all))}`);
  }
  async function calculate(calc, run) {
      if (run > 0) {
        await inputTab().click();
        await calculator.screen().waitFor();
        await waitUntilCurrent(page);
      }
      for (const [field, text] of calc.vary(run)) {
        await retype(field, text);
      }
      await dismissRating();
      const handle = await calculator.calculateKey().elementHandle();
      // Two times: the first frame that shows the rows and charts in sight done, and the moment
      // every row is typeset and every chart drawn (those out of sight come after the first).
      const time = await page.evaluate(([key, rows, charts]) => new Promise((resolve) => {
        const before = new Set([...document.querySelectorAll('[data-aid="solutionStepMath"]')].map((label) => label.dataset.latex));
        const start = performance.now();
        const times = { sight: NaN, all: NaN };
        const views = () => {
          const table = document.querySelector('[data-aid="solutionTable"]');
          return {
            labels: [...(table?.querySelectorAll('[data-aid="solutionStepMath"]') || [])],
            chartViews: [...(table?.querySelectorAll('[data-kind="chart"]') || [])],
          };
        };
        const typeset = (label) => !label.dataset.latex || label.querySelector('.katex');
        const drawn = (chart) => chart.querySelector('svg path');
        const arrived = (labels) => labels.length >= rows && labels.some((label) => !before.has(label.dataset.latex));
        const done = () => {
          const { labels, chartViews } = views();
          return arrived(labels) && labels.every(typeset)
            && chartViews.length >= charts && chartViews.every(drawn)
            && document.getElementById('window').dataset.typesetting === undefined;
        };
        const inSight = (element) => {
          const rect = element.getBoundingClientRect();
          return rect.width > 0 && rect.bottom > 0 && rect.top < innerHeight && rect.right > 0 && rect.left < innerWidth;
        };
        // Read in an animation frame, where the page lays out anyway. Sight is judged by the
        // table's rows: asking for the place of a view inside a row whose drawing the page skips
        // would make the page lay that row out just to answer.
        const sightDone = () => {
          const { labels, chartViews } = views();
          const table = document.querySelector('[data-aid="solutionTable"]');
          const seenRows = new Set([...(table?.children || [])].filter(inSight));
          const seenIn = (list) => list.filter((view) => seenRows.has(view.closest('[data-aid="solutionTable"] > *')));
          const seen = seenIn(labels);
          return arrived(labels) && seen.length > 0 && seen.every(typeset) && seenIn(chartViews).every(drawn);
        };
        const finish = () => {
          if (!Number.isNaN(times.sight) && !Number.isNaN(times.all)) {
            observer.disconnect();
            resolve(times);
          }
        };
        // Done at the start of a frame; drawn once that frame's layout and paint are over, which
        // is when a task queued from its animation frame runs.
        const frame = () => {
          if (sightDone()) {
            setTimeout(() => {
              times.sight = performance.now() - start;
              finish();
            });
          } else {
            requestAnimationFrame(frame);
          }
        };
        requestAnimationFrame(frame);
        let allDone = false;
        const observer = new MutationObserver(() => {
          if (!allDone && done()) {
            allDone = true;
            requestAnimationFrame(() => setTimeout(() => {
              times.all = performance.now() - start;
              finish();
            }));
          }
        });
        observer.observe(document.getElementById('window'), { subtree: true, childList: true, attributes: true });
        setTimeout(() => {
          observer.disconnect();
          resolve(times);
        }, 15000);
        key.click();
      }), [handle, calc.rows, calc.charts || 0]);
      await waitUntilCurrent(page);
      return time;
  }
  await page.close();
  await stop(running);
} finally {
  await browser.close();
  rmSync(dataDir, { recursive: true, force: true });
}
