// Views drawn by libraries: LaTeX by KaTeX, charts by ECharts (SVG, chart.js), drawings as
// inline SVG (drawing.js).
import { applyTextAlignment, cssColor, setStyle, watchFormula } from './style.js';
import { typesetLabel } from './typesetting.js';

export { chart } from './chart.js';
export { drawing } from './drawing.js';

export const latexLabel = {
  create: () => document.createElement('div'),
  update(element, props) {
    const latex = props.latex ?? '';
    // Only a changed formula is typeset again.
    if (element.dataset.latex !== latex || !element.firstChild) {
      element.dataset.latex = latex;
      typesetLabel(element);
    }
    setStyle(element, 'fontSize', props.fontSize > 0 ? `${props.fontSize}px` : '');
    setStyle(element, 'color', cssColor(props.textColor));
    applyTextAlignment(element, props.textAlignment);
    watchFormula(element);
  },
  placeChildren: () => {},
};

// The player variables the embedded player takes: whole numbers only, anything else is dropped.
function playerQuery(variables) {
  const query = new URLSearchParams({ playsinline: '1' });
  for (const name of ['start', 'iv_load_policy']) {
    const value = variables?.[name];
    if ((typeof value === 'number' && Number.isInteger(value) && value >= 0) || (typeof value === 'string' && /^\d{1,9}$/.test(value))) {
      query.set(name, String(value));
    }
  }
  return query.toString();
}

// The tutorial player embeds the public video service only once the user agreed (the app only
// sets a video id then), and tells the app when the player has loaded.
export const videoPlayer = {
  create: (node, renderer) => {
    const element = document.createElement('div');
    element.className = 'video';
    element.renderer = renderer;
    return element;
  },
  update(element, props) {
    const id = typeof props.videoId === 'string' && /^[A-Za-z0-9_-]{6,20}$/.test(props.videoId) ? props.videoId : '';
    const source = id ? `https://www.youtube-nocookie.com/embed/${id}?${playerQuery(props.playerVariables)}` : '';
    if (element.dataset.video === source) {
      return;
    }
    element.dataset.video = source;
    if (!id) {
      element.replaceChildren();
      return;
    }
    const frame = document.createElement('iframe');
    frame.addEventListener('load', () => {
      if (element.isConnected) {
        element.renderer?.post({ type: 'playerReady', id: Number(element.dataset.id) });
      }
    }, { once: true });
    frame.src = source;
    frame.allow = 'encrypted-media; picture-in-picture';
    frame.referrerPolicy = 'strict-origin';
    frame.setAttribute('sandbox', 'allow-scripts allow-same-origin allow-presentation');
    frame.title = 'video';
    element.replaceChildren(frame);
  },
  placeChildren: () => {},
};
