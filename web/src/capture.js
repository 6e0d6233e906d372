// Draws part of the page as a PNG: a copy of the element goes into an SVG image together with the
// page's own style sheets, and the browser lays it out and paints it like the page.
//
// Copying every element's computed style into the copy (as general-purpose libraries do) takes
// most of a second for a long solution and makes the image megabytes; here the page's rules
// style the copy instead. The copy keeps the element's ancestors (as bare, unpositioned boxes)
// so that rules written against them still apply.

// Inherited properties the document sets above the window (the copy has no html or body).
const inheritedProperties = ['color', 'font-family', 'font-size', 'font-style', 'font-weight',
  'line-height', 'letter-spacing', 'text-rendering', '-webkit-font-smoothing', 'direction'];

// Layout an ancestor must not give the copy: it is only there for the rules that name it.
const bareBox = {
  position: 'static', display: 'block', transform: 'none', width: 'auto', height: 'auto',
  'min-width': '0', 'min-height': '0', 'max-width': 'none', 'max-height': 'none', margin: '0',
  padding: '0', border: '0', overflow: 'visible', 'box-shadow': 'none', contain: 'none',
  'content-visibility': 'visible',
};

let pageRules;
let pageSheetCount = -1;

// The page's rules, without its font faces (the capture embeds the faces it needs as data); read
// again only when a sheet was added.
function pageStyleSheets() {
  if (pageSheetCount === document.styleSheets.length) {
    return pageRules;
  }
  pageSheetCount = document.styleSheets.length;
  pageRules = [...document.styleSheets].map((sheet) => {
    try {
      return [...sheet.cssRules].filter((rule) => !(rule instanceof CSSFontFaceRule))
        .map((rule) => rule.cssText).join('\n');
    } catch {
      return ''; // another origin's sheet
    }
  }).join('\n');
  return pageRules;
}

function readAsDataUrl(blob) {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result);
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(blob);
  });
}

// The page's web fonts (KaTeX's) as @font-face rules with the font files inlined, read once: an
// SVG image loads nothing from outside.
let fontFaces;

async function inlineFontFace(rule, sheetUrl) {
  const family = rule.style.getPropertyValue('font-family').replace(/["']/g, '').trim();
  const sources = [...rule.style.getPropertyValue('src').matchAll(/url\(["']?([^"')]+)["']?\)\s*format\(["']?([\w-]+)["']?\)/g)];
  const [, file, format] = sources.find(([, , kind]) => kind === 'woff2') || sources[0] || [];
  if (!file) {
    return null;
  }
  const response = await fetch(new URL(file, sheetUrl));
  if (!response.ok) {
    return null;
  }
  const data = await readAsDataUrl(await response.blob());
  const descriptors = ['font-style', 'font-weight', 'font-display']
    .map((name) => [name, rule.style.getPropertyValue(name)])
    .filter(([, value]) => value)
    .map(([name, value]) => `${name}: ${value};`)
    .join(' ');
  return {
    family,
    style: fontStyle(rule.style.getPropertyValue('font-style')),
    weight: fontWeight(rule.style.getPropertyValue('font-weight')),
    css: `@font-face { font-family: "${family}"; src: url(${data}) format("${format}"); ${descriptors} }`,
  };
}

function loadFontFaces() {
  fontFaces ??= (async () => {
    const pending = [];
    for (const sheet of document.styleSheets) {
      let rules;
      try {
        rules = sheet.cssRules;
      } catch {
        continue; // another origin's sheet
      }
      for (const rule of rules) {
        if (rule instanceof CSSFontFaceRule) {
          pending.push(inlineFontFace(rule, sheet.href || document.baseURI).catch(() => null));
        }
      }
    }
    return (await Promise.all(pending)).filter(Boolean);
  })();
  return fontFaces;
}

const fontStyle = (value) => (value && value !== 'normal' ? value.trim() : 'normal');
const fontWeight = (value) => ({ '': '400', normal: '400', bold: '700' }[value?.trim() ?? ''] ?? value.trim());

// The faces the page has loaded (or is loading): a face the page never drew is not in a capture.
function loadedFaces() {
  const faces = new Set();
  for (const face of document.fonts) {
    if (face.status === 'loaded' || face.status === 'loading') {
      faces.add(`${face.family.replace(/["']/g, '').trim()}|${fontStyle(face.style)}|${fontWeight(face.weight)}`);
    }
  }
  return faces;
}

// The font faces the page has drawn with: the image parses every face it is given.
async function fontEmbedCss() {
  const loaded = loadedFaces();
  return (await loadFontFaces())
    .filter((face) => loaded.has(`${face.family}|${face.style}|${face.weight}`))
    .map((face) => face.css).join('\n');
}

const imageData = new Map();

// An SVG image loads nothing from outside: pictures go in as data.
async function inlineImages(original, copy) {
  const originals = original.querySelectorAll('img');
  const copies = copy.querySelectorAll('img');
  await Promise.all([...copies].map(async (image, index) => {
    image.removeAttribute('srcset');
    const source = originals[index]?.currentSrc || image.getAttribute('src') || '';
    if (!source || source.startsWith('data:')) {
      return;
    }
    try {
      if (!imageData.has(source)) {
        imageData.set(source, fetch(source).then((response) => (response.ok ? response.blob() : null))
          .then((blob) => (blob ? readAsDataUrl(blob) : null)));
      }
      const data = await imageData.get(source);
      if (data) {
        image.setAttribute('src', data);
      } else {
        image.removeAttribute('src');
      }
    } catch {
      imageData.delete(source);
      image.removeAttribute('src');
    }
  }));
}

// What a plain copy loses or must not carry: canvas drawings, typed values, embedded players.
function carryOver(original, copy) {
  copy.querySelectorAll('.katex-mathml').forEach((node) => node.remove()); // for screen readers only
  const canvases = original.querySelectorAll('canvas');
  copy.querySelectorAll('canvas').forEach((canvas, index) => {
    const image = document.createElement('img');
    try {
      image.src = canvases[index].toDataURL();
    } catch {
      // a tainted canvas draws as nothing
    }
    image.style.cssText = canvases[index]?.style.cssText ?? '';
    canvas.replaceWith(image);
  });
  const fields = original.querySelectorAll('input, textarea');
  copy.querySelectorAll('input, textarea').forEach((field, index) => {
    if (field.tagName === 'TEXTAREA') {
      field.textContent = fields[index]?.value ?? '';
    } else {
      field.setAttribute('value', fields[index]?.value ?? '');
    }
  });
  copy.querySelectorAll('iframe, video, script').forEach((node) => node.remove());
}

// The element's ancestors as bare boxes around the copy, and the document's inherited style and
// variables on the outermost.
function withAncestors(element, copy) {
  let inner = copy;
  for (let ancestor = element.parentElement; ancestor && ancestor !== document.body;
    ancestor = ancestor.parentElement) {
    const box = ancestor.cloneNode(false);
    for (const [name, value] of Object.entries(bareBox)) {
      box.style.setProperty(name, value, 'important');
    }
    box.append(inner);
    inner = box;
  }
  const outer = document.createElement('div');
  const rootStyle = getComputedStyle(document.documentElement);
  for (let index = 0; index < rootStyle.length; index += 1) {
    const name = rootStyle[index];
    if (name.startsWith('--')) {
      outer.style.setProperty(name, rootStyle.getPropertyValue(name));
    }
  }
  const bodyStyle = getComputedStyle(document.body);
  for (const name of inheritedProperties) {
    outer.style.setProperty(name, bodyStyle.getPropertyValue(name));
  }
  outer.style.setProperty('position', 'relative');
  outer.append(inner);
  return outer;
}

function loadImage(url) {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.decoding = 'sync';
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error('the capture did not draw'));
    image.src = url;
  });
}

// The element as a PNG (base64): `width` × `height` CSS pixels at `ratio`, placed at the top left
// with `style` (CSS property names) laid over its own, on `background`.
export async function elementPng(element, { width, height, ratio, background, style = {} }) {
  const copy = element.cloneNode(true);
  carryOver(element, copy);
  const placed = { position: 'absolute', left: '0', top: '0', right: 'auto', bottom: 'auto', margin: '0',
    transform: 'none', ...style };
  for (const [name, value] of Object.entries(placed)) {
    copy.style.setProperty(name, value, 'important');
  }
  await inlineImages(element, copy);
  const root = withAncestors(element, copy);
  root.setAttribute('xmlns', 'http://www.w3.org/1999/xhtml');
  const styleElement = document.createElement('style');
  styleElement.textContent = `${await fontEmbedCss()}\n${pageStyleSheets()}`;
  root.prepend(styleElement);
  const markup = new XMLSerializer().serializeToString(root);
  const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}">`
    + `<foreignObject x="0" y="0" width="100%" height="100%">${markup}</foreignObject></svg>`;
  const image = await loadImage(`data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`);
  const canvas = document.createElement('canvas');
  canvas.width = Math.round(width * ratio);
  canvas.height = Math.round(height * ratio);
  const context = canvas.getContext('2d');
  if (background) {
    context.fillStyle = background;
    context.fillRect(0, 0, canvas.width, canvas.height);
  }
  context.drawImage(image, 0, 0, canvas.width, canvas.height);
  const url = canvas.toDataURL('image/png');
  return url.slice(url.indexOf(',') + 1);
}
