// Numbers of a chart by the rule the solution's steps write theirs with (the C++ writtenNumber
// for a double), so that a tooltip reads as the step beside it:
// - digits past the 15th significant one are the noise of binary arithmetic where the value lies
//   within a few units of its last place of that decimal (0.30000000000000004 is 0.3); further
//   off, its shortest digits are its own;
// - rounded to the places half away from zero on those decimal digits (1.005 to two places is
//   1.01), without trailing zeros and without grouping;
// - a value that is not 0 is never written 0: too small for the places it is d.ddddd·10⁻ⁿ;
// - from 10^12 on a value is written with ten significant digits and a power of ten, except a
//   whole number up to 2^53, which a double holds exactly and which is written in full.

const mostPlaces = 10;
const heldSignificant = 15;
const zerosOfAnEnd = 3;
const noiseUnits = 4;
const scientificExponent = 12;
const scientificPlaces = 9;
const tinyPlaces = 5;
const largestExactWhole = 2 ** 53;
const superscripts = { '-': '⁻', 0: '⁰', 1: '¹', 2: '²', 3: '³', 4: '⁴', 5: '⁵', 6: '⁶', 7: '⁷', 8: '⁸', 9: '⁹' };

// A positive number as digits d0 d1 d2 ... meaning d0.d1d2... · 10^exponent, without trailing
// zeros; `endless` when the value goes on beyond them.
function exponentialDigits(text, endless) {
  const [mantissa, exponent] = text.split('e');
  return { digits: mantissa.replace('.', '').replace(/0+$/, ''), exponent: Number(exponent), endless };
}

const bits = new DataView(new ArrayBuffer(8));
function unitOfLastPlace(value) {
  bits.setFloat64(0, value);
  bits.setBigUint64(0, bits.getBigUint64(0) + 1n);
  return bits.getFloat64(0) - value;
}

function decimalDigits(magnitude) {
  if (Number.isInteger(magnitude) && magnitude <= largestExactWhole) {
    const text = BigInt(magnitude).toString();
    return { digits: text.replace(/0+$/, ''), exponent: text.length - 1, endless: false };
  }
  const held = magnitude.toExponential(heldSignificant - 1);
  const decimal = Number(held);
  if (Math.abs(magnitude - decimal) <= noiseUnits * unitOfLastPlace(decimal)) {
    const digits = exponentialDigits(held, false);
    // Held digits that end at least three places early end the value; the rest is noise.
    digits.endless = digits.digits.length > heldSignificant - zerosOfAnEnd;
    return digits;
  }
  return exponentialDigits(magnitude.toExponential(), true);
}

// Rounded half away from zero to the digit of 10^last.
function roundedAt(number, last) {
  const kept = number.exponent - last + 1;
  if (kept >= number.digits.length) {
    return number;
  }
  const up = kept >= 0 && number.digits[kept] >= '5';
  if (kept <= 0) {
    return up ? { digits: '1', exponent: last } : { digits: '', exponent: number.exponent };
  }
  const digits = number.digits.slice(0, kept).split('');
  let exponent = number.exponent;
  let at = digits.length - 1;
  if (up) {
    while (at >= 0 && digits[at] === '9') {
      digits[at] = '0';
      at -= 1;
    }
    if (at < 0) {
      digits.unshift('1');
      exponent += 1;
    } else {
      digits[at] = String(Number(digits[at]) + 1);
    }
  }
  return { digits: digits.join('').replace(/0+$/, ''), exponent };
}

function positional({ digits, exponent }) {
  if (digits === '') {
    return '0';
  }
  if (exponent < 0) {
    return `0.${'0'.repeat(-exponent - 1)}${digits}`;
  }
  const whole = exponent + 1;
  return digits.length <= whole
    ? digits + '0'.repeat(whole - digits.length)
    : `${digits.slice(0, whole)}.${digits.slice(whole)}`;
}

function withPowerOfTen(number, places) {
  const rounded = roundedAt(number, number.exponent - places);
  const exponent = String(rounded.exponent).replace(/./g, (c) => superscripts[c]);
  return `${positional({ digits: rounded.digits, exponent: 0 })}·10${exponent}`;
}

function withinExactWholes({ digits, exponent }) {
  const largest = String(largestExactWhole);
  if (exponent !== largest.length - 1) {
    return exponent < largest.length - 1;
  }
  return digits.padEnd(largest.length, '0') <= largest;
}

// The value as the steps write it with `places` decimal places (0 to 10; others are taken as
// the nearest of those), with "." as the decimal point.
export function chartNumber(value, places) {
  if (value === 0) {
    return '0';
  }
  if (!Number.isFinite(value)) {
    return 'NaN';
  }
  const shownPlaces = Math.min(mostPlaces, Math.max(0, Math.trunc(places) || 0));
  const number = decimalDigits(Math.abs(value));
  const sign = value < 0 ? '-' : '';
  const whole = !number.endless && number.digits.length <= number.exponent + 1 && withinExactWholes(number);
  if (number.exponent >= scientificExponent && !whole) {
    return sign + withPowerOfTen(number, scientificPlaces);
  }
  if (number.exponent < -shownPlaces) {
    return sign + withPowerOfTen(number, tinyPlaces);
  }
  const kept = Math.max(0, Math.min(shownPlaces, heldSignificant - 1 - number.exponent));
  return sign + positional(roundedAt(number, -kept));
}

// A chart's number in its language: the steps' text with the language's decimal point. What is
// not a number (a gap) is the empty text.
export function formatNumber(value, places, language) {
  if (typeof value !== 'number') {
    return value == null ? '' : String(value);
  }
  const text = chartNumber(value, places);
  return language.decimalPoint === '.' ? text : text.replace('.', language.decimalPoint);
}
