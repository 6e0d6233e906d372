// A pupil's first solution in a page met KaTeX's and ECharts' code not yet compiled by the JS
// engine, the formula fonts not yet shaped and the solution's button icons not yet fetched: it
// came 15-55 ms later than the next ones, its icons a frame later still, and its first chart
// took 130 ms instead of 20. Once the first screen is drawn and the page is idle, a few formulas
// like the steps' and lines in the app's fonts are laid out and a chart is drawn, out of sight
// and of reach, in short idle tasks; then they are gone. The symbol icons are fetched and
// parsed, to be kept by the page. Nothing of it shows, takes focus, or talks to the app.
import symbolImages from 'symbol-images';
import { whenIdle } from './idle.js';
import { askLikeMasks, imageUrl } from './kinds.js';
import { katexOptions, katexSource } from './katexOptions.js';
import { formatNumber } from './numbers.js';
import { applyFont, fontNames } from './style.js';

// Forms the steps use: fractions, roots, brackets, powers and indices, sums and binomials,
// colours, angles, function names, aligned lines.
const warmFormulas = [
  'x_{1,2} = - \\frac{p}{2} \\pm \\sqrt{ \\left( \\frac{p}{2} \\right)^2 -q}',
  '0 = x^2 + p \\cdot x + q = x^2 + 3 \\cdot x + \\left(-3\\right)',
  'x_1 \\approx -1.5 + 2.291 \\approx 0.791 \\quad  x_2 \\approx -3.791',
  '\\alpha = \\arctan\\left(\\frac{a}{b}\\right) \\\\ \\ldots = \\arctan\\left(\\frac{3 m}{5 m}\\right) \\approx 30.96 ^{\\circ}',
  'c = \\sqrt{a^{2} + b^{2}} \\\\ \\ldots = \\sqrt{\\left(3 m\\right)^{2} + \\left(5 m\\right)^{2}} \\approx 5.83 m',
  '\\frac{2\\pi}{360^{\\circ}} = \\frac{b}{\\;\\color{#ff3333}{ \\alpha }}\\quad  | \\cdot\\alpha',
  'b = 21^{\\circ} \\cdot \\;\\color{#009900}{ \\frac{\\pi}{180}\\frac{1}{^{\\circ}} }',
  '\\sin\\left(\\alpha\\right) = \\sin\\left(21^{\\circ}\\right) \\approx 0.358',
  'P\\left(n, p, X\\leq k\\right) = \\sum_{i=0}^{k} \\binom{n}{i} \\cdot p^i \\cdot \\left(1-p\\right)^{n-i}',
  '= \\binom{3}{0} \\cdot 0.5^0 \\cdot \\left(1-0.5\\right)^{3-0}+ \\binom{3}{1} \\cdot 0.5^{1}',
  '\\sigma^2 = \\sum_{i=1}^{n} \\left(x_i - E\\left(X\\right)\\right)^2 \\cdot P\\left(X=x_i\\right)',
  '\\begin{eqalign} \\frac{3}{4} + \\frac{1}{6} &= \\frac{9}{12} + \\frac{2}{12} \\\\ &= \\frac{11}{12} \\end{eqalign}',
];

// Rounds over the formulas: the engine compiles a function better the more it has run (the
// first solutions of calculators whose formulas differ most from these gained up to 8 rounds).
const rounds = 8;
// Milliseconds an idle task may still have left for another formula, and the most one task
// spends: a tap that comes meanwhile waits no longer than that.
const enoughIdle = 4;
const sliceBudget = 8;

const idle = (callback) => whenIdle(callback, { timeout: 5000, fallbackDelay: 200 });

// A box out of sight and reach: laid out like the solution's formulas (their size, their
// classes), never painted, hidden from screen readers.
function warmBox() {
  const box = document.createElement('div');
  box.setAttribute('aria-hidden', 'true');
  box.inert = true;
  box.dataset.warmup = '';
  box.style.cssText = 'position:fixed;left:0;top:0;width:390px;height:0;overflow:hidden;visibility:hidden;pointer-events:none;contain:strict;';
  return box;
}

function formulaLabel(latex, katex) {
  const label = document.createElement('div');
  label.className = 'kind-latexLabel';
  label.style.fontSize = '20px'; // the solution steps' size: glyphs are shaped per size
  katex.render(katexSource(latex), label, katexOptions);
  return label;
}

// A line in each of the app's fonts, at the size of the solution's step titles: the browser
// looks up and shapes a face when a text first uses it.
function fontLines() {
  return fontNames().map((name) => {
    const line = document.createElement('div');
    applyFont(line, { name, size: 14 });
    line.textContent = 'Step 12 p-q Formula: x = 0.5, y = -3 (a) [b]';
    return line;
  });
}

// Typesets the formulas, one per idle slice while there is time, then lays them out once with
// the font lines and removes them. Resolves when done.
function warmFormulasUp(katex) {
  const box = warmBox();
  box.append(...fontLines());
  document.body.append(box);
  const work = Array.from({ length: rounds }, () => warmFormulas).flat();
  // One copy of each formula is laid out; the later rounds only typeset.
  let laidOut = 0;
  return new Promise((resolve) => {
    const step = (deadline) => {
      const sliceEnd = performance.now() + sliceBudget;
      do {
        const latex = work.shift();
        const label = formulaLabel(latex, katex);
        if (laidOut < warmFormulas.length) {
          box.append(label);
          laidOut += 1;
        }
      } while (work.length > 0 && deadline.timeRemaining() > enoughIdle && performance.now() < sliceEnd);
      if (work.length > 0) {
        idle(step);
        return;
      }
      // Style and layout of the formulas load and shape the fonts they use.
      void box.offsetHeight;
      requestAnimationFrame(() => {
        box.remove();
        resolve();
      });
    };
    idle(step);
  });
}

// A chart like the solutions' (lines, points, axes with labels, a marked line), drawn once in a
// box like the formulas' and thrown away: the first real chart then meets ECharts compiled.
const warmChartOption = {
  animation: false,
  grid: { left: 40, right: 16, top: 24, bottom: 32 },
  legend: { show: true },
  tooltip: { trigger: 'axis' },
  dataZoom: [{ type: 'inside' }],
  xAxis: { type: 'value', name: 'x', min: -2, max: 10, axisLabel: { formatter: (value) => formatNumber(value, 10, warmLanguage) } },
  yAxis: { type: 'value', name: 'y' },
  series: [
    { type: 'line', name: 'f', showSymbol: false, data: Array.from({ length: 25 }, (_, i) => [i / 2 - 2, Math.sin(i / 4) * 3]) },
    { type: 'line', name: 'P', step: 'end', data: [[0, 0.1], [1, 0.4], [2, 0.8], [3, 1]] },
    { type: 'scatter', name: 'x', data: [[1, 2], [4, -1]], markLine: { symbol: 'none', data: [{ xAxis: 2 }] } },
  ],
};

const warmLanguage = { decimalPoint: '.' };

// The first drawing, axes and one line, is the longest; the whole chart follows in a later moment.
const warmAxesOption = { ...warmChartOption, legend: undefined, tooltip: undefined, dataZoom: undefined, series: [warmChartOption.series[0]] };

function warmChart(echarts, option = warmChartOption) {
  const box = warmBox();
  const plot = document.createElement('div');
  plot.style.cssText = 'width:360px;height:240px;';
  box.append(plot);
  document.body.append(box);
  const chart = echarts.init(plot, null, { renderer: 'svg' });
  chart.setOption(option, { notMerge: true });
  chart.dispose();
  box.remove();
}

// Symbol images are asked for by name when a screen shows them (the solution's share and help
// buttons): fetched and parsed now, they are drawn in the frame that shows them. The page keeps
// an image it has loaded for later uses of the same address, as long as it is held here.
const keptImages = [];
function warmImages() {
  for (const name of symbolImages) {
    const image = new Image();
    askLikeMasks(image);
    image.src = imageUrl({ name });
    image.decode().catch(() => {});
    keptImages.push(image);
  }
}

// Runs the steps one after another, each in an idle moment of its own.
function eachIdle(steps) {
  if (steps.length > 0) {
    idle(() => {
      steps[0]();
      eachIdle(steps.slice(1));
    });
  }
}

// A second after the first screen, well before a pupil has typed a calculator's inputs: a page
// loaded again at once (a reload) does not wait for the warm-up's tasks of the one before.
const startDelay = 1000;

// Starts the warm-up once the first screen is in the window and the page is idle: formulas
// first (every solution has them), then numbers and charts.
export function warmUpWhenIdle(root) {
  const start = () => setTimeout(() => idle(() => import('katex')
    .then((module) => warmFormulasUp(module.default))
    .then(() => import('./echarts-parts.js'))
    .then(({ echarts }) => eachIdle([warmImages, () => warmChart(echarts, warmAxesOption), () => warmChart(echarts), () => warmChart(echarts)]))
    // Only a head start: where a part cannot load, the first solution loads it as before.
    .catch(() => {})), startDelay);
  if (root.firstChild) {
    start();
    return;
  }
  const observer = new MutationObserver(() => {
    if (root.firstChild) {
      observer.disconnect();
      start();
    }
  });
  observer.observe(root, { childList: true });
}
