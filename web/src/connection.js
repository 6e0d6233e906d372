// The link to the Quarvel process: snapshots and commands arrive over Server-Sent Events, input
// events leave as JSON posts. The page's cookie carries the launch token.
//
// Events must reach the window in the order the person made them, however fast they come: only
// one post is on its way at a time, and whatever happens meanwhile leaves with the next one, as a
// batch. Each event has a number; a snapshot tells how far this page's events are applied, and
// #window shows both (data-posted, data-answered), so anyone can tell when the window is current.

import viewDefaults from './viewDefaults.json';

const windowElement = () => document.getElementById('window');

// A view's record leaves out the base properties at their defaults; from here on every record has
// them all, as if they had come. The defaults are shared between records and never changed.
function fillDefaults(views) {
  if (!Array.isArray(views)) {
    return;
  }
  for (const view of views) {
    if (view && typeof view === 'object') {
      view.props = { ...viewDefaults, ...(view.props && typeof view.props === 'object' ? view.props : {}) };
    }
  }
}

function makePageId() {
  const bytes = new Uint8Array(12);
  crypto.getRandomValues(bytes);
  return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
}

const pageId = makePageId();
let nextNumber = 1;
let waiting = [];
let sending = false;
let answered = 0;

function markAnswered(number) {
  if (number > answered) {
    answered = number;
    windowElement().dataset.answered = String(number);
  }
}

export function connect({ onSnapshot, onCommand, onStatus }) {
  let source;
  const open = () => {
    source = new EventSource('/events');
    source.addEventListener('open', () => onStatus('connected'));
    source.addEventListener('snapshot', (message) => {
      const snapshot = JSON.parse(message.data);
      fillDefaults(snapshot?.views);
      // Known while the snapshot is drawn (isAnswered); shown on #window once it is drawn.
      const before = answered;
      answered = Math.max(answered, Number(snapshot?.answered?.[pageId]) || 0);
      if (onSnapshot(snapshot) === false) {
        // An update this page cannot apply: a new stream starts with the whole window.
        answered = before;
        source.close();
        onStatus('disconnected');
        open();
        return;
      }
      windowElement().dataset.answered = String(answered);
    });
    source.addEventListener('command', (message) => onCommand(JSON.parse(message.data)));
    source.addEventListener('error', () => {
      onStatus('disconnected');
      if (source.readyState === EventSource.CLOSED) {
        setTimeout(open, 1000);
      }
    });
  };
  open();
}

async function sendWaiting() {
  sending = true;
  while (waiting.length > 0) {
    const events = waiting;
    waiting = [];
    const first = nextNumber - events.length;
    try {
      const response = await fetch('/event', {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ page: pageId, first, events }),
        credentials: 'same-origin',
      });
      if (!response.ok) {
        // A refused batch is answered too: no snapshot will ever carry it.
        markAnswered(first + events.length - 1);
        console.warn('Quarvel refused an event:', response.status, await response.text());
      }
    } catch (error) {
      markAnswered(first + events.length - 1);
      console.warn('Quarvel is not reachable:', error);
    }
  }
  sending = false;
}

// Returns the event's number.
export function post(event) {
  const number = nextNumber;
  waiting.push(event);
  windowElement().dataset.posted = String(number);
  nextNumber += 1;
  if (!sending) {
    sendWaiting();
  }
  return number;
}

// Whether the window, as last sent, includes this page's event of this number.
export function isAnswered(number) {
  return number <= answered;
}
