// Starts a Quarvel program on a free loopback port and opens its window in Debian's Chromium.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chromium } from '../../web/node_modules/playwright-core/index.mjs';

export async function startProgram(binary, extraArgs = []) {
  const dataDir = mkdtempSync(path.join(tmpdir(), 'quarvel-web-'));
  const child = spawn(binary, ['--port', '0', '--no-browser', '--data-dir', dataDir, ...extraArgs], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  const url = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no address printed:\n${output}`)), 15000);
    const onData = (data) => {
      output += data;
      const match = output.match(/http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]+/);
      if (match) {
        clearTimeout(timer);
        resolve(match[0]);
      }
    };
    child.stdout.on('data', onData);
    child.stderr.on('data', (data) => { output += data; });
    child.on('exit', (code) => reject(new Error(`exited with ${code}:\n${output}`)));
  });
  return {
    url,
    output: () => output,
    // Waits until the program has printed a line that matches.
    waitForOutput(pattern, timeout = 10000) {
      return new Promise((resolve, reject) => {
        const check = () => {
          if (pattern.test(output)) {
            clearTimeout(timer);
            child.stdout.off('data', check);
            resolve();
          }
        };
        const timer = setTimeout(() => {
          child.stdout.off('data', check);
          reject(new Error(`no output matching ${pattern}:\n${output}`));
        }, timeout);
        child.stdout.on('data', check);
        check();
      });
    },
    async stop() {
      child.kill('SIGTERM');
      await new Promise((resolve) => {
        if (child.exitCode !== null) resolve();
        else child.on('exit', resolve);
      });
      rmSync(dataDir, { recursive: true, force: true });
    },
  };
}

const chromiumOptions = {
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
};

// All browser tests share one Chromium: run.mjs starts it and passes its address on; a test
// file run on its own starts a browser of its own. Closing a shared browser only disconnects.
export async function openBrowser() {
  const shared = process.env.QUARVEL_BROWSER;
  // Playwright gives every launch and every page's context a fresh, temporary profile.
  return shared ? chromium.connect(shared) : chromium.launch(chromiumOptions);
}

export function launchBrowserServer() {
  return chromium.launchServer(chromiumOptions);
}

// Waits until the window shows the effect of every event the page has made: #window records the
// last event posted and the last one a shown snapshot has answered.
export async function waitUntilCurrent(page, timeout = 10000) {
  try {
    await page.waitForFunction(() => {
      const window = document.getElementById('window');
      // Formulas out of sight are typeset just after the snapshot that brought them.
      return (window.dataset.posted === undefined || window.dataset.answered === window.dataset.posted)
        && window.dataset.typesetting === undefined;
    }, null, { timeout });
  } catch (error) {
    // Say how far behind the window is: events lost, or events that never settle.
    const { posted, answered, typesetting } = await page.evaluate(() => ({ ...document.getElementById('window').dataset }));
    throw new Error(`the window is not current (posted ${posted}, answered ${answered}, typesetting ${typesetting}): ${error.message}`);
  }
}

// The number of the last event the page has made.
export async function postedNumber(page) {
  return page.evaluate(() => Number(document.getElementById('window').dataset.posted) || 0);
}

// Waits until the page has made an event after event number `since` and the window shows the
// answer to all of them: an action that should reach the app and did not fails here.
export async function waitUntilAnswered(page, since, timeout = 10000) {
  try {
    await page.waitForFunction((number) => Number(document.getElementById('window').dataset.posted) > number,
      since, { timeout });
  } catch (error) {
    throw new Error(`the page made no event after event ${since}: ${error.message}`);
  }
  await waitUntilCurrent(page, timeout);
}

// Waits until the app has run what it had queued when the window became current (a prompt it
// presents just after a screen appeared): the page sends its unchanged window size once more,
// and the answer to that comes after all of it.
export async function waitUntilSettled(page) {
  await waitUntilCurrent(page);
  const since = await postedNumber(page);
  await page.evaluate(() => window.dispatchEvent(new Event('resize')));
  await waitUntilAnswered(page, since);
}

// Waits for two frames of the page: what the page does after a frame drawn (a scroll reported,
// a download started) is done by then.
export async function waitForFrames(page) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// Clicks a control that the app answers, and waits for the answer.
export async function tap(locator, options = {}) {
  const page = locator.page();
  const since = await postedNumber(page);
  await locator.click(options);
  await waitUntilAnswered(page, since);
}

// A scene program with a page of its own in the shared browser; a page error fails the test.
export async function openScene(binary, pageOptions = {}) {
  const program = await startProgram(binary);
  const browser = await openBrowser();
  const page = await browser.newPage({ viewport: { width: 390, height: 844 }, ...pageOptions });
  page.on('pageerror', (error) => { throw error; });
  await page.goto(program.url);
  return {
    program,
    browser,
    page,
    async close() {
      await browser.close();
      await program.stop();
    },
  };
}
