// One-time commands from Quarvel: capture a view as an image, share an image, open a link.
import { elementPng } from './capture.js';
import { typesetAll } from './typesetting.js';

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
  typesetAll(); // a capture shows every formula, in sight or not
  const ratio = Math.min(2, window.devicePixelRatio || 1);
  const reply = { type: 'imageCaptured', request: command.request, ratio };
  // What to draw: the element as it stands, or its whole content.
  let area = { width: element.offsetWidth, height: element.offsetHeight };
  if (command.content) {
    // Rows out of sight are laid out for the capture only.
    element.classList.add('capturing');
    reply.regions = contentRegions(element, Array.isArray(command.measure) ? command.measure : [], renderer);
    area = contentOptions(element, command.content, ratio);
  }
  try {
    reply.png = await elementPng(element, {
      ...area,
      ratio,
      background: getComputedStyle(document.getElementById('window')).backgroundColor,
    });
  } finally {
    element.classList.remove('capturing');
  }
  post(reply);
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
