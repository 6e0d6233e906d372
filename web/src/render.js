// Morphs the DOM to each snapshot of the window. Elements are keyed by view id and reused, so
// focus, scroll positions and the text cursor survive a new snapshot.
import { kinds, genericKind } from './kinds.js';
import { applyFrame, applyLayer, cssColor, setStyle } from './style.js';

export class Renderer {
  constructor(root, post) {
    this.root = root;
    this.post = post;
    this.elements = new Map(); // view id -> element
    this.version = 0;
  }

  // message: {version, window: {traits, root, presented, alerts}}
  render(message) {
    const snapshot = message?.window;
    if (!snapshot || typeof snapshot !== 'object' || !(message.version > this.version)) {
      return;
    }
    this.version = message.version;
    const traits = snapshot.traits || {};
    document.documentElement.dataset.appearance = traits.dark ? 'dark' : 'light';

    const seen = new Set();
    const layers = [];
    if (snapshot.root) {
      layers.push(this.layer('root', snapshot.root, seen));
    }
    const presented = (snapshot.presented || []).map((node) => [this.layer('presented', node, seen), node]);
    layers.push(...presented.map(([element]) => element));
    for (const alert of snapshot.alerts || []) {
      layers.push(this.layer('alert', alert, seen));
    }
    // A tap beside the top-most popover closes it and reaches nothing beneath.
    const top = presented[presented.length - 1];
    if (top && top[1].presentation === 'popover') {
      layers.splice(layers.indexOf(top[0]), 0, this.popoverBackdrop());
    }
    this.placeChildren(this.root, layers);
    presented.forEach(([element, node]) => this.anchorPopover(element, node));
    for (const [id, element] of this.elements) {
      if (!seen.has(id)) {
        kinds[element.dataset.kind]?.dispose?.(element);
        this.elements.delete(id);
      }
    }
    this.root.dataset.version = String(message.version);
  }

  // Each top-level tree sits in a layer of its own: the window, presented screens, alerts.
  layer(role, node, seen) {
    const element = this.node(node, seen);
    element.dataset.layer = role;
    if (node.presentation) {
      element.dataset.presentation = node.presentation;
    }
    return element;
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
  anchorPopover(element, node) {
    const frame = node.props?.frame;
    const source = this.element(node.popover?.sourceView);
    if (node.presentation !== 'popover' || !frame || !source?.isConnected) {
      return;
    }
    const origin = this.root.getBoundingClientRect();
    const drawn = source.getBoundingClientRect();
    const rect = node.popover.sourceRect;
    const left = drawn.left - origin.left + (rect ? rect.x : 0);
    const bottom = drawn.top - origin.top + (rect ? rect.y + rect.height : drawn.height);
    const within = (value, room) => Math.max(0, Math.min(value, room));
    element.style.left = `${within(left, this.root.clientWidth - frame.width)}px`;
    element.style.top = `${within(bottom, this.root.clientHeight - frame.height)}px`;
  }

  element(id) {
    return this.elements.get(String(id));
  }

  // parentKind: the kind of the view holding this one; a list lays its children out itself.
  node(node, seen, parentKind) {
    const id = String(node.id);
    const kind = kinds[node.kind] || genericKind;
    let element = this.elements.get(id);
    if (!element || element.dataset.kind !== node.kind) {
      if (element) {
        kinds[element.dataset.kind]?.dispose?.(element);
      }
      element = kind.create(node, this);
      element.dataset.id = id;
      element.dataset.kind = node.kind;
      element.classList.add('view', `kind-${node.kind}`);
      this.elements.set(id, element);
    }
    seen.add(id);
    const props = node.props || {};
    this.common(element, props, Boolean(parentKind?.flowsChildren));
    kind.update(element, props, this, node);
    const children = (node.children || []).map((child) => this.node(child, seen, kind));
    if (kind.placeChildren) {
      kind.placeChildren(element, children, props, this, node);
    } else {
      this.placeChildren(kind.container ? kind.container(element) : element, children);
    }
    return element;
  }

  // flowing: the view sits in a list, which sizes it; its frame does not place it.
  common(element, props, flowing) {
    setData(element, 'tag', props.tag ? String(props.tag) : '');
    setData(element, 'aid', props.accessibilityIdentifier || '');
    element.hidden = Boolean(props.hidden);
    setStyle(element, 'opacity', typeof props.alpha === 'number' && props.alpha < 1 ? String(props.alpha) : '');
    setStyle(element, 'backgroundColor', cssColor(props.backgroundColor));
    setStyle(element, 'pointerEvents', props.userInteractionEnabled === false ? 'none' : '');
    applyFrame(element, flowing ? null : props.frame);
    applyLayer(element, props.layer);
  }

  // Puts the children in order, moving only what is out of place.
  placeChildren(container, children) {
    let index = 0;
    for (const child of children) {
      const current = container.children[index];
      if (current !== child) {
        container.insertBefore(child, current || null);
      }
      index += 1;
    }
    while (container.children.length > children.length) {
      container.lastElementChild.remove();
    }
  }
}

export function setData(element, name, value) {
  if (value) {
    if (element.dataset[name] !== value) {
      element.dataset[name] = value;
    }
  } else if (name in element.dataset) {
    delete element.dataset[name];
  }
}
