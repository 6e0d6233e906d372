// Work that waits for an idle moment of the page, at the latest `timeout` ms. Where the browser
// cannot tell idle moments, it runs after `fallbackDelay` ms, with a few milliseconds to spend.
export function whenIdle(callback, { timeout, fallbackDelay = 50 } = {}) {
  if (typeof globalThis.requestIdleCallback === 'function') {
    return globalThis.requestIdleCallback(callback, timeout ? { timeout } : undefined);
  }
  return setTimeout(() => callback({ didTimeout: false, timeRemaining: () => 8 }), fallbackDelay);
}
