// Turns the serialised property values of the view tree into CSS.
import { isAnswered } from './connection.js';

// Sets an inline style property only when it changes: every snapshot carries every view, and
// most of their styles stay as they are.
export function setStyle(element, property, value) {
  if (element.style[property] !== value) {
    element.style[property] = value;
  }
}

// The same for a data attribute; an empty value takes it away.
export function setData(element, name, value) {
  if (value) {
    if (element.dataset[name] !== value) {
      element.dataset[name] = value;
    }
  } else if (name in element.dataset) {
    delete element.dataset[name];
  }
}

export function cssColor(color) {
  if (!color || typeof color.hex !== 'string' || !/^#[0-9a-fA-F]{6}$/.test(color.hex)) {
    return '';
  }
  const alpha = typeof color.alpha === 'number' ? Math.max(0, Math.min(1, color.alpha)) : 1;
  if (alpha >= 1) {
    return color.hex;
  }
  const value = parseInt(color.hex.slice(1), 16);
  return `rgba(${(value >> 16) & 255}, ${(value >> 8) & 255}, ${value & 255}, ${alpha})`;
}

// The named fonts the app uses: the family to fall back through, and the weight of each face.
const fontFamilies = {
  Avenir: '"Avenir Next", Avenir, "Nunito Sans", system-ui, sans-serif',
  HelveticaNeue: '"Helvetica Neue", Helvetica, Arial, sans-serif',
  Menlo: 'Menlo, "DejaVu Sans Mono", monospace',
  Courier: '"Courier New", Courier, monospace',
};
const faceWeights = { Light: '300', Book: '400', Roman: '400', Regular: '400', Medium: '500', Bold: '700', Heavy: '800', Black: '900' };

// Every family and face a view can name, as "Family-Face".
export function fontNames() {
  return Object.keys(fontFamilies).flatMap((family) => Object.keys(faceWeights).map((face) => `${family}-${face}`));
}

export function applyFont(element, font) {
  if (!font) {
    return;
  }
  setStyle(element, 'fontSize', typeof font.size === 'number' && font.size > 0 ? `${font.size}px` : '');
  const [family, face] = typeof font.name === 'string' ? font.name.split('-') : [];
  setStyle(element, 'fontFamily', fontFamilies[family] || '');
  setStyle(element, 'fontWeight', faceWeights[face] || (font.weight === 'bold' ? '700' : font.weight === 'semibold' ? '600'
    : font.weight === 'medium' ? '500' : font.weight === 'light' ? '300' : ''));
}

export function applyTextAlignment(element, alignment) {
  setStyle(element, 'textAlign', { left: 'left', center: 'center', right: 'right', justified: 'justify' }[alignment] || '');
}

export function applyLayer(element, layer) {
  if (!layer) {
    return;
  }
  setStyle(element, 'borderRadius', layer.cornerRadius ? `${layer.cornerRadius}px` : '');
  setStyle(element, 'borderWidth', layer.borderWidth ? `${layer.borderWidth}px` : '');
  setStyle(element, 'borderStyle', layer.borderWidth ? 'solid' : '');
  setStyle(element, 'borderColor', cssColor(layer.borderColor));
  setStyle(element, 'overflow', layer.masksToBounds ? 'hidden' : '');
  const shadow = cssColor(layer.shadowColor);
  if (shadow && layer.shadowOpacity > 0) {
    const offset = layer.shadowOffset || { width: 0, height: 0 };
    setStyle(element, 'boxShadow', `${offset.width || 0}px ${offset.height || 0}px ${layer.shadowRadius || 0}px ${shadow}`);
    element.style.setProperty('--shadow-opacity', String(layer.shadowOpacity));
  } else {
    setStyle(element, 'boxShadow', '');
  }
}

export function applyFrame(element, frame) {
  if (frame && [frame.x, frame.y, frame.width, frame.height].every((v) => typeof v === 'number')) {
    element.classList.add('framed');
    setStyle(element, 'left', `${frame.x}px`);
    setStyle(element, 'top', `${frame.y}px`);
    setStyle(element, 'width', `${frame.width}px`);
    setStyle(element, 'height', `${frame.height}px`);
  } else if (element.classList.contains('framed')) {
    element.classList.remove('framed');
    for (const property of ['left', 'top', 'width', 'height']) {
      element.style[property] = '';
    }
  }
}

// Scrolling is reported once per frame at most. An offset a snapshot set is not reported: the
// snapshot may be older than the person's last scroll, and reporting it would start the two
// offsets chasing each other.
export function reportScrolling(element, renderer) {
  let pending = 0;
  element.reachedOffset = 0; // a new element stands at its start
  element.addEventListener('scroll', () => {
    cancelAnimationFrame(pending);
    if (!isFromWindow(element)) {
      element.scrolledSince = true; // until reported, and the report answered
      element.reachedOffset = undefined;
    }
    pending = requestAnimationFrame(() => {
      if (isFromWindow(element)) {
        element.scrolledSince = false;
        return;
      }
      element.offsetFromWindow = null;
      const number = renderer.post({ type: 'scroll', id: Number(element.dataset.id), x: element.scrollLeft, y: element.scrollTop });
      element.scrolledSince = number;
    });
  });
}

// Scrolls a list for the person (to keep what they scrolled to in sight): until reported, a
// snapshot from before does not pull it back, as after their own scroll.
export function scrollForPerson(element, y) {
  element.scrolledSince = true;
  element.reachedOffset = undefined;
  element.scrollTop = y;
}

function isFromWindow(element) {
  const known = element.offsetFromWindow;
  return Boolean(known) && Math.abs(known.x - element.scrollLeft) <= 1 && Math.abs(known.y - element.scrollTop) <= 1;
}

// Scrolls to the offset a snapshot gives, unless the person has scrolled since: a snapshot that
// does not include that scroll is older than it, and would pull the content from under the
// person's pointer. False when it did not scroll.
export function scrollFromWindow(element, x, y) {
  const since = element.scrolledSince;
  if (since === true || (since && !isAnswered(since))) {
    return false;
  }
  element.offsetFromWindow = { x, y };
  element.scrollTo(x, y);
  return true;
}

// Scrolls a list down to the window's offset, unless it stands there already. Reading where it
// stands costs a layout in the middle of an update, so where the list stands is kept until it
// scrolls otherwise. A list not drawn (out of the page, or on a hidden screen) can be neither
// read nor scrolled: it waits until an update shows it (scrollWaitingLists).
const listsWaiting = new Set();
export function scrollListTo(element, y) {
  element.wantedOffset = y;
  listsWaiting.delete(element);
  if (element.reachedOffset === y) {
    return;
  }
  if (!element.isConnected || element.closest('[hidden]')) {
    listsWaiting.add(element);
    return;
  }
  if (Math.abs(element.scrollTop - y) > 1) {
    scrollFromWindow(element, element.scrollLeft, y);
  }
  element.reachedOffset = element.clientHeight > 0 && Math.abs(element.scrollTop - y) <= 1 ? y : undefined;
}

export function scrollWaitingLists() {
  for (const list of [...listsWaiting]) {
    if (!list.isConnected) {
      listsWaiting.delete(list); // placed again, it is asked again
    } else if (!list.closest('[hidden]')) {
      scrollListTo(list, list.wantedOffset);
    }
  }
}

// Formulas once typeset: a formula in a sideways strip is drawn smaller until it fits, down to
// minimumFormulaScale (then the strip scrolls), and each coloured part gets a shade readable on
// the light and on the dark window. Sizes are read where the browser has laid out anyway.
const minimumFormulaScale = 0.7;
const lightPaper = [236, 239, 241]; // the solution page's light background, the darker of the two
const darkPaper = [0, 0, 0];

function luminance([r, g, b]) {
  const linear = (value) => {
    const c = value / 255;
    return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

function contrast(a, b) {
  const [x, y] = [luminance(a) + 0.05, luminance(b) + 0.05];
  return Math.max(x, y) / Math.min(x, y);
}

// The colour itself when readable on the paper (4.5:1), else the least blend toward black or
// white that is.
export function readableOn(color, paper) {
  if (contrast(color, paper) >= 4.6) {
    return color;
  }
  const target = contrast([0, 0, 0], paper) >= contrast([255, 255, 255], paper) ? [0, 0, 0] : [255, 255, 255];
  const blend = (share) => color.map((value, index) => Math.round(value + (target[index] - value) * share));
  let [low, high] = [0, 1];
  for (let step = 0; step < 16; step += 1) {
    const middle = (low + high) / 2;
    if (contrast(blend(middle), paper) >= 4.6) {
      high = middle;
    } else {
      low = middle;
    }
  }
  return blend(high);
}

// Each formula is coloured once: the label remembers which of its formulas it coloured. Only a
// colour command colours a part.
function colorFormulaParts(element) {
  element.colouredFormula = element.firstElementChild;
  if (!(element.dataset.latex ?? '').includes('color')) {
    return;
  }
  for (const part of element.querySelectorAll('.katex-html [style*="color"]:not(.formula-color)')) {
    const shades = readableShades(part.style.color);
    if (shades) {
      part.style.setProperty('--formula-color-light', shades.light);
      part.style.setProperty('--formula-color-dark', shades.dark);
      part.classList.add('formula-color');
    }
  }
}

// The steps use a handful of colours: each one's readable shades are worked out once.
const shadesOfColor = new Map();
function readableShades(color) {
  if (!shadesOfColor.has(color)) {
    const rgb = color.match(/\d+(\.\d+)?/g)?.slice(0, 3).map(Number);
    shadesOfColor.set(color, rgb?.length === 3
      ? { light: `rgb(${readableOn(rgb, lightPaper).join(', ')})`, dark: `rgb(${readableOn(rgb, darkPaper).join(', ')})` }
      : null);
  }
  return shadesOfColor.get(color);
}

// A fitted formula ends this far before the window's edge, as the step titles do.
const formulaEndRoom = 20;

// The right edge of what the window shows: a solution's strips run on past it.
function visibleRightEdge() {
  return document.getElementById('window')?.getBoundingClientRect().right ?? window.innerWidth;
}

// The fit a formula in a sideways strip needs, read from the layout: the scale it is drawn at,
// and the width and height that frees in its line. Null when it is not in such a strip, not
// drawn (a hidden screen keeps its fits), or fitted already. Only reads: the caller writes all
// fits after all reads, so that a batch of formulas costs one layout, not one each.
function wantedFormulaFit(element, visibleRight) {
  const strip = element.parentElement;
  const formula = element.firstElementChild;
  if (!strip?.classList.contains('kind-scrollView') || !formula?.classList.contains('katex')) {
    return null;
  }
  const drawn = formula.getBoundingClientRect();
  if (!(drawn.width > 0) || strip.clientWidth === 0) {
    return null;
  }
  const fit = formulaFit(element);
  // The room is what the window shows of the strip from where the formula starts (as it stands
  // with the strip at its start), not the strip, which runs on past the window's edge; nor more
  // than lets the strip keep still (a pixel to spare: the strip rounds its content's width up).
  const stripBox = strip.getBoundingClientRect();
  const style = getComputedStyle(element);
  const room = Math.min(
    Math.min(visibleRight, stripBox.right) - (drawn.left + strip.scrollLeft) - formulaEndRoom,
    strip.clientWidth - parseFloat(style.marginLeft) - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 1,
  );
  const natural = drawn.width / fit.scale;
  // Rounded down, so that the formula still fits; a scale near the one it has is kept, so that a
  // width read with rounding never sets it back and forth.
  const fitting = natural > room && room > 0 ? Math.floor(Math.max(minimumFormulaScale, room / natural) * 1000) / 1000 : 1;
  const scale = Math.abs(fitting - fit.scale) > 0.002 ? fitting : fit.scale;
  const wanted = { scale, trim: natural * (1 - scale), trimBlock: (drawn.height / fit.scale) * (1 - scale) };
  const changed = scale !== fit.scale || Math.abs(wanted.trim - fit.trim) > 0.5 || Math.abs(wanted.trimBlock - fit.trimBlock) > 0.5;
  return changed ? wanted : null;
}

// The fit a label's formula has: set on the label, only the formula takes it (app.css).
const fitProperties = { scale: '--formula-scale', trim: '--formula-trim', trimBlock: '--formula-trim-block' };
function formulaFit(element) {
  const value = (name) => parseFloat(element.style.getPropertyValue(fitProperties[name]));
  return { scale: value('scale') || 1, trim: value('trim') || 0, trimBlock: value('trimBlock') || 0 };
}
function setFormulaFit(element, fit) {
  element.style.setProperty(fitProperties.scale, String(fit.scale));
  element.style.setProperty(fitProperties.trim, `${fit.trim.toFixed(2)}px`);
  element.style.setProperty(fitProperties.trimBlock, `${fit.trimBlock.toFixed(2)}px`);
}

// A formula changes size when typeset; its strip when the window does.
const formulaOfStrip = new WeakMap();
const formulaObserver = typeof ResizeObserver === 'function'
  ? new ResizeObserver((entries) => {
    const formulas = new Set(entries.map(({ target }) => formulaOfStrip.get(target) || target));
    for (const formula of formulas) {
      watchStrip(formula);
      if (formula.colouredFormula !== formula.firstElementChild) {
        colorFormulaParts(formula);
      }
    }
    const visibleRight = visibleRightEdge();
    const fits = [...formulas].map((formula) => [formula, wantedFormulaFit(formula, visibleRight)]);
    for (const [formula, fit] of fits) {
      if (fit) {
        setFormulaFit(formula, fit);
      }
    }
  })
  : null;

// The strip is known once the formula is in the page.
function watchStrip(formula) {
  const strip = formula.parentElement;
  if (strip?.classList.contains('kind-scrollView') && formulaOfStrip.get(strip) !== formula) {
    formulaOfStrip.set(strip, formula);
    formulaObserver.observe(strip);
  }
}

// Colours need no layout: they are set as soon as KaTeX has built the formula.
export function formulaTypeset(element) {
  colorFormulaParts(element);
}

// Observed once: observing again would report the formula's size again, though unchanged.
const watched = new WeakSet();
export function watchFormula(element) {
  if (formulaObserver && !watched.has(element)) {
    watched.add(element);
    formulaObserver.observe(element);
  }
}
