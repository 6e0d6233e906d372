// Draws the window from the updates Quarvel sends: the whole window on connect, then only the
// views that changed, each as its own record {id, kind, props, children: [ids]}. Elements are
// keyed by view id and reused, so focus, scroll positions and the text cursor survive, and an
// update touches only the elements of the views it names.
import { kinds, genericKind, setLanguage } from './kinds.js';
import { listsPlaced } from './lists.js';
import { applyFrame, applyLayer, cssColor, scrollWaitingLists, setData, setStyle } from './style.js';
import { typesetSnapshot } from './typesetting.js';

export class Renderer {
  constructor(root, post) {
    this.root = root;
    this.post = post;
    this.elements = new Map(); // view id -> element
    this.records = new Map(); // view id -> its latest record
    this.parents = new Map(); // view id -> the id of the view holding it
    this.version = 0;
    // A narrower window shows the screen laid out for the wider one until Quarvel answers with
    // its new layout, a frame or more later: meanwhile the screen is drawn smaller, not cut.
    this.windowWidth = root.clientWidth;
    this.laidOutWidth = 0;
    this.shrunk = 1;
    window.addEventListener('resize', () => {
      this.windowWidth = root.clientWidth;
      this.fitToWindow();
    });
  }

  // message: {version, base, window: {traits, root, presented, alerts}, views, removed}. With
  // base 0 it is the whole window. Returns false when it continues a version this page does not
  // show: the page is behind and needs the whole window.
  render(message) {
    const layers = message?.window;
    if (!layers || typeof layers !== 'object' || !(message.version > this.version)) {
      return true;
    }
    const whole = !(message.base > 0);
    if (!whole && message.base !== this.version) {
      return false;
    }
    this.version = message.version;
    const traits = layers.traits || {};
    // Set only when it changes: the page's colours hang on it, and even an unchanged value makes
    // the browser look through the whole page for what depends on it.
    setData(document.documentElement, 'appearance', traits.dark ? 'dark' : 'light');
    setLanguage(traits.language);
    this.holdUntilSized(traits.width);
    this.laidOutWidth = Number(traits.width) || 0;
    this.fitToWindow();
    const texts = traits.texts || {};
    setData(this.root, 'reconnecting', typeof texts.reconnecting === 'string' ? texts.reconnecting : '');
    setData(this.root, 'typesetterFailed', typeof texts.typesetterFailed === 'string' ? texts.typesetterFailed : '');

    const views = Array.isArray(message.views) ? message.views.filter((view) => view && view.id !== undefined) : [];
    let gone = (message.removed || []).map(String);
    if (whole) {
      const present = new Set(views.map((view) => String(view.id)));
      gone = [...this.records.keys()].filter((id) => !present.has(id));
    }
    for (const id of gone) {
      this.forget(id);
    }
    // Parents come before their children, so a child knows whether a list sizes it.
    const toPlace = new Set();
    for (const view of views) {
      const id = String(view.id);
      const replaced = this.update(id, view);
      toPlace.add(id);
      // A parent that lays out its children from their props, or whose child is a new element,
      // places them again.
      const parent = this.parents.get(id);
      if (parent && (replaced || this.kindOf(parent).placeChildren)) {
        toPlace.add(parent);
      }
    }
    for (const id of toPlace) {
      this.place(id);
    }
    this.placeLayers(layers);
    scrollWaitingLists();
    // Formulas last, once every row is in its place and known to be near sight or far.
    typesetSnapshot();
    this.root.dataset.version = String(message.version);
    return true;
  }

  // Quarvel learns the page's width just after the page connects: a window it laid out before,
  // for another width, is not shown (its tiles would move under the pointer a moment later),
  // only the first one laid out for this page, or whatever stands after a second.
  holdUntilSized(width) {
    if (this.sized) {
      return;
    }
    this.sized = !(Math.abs((Number(width) || 0) - Math.round(this.root.clientWidth)) > 1);
    setData(this.root, 'sizing', this.sized ? '' : 'pending');
    if (!this.sized) {
      this.sizingTimer ??= setTimeout(() => {
        this.sized = true;
        setData(this.root, 'sizing', '');
      }, 1000);
    } else {
      clearTimeout(this.sizingTimer);
    }
  }

  fitToWindow() {
    const shrunk = this.laidOutWidth > this.windowWidth + 1 && this.windowWidth > 0
      ? this.windowWidth / this.laidOutWidth : 1;
    if (shrunk !== this.shrunk) {
      this.shrunk = shrunk;
      this.root.style.setProperty('--shrunk', String(shrunk));
      setData(this.root, 'shrunk', shrunk < 1 ? 'yes' : '');
    }
  }

  kindOf(id) {
    return kinds[this.records.get(id)?.kind] || genericKind;
  }

  forget(id) {
    const element = this.elements.get(id);
    if (element) {
      kinds[element.dataset.kind]?.dispose?.(element);
    }
    this.elements.delete(id);
    this.records.delete(id);
    this.parents.delete(id);
  }

  // Brings a view's element up to its record; true when the element is a new one.
  update(id, record) {
    const kind = kinds[record.kind] || genericKind;
    this.records.set(id, record);
    let element = this.elements.get(id);
    const replaced = !element || element.dataset.kind !== record.kind;
    if (replaced) {
      if (element) {
        kinds[element.dataset.kind]?.dispose?.(element);
      }
      element = kind.create(record, this);
      element.dataset.id = id;
      element.dataset.kind = record.kind;
      element.classList.add('view', `kind-${record.kind}`);
      this.elements.set(id, element);
    }
    for (const child of this.childIds(record)) {
      this.parents.set(child, id);
    }
    const props = record.props || {};
    const parent = this.parents.get(id);
    this.common(element, props, Boolean(parent && this.kindOf(parent).flowsChildren));
    kind.update(element, props, this, record);
    return replaced;
  }

  childIds(record) {
    return Array.isArray(record.children) ? record.children.map(String) : [];
  }

  // Puts a view's children in their places.
  place(id) {
    const record = this.records.get(id);
    const element = this.elements.get(id);
    if (!record || !element) {
      return;
    }
    const kind = this.kindOf(id);
    const ids = this.childIds(record);
    const children = ids.map((child) => this.elements.get(child)).filter(Boolean);
    if (kind.placeChildren) {
      // Lists read their children's props (a header's height) from the node.
      const node = { ...record, children: ids.map((child) => this.records.get(child)).filter(Boolean) };
      kind.placeChildren(element, children, record.props || {}, this, node);
    } else {
      this.placeChildren(kind.container ? kind.container(element) : element, children);
    }
  }

  // Each top-level tree sits in a layer of its own: the window, presented screens, alerts.
  placeLayers(layers) {
    const placed = [];
    const layer = (role, entry) => {
      const element = this.element(entry?.id);
      if (!element) {
        return null;
      }
      setData(element, 'layer', role);
      setData(element, 'presentation', entry.presentation || '');
      placed.push(element);
      return element;
    };
    layer('root', layers.root);
    const presented = (layers.presented || []).map((entry) => [layer('presented', entry), entry])
      .filter(([element]) => element);
    for (const alert of layers.alerts || []) {
      layer('alert', alert);
    }
    // A tap beside the top-most popover closes it and reaches nothing beneath.
    const top = presented[presented.length - 1];
    if (top && top[1].presentation === 'popover') {
      placed.splice(placed.indexOf(top[0]), 0, this.popoverBackdrop());
    }
    this.placeChildren(this.root, placed);
    presented.forEach(([element, entry]) => this.anchorPopover(element, entry));
  }

  popoverBackdrop() {
    if (!this.backdrop) {
      this.backdrop = document.createElement('div');
      this.backdrop.className = 'popover-backdrop';
      this.backdrop.addEventListener('click', () => this.post({ type: 'tapOutside' }));
    }
    return this.backdrop;
  }

  // Quarvel sizes a popover; where its source view is drawn only the browser knows, so the
  // popover is put below it here, kept inside the window (Quarvel's frame stands otherwise).
  anchorPopover(element, entry) {
    const frame = this.records.get(String(entry.id))?.props?.frame;
    const source = this.element(entry.popover?.sourceView);
    if (entry.presentation !== 'popover' || !frame || !source?.isConnected) {
      return;
    }
    const origin = this.root.getBoundingClientRect();
    const drawn = source.getBoundingClientRect();
    const rect = entry.popover.sourceRect;
    const left = drawn.left - origin.left + (rect ? rect.x : 0);
    const bottom = drawn.top - origin.top + (rect ? rect.y + rect.height : drawn.height);
    const within = (value, room) => Math.max(0, Math.min(value, room));
    setStyle(element, 'left', `${within(left, this.root.clientWidth - frame.width)}px`);
    setStyle(element, 'top', `${within(bottom, this.root.clientHeight - frame.height)}px`);
  }

  element(id) {
    return this.elements.get(String(id));
  }

  // flowing: the view sits in a list, which sizes it; its frame does not place it.
  common(element, props, flowing) {
    setData(element, 'tag', props.tag ? String(props.tag) : '');
    setData(element, 'aid', props.accessibilityIdentifier || '');
    if (element.hidden !== Boolean(props.hidden)) {
      element.hidden = Boolean(props.hidden);
    }
    setStyle(element, 'opacity', typeof props.alpha === 'number' && props.alpha < 1 ? String(props.alpha) : '');
    setStyle(element, 'backgroundColor', cssColor(props.backgroundColor));
    setStyle(element, 'pointerEvents', props.userInteractionEnabled === false ? 'none' : '');
    applyFrame(element, flowing ? null : props.frame);
    applyLayer(element, props.layer);
  }

  // Puts the children in order, moving as few as it can. Moving a view takes it out of the page
  // for a moment, which takes the focus from a field inside it and makes the browser bring its
  // styles up to date there and then: a view that holds the focus is moved only when nothing
  // else will do (a tab switch reorders whole screens, the one typed in among them).
  placeChildren(container, children) {
    const present = container.children;
    if (present.length === children.length && children.every((child, index) => present[index] === child)) {
      return;
    }
    const wanted = new Set(children);
    for (const child of [...present]) {
      if (!wanted.has(child)) {
        child.remove();
      }
    }
    const position = new Map([...present].map((child, index) => [child, index]));
    let kept = children.filter((child) => position.has(child));
    const active = document.activeElement;
    const focused = active && container.contains(active) ? kept.find((child) => child.contains(active)) : null;
    if (focused) {
      const at = position.get(focused);
      const place = kept.indexOf(focused);
      kept = kept.filter((child, index) => (index < place ? position.get(child) < at : index === place || position.get(child) > at));
    }
    const staying = longestInOrder(kept, position);
    let next = null;
    for (let index = children.length - 1; index >= 0; index -= 1) {
      const child = children[index];
      if (!staying.has(child)) {
        container.insertBefore(child, next);
        listsPlaced(child);
      }
      next = child;
    }
  }
}

// The longest run of items (not necessarily adjacent) whose positions increase: these can stay
// where they are while the others move around them.
function longestInOrder(items, position) {
  const tails = []; // tails[length - 1]: index of the item ending the best run of that length
  const previous = new Array(items.length);
  items.forEach((item, index) => {
    const at = position.get(item);
    let [low, high] = [0, tails.length];
    while (low < high) {
      const middle = (low + high) >> 1;
      if (position.get(items[tails[middle]]) < at) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    previous[index] = low > 0 ? tails[low - 1] : -1;
    tails[low] = index;
  });
  const staying = new Set();
  for (let index = tails.length ? tails[tails.length - 1] : -1; index >= 0; index = previous[index]) {
    staying.add(items[index]);
  }
  return staying;
}
