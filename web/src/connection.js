// The link to the Quarvel process: snapshots and commands arrive over Server-Sent Events, input
// events leave as JSON posts. The page's cookie carries the launch token.

export function connect({ onSnapshot, onCommand, onStatus }) {
  let source;
  const open = () => {
    source = new EventSource('/events');
    source.addEventListener('open', () => onStatus('connected'));
    source.addEventListener('snapshot', (message) => onSnapshot(JSON.parse(message.data)));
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

export async function post(event) {
  try {
    const response = await fetch('/event', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(event),
      credentials: 'same-origin',
    });
    if (!response.ok) {
      console.warn('Quarvel refused an event:', response.status, await response.text());
    }
  } catch (error) {
    console.warn('Quarvel is not reachable:', error);
  }
}
