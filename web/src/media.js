// Views drawn by libraries: LaTeX by KaTeX, charts by ECharts (SVG), drawings as inline SVG.
import katex from 'katex';
import * as echarts from 'echarts/core';
import { LineChart, ScatterChart } from 'echarts/charts';
import {
  GridComponent, TooltipComponent, LegendComponent, MarkLineComponent, AxisPointerComponent, TitleComponent,
} from 'echarts/components';
import { SVGRenderer } from 'echarts/renderers';
import { applyTextAlignment, cssColor } from './style.js';

echarts.use([LineChart, ScatterChart, GridComponent, TooltipComponent, LegendComponent,
  MarkLineComponent, AxisPointerComponent, TitleComponent, SVGRenderer]);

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

export const chart = {
  create: () => {
    const element = document.createElement('div');
    element.className = 'chart';
    return element;
  },
  update(element, props) {
    const options = props.options;
    if (!options || typeof options !== 'object') {
      return;
    }
    const text = JSON.stringify(options);
    if (element.chartOptions === text) {
      return;
    }
    element.chartOptions = text;
    requestAnimationFrame(() => {
      if (!element.isConnected) {
        return;
      }
      element.chart ??= echarts.init(element, null, { renderer: 'svg' });
      element.chart.setOption(options, { notMerge: true });
      element.chart.resize();
    });
  },
  dispose(element) {
    element.chart?.dispose();
  },
  placeChildren: () => {},
};

// Drawings arrive as SVG text from Quarvel's own display lists; parse them as XML and import
// only the SVG element, never scripts or foreign content.
export const drawing = {
  create: () => {
    const element = document.createElement('div');
    element.className = 'drawing';
    return element;
  },
  update(element, props) {
    const svg = props.svg ?? '';
    if (element.svgText === svg) {
      return;
    }
    element.svgText = svg;
    const parsed = new DOMParser().parseFromString(svg, 'image/svg+xml');
    const root = parsed.documentElement;
    if (root.nodeName !== 'svg' || parsed.querySelector('parsererror')) {
      element.replaceChildren();
      return;
    }
    for (const unsafe of root.querySelectorAll('script, foreignObject, iframe')) {
      unsafe.remove();
    }
    element.replaceChildren(document.importNode(root, true));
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
