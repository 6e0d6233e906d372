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

  let pending = 0;
  const sendViewport = () => {
    cancelAnimationFrame(pending);
    pending = requestAnimationFrame(() =>
      post({ type: 'viewport', width: Math.max(1, window.innerWidth), height: Math.max(1, window.innerHeight) }));
  };
  window.addEventListener('resize', sendViewport);
  sendViewport();
}
