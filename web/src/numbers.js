// Numbers of a chart in its language, by the rule of the solution's numbers: digits past the
// 15th significant one are the noise of binary arithmetic (0.30000000000000004 is 0.3), and what
// they leave is rounded to the places half away from zero from its decimal digits, not from the
// binary value beneath them (1.005 to two places is 1.01).

// A chart formats its numbers many times over as it lays out its axes: each number format is
// made once, not once per number. A format rounds from the shortest decimal digits that read
// back as the number, half away from zero.
const plainFormats = new Map();
function plainFormat(decimals) {
  let format = plainFormats.get(decimals);
  if (!format) {
    const digits = decimals >= 0
      ? { minimumFractionDigits: decimals, maximumFractionDigits: decimals }
      : { maximumSignificantDigits: 15, maximumFractionDigits: 20 };
    format = new Intl.NumberFormat('en-US', { useGrouping: false, roundingMode: 'halfExpand', ...digits });
    plainFormats.set(decimals, format);
  }
  return format;
}

// The number a format is given. One written in 16 characters or fewer, or whose 15 significant
// digits read back as itself, has no more digits than those and goes as it is; only a longer
// one, whose 16th and 17th digits could move a tie at the shown place, is cut to its 15 as text.
// So every number is formatted once, and most (axis ticks) after one short look at its text.
function heldDigits(magnitude) {
  if (String(magnitude).length <= 16) {
    return magnitude;
  }
  const fifteen = magnitude.toPrecision(15);
  return Number(fifteen) === magnitude ? magnitude : fifteen;
}

// decimals < 0 keeps the digits the number has; `group` puts the thousands separator into the
// whole part.
export function formatNumber(value, decimals, language, group) {
  if (typeof value !== 'number') {
    return value == null ? '' : String(value);
  }
  if (!Number.isFinite(value)) {
    return String(value);
  }
  const plain = plainFormat(decimals).format(heldDigits(Math.abs(value)));
  const [whole, fraction] = plain.split('.');
  const grouped = group ? whole.replace(/\B(?=(\d{3})+(?!\d))/g, language.thousandsSeparator) : whole;
  const text = fraction ? `${grouped}${language.decimalPoint}${fraction}` : grouped;
  return value < 0 && /[1-9]/.test(plain) ? `-${text}` : text;
}
