// The q-quantile of a run's figures by nearest rank: the least value that at least a share q of
// them do not exceed. The 95th percentile of 20 runs is their 19th, not the slowest.
export function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.max(0, Math.ceil(q * sorted.length) - 1))];
}
