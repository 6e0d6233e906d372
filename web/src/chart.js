// The chart view: an ECharts option from Quarvel plus its own extension keys, which carry what
// JSON cannot (label texts, tooltip formats, number style) and become formatter functions here.
// No text from the option is ever run or inserted as markup.
// ECharts comes with the first chart, or when the page is idle: the first screen needs none.
import { afterSightDrawn, drawingWaits } from './typesetting.js';
import { whenIdle } from './idle.js';
import { formatNumber } from './numbers.js';

let echarts = null;
let loading = null;
function loadCharts() {
  loading ??= import('./echarts-parts.js').then((module) => {
    echarts = module.echarts;
  });
  return loading;
}
whenIdle(() => loadCharts(), { timeout: 3000, fallbackDelay: 500 });

// A chart out of sight (a long solution's charts below its rows) is drawn once it comes near
// sight, or after the frame that shows the rows in sight with their formulas, one chart a task,
// whichever is first: the rows in sight are drawn without waiting for it. Until then #window
// counts it as waiting.
const deferred = new Set();
let laterQueued = false;

function drawDeferred(element) {
  deferred.delete(element);
  drawingWaits(element, false);
  applyPending(element);
}

function queueLater() {
  if (!laterQueued && deferred.size > 0) {
    laterQueued = true;
    afterSightDrawn(() => {
      laterQueued = false;
      const next = deferred.values().next();
      if (!next.done) {
        drawDeferred(next.value);
      }
      queueLater();
    });
  }
}

function defer(element) {
  if (!deferred.has(element)) {
    deferred.add(element);
    drawingWaits(element, true);
  }
  queueLater();
}

const sight = typeof IntersectionObserver === 'function'
  ? new IntersectionObserver((entries) => {
    for (const { target, isIntersecting } of entries) {
      target.inSight = isIntersecting;
      if (isIntersecting && deferred.has(target)) {
        drawDeferred(target);
      }
    }
  }, { rootMargin: '50% 0px' })
  : null;

const defaultLanguage = { decimalPoint: '.', resetZoom: 'Reset zoom' };

function languageOf(option) {
  const language = option.quarvel?.language || {};
  const textOr = (value, fallback) => (typeof value === 'string' ? value : fallback);
  return {
    decimalPoint: textOr(language.decimalPoint, defaultLanguage.decimalPoint),
    resetZoom: textOr(language.resetZoom, defaultLanguage.resetZoom),
  };
}

// The most places a chart's number is written with: a tick is a round value the chart chose,
// written with its own digits, since fewer places could make two ticks read alike.
const mostPlaces = 10;

function axisNumber(value, language) {
  return formatNumber(value, mostPlaces, language);
}

function axisLabelFormatter(labels, language) {
  const entries = (Array.isArray(labels) ? labels : []).filter(
    (entry) => Array.isArray(entry) && typeof entry[0] === 'number' && typeof entry[1] === 'string',
  );
  return (value) => {
    for (const [tick, text] of entries) {
      if (Math.abs(tick - value) <= 1e-9 * Math.max(1, Math.abs(tick))) {
        return text;
      }
    }
    return axisNumber(value, language);
  };
}

function escapeHtml(text) {
  return text.replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' }[c]));
}

const breakPattern = /<br\s*\/?>/i;
const placeholderPattern = /\{(point\.key|point\.x|point\.y|series\.name)\}/g;

// A format text with its placeholders filled. Only "<br/>" is markup; everything else is text.
function fillFormat(format, values) {
  if (typeof format !== 'string') {
    return [];
  }
  const lines = format.split(breakPattern).map((line) => escapeHtml(line.replace(placeholderPattern, (_, name) => values[name] ?? '')));
  if (lines.length > 1 && lines[lines.length - 1] === '') {
    lines.pop(); // a closing line break ends the format's last line
  }
  return lines;
}

function pointOf(param) {
  const value = Array.isArray(param?.value) ? param.value : [param?.axisValue, param?.value];
  return { x: value[0], y: value[1] };
}

// Both coordinates of a point with the places of the chart's calculator.
function tooltipFormatter(formats, language) {
  const places = Number.isInteger(formats.valueDecimals) ? Math.min(mostPlaces, Math.max(0, formats.valueDecimals)) : mostPlaces;
  return (params) => {
    const points = (Array.isArray(params) ? params : [params]).filter(Boolean);
    if (points.length === 0) {
      return '';
    }
    const first = pointOf(points[0]);
    const header = { 'point.key': formatNumber(first.x, places, language) };
    const lines = fillFormat(formats.headerFormat, header);
    for (const param of points) {
      const point = pointOf(param);
      const x = formatNumber(point.x, places, language);
      lines.push(...fillFormat(formats.pointFormat, {
        'point.key': x,
        'point.x': x,
        'point.y': formatNumber(point.y, places, language),
        'series.name': typeof param.seriesName === 'string' ? param.seriesName : '',
      }));
    }
    return lines.join('<br/>');
  };
}

// Axis titles clear of the tick labels: the x title below them, the y title above the axis
// (tick labels of any width would run into a title beside the axis), starting at the axis and
// running to its right, clear of the top tick label, which stands left of the axis.
function placeAxisName(axis, name) {
  if (axis.nameLocation !== 'middle' || axis.nameGap !== undefined) {
    return;
  }
  if (name === 'xAxis') {
    axis.nameGap = 24;
  } else {
    axis.nameLocation = 'end';
    axis.nameGap = 10;
    axis.nameTextStyle = { ...(axis.nameTextStyle || {}), align: 'left' };
  }
}

// The option ECharts gets: a copy with the extension keys turned into formatters.
export function chartOption(source) {
  const option = structuredClone(source);
  const language = languageOf(option);
  delete option.quarvel;
  for (const name of ['xAxis', 'yAxis']) {
    for (const axis of [option[name]].flat()) {
      if (!axis || typeof axis !== 'object') {
        continue;
      }
      axis.axisLabel = { ...(axis.axisLabel || {}), formatter: axisLabelFormatter(axis.quarvelLabels, language) };
      delete axis.quarvelLabels;
      placeAxisName(axis, name);
    }
  }
  if (option.tooltip && typeof option.tooltip === 'object') {
    const formats = option.tooltip.quarvel;
    delete option.tooltip.quarvel;
    if (formats && typeof formats === 'object') {
      option.tooltip.formatter = tooltipFormatter(formats, language);
    }
  }
  return { option, language };
}

function isZoomed(chart) {
  return (chart.getOption().dataZoom || []).some((zoom) => (zoom.start ?? 0) > 0 || (zoom.end ?? 100) < 100);
}

function resetZoomButton(element) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'chart-reset-zoom';
  button.dataset.kind = 'chartResetZoom';
  button.hidden = true;
  Object.assign(button.style, { position: 'absolute', top: '4px', right: '4px', zIndex: '1' });
  button.addEventListener('click', () => {
    element.chart?.dispatchAction({ type: 'dataZoom', start: 0, end: 100 });
    button.hidden = true;
  });
  return button;
}

function applyPending(element) {
  const pending = element.pendingChart;
  if (!pending || !element.isConnected) {
    return;
  }
  if (!echarts) {
    loadCharts().then(() => applyPending(element));
    return;
  }
  element.pendingChart = null;
  if (!element.chart) {
    element.chart = echarts.init(element.plot, null, { renderer: 'svg' });
    element.chart.on('datazoom', () => {
      element.resetZoom.hidden = !isZoomed(element.chart);
    });
  }
  if (!pending.option) {
    element.chart.clear();
  } else {
    element.chart.setOption(pending.option, { notMerge: true });
  }
  describe(element, pending.option);
  element.resetZoom.textContent = pending.language?.resetZoom ?? defaultLanguage.resetZoom;
  element.resetZoom.hidden = true;
  // No resize here: it would draw the whole chart a second time; the resize observer follows
  // every change of the plot's size.
}

// What the chart draws, as JSON in data-chart: each series' name and points (and how a stepped
// series turns) and each axis' range as drawn, so a chart can be checked without reading its SVG.
function describe(element, option) {
  if (!option) {
    delete element.dataset.chart;
    return;
  }
  const points = (data) => (Array.isArray(data) ? data : []).map((item, index) => {
    const value = item && typeof item === 'object' && !Array.isArray(item) ? item.value : item;
    return Array.isArray(value) ? value.slice(0, 2) : [index, value ?? null];
  });
  const axes = (name) => [option[name]].flat().filter(Boolean).map((axis, index) => {
    const extent = element.chart.getModel?.()?.getComponent(name, index)?.axis?.scale?.getExtent?.();
    return extent ? { min: extent[0], max: extent[1] } : { min: axis.min ?? null, max: axis.max ?? null };
  });
  element.dataset.chart = JSON.stringify({
    series: [option.series].flat().filter(Boolean).map((series) => ({
      name: series.name ?? '', type: series.type ?? '', points: points(series.data),
      ...(series.step ? { step: series.step } : {}),
    })),
    xAxis: axes('xAxis'),
    yAxis: axes('yAxis'),
  });
}

export const chart = {
  create: () => {
    const element = document.createElement('div');
    element.className = 'chart';
    // ECharts owns the plot; the reset-zoom control sits above it.
    element.plot = document.createElement('div');
    Object.assign(element.plot.style, { position: 'absolute', inset: '0' });
    element.resetZoom = resetZoomButton(element);
    element.append(element.plot, element.resetZoom);
    // Also draws a chart whose element joined the page (or got a size) after its option came.
    element.resizeObserver = new ResizeObserver(([entry]) => {
      if (element.pendingChart) {
        if (!deferred.has(element)) {
          applyPending(element);
        }
      } else if (element.chart) {
        // The observer also reports the size a chart was first drawn at: no second drawing.
        const { width, height } = entry.contentRect;
        if (Math.round(width) !== element.chart.getWidth() || Math.round(height) !== element.chart.getHeight()) {
          element.chart.resize();
        }
      }
    });
    element.resizeObserver.observe(element.plot);
    sight?.observe(element);
    return element;
  },
  update(element, props) {
    element.resetZoom.dataset.id = element.dataset.id;
    const options = props.options && typeof props.options === 'object' ? props.options : null;
    // The revision tells a new drawing; without one, the option itself does.
    const revision = typeof props.revision === 'number' ? props.revision : JSON.stringify(options);
    if (element.chartRevision !== revision) {
      element.chartRevision = revision;
      element.pendingChart = options ? chartOption(options) : { option: null };
    }
    if (element.pendingChart && element.isConnected && (element.inSight || !sight)) {
      applyPending(element);
    } else if (element.pendingChart) {
      // A new element (it joins the page after this update) or one out of sight.
      defer(element);
    }
  },
  dispose(element) {
    if (deferred.delete(element)) {
      drawingWaits(element, false);
    }
    sight?.unobserve(element);
    element.resizeObserver?.disconnect();
    // Taking a chart apart (its tooltip, timers and listeners) costs milliseconds that the update
    // which removed it would make the new solution wait for: it waits until the frame that shows
    // the update is drawn, and an idle moment after it.
    const removed = element.chart;
    element.chart = null;
    if (removed) {
      requestAnimationFrame(() => whenIdle(() => removed.dispose(), { timeout: 2000 }));
    }
  },
  placeChildren: () => {},
};
