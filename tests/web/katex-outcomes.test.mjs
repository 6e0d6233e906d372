// Every step, summary and formula that the calculators write for the robustness test's random
// keypad texts (and the edge cases among them) typesets with the client's KaTeX options
// and errors thrown: no double superscript, no stray brace, no unknown command.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { katexOptions, katexSource } from '../../web/src/katexOptions.js';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const katex = createRequire(path.join(root, 'web/package.json'))('katex');
// The C++ tests are built next to the test scene (scripts/web-tests sets QUARVEL_TEST_SCENE).
const testsApp = path.join(path.dirname(process.env.QUARVEL_TEST_SCENE ?? ''), 'tests_app');

test('every calculator outcome typesets without a KaTeX error', { timeout: 300000 }, () => {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'quarvel-katex-')), 'latex.json');
  execFileSync(testsApp, ['--gtest_filter=CalculatorRobustnessTest.*', '--gtest_brief=1'], {
    env: { ...process.env, QUARVEL_ROBUSTNESS_LATEX: file, QUARVEL_ROBUSTNESS_COUNT: '24' },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  const outcomes = JSON.parse(fs.readFileSync(file, 'utf8'));
  const calculators = new Set(outcomes.map((outcome) => outcome.calculator));
  assert.ok(outcomes.length >= 200, `only ${outcomes.length} outcomes`);
  assert.ok(calculators.size >= 28, `outcomes of only ${calculators.size} calculators`);

  const options = { ...katexOptions, throwOnError: true };
  const failures = [];
  for (const outcome of outcomes) {
    for (const latex of outcome.latex) {
      try {
        katex.renderToString(katexSource(latex), options);
      } catch (error) {
        failures.push(`${outcome.calculator} ${outcome.mode} ${JSON.stringify(outcome.inputs)}: ` +
          `${error.message}\n  ${latex}`);
      }
    }
  }
  assert.deepEqual(failures.slice(0, 20), [], `${failures.length} KaTeX errors`);
});
