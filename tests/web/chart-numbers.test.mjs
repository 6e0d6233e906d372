// Chart numbers by the solution's number rule: rounded half away from zero from their decimal
// digits, the digits past the 15th significant one dropped as noise, in the chart's language.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { formatNumber } from '../../web/src/numbers.js';

const english = { decimalPoint: '.', thousandsSeparator: ' ' };
const german = { decimalPoint: ',', thousandsSeparator: '.' };

// value, decimals (< 0: the digits it has), language, grouped, text
const cases = [
  // ties at the last place, which the binary value lies just below
  [1.005, 2, english, false, '1.01'],
  [2.675, 2, english, false, '2.68'],
  [1.45, 1, english, false, '1.5'],
  [2.5, 0, english, false, '3'],
  [0.125, 2, english, false, '0.13'],
  [999.995, 2, english, true, '1 000.00'],
  // binary noise past the 15th digit
  [0.1 + 0.2, -1, english, false, '0.3'],
  [0.1 + 0.7, -1, english, false, '0.8'],
  [0.1 + 0.2, 4, english, false, '0.3000'],
  [1.5 - 2 ** -52, 0, english, false, '2'],
  [1.5 - 2 ** -52, -1, english, false, '1.5'],
  [1 / 3, -1, english, false, '0.333333333333333'],
  [2 ** 53 - 1, -1, english, true, '9 007 199 254 740 990'],
  // negatives: rounded away from zero, no sign on a zero
  [-1.005, 2, english, false, '-1.01'],
  [-2.5, 0, english, false, '-3'],
  [-(0.1 + 0.2), -1, english, false, '-0.3'],
  [-0.004, 2, english, false, '0.00'],
  // German decimal comma and grouping
  [1234567.891, 2, german, true, '1.234.567,89'],
  [-1234.5, -1, german, false, '-1234,5'],
  [0.1 + 0.2, 2, german, false, '0,30'],
  [12345.678, -1, english, true, '12 345.678'],
  [123, 1, english, true, '123.0'],
  // what is not a number
  [null, 2, english, false, ''],
  [Infinity, 2, english, false, 'Infinity'],
];

test('chart numbers: ties, binary noise, negatives, decimal comma and grouping', () => {
  for (const [value, decimals, language, group, text] of cases) {
    assert.equal(formatNumber(value, decimals, language, group), text, `${value} to ${decimals} places`);
  }
});
