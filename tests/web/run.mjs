// Runs the browser tests against one shared Chromium: started here, handed to the test files
// (each a process of its own) by its address, closed when they are done.
import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowserServer } from './harness.mjs';

const folder = path.dirname(fileURLToPath(import.meta.url));
const server = await launchBrowserServer();
let code = 1;
try {
  const run = spawn(process.execPath, ['--test', '--test-concurrency=2', folder], {
    stdio: 'inherit',
    env: { ...process.env, QUARVEL_BROWSER: server.wsEndpoint() },
  });
  code = await new Promise((resolve) => run.on('exit', (exitCode) => resolve(exitCode ?? 1)));
} finally {
  await server.close();
}
process.exit(code);
