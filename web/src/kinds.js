// One entry per view kind: create(node) makes the element, update(element, props) brings it up
// to date. Kinds that hold other views say where their children go.
import { applyFont, applyTextAlignment, cssColor, reportScrolling, scrollFromWindow, setData, setStyle } from './style.js';
import { textField } from './textfield.js';
import { tableView, tableCell, collectionView, collectionCell } from './lists.js';
import { latexLabel, chart, drawing, videoPlayer } from './media.js';
import inlineImages from 'inline-images';

function div(className) {
  const element = document.createElement('div');
  if (className) {
    element.className = className;
  }
  return element;
}

function setText(element, text) {
  const value = text ?? '';
  if (element.textContent !== value) {
    element.textContent = value;
  }
}

// The calculators' icons come with the script; other images are asked for by name, in the
// window's language: a picture's words are written in it when it is served.
export function imageUrl(image) {
  if (!image || typeof image.name !== 'string' || !/^[A-Za-z0-9_.-]+$/.test(image.name)) {
    return '';
  }
  return Object.hasOwn(inlineImages, image.name) ? inlineImages[image.name]
    : `/images/${image.name}?lang=${document.documentElement.lang || 'en'}`;
}

// The window's language: the page hyphenates its texts in it, and pictures drawn before it
// changed are asked for again.
export function setLanguage(code) {
  const root = document.documentElement;
  if (typeof code !== 'string' || !/^[a-z]{2,8}$/.test(code) || root.lang === code) {
    return;
  }
  root.lang = code;
  for (const img of document.querySelectorAll('img[src^="/images/"]')) {
    img.setAttribute('src', img.getAttribute('src').replace(/\?lang=[a-z]*$/, `?lang=${code}`));
  }
}

// A symbol is drawn as its image's mask (setImageTint), and CSS asks for a mask in CORS mode.
// The page reuses an image it has loaded only when asked for it the same way: images are asked
// for in that mode too, so that one load serves both, and the warm-up's load serves them.
export function askLikeMasks(img) {
  if (img.crossOrigin !== 'anonymous') {
    img.crossOrigin = 'anonymous';
  }
}

function showImage(img, url) {
  if (img.getAttribute('src') !== url) {
    if (url) {
      askLikeMasks(img);
      img.setAttribute('src', url);
    } else {
      img.removeAttribute('src');
    }
  }
}

// Each SVG picture is a document of its own to the browser, and costs some milliseconds to
// build and draw; the selection grid holds all 34 icons, a handful of them in sight. An icon
// is therefore drawn once it comes near sight: the first screen is drawn sooner.
const iconSight = typeof IntersectionObserver === 'function'
  ? new IntersectionObserver((entries) => {
    for (const { target, isIntersecting } of entries) {
      if (isIntersecting) {
        iconSight.unobserve(target);
        showImage(target, target.iconUrl);
      }
    }
  }, { rootMargin: '50% 0px' })
  : null;

function setImage(img, image) {
  const url = imageUrl(image);
  const icon = iconSight && url.startsWith('data:');
  if (icon && img.iconUrl !== url && img.getAttribute('src') !== url) {
    img.iconUrl = url;
    img.removeAttribute('src');
    iconSight.observe(img);
  } else if (!icon) {
    img.iconUrl = undefined;
    iconSight?.unobserve(img);
    showImage(img, url);
  }
  img.hidden = !url;
}

// A symbol image takes the tint colour: the image is the mask of a tinted background, and its
// own pixels are moved out of the box.
function setImageTint(img, image, tint) {
  const url = imageUrl(image);
  const color = image?.symbol && url ? cssColor(tint) : '';
  img.style.backgroundColor = color;
  img.style.maskImage = color ? `url("${url}")` : '';
  img.style.webkitMaskImage = img.style.maskImage;
  img.style.maskSize = img.style.webkitMaskSize = color ? 'contain' : '';
  img.style.maskRepeat = img.style.webkitMaskRepeat = color ? 'no-repeat' : '';
  img.style.maskPosition = img.style.webkitMaskPosition = color ? 'center' : '';
  img.style.objectPosition = color ? '-10000px 0' : '';
}

export const genericKind = {
  create: () => div(),
  update: () => {},
};

const plainView = genericKind;

// A text that writes its subscripts as a letter, "_" and letters or digits ("h_a"): those after
// the "_" are set as a subscript.
function setMarkedText(element, text) {
  const value = text ?? '';
  if (element.markedText === value) {
    return;
  }
  element.markedText = value;
  const parts = value.split(/(?<=\p{L})_([\p{L}\p{N}]+)/u);
  element.replaceChildren(...parts.map((part, index) => {
    if (index % 2 === 0) {
      return document.createTextNode(part);
    }
    const subscript = document.createElement('sub');
    subscript.textContent = part;
    return subscript;
  }));
}

const label = {
  create: () => div(),
  update(element, props) {
    if (props.marksSubscripts) {
      setMarkedText(element, props.text);
    } else {
      element.markedText = undefined;
      setText(element, props.text);
    }
    element.style.color = cssColor(props.textColor);
    applyFont(element, props.font);
    applyTextAlignment(element, props.textAlignment);
    element.classList.toggle('single-line', props.numberOfLines === 1);
  },
  container: (element) => element,
  placeChildren: () => {},
};

// A toast is a label that is announced when it shows. Its frame's height is the least it has:
// a longer text (a German one takes two lines) makes it grow.
const toast = {
  ...label,
  create: () => {
    const element = div();
    element.setAttribute('role', 'status');
    return element;
  },
  update(element, props) {
    label.update(element, props);
    const height = props.frame?.height;
    setStyle(element, 'minHeight', Number.isFinite(height) && height > 0 ? `${height}px` : '');
  },
};

const imageView = {
  create: () => {
    const img = document.createElement('img');
    img.alt = '';
    return img;
  },
  update(element, props) {
    setImage(element, props.image);
    setImageTint(element, props.image, props.tintColor);
    element.style.objectFit = { scaleAspectFit: 'contain', scaleAspectFill: 'cover', scaleToFill: 'fill' }[props.contentMode] || 'contain';
    element.style.transform = props.rotationAngle ? `rotate(${props.rotationAngle}rad)` : '';
  },
  placeChildren: () => {},
};

function button(extraClass) {
  return {
    create(node, renderer) {
      const element = document.createElement('button');
      element.type = 'button';
      if (extraClass) {
        element.classList.add(extraClass);
      }
      const img = document.createElement('img');
      img.alt = '';
      img.className = 'button-image';
      const title = document.createElement('span');
      title.className = 'button-title';
      const children = div('button-children');
      element.append(img, title, children);
      // Keypad keys must not take the focus, so the text field keeps its cursor.
      element.addEventListener('mousedown', (event) => event.preventDefault());
      element.addEventListener('click', () => renderer.post({ type: 'tap', id: Number(element.dataset.id) }));
      return element;
    },
    update(element, props) {
      const [img, title] = element.children;
      setImage(img, props.image);
      setImageTint(img, props.image, props.tintColor);
      setText(title, props.title);
      element.disabled = props.enabled === false;
      element.style.color = cssColor(props.titleColor);
      applyFont(element, props.titleFont);
      element.setAttribute('aria-label', props.title || props.accessibilityIdentifier || props.image?.name || '');
    },
    container: (element) => element.children[2],
  };
}

const segmentedControl = {
  create(node, renderer) {
    const element = div();
    element.setAttribute('role', 'tablist');
    element.addEventListener('click', (event) => {
      const segment = event.target.closest('button');
      if (segment && !segment.disabled && segment.parentElement === element) {
        renderer.post({ type: 'segment', id: Number(element.dataset.id), index: Number(segment.dataset.index) });
      }
    });
    return element;
  },
  update(element, props) {
    const segments = props.segments || [];
    while (element.children.length > segments.length) {
      element.lastElementChild.remove();
    }
    segments.forEach((segment, index) => {
      let item = element.children[index];
      if (!item) {
        item = document.createElement('button');
        item.type = 'button';
        item.dataset.kind = 'segment';
        item.dataset.index = String(index);
        item.setAttribute('role', 'tab');
        element.append(item);
      }
      // A segment is pressed as its control's id and its index.
      item.dataset.id = element.dataset.id;
      if (segment.accessibilityIdentifier) {
        item.dataset.aid = segment.accessibilityIdentifier;
      } else {
        delete item.dataset.aid;
      }
      setText(item, segment.title ?? '');
      if (!segment.title && segment.image) {
        let img = item.querySelector('img');
        if (!img) {
          img = document.createElement('img');
          img.alt = '';
          item.append(img);
        }
        setImage(img, segment.image);
      }
      item.disabled = props.enabled === false || segment.enabled === false;
      item.setAttribute('aria-selected', String(index === props.selectedSegmentIndex));
    });
  },
  placeChildren: () => {},
};

const slider = {
  create(node, renderer) {
    const element = document.createElement('input');
    element.type = 'range';
    element.step = 'any';
    element.addEventListener('input', () => {
      renderer.post({ type: 'slider', id: Number(element.dataset.id), value: Number(element.value) });
    });
    return element;
  },
  update(element, props) {
    element.min = String(props.minimumValue ?? 0);
    element.max = String(props.maximumValue ?? 1);
    if (document.activeElement !== element) {
      element.value = String(props.value ?? 0);
    }
    element.disabled = props.enabled === false;
  },
  placeChildren: () => {},
};

const toggle = {
  create(node, renderer) {
    const element = document.createElement('input');
    element.type = 'checkbox';
    element.setAttribute('role', 'switch');
    element.addEventListener('click', () => renderer.post({ type: 'tap', id: Number(element.dataset.id) }));
    return element;
  },
  update(element, props) {
    element.checked = Boolean(props.on);
    element.disabled = props.enabled === false;
  },
  placeChildren: () => {},
};

const stackView = {
  create: () => div(),
  update(element, props) {
    element.style.flexDirection = props.axis === 'horizontal' ? 'row' : 'column';
    element.style.gap = props.spacing ? `${props.spacing}px` : '';
    setData(element, 'distribution', props.distribution || 'fill');
    element.style.alignItems = { leading: 'flex-start', top: 'flex-start', center: 'center', trailing: 'flex-end', bottom: 'flex-end' }[props.alignment] || 'stretch';
  },
};

const scrollView = {
  create(node, renderer) {
    const element = div();
    reportScrolling(element, renderer);
    return element;
  },
  update(element, props) {
    element.style.overflow = props.scrollEnabled === false ? 'hidden' : 'auto';
  },
  // The offset is applied once the content is in place and the view in the page: before, a
  // scroll view has nothing to scroll and would stay at the start.
  placeChildren(element, children, props, renderer) {
    renderer.placeChildren(element, children);
    // Compared with the offset applied last, not read back: reading scrollTop forces a layout, and
    // a page of many scroll views (one per solution step) would lay out once per view.
    const offset = props.contentOffset;
    const applied = offset ? `${offset.x},${offset.y}` : '';
    // A new view, never scrolled, stands at the start already: scrolling it there would only
    // force a layout (each step of a solution brings one).
    if (applied === '0,0' && element.dataset.offset === undefined && element.scrolledSince === undefined) {
      element.offsetFromWindow = { x: 0, y: 0 };
      element.dataset.offset = applied;
    }
    if (offset && element.dataset.offset !== applied) {
      // A view not yet in the page has nothing to scroll: the offset waits for the next frame.
      const apply = () => {
        if (scrollFromWindow(element, offset.x, offset.y)) {
          element.dataset.offset = applied;
        }
      };
      if (element.isConnected) {
        apply();
      } else {
        requestAnimationFrame(apply);
      }
    }
  },
};

const activityIndicator = {
  create: () => {
    const element = div();
    element.setAttribute('role', 'progressbar');
    element.append(div('spinner'), div('spinner-message'));
    return element;
  },
  update(element, props) {
    element.classList.toggle('animating', Boolean(props.animating));
    element.hidden = element.hidden || (!props.animating && props.hidesWhenStopped !== false);
    element.style.color = cssColor(props.color);
    setText(element.children[1], props.message);
  },
  placeChildren: () => {},
};

const searchBar = {
  create(node, renderer) {
    const element = document.createElement('input');
    element.type = 'search';
    element.addEventListener('input', () => renderer.post({ type: 'text', id: Number(element.dataset.id), text: element.value }));
    // The search key: the app ends the search, and opens a calculator that is the only match.
    element.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' && !event.isComposing && !event.repeat) {
        event.preventDefault();
        renderer.post({ type: 'search', id: Number(element.dataset.id) });
      }
    });
    return element;
  },
  update(element, props) {
    if (document.activeElement !== element && element.value !== (props.text ?? '')) {
      element.value = props.text ?? '';
    }
    element.placeholder = props.placeholder ?? '';
  },
  placeChildren: () => {},
};

const starRating = {
  create(node, renderer) {
    const element = div();
    element.setAttribute('role', 'slider');
    for (let star = 1; star <= 5; star += 1) {
      const item = document.createElement('button');
      item.type = 'button';
      item.textContent = '★';
      item.dataset.kind = 'ratingStar';
      item.dataset.index = String(star);
      item.dataset.star = String(star);
      item.addEventListener('click', () => renderer.post({ type: 'slider', id: Number(element.dataset.id), value: star }));
      element.append(item);
    }
    return element;
  },
  update(element, props) {
    for (const star of element.children) {
      star.dataset.id = element.dataset.id;
    }
    const rating = Number(props.rating) || 0;
    element.setAttribute('aria-valuenow', String(rating));
    [...element.children].forEach((star, index) => {
      star.classList.toggle('filled', index < Math.round(rating));
      star.style.color = index < Math.round(rating) ? cssColor(props.filledColor) : cssColor(props.emptyBorderColor);
    });
  },
  placeChildren: () => {},
};

// The current page: its picture, title and text above the pager's buttons (its children). A
// page's movie is shipped as a looping picture of the same base name.
const onboardingPager = {
  create: () => {
    const element = div();
    const image = document.createElement('img');
    image.alt = '';
    image.className = 'onboarding-image';
    const page = div('onboarding-page');
    page.append(image, div('onboarding-title'), div('onboarding-text'));
    element.append(page, div('onboarding-buttons'));
    return element;
  },
  update(element, props) {
    const index = props.currentPage || 0;
    const page = (props.pages || [])[index] || {};
    const [image, title, text] = element.children[0].children;
    const picture = page.imageName || (page.videoName || '').replace(/\.[^.]*$/, '');
    setImage(image, picture ? { name: picture } : null);
    image.style.objectFit = { scaleAspectFill: 'cover', scaleToFill: 'fill' }[props.imageContentMode] || 'contain';
    setText(title, page.title);
    title.style.color = cssColor(props.titleColor);
    applyFont(title, props.titleFont);
    setText(text, page.text);
    text.style.color = cssColor(props.textColor);
    applyFont(text, props.textFont);
    element.dataset.page = String(index);
    element.setAttribute('aria-label', page.title || '');
  },
  container: (element) => element.children[1],
};

// The dimmed cover over the window while the side menu is open: a tap on it closes the menu.
const drawerScrim = {
  create(node, renderer) {
    const element = div();
    element.addEventListener('click', (event) => {
      if (event.target === element) {
        renderer.post({ type: 'tap', id: Number(element.dataset.id) });
      }
    });
    return element;
  },
  update: () => {},
};

// The kit's tab bar: the selected item is underlined in the bar's line colour.
const tabBar = {
  create: () => div(),
  update(element, props) {
    element.style.setProperty('--tab-line-color', cssColor(props.lineColor) || 'currentColor');
    element.style.borderBottom = props.dividerColor ? `1px solid ${cssColor(props.dividerColor)}` : '';
    element.dataset.selected = String(props.selectedIndex ?? 0);
  },
  placeChildren(element, children, props, renderer) {
    renderer.placeChildren(element, children);
    children.forEach((child, index) => child.classList.toggle('selected-tab', index === (props.selectedIndex ?? 0)));
  },
};

// An alert dims the window and shows its texts and actions on a card: in the middle, or at the
// bottom for an action sheet.
const alert = {
  create: () => {
    const element = div();
    element.setAttribute('role', 'alertdialog');
    element.append(div('alert-card'));
    return element;
  },
  update(element, props) {
    element.dataset.style = props.preferredStyle === 'actionSheet' ? 'actionSheet' : 'alert';
  },
  container: (element) => element.firstElementChild,
};

export const kinds = {
  view: plainView,
  label,
  latexLabel,
  imageView,
  button: button(),
  flatButton: button('flat'),
  iconButton: button('icon'),
  floatingActionButton: button('fab'),
  segmentedControl,
  slider,
  switch: toggle,
  stackView,
  scrollView,
  activityIndicator,
  searchBar,
  starRating,
  floatingLabelTextField: textField,
  tableView,
  tableCell,
  collectionView,
  collectionCell,
  collectionReusableView: plainView,
  onboardingPager,
  tabBar,
  drawerScrim,
  videoPlayer,
  toast,
  alert,
  loadingOverlay: activityIndicator,
  chart,
  drawing,
};
