// Tells Quarvel what the browser knows: colour scheme, language and window size.
import { post } from './connection.js';

export function reportEnvironment() {
  const dark = window.matchMedia('(prefers-color-scheme: dark)');
  const sendAppearance = () => post({ type: 'appearance', dark: dark.matches });
  dark.addEventListener('change', sendAppearance);
  sendAppearance();

  post({ type: 'language', code: (navigator.language || 'en').slice(0, 35) });

  let pending = 0;
  const sendViewport = () => {
    cancelAnimationFrame(pending);
    pending = requestAnimationFrame(() =>
      post({ type: 'viewport', width: Math.max(1, window.innerWidth), height: Math.max(1, window.innerHeight) }));
  };
  window.addEventListener('resize', sendViewport);
  sendViewport();
}
