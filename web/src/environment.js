// Tells Quarvel what the browser knows: colour scheme, language and window size.
import { post } from './connection.js';

export function reportEnvironment() {
  const dark = window.matchMedia('(prefers-color-scheme: dark)');
  const sendAppearance = () => post({ type: 'appearance', dark: dark.matches });
  dark.addEventListener('change', sendAppearance);
  sendAppearance();

  post({ type: 'language', code: (navigator.language || 'en').slice(0, 35) });

  // The app becomes active when the page is shown or takes the focus, once per change.
  let active = false;
  const updateActive = () => {
    const now = document.visibilityState === 'visible' && document.hasFocus();
    if (now && !active) {
      post({ type: 'active' });
    }
    active = now;
  };
  document.addEventListener('visibilitychange', updateActive);
  window.addEventListener('focus', updateActive);
  window.addEventListener('blur', updateActive);
  // A page that is shown but not focused (opened in the background) is active too.
  if (document.visibilityState === 'visible' && !active) {
    post({ type: 'active' });
    active = document.hasFocus();
  }

  // The screen is the window's drawn box, not the browser's: on a wide screen the window is a
  // narrower column, and a layout for the whole width would run past its right edge.
  const frame = document.getElementById('window');
  let pending = 0;
  let sent = '';
  // The window's resize event is always reported, even with the size unchanged; the box's own
  // observer only when the size changed (it also fires for the resize itself).
  let forced = false;
  const sendViewport = (force = false) => {
    forced ||= force;
    cancelAnimationFrame(pending);
    pending = requestAnimationFrame(() => {
      const width = Math.max(1, Math.round(frame?.clientWidth || window.innerWidth));
      const height = Math.max(1, Math.round(frame?.clientHeight || window.innerHeight));
      if (forced || `${width}x${height}` !== sent) {
        sent = `${width}x${height}`;
        forced = false;
        post({ type: 'viewport', width, height });
      }
    });
  };
  window.addEventListener('resize', () => sendViewport(true));
  if (frame && typeof ResizeObserver === 'function') {
    new ResizeObserver(() => sendViewport()).observe(frame);
  }
  sendViewport();
}
