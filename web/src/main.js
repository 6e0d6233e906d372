// Draws Quarvel's window: every snapshot of the view tree is morphed into the DOM.
import { connect, post } from './connection.js';
import { reportEnvironment } from './environment.js';
import { Renderer } from './render.js';
import { runCommand } from './commands.js';
import { installKeyboard } from './keyboard.js';
import { keepTaps } from './taps.js';
import { warmUpWhenIdle } from './warmup.js';

const root = document.getElementById('window');
const renderer = new Renderer(root, post);

connect({
  onSnapshot: (snapshot) => renderer.render(snapshot),
  onCommand: (command) => runCommand(command, renderer, post),
  onStatus: (status) => {
    root.dataset.connection = status;
    if (status === 'connected') {
      renderer.version = 0; // a restarted Quarvel counts its snapshots from 1 again
    }
  },
});
reportEnvironment();
installKeyboard(renderer);
keepTaps(root);
warmUpWhenIdle(root);
