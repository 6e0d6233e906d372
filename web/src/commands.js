// One-time commands from Quarvel: capture a view as an image, share an image, open a link.
import { toPng } from 'html-to-image';

// The style properties a solution needs; listing them keeps a capture fast.
const captureStyles = ['color', 'background-color', 'font-family', 'font-size', 'font-style',
  'font-weight', 'line-height', 'text-align', 'white-space', 'display', 'position', 'top', 'left',
  'right', 'bottom', 'width', 'height', 'min-width', 'min-height', 'margin-top', 'margin-right',
  'margin-bottom', 'margin-left', 'padding-top', 'padding-right', 'padding-bottom', 'padding-left',
  'border-top-width', 'border-right-width', 'border-bottom-width', 'border-left-width',
  'border-style', 'border-color', 'border-radius', 'vertical-align', 'flex-direction', 'flex-grow',
  'justify-content', 'align-items', 'gap', 'transform', 'opacity', 'fill', 'stroke', 'stroke-width',
  'box-sizing', 'overflow', 'overflow-x', 'overflow-y', 'scrollbar-width', 'text-decoration'];

// The page's web fonts (KaTeX's) as @font-face rules with the font files inlined, read once. The
// library's own font embedding resolves the files against the page instead of the style sheet,
// which the page's policy forbids, and would fetch them again for every piece.
let fontFaces;

function readAsDataUrl(blob) {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result);
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(blob);
  });
}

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

// The font faces of the families the element and its descendants use.
async function fontEmbedCss(element) {
  const families = new Set();
  for (const node of [element, ...element.querySelectorAll('*')]) {
    for (const family of getComputedStyle(node).fontFamily.split(',')) {
      families.add(family.replace(/["']/g, '').trim());
    }
  }
  // Every face goes into every piece's image, which parses them all again: only the faces in use.
  const loaded = loadedFaces();
  return (await loadFontFaces())
    .filter((face) => families.has(face.family) && loaded.has(`${face.family}|${face.style}|${face.weight}`))
    .map((face) => face.css).join('\n');
}

// Browsers scale down canvases taller or wider than this many pixels.
const canvasLimit = 16384;

// Where the views lie in the element's whole content, in CSS pixels from its top-left corner.
function contentRegions(element, ids, renderer) {
  const box = element.getBoundingClientRect();
  const regions = {};
  for (const id of ids) {
    const child = renderer.element(id);
    if (child && child !== element && element.contains(child)) {
      const rect = child.getBoundingClientRect();
      regions[id] = [rect.left - box.left + element.scrollLeft, rect.top - box.top + element.scrollTop,
        rect.width, rect.height];
    }
  }
  return regions;
}

// A capture of the element's whole scrolled content, from `top` down, as one picture: the copy
// is as tall as its content and moved up, and the picture shows `height` of it.
function contentOptions(element, content, ratio) {
  const total = element.scrollHeight + element.offsetHeight - element.clientHeight;
  const top = Math.min(Math.max(Number(content.top) || 0, 0), Math.max(total - 1, 0));
  const limit = Math.floor(canvasLimit / ratio) - 1;
  const height = Math.max(1, Math.floor(Math.min(Number(content.height) || limit, limit, total - top)));
  return {
    width: Math.min(element.offsetWidth, limit),
    height,
    style: {
      height: `${total}px`, minHeight: '0', maxHeight: 'none', overflow: 'visible',
      position: 'absolute', left: '0', top: `${-top}px`, right: 'auto', bottom: 'auto',
      margin: '0', transform: 'none',
    },
  };
}

async function capture(command, renderer, post) {
  const element = renderer.element(command.view);
  if (!element) {
    return;
  }
  const ratio = Math.min(2, window.devicePixelRatio || 1);
  const reply = { type: 'imageCaptured', request: command.request, ratio };
  let extra = {};
  if (command.content) {
    // Rows out of sight are laid out for the capture only.
    element.classList.add('capturing');
    reply.regions = contentRegions(element, Array.isArray(command.measure) ? command.measure : [], renderer);
    extra = contentOptions(element, command.content, ratio);
  }
  try {
    reply.png = await drawn(element, ratio, extra);
  } finally {
    element.classList.remove('capturing');
  }
  post(reply);
}

async function drawn(element, ratio, extra) {
  const url = await toPng(element, {
    fontEmbedCSS: await fontEmbedCss(element),
    includeStyleProperties: captureStyles,
    pixelRatio: ratio,
    backgroundColor: getComputedStyle(document.getElementById('window')).backgroundColor,
    cacheBust: false,
    // KaTeX's MathML copy is for screen readers only and never drawn.
    filter: (node) => !node.classList?.contains('katex-mathml'),
    ...extra,
  });
  return url.slice(url.indexOf(',') + 1);
}

async function share(command) {
  const bytes = Uint8Array.from(atob(command.png || ''), (c) => c.charCodeAt(0));
  const file = new File([bytes], command.fileName || 'solution.png', { type: 'image/png' });
  if (navigator.canShare?.({ files: [file] })) {
    try {
      await navigator.share({ files: [file] });
      return;
    } catch {
      // fall back to a download when the user or the browser declines
    }
  }
  const link = document.createElement('a');
  link.href = URL.createObjectURL(file);
  link.download = file.name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

function openLink(command) {
  let url;
  try {
    url = new URL(command.url);
  } catch {
    return;
  }
  if (url.protocol === 'https:') {
    window.open(url.href, '_blank', 'noopener,noreferrer');
  }
}

// The browser's notification permission stands for the phone's; the answer goes back to Quarvel.
async function requestNotificationPermission(post) {
  let permission = 'denied';
  if ('Notification' in window) {
    try {
      permission = await Notification.requestPermission();
    } catch {
      permission = 'denied';
    }
  }
  post({ type: 'notificationPermission', granted: permission === 'granted' });
}

function showNotification(command) {
  if ('Notification' in window && Notification.permission === 'granted') {
    new Notification(String(command.title ?? ''), { body: String(command.body ?? ''), silent: !command.sound });
  }
}

export async function runCommand(command, renderer, post) {
  try {
    switch (command?.command) {
      case 'capture': await capture(command, renderer, post); break;
      case 'share': await share(command); break;
      case 'openUrl': openLink(command); break;
      case 'requestNotificationPermission': await requestNotificationPermission(post); break;
      case 'showNotification': showNotification(command); break;
      default: console.warn('unknown command', command);
    }
  } catch (error) {
    console.warn('command failed', command?.command, error);
  }
}
