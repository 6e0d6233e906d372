// Chart numbers by the rule of the solution's numbers, the same table as the C++ writer's
// (ChartNumberTextTest): the calculator's places, half away from zero on the decimal digits, the
// digits past the 15th significant one dropped as noise, never 0 for a value that is not, no
// grouping, whole numbers up to 2^53 in full.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { chartNumber, formatNumber } from '../../web/src/numbers.js';

// value, places, text
const cases = [
  // ties at the last place, which the binary value lies just below
  [1.005, 2, '1.01'],
  [2.675, 2, '2.68'],
  [12.345, 2, '12.35'],
  [1.45, 1, '1.5'],
  [55.5, 0, '56'],
  [0.125, 2, '0.13'],
  [999.995, 2, '1000'],
  // binary noise past the 15th digit; no trailing zeros
  [0.1 + 0.2, 10, '0.3'],
  [0.1 + 0.7, 10, '0.8'],
  [0.1 + 0.2, 4, '0.3'],
  [1.5 - 2 ** -52, 0, '2'],
  [1 / 3, 10, '0.3333333333'],
  [1183.51067853778, 10, '1183.5106785378'],
  // whole numbers a double holds are written in full, larger values with a power of ten
  [2 ** 53 - 1, 0, '9007199254740991'],
  [123, 1, '123'],
  [1234567890123.4, 3, '1.23456789·10¹²'],
  [1e20, 0, '1·10²⁰'],
  // a value that is not 0 never reads 0
  [-0.004, 2, '-4·10⁻³'],
  [1e-14, 2, '1·10⁻¹⁴'],
  [1.5e-5, 2, '1.5·10⁻⁵'],
  [0.00049999, 3, '4.9999·10⁻⁴'],
  [0, 2, '0'],
  [-0, 2, '0'],
  // negatives round away from zero
  [-1.005, 2, '-1.01'],
  [-55.5, 0, '-56'],
  [-(0.1 + 0.2), 10, '-0.3'],
  [NaN, 2, 'NaN'],
];

test('chart numbers: the steps\' rule at the calculator\'s places', () => {
  for (const [value, places, text] of cases) {
    assert.equal(chartNumber(value, places), text, `${value} to ${places} places`);
  }
});

test('chart numbers in a language: its decimal point, never grouped; a gap is no text', () => {
  const comma = { decimalPoint: ',' };
  assert.equal(formatNumber(1234567.891, 2, comma), '1234567,89');
  assert.equal(formatNumber(-0.004, 2, comma), '-4·10⁻³');
  assert.equal(formatNumber(12345.5, 10, { decimalPoint: '.' }), '12345.5');
  assert.equal(formatNumber(null, 2, comma), '');
  assert.equal(formatNumber(undefined, 2, comma), '');
});
