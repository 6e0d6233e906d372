// Browser figures of the real app's window (best on a Release build):
//   node bench/web/window.mjs [app binary[,app binary...]] [runs] [calculators]
//   (default build/release/app/quarvel, 20 runs, PQ,FX,RT,UC,BD,QS)
// Several binaries (two builds to compare) are measured in one run, taking turns run by run, so
// that the machine's load weighs on each alike; each figure is then given per binary.
// 1. exec -> first whole snapshot on a stream (its size), on the first launch and on a later one
// 2. first contentful paint of a fresh page (no cache) and of a page loaded again (cached)
// 3. resident memory of the app with a page open
// 4. keypad tap -> the field's text changed in the page (median, p95)
// 5. Calculate -> the first frame with the rows and charts in sight typeset and drawn, the last
//    frame in which anything in sight still changed (settled), and the frame with every row
//    typeset and chart drawn, for PQ FX RT UC BD QS (median, p95): each until that frame's
//    layout and paint are over; with the rows the first of them showed (median)
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import http from 'node:http';
import { loadavg, tmpdir } from 'node:os';
import path from 'node:path';
import { openBrowser, waitUntilCurrent } from '../../tests/web/harness.mjs';
import { calculatorDriver, finishFirstLaunch } from '../../tests/web/calculator.mjs';
import { quantile } from './quantile.mjs';

const binaries = (process.argv[2] || 'build/release/app/quarvel').split(',').map((binary) => path.resolve(binary));
const runs = Number(process.argv[3]) || 20;
const chosen = (process.argv[4] || 'PQ,FX,RT,UC,BD,QS').split(',');

// A run that never finished counts as missed.
const finite = (all) => all.filter((value) => Number.isFinite(value));
const figures = (all) => {
  const values = finite(all);
  const missed = all.length - values.length;
  return `median ${quantile(values, 0.5)?.toFixed(1)} ms, p95 ${quantile(values, 0.95)?.toFixed(1)} ms${missed ? ` (${missed} missed)` : ''}`;
};

// One line per binary (named by its number in the list) when there are several.
const report = (what, perBinary) => {
  if (perBinary.length === 1) {
    console.log(`${what}: ${perBinary[0]}`);
  } else {
    console.log(`${what}:`);
    perBinary.forEach((text, index) => console.log(`  [${index + 1}] ${text}`));
  }
};

// Apps still running when the benchmark ends (by an error too) are stopped.
const children = new Set();
process.on('exit', () => children.forEach((child) => child.kill('SIGTERM')));

// Starts the app on a free port; resolves once it printed its address.
function start(binary, dataDir) {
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
async function firstSnapshot(binary, dataDir) {
  const app = await start(binary, dataDir);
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

const loads = () => loadavg().map((l) => l.toFixed(1)).join(' ');
console.log(`${runs} runs, load average ${loads()}`);
if (binaries.length > 1) {
  binaries.forEach((binary, index) => console.log(`[${index + 1}] ${binary}`));
} else {
  console.log(binaries[0]);
}
// Each binary with its own data folder, app and page.
const subjects = binaries.map((binary) => ({ binary, dataDir: mkdtempSync(path.join(tmpdir(), 'quarvel-bench-')) }));
// Every run of a section measures each binary in turn, in the other order every other run: the
// one measured first in a run was a few milliseconds quicker, whichever build it was.
const inTurn = async (count, measure) => {
  const results = subjects.map(() => []);
  for (let run = 0; run < count; run += 1) {
    const order = [...subjects.keys()];
    if (run % 2 === 1) {
      order.reverse();
    }
    for (const index of order) {
      results[index][run] = await measure(subjects[index], run);
    }
  }
  return results;
};
const browser = await openBrowser();
try {
  // 1. The first launch shows the consent alert and the introduction; later ones the calculators.
  const firstLaunch = await inTurn(runs, async (subject) => {
    const fresh = mkdtempSync(path.join(tmpdir(), 'quarvel-bench-'));
    const result = await firstSnapshot(subject.binary, fresh);
    rmSync(fresh, { recursive: true, force: true });
    return result;
  });

  for (const subject of subjects) {
    const app = await start(subject.binary, subject.dataDir);
    const page = await browser.newPage({ viewport: { width: 390, height: 844 } });
    page.on('pageerror', (error) => { throw error; });
    await page.goto(app.url);
    await finishFirstLaunch(page);
    await page.close();
    await stop(app);
  }

  const laterLaunch = await inTurn(runs, (subject) => firstSnapshot(subject.binary, subject.dataDir));
  const sizes = (list) => `${Math.round(quantile(list.map((r) => r.bytes), 0.5) / 1024)} KB`;
  report('exec -> first whole snapshot, first launch', firstLaunch.map((list) => `${figures(list.map((r) => r.ms))} (${sizes(list)})`));
  report('exec -> first whole snapshot, later launch', laterLaunch.map((list) => `${figures(list.map((r) => r.ms))} (${sizes(list)})`));

  // 2. First contentful paint: a new context has an empty cache; a reload in it uses the cache.
  for (const subject of subjects) {
    subject.running = await start(subject.binary, subject.dataDir);
  }
  const paint = async (target, url) => {
    await target.goto(url);
    await target.locator('[data-kind="collectionCell"]').first().waitFor();
    return target.evaluate(() => performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN);
  };
  const paints = await inTurn(runs, async (subject) => {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
    const fresh = await context.newPage();
    const cold = await paint(fresh, subject.running.url);
    const warm = await paint(fresh, subject.running.url);
    await context.close();
    return { cold, warm };
  });
  report('first contentful paint, empty cache', paints.map((list) => figures(list.map((p) => p.cold))));
  report('first contentful paint, cached', paints.map((list) => figures(list.map((p) => p.warm))));

  // 3. Memory with one page open and settled. Each binary's page stays open for what follows,
  // brought to the front whenever it is measured.
  for (const subject of subjects) {
    const page = await browser.newPage({ viewport: { width: 390, height: 844 } });
    page.on('pageerror', (error) => { throw error; });
    await page.goto(subject.running.url);
    await page.locator('[data-kind="collectionCell"]').first().waitFor();
    await waitUntilCurrent(page);
    subject.page = page;
    subject.calculator = calculatorDriver(page);
  }
  await new Promise((resolve) => setTimeout(resolve, 1000));
  report('resident memory with a page open', subjects.map((subject) => `${(residentKilobytes(subject.running.child.pid) / 1024).toFixed(1)} MB`));

  // 4. Keypad taps: a digit, then delete, each timed from the tap until the input shows the text.
  const openKeypad = async ({ calculator }) => {
    await calculator.open('PQ');
    await calculator.dismissRating();
    await calculator.focus('p');
  };
  for (const subject of subjects) {
    await subject.page.bringToFront();
    await openKeypad(subject);
    subject.tapsBroken = false;
  }
  const taps = await inTurn(Math.max(50, runs), async (subject, tap) => {
    const { page, calculator } = subject;
    if (subject.tapsBroken) {
      return [];
    }
    await page.bringToFront();
    const digit = String((tap % 9) + 1);
    const times = [];
    for (const [title, expected] of [[digit, digit], ['delete', '']]) try {
      const button = title === 'delete' ? calculator.deleteKey() : calculator.key(title);
      const handle = await button.elementHandle();
      times.push(await page.evaluate(([key, text]) => new Promise((resolve) => {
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
      times.push(NaN);
      await page.reload();
      await page.locator('[data-kind="tabBar"] button').first().waitFor();
      await openKeypad(subject);
      subject.tapsBroken = true;
      break;
    }
    return times;
  });
  report('keypad tap -> field text', taps.map((list) => `(${list.flat().length} taps) ${figures(list.flat())}`));

  // 5. Calculate: each run changes one input, so every run brings a new solution.
  const calculators = [
    { key: 'PQ', rows: 11, setup: async () => { await retype('q', '-3'); }, vary: (run) => [['p', String(run + 2)]] },
    { key: 'FX', rows: 4, setup: async () => { await retype('left', '2*x^2'); }, vary: (run) => [['right', String(run + 8)]] },
    {
      key: 'RT', rows: 16,
      setup: async ({ page }) => {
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
      setup: async ({ calculator }) => { await calculator.selectMode(1); await retype('kTextField', '1'); await retype('pTextField', '0.5'); },
      vary: (run) => [['nTextField', String(run + 2)]],
    },
    {
      key: 'QS', rows: 10,
      setup: async ({ calculator }) => { await calculator.selectMode(1); await retype('event0', '1'); await retype('event1', '2'); },
      vary: (run) => {
        const p = (run % 9) + 1;
        return [['probability0', `0.${p}`], ['probability1', `0.${10 - p}`]];
      },
    },
  ];
  // The screen being set up or measured: the helpers below act on its page.
  let current = null;
  const inputTab = () => current.page.locator('[data-kind="tabBar"] button', { hasText: 'Input' });
  // The rating prompt comes up now and then, a moment after a screen appeared.
  const dismissRating = async () => {
    const cancel = current.page.locator('[data-aid="ratingCancel"]');
    if (await cancel.isVisible()) {
      await cancel.click();
      await cancel.waitFor({ state: 'detached' });
      await waitUntilCurrent(current.page);
    }
  };
  const retype = async (field, text) => {
    const { calculator } = current;
    await dismissRating();
    await calculator.focus(field);
    for (let left = (await calculator.value(field)).length; left > 0; left -= 1) {
      await calculator.delete();
    }
    await calculator.press(...[...text]);
  };
  const medians = new Map(); // calculator key -> the median in sight per binary
  for (const calc of calculators.filter((entry) => chosen.includes(entry.key))) {
    const openCalculator = async (subject) => {
      current = subject;
      await subject.page.bringToFront();
      await subject.calculator.open(calc.key);
      await subject.calculator.dismissRating();
      await calc.setup(subject);
    };
    for (const subject of subjects) {
      await openCalculator(subject);
    }
    const times = await inTurn(runs, async (subject, run) => {
      current = subject;
      await subject.page.bringToFront();
      try {
        return await calculate(calc, run);
      } catch (error) {
        // A tap the page lost leaves it behind for good: count the run as missed, load anew.
        console.warn(`${calc.key} run ${run}: ${error.message.split('\n')[0]}`);
        await subject.page.reload();
        await subject.page.locator('[data-kind="tabBar"] button').first().waitFor();
        await openCalculator(subject);
        return { sight: NaN, settled: NaN, all: NaN, rows: NaN };
      }
    });
    const what = `${calc.key} (${calc.rows}+ rows${calc.charts ? `, ${calc.charts} charts` : ''})`;
    // A screen that shows more rows has more to typeset and draw: its rows in sight go with it.
    const rowsInSight = (list) => `, ${quantile(finite(list.map((t) => t.rows)), 0.5)} rows in sight`;
    report(`calculate -> in sight typeset and drawn, ${what}`, times.map((list) => figures(list.map((t) => t.sight)) + rowsInSight(list)));
    report(`calculate -> in sight settled, ${what}`, times.map((list) => figures(list.map((t) => t.settled))));
    report(`calculate -> all typeset and drawn, ${what}`, times.map((list) => figures(list.map((t) => t.all))));
    for (const figure of ['sight', 'settled']) {
      medians.set(`${calc.key} ${figure}`, times.map((list) => quantile(finite(list.map((t) => t[figure])), 0.5)));
    }
  }
  // Each screen against find-x, the quickest, measured alike: a figure apart from the machine's speed.
  for (const [figure, what] of [['sight', 'in sight'], ['settled', 'in sight settled']]) {
    const fx = medians.get(`FX ${figure}`);
    if (!fx) {
      continue;
    }
    for (const [key, values] of medians) {
      if (key.endsWith(` ${figure}`)) {
        report(`calculate -> ${what}, ${key.split(' ')[0]} / FX (medians)`, values.map((value, index) => `${(value / fx[index]).toFixed(2)} x`));
      }
    }
  }
  console.log(`load average at the end ${loads()}`);
  async function calculate(calc, run) {
      const { page, calculator } = current;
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
      // Three times: the first frame that shows the rows and charts in sight done, the last frame
      // in which anything in sight still changed, and the moment every row is typeset and every
      // chart drawn (those out of sight come after the first).
      const time = await page.evaluate(([key, rows, charts]) => new Promise((resolve) => {
        const before = new Set([...document.querySelectorAll('[data-aid="solutionStepMath"]')].map((label) => label.dataset.latex));
        const start = performance.now();
        const times = { sight: NaN, settled: NaN, all: NaN, rows: NaN };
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
          times.rows = seenRows.size;
          return arrived(labels) && seen.length > 0 && seen.every(typeset) && seenIn(chartViews).every(drawn);
        };
        const finish = () => {
          if (!Number.isNaN(times.sight) && !Number.isNaN(times.all) && settled) {
            observer.disconnect();
            resolve(times);
          }
        };
        // Settled: judged the same way on every build, whatever it counts as in sight. Each row
        // counts the changes made inside it that a pupil could see (not MathML, nor a class that
        // only marks a row as below sight); at the end of every frame, the rows in sight, where
        // they stand and their counts make what the frame showed. The last frame that showed
        // otherwise than the one before, once the new solution is there, is when sight settled;
        // it is known once everything is drawn and half a second of frames showed the same.
        const rowOf = (node) => (node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement)
          ?.closest('[data-aid="solutionTable"] > *');
        const changes = new WeakMap(); // row -> changes seen inside it
        const unseen = (record) => {
          const target = record.target.nodeType === Node.ELEMENT_NODE ? record.target : record.target.parentElement;
          if (target?.closest('.katex-mathml')) {
            return true;
          }
          if (record.type === 'childList') {
            return [...record.addedNodes, ...record.removedNodes].every((node) => node.classList?.contains('katex-mathml'));
          }
          if (record.type === 'attributes' && record.attributeName === 'class') {
            const classes = (text) => (text || '').split(/\s+/).filter((name) => name && name !== 'below-sight').sort().join(' ');
            return classes(record.oldValue) === classes(target.getAttribute('class'));
          }
          return false;
        };
        const countChanges = (records) => {
          for (const record of records) {
            const row = rowOf(record.target);
            if (row && !unseen(record)) {
              changes.set(row, (changes.get(row) || 0) + 1);
            }
          }
        };
        const sightWatcher = new MutationObserver(countChanges);
        sightWatcher.observe(document.getElementById('window'), {
          subtree: true, childList: true, attributes: true, attributeOldValue: true, characterData: true,
        });
        let shown = '';
        let settled = false;
        let sameSince = NaN;
        const sightShown = () => {
          countChanges(sightWatcher.takeRecords());
          const table = document.querySelector('[data-aid="solutionTable"]');
          return [...(table?.children || [])].map((row, index) => {
            if (!inSight(row)) {
              return '';
            }
            const box = row.getBoundingClientRect();
            return `${index}:${Math.round(box.top)}:${Math.round(box.height)}:${changes.get(row) || 0}`;
          }).filter(Boolean).join(' ');
        };
        // What a frame showed is read in a task of the highest priority posted from its animation
        // frame: it runs once that frame is drawn, ahead of tasks the page queued meanwhile, whose
        // changes the frame did not show.
        const afterDrawn = (work) => {
          if (globalThis.scheduler?.postTask) {
            scheduler.postTask(work, { priority: 'user-blocking' });
          } else {
            const channel = new MessageChannel();
            channel.port1.onmessage = () => {
              channel.port1.close();
              work();
            };
            channel.port2.postMessage(null);
          }
        };
        const watchSight = () => requestAnimationFrame(() => {
          afterDrawn(() => {
            const now = performance.now();
            const next = sightShown();
            if (next !== shown && arrived(views().labels)) {
              times.settled = now - start;
              sameSince = now;
            }
            shown = next;
            if (settled) {
              return; // given up on
            }
            if (!Number.isNaN(times.all) && !Number.isNaN(times.settled) && now - Math.max(sameSince, start + times.all) >= 500) {
              settled = true;
              sightWatcher.disconnect();
              finish();
            } else {
              watchSight();
            }
          });
        });
        watchSight();
        // Done at the start of a frame; drawn once that frame's layout and paint are over, which
        // is when a message posted from its animation frame comes (a timer would also wait for
        // the tasks the page queued meanwhile, such as typesetting rows out of sight).
        const afterFrame = (record) => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => {
            channel.port1.close();
            record(performance.now() - start);
            finish();
          };
          channel.port2.postMessage(null);
        };
        const frame = () => {
          if (sightDone()) {
            afterFrame((ms) => { times.sight = ms; });
          } else {
            requestAnimationFrame(frame);
          }
        };
        requestAnimationFrame(frame);
        let allDone = false;
        const observer = new MutationObserver(() => {
          if (!allDone && done()) {
            allDone = true;
            requestAnimationFrame(() => afterFrame((ms) => { times.all = ms; }));
          }
        });
        observer.observe(document.getElementById('window'), { subtree: true, childList: true, attributes: true });
        setTimeout(() => {
          settled = true;
          observer.disconnect();
          sightWatcher.disconnect();
          resolve(times);
        }, 15000);
        key.click();
      }), [handle, calc.rows, calc.charts || 0]);
      await waitUntilCurrent(page);
      return time;
  }
  for (const subject of subjects) {
    await subject.page.close();
    await stop(subject.running);
  }
} finally {
  await browser.close();
  subjects.forEach((subject) => rmSync(subject.dataDir, { recursive: true, force: true }));
}
