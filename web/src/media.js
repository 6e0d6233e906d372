// Views drawn by libraries: LaTeX by KaTeX, charts by ECharts (SVG, chart.js), drawings as
// inline SVG (drawing.js).
import katex from 'katex';
import { applyTextAlignment, cssColor } from './style.js';

export { chart } from './chart.js';
export { drawing } from './drawing.js';

const katexOptions = {
  colorIsTextColor: true, // \color{#hex}{x} colours only its argument, as the steps mean
  throwOnError: false,
  trust: false,
  strict: 'ignore',
  maxExpand: 500,
  maxSize: 40,
  output: 'htmlAndMathml',
};

export const latexLabel = {
  create: () => document.createElement('div'),
  update(element, props) {
    const latex = props.latex ?? '';
    if (element.dataset.latex !== latex || !element.firstChild) {
      element.dataset.latex = latex;
      katex.render(latex, element, katexOptions);
    }
    element.style.fontSize = props.fontSize > 0 ? `${props.fontSize}px` : '';
    element.style.color = cssColor(props.textColor);
    applyTextAlignment(element, props.textAlignment);
  },
  placeChildren: () => {},
};

// The tutorial player embeds the public video service only once the user agreed (the app only
// sets a video id then).
export const videoPlayer = {
  create: () => {
    const element = document.createElement('div');
    element.className = 'video';
    return element;
  },
  update(element, props) {
    const id = typeof props.videoId === 'string' && /^[A-Za-z0-9_-]{6,20}$/.test(props.videoId) ? props.videoId : '';
    if (element.dataset.video === id) {
      return;
    }
    element.dataset.video = id;
    if (!id) {
      element.replaceChildren();
      return;
    }
    const frame = document.createElement('iframe');
    frame.src = `https://www.youtube-nocookie.com/embed/${id}?playsinline=1`;
    frame.allow = 'encrypted-media; picture-in-picture';
    frame.referrerPolicy = 'strict-origin';
    frame.setAttribute('sandbox', 'allow-scripts allow-same-origin allow-presentation');
    frame.title = 'video';
    element.replaceChildren(frame);
  },
  placeChildren: () => {},
};
