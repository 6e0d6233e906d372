// The drawing view: the drawn content (SVG text from Quarvel's own display lists) and above it
// a tree of layers as inline SVG whose animations play with the Web Animations API, from where
// Quarvel's clock has them now. When an animation ends the layer shows its model values again
// (or keeps the end value when the animation is kept and fills forwards).
const svgNamespace = 'http://www.w3.org/2000/svg';
// How far (ms) a reported start may drift from the one being played before it counts as new.
const startTolerance = 250;

function svgElement(name, attributes = {}) {
  const element = document.createElementNS(svgNamespace, name);
  for (const [key, value] of Object.entries(attributes)) {
    element.setAttribute(key, String(value));
  }
  return element;
}

function finite(value, fallback = 0) {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

function unit(value, fallback) {
  return Math.max(0, Math.min(1, finite(value, fallback)));
}

const colorPattern = /^(#[0-9a-fA-F]{6}|rgba\(\d{1,3},\d{1,3},\d{1,3},(0|1|0?\.\d+)\))$/;

function color(value) {
  return typeof value === 'string' && colorPattern.test(value) ? value : 'none';
}

const pathPattern = /^[MmLlHhVvCcSsQqTtAaZz0-9eE.,+\- ]*$/;

// Only the SVG itself: no scripts, foreign content, event handlers or outside references.
function sanitize(root) {
  for (const unsafe of root.querySelectorAll('script, foreignObject, iframe, use, image, a, style')) {
    unsafe.remove();
  }
  for (const node of [root, ...root.querySelectorAll('*')]) {
    for (const attribute of [...node.attributes]) {
      const name = attribute.name.toLowerCase();
      if (name.startsWith('on') || name.endsWith('href') || /url\(\s*['"]?(?!#)/i.test(attribute.value)) {
        node.removeAttribute(attribute.name);
      }
    }
  }
}

function updateContent(content, text) {
  const svg = typeof text === 'string' ? text : '';
  if (content.svgText === svg) {
    return;
  }
  content.svgText = svg;
  if (!svg) {
    content.replaceChildren();
    return;
  }
  const parsed = new DOMParser().parseFromString(svg, 'image/svg+xml');
  const root = parsed.documentElement;
  if (root.namespaceURI !== svgNamespace || root.localName !== 'svg' || parsed.querySelector('parsererror')) {
    content.replaceChildren();
    return;
  }
  sanitize(root);
  content.replaceChildren(document.importNode(root, true));
}

// The tree without the elapsed times, which change with every snapshot of a running animation.
function signatureOf(tree) {
  return JSON.stringify(tree, (key, value) => (key === 'elapsed' ? undefined : value));
}

function animationsOf(tree, list = []) {
  for (const animation of Array.isArray(tree?.animations) ? tree.animations : []) {
    list.push(animation);
  }
  for (const sublayer of Array.isArray(tree?.sublayers) ? tree.sublayers : []) {
    animationsOf(sublayer, list);
  }
  return list;
}

function timing(animation) {
  return {
    duration: Math.max(0, finite(animation.duration)) * 1000,
    elapsed: Math.max(0, finite(animation.elapsed)) * 1000,
  };
}

// True when the animations being played are the ones the tree reports, at the same times.
function sameTimes(played, tree, now) {
  const reported = animationsOf(tree);
  return reported.length === played.length && reported.every((animation, index) => {
    const { duration, elapsed } = timing(animation);
    const start = played[index];
    if (elapsed >= duration) {
      return start + duration <= now + startTolerance;
    }
    return Math.abs(start - (now - elapsed)) <= startTolerance;
  });
}

const easings = { linear: 'linear', easeInEaseOut: 'cubic-bezier(0.42, 0, 0.58, 1)' };

function keyframesFor(animation) {
  switch (animation.keyPath) {
    case 'strokeEnd':
      return [
        { strokeDashoffset: String(1 - unit(animation.from, 1)) },
        { strokeDashoffset: String(1 - unit(animation.to, 1)) },
      ];
    case 'transform.rotation.z':
      return [
        { transform: `rotate(${finite(animation.from)}rad)` },
        { transform: `rotate(${finite(animation.to)}rad)` },
      ];
    case 'opacity':
      return [{ opacity: unit(animation.from, 1) }, { opacity: unit(animation.to, 1) }];
    default:
      return null;
  }
}

class LayerBuilder {
  constructor(now) {
    this.now = now;
    this.starts = []; // per reported animation, in tree order: its start on the page's clock
    this.animations = [];
  }

  layer(layer) {
    const [x, y, width, height] = (Array.isArray(layer.frame) ? layer.frame : []).map((v) => finite(v));
    const w = width ?? 0;
    const h = height ?? 0;
    // Rotation turns about the centre: place the centre, turn, then go back to the corner.
    const outer = svgElement('g', { transform: `translate(${(x ?? 0) + w / 2} ${(y ?? 0) + h / 2})` });
    if (typeof layer.name === 'string' && layer.name) {
      outer.setAttribute('data-name', layer.name);
    }
    if (layer.hidden) {
      outer.setAttribute('display', 'none');
    }
    const turn = svgElement('g');
    turn.style.transformOrigin = '0 0';
    turn.style.transform = `rotate(${finite(layer.rotation)}rad)`;
    turn.style.opacity = String(unit(layer.opacity, 1));
    const shadow = layer.shadow;
    if (shadow && unit(shadow.opacity, 0) > 0 && color(shadow.color) !== 'none') {
      const [dx, dy] = Array.isArray(shadow.offset) ? shadow.offset.map((v) => finite(v)) : [0, 0];
      const shade = `color-mix(in srgb, ${shadow.color} ${unit(shadow.opacity, 0) * 100}%, transparent)`;
      turn.style.filter = `drop-shadow(${dx ?? 0}px ${dy ?? 0}px ${Math.max(0, finite(shadow.radius))}px ${shade})`;
    }
    const body = svgElement('g', { transform: `translate(${-w / 2} ${-h / 2})` });
    if (layer.masksToBounds) {
      const id = `quarvel-clip-${LayerBuilder.nextClip += 1}`;
      const clip = svgElement('clipPath', { id });
      clip.append(svgElement('rect', { width: w, height: h }));
      body.append(clip);
      body.setAttribute('clip-path', `url(#${id})`);
    }
    if (layer.backgroundColor) {
      body.append(svgElement('rect', { width: w, height: h, fill: color(layer.backgroundColor) }));
    }
    const animations = Array.isArray(layer.animations) ? layer.animations : [];
    const shape = layer.kind === 'shape' ? this.shape(layer, animations) : null;
    if (shape) {
      body.append(shape);
    }
    // The layer's own animations before its sublayers', as animationsOf lists them.
    for (const animation of animations) {
      this.play(animation, animation.keyPath === 'strokeEnd' ? shape : turn);
    }
    for (const sublayer of Array.isArray(layer.sublayers) ? layer.sublayers : []) {
      if (sublayer && typeof sublayer === 'object') {
        body.append(this.layer(sublayer));
      }
    }
    turn.append(body);
    outer.append(turn);
    return outer;
  }

  shape(layer, animations) {
    const d = typeof layer.path === 'string' && pathPattern.test(layer.path) ? layer.path : '';
    if (!d) {
      return null;
    }
    const path = svgElement('path', {
      d,
      fill: color(layer.fillColor),
      stroke: color(layer.strokeColor),
      'stroke-width': Math.max(0, finite(layer.lineWidth, 1)),
      'stroke-linejoin': ['miter', 'round', 'bevel'].includes(layer.lineJoin) ? layer.lineJoin : 'miter',
      'stroke-linecap': ['butt', 'round', 'square'].includes(layer.lineCap) ? layer.lineCap : 'butt',
    });
    const strokeEnd = unit(layer.strokeEnd, 1);
    if (strokeEnd < 1 || animations.some((animation) => animation.keyPath === 'strokeEnd')) {
      // The stroked part as one dash on a path normalised to length 1.
      path.setAttribute('pathLength', '1');
      path.setAttribute('stroke-dasharray', '1 1');
      path.style.strokeDashoffset = String(1 - strokeEnd);
    } else if (Array.isArray(layer.lineDash) && layer.lineDash.length > 0) {
      path.setAttribute('stroke-dasharray', layer.lineDash.map((v) => Math.max(0, finite(v))).join(' '));
    }
    return path;
  }

  play(animation, target) {
    const { duration, elapsed } = timing(animation);
    this.starts.push(this.now - Math.min(elapsed, duration));
    const keyframes = keyframesFor(animation);
    const fill = animation.fillForwards && animation.removedOnCompletion === false ? 'forwards' : 'none';
    if (!target || !keyframes || duration <= 0 || (elapsed >= duration && fill === 'none')) {
      return; // nothing left to show: the model value stands
    }
    const played = target.animate(keyframes, { duration, easing: easings[animation.timing] || 'linear', fill });
    played.currentTime = Math.min(elapsed, duration);
    this.animations.push(played);
  }
}
LayerBuilder.nextClip = 0;

function updateLayers(svg, tree) {
  const now = performance.now();
  const layers = tree && typeof tree === 'object' ? tree : null;
  const signature = layers ? signatureOf(layers) : '';
  if (svg.layerSignature === signature && (!layers || sameTimes(svg.layerStarts, layers, now))) {
    return;
  }
  for (const animation of svg.layerAnimations || []) {
    animation.cancel();
  }
  svg.replaceChildren();
  svg.layerSignature = signature;
  svg.layerStarts = [];
  svg.layerAnimations = [];
  if (!layers) {
    return;
  }
  const builder = new LayerBuilder(now);
  svg.append(builder.layer(layers));
  svg.layerStarts = builder.starts;
  svg.layerAnimations = builder.animations;
}

export const drawing = {
  create: () => {
    const element = document.createElement('div');
    element.className = 'drawing';
    const content = document.createElement('div');
    content.className = 'drawing-content';
    const layers = svgElement('svg', { class: 'drawing-layers' });
    Object.assign(layers.style, {
      position: 'absolute', left: '0', top: '0', width: '100%', height: '100%', overflow: 'visible', pointerEvents: 'none',
    });
    element.append(content, layers);
    return element;
  },
  update(element, props) {
    const [content, layers] = element.children;
    updateContent(content, props.svg);
    // The layers use the drawn content's coordinates, scaled with it.
    const viewBox = content.firstElementChild?.getAttribute('viewBox');
    if (viewBox) {
      layers.setAttribute('viewBox', viewBox);
    } else {
      layers.removeAttribute('viewBox');
    }
    updateLayers(layers, props.layers);
  },
  dispose(element) {
    for (const animation of element.children[1]?.layerAnimations || []) {
      animation.cancel();
    }
  },
  placeChildren: () => {},
};
