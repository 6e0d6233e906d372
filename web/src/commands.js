// One-time commands from Quarvel: capture a view as an image, share an image, open a link.
import { elementPng } from './capture.js';

// The page's web fonts (KaTeX's) as @font-face rules with the font files inlined, read once: an
// SVG image loads nothing from outside.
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

// The font faces the page has drawn with: the image parses every face it is given.
async function fontEmbedCss() {
  const loaded = loadedFaces();
  return (await loadFontFaces())
    .filter((face) => loaded.has(`${face.family}|${face.style}|${face.weight}`))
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
      height: `${total}px`, 'min-height': '0', 'max-height': 'none', overflow: 'visible', top: `${-top}px`,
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
  return elementPng(element, {
    width: extra.width ?? element.offsetWidth,
    height: extra.height ?? element.offsetHeight,
    ratio,
    background: getComputedStyle(document.getElementById('window')).backgroundColor,
    fontCss: await fontEmbedCss(),
    style: extra.style,
  });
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
