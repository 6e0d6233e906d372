// Tables and collections: their cells arrive as children, and the sections say where each goes.
import { holdPlace, keepFarRowsUndrawn, stepHeights } from './rowSight.js';
import { cssColor, reportScrolling, scrollListTo, setData, setStyle } from './style.js';

function sectionTitle(text, className) {
  const element = document.createElement('div');
  element.className = className;
  element.textContent = text;
  return element;
}

function listKind(selectEventFor) {
  return {
    create(node, renderer) {
      const element = document.createElement('div');
      element.setAttribute('role', 'list');
      element.addEventListener('click', (event) => {
        const cell = event.target.closest('[data-row]');
        if (!cell || cell.closest('[data-kind="tableView"],[data-kind="collectionView"]') !== element) {
          return;
        }
        if (event.target.closest('button, input') && event.target.closest('button, input') !== cell) {
          return; // a control inside the cell handles its own tap
        }
        renderer.post(selectEventFor(element, cell));
      });
      // A tile or row pressed with the mouse does not take the focus (only the keyboard moves
      // it there): the press stays a tap, as on a phone. Fields in a row take it as ever.
      element.addEventListener('mousedown', (event) => {
        if (event.target.closest('[data-row][tabindex]') && !event.target.closest('input, button, textarea, select')) {
          event.preventDefault();
        }
      });
      reportScrolling(element, renderer);
      return element;
    },
    update(element, props) {
      element.classList.toggle('editing', Boolean(props.editing));
      element.style.setProperty('--separator-color', cssColor(props.separatorColor) || 'transparent');
      const layout = props.layout;
      if (layout) {
        setData(element, 'direction', layout.scrollDirection === 'horizontal' ? 'horizontal' : 'vertical');
        element.style.setProperty('--line-spacing', `${size(layout.minimumLineSpacing)}px`);
        element.style.setProperty('--item-spacing', `${size(layout.minimumInteritemSpacing)}px`);
        const inset = layout.sectionInset || {};
        element.style.setProperty('--section-inset', `${size(inset.top)}px ${size(inset.right)}px ${size(inset.bottom)}px ${size(inset.left)}px`);
      }
      // The content inset keeps the content clear of views laid over the list; a grid's section
      // inset comes on top of it.
      const contentInset = props.contentInset || {};
      const sectionInset = layout?.sectionInset || {};
      const padding = (side) => `${size(contentInset[side]) + size(sectionInset[side])}px`;
      element.style.padding = `${padding('top')} ${padding('right')} ${padding('bottom')} ${padding('left')}`;
      // While a row is to be brought into view, the offset is only the list's estimate.
      const offset = props.scrollRequest ? null : props.contentOffset;
      if (offset) {
        scrollListTo(element, offset.y);
      }
    },
    // Rows and items flow: the list gives each its size, never a position.
    flowsChildren: true,
    placeChildren(element, children, props, renderer, node) {
      const byId = new Map(children.map((child) => [child.dataset.id, child]));
      const frames = new Map((node.children || []).map((child) => [String(child.id), child.props?.frame]));
      // A cell that sizes to its content takes the height of what it shows; the row's height
      // only estimates it.
      const fitting = new Map((node.children || []).filter((child) => child.props?.sizesToContent).map((child) => [String(child.id), child]));
      const ordered = [];
      const take = (id) => {
        const child = id === null || id === undefined ? null : byId.get(String(id));
        if (child) {
          byId.delete(String(id));
          ordered.push(child);
        }
        return child;
      };
      // Table header and footer views keep the height of their frame.
      // A row's least top: the rows above it may grow with their content, never shrink (those
      // that size to their content count with the least they are drawn at); and its top as rows
      // usually are.
      let leastTop = size(props.contentInset?.top);
      let usualTop = leastTop;
      const rowTops = [];
      const advance = (least, usual = least) => {
        leastTop += least;
        usualTop += usual;
      };
      const takeWhole = (id) => {
        const child = take(id);
        if (child) {
          setSize(child, { height: frames.get(String(id))?.height, fixed: true });
          advance(size(frames.get(String(id))?.height));
        }
      };
      const layout = props.layout;
      // A header or footer takes a line of its own, as high as its reference size (as wide, in
      // a sideways grid, where it sits before or after the items).
      const supplementary = layout?.scrollDirection === 'horizontal'
        ? (reference) => ({ width: reference?.width, fixed: true })
        : (reference) => ({ height: reference?.height, fixed: true, line: true });
      takeWhole(props.tableHeaderView);
      (props.sections || []).forEach((section, sectionIndex) => {
        const header = take(section.header);
        if (header) {
          setSize(header, layout ? supplementary(layout.headerReferenceSize) : { height: section.headerHeight });
          advance(size(section.headerHeight));
        } else if (section.headerTitle) {
          ordered.push(titleElement(element, `h${sectionIndex}`, section.headerTitle, 'section-header'));
        }
        const rows = section.rows || section.items || [];
        rows.forEach((row, index) => {
          const cell = take(row?.id);
          if (!cell && section.items && row) {
            // An item far from sight has no cell yet: an empty tile keeps its place.
            const placeholder = placeholderElement(element, `${sectionIndex}:${index}`);
            placeholder.place = { section: String(sectionIndex), row: String(index) };
            setSize(placeholder, { width: row.width, height: row.height, fixed: true });
            ordered.push(placeholder);
          }
          if (!cell) {
            return;
          }
          setData(cell, 'section', String(sectionIndex));
          setData(cell, 'row', String(index));
          if (cell.getAttribute('role') !== 'listitem') {
            cell.setAttribute('role', 'listitem');
          }
          // A tile or row is reached with Tab and chosen with Enter (keyboard.js); a solution's
          // rows are read, not chosen.
          const focusable = props.allowsSelection !== false && element.dataset.aid !== 'solutionTable';
          if (cell.hasAttribute('tabindex') !== focusable) {
            cell.toggleAttribute('tabindex', focusable);
            if (focusable) {
              cell.tabIndex = 0;
            }
          }
          if (section.items) {
            setSize(cell, { width: row.width, height: row.height, fixed: true });
          } else {
            const fits = fitting.get(String(row.id));
            setSize(cell, fits ? {} : { height: row.height, fixed: Boolean(props.fixedRowHeights) });
            rowTops.push([cell, usualTop, leastTop]);
            const heights = fits ? fittingRowHeights(fits, renderer) : { least: size(row.height), usual: size(row.height) };
            advance(heights.least, heights.usual);
            if (fits) {
              holdPlace(cell, heights.content);
            }
          }
          const controls = props.editing && (row.canDelete || row.canMove)
            ? editControls(element, renderer, row, { section: sectionIndex, row: index, rows: rows.length }, props.editTitles)
            : null;
          cell.classList.toggle('edited', Boolean(controls));
          if (controls) {
            controls.style.backgroundColor = cell.style.backgroundColor; // one row to the eye
            ordered.push(controls);
          }
        });
        const footer = take(section.footer);
        if (footer) {
          setSize(footer, layout ? supplementary(layout.footerReferenceSize) : { height: section.footerHeight });
        } else if (section.footerTitle) {
          ordered.push(titleElement(element, `f${sectionIndex}`, section.footerTitle, 'section-footer'));
        }
      });
      takeWhole(props.tableFooterView);
      ordered.push(...byId.values()); // anything else keeps its place at the end
      // A far item reached with Tab is brought into sight, and its tile, once it comes, takes
      // the focus from the empty place that stood for it.
      const active = document.activeElement;
      const waiting = active?.classList.contains('item-placeholder') && active.parentElement === element ? active.place : null;
      renderer.placeChildren(element, ordered);
      if (waiting && !active.isConnected) {
        [...element.children].find((child) => child.dataset.section === waiting.section && child.dataset.row === waiting.row)?.focus();
      }
      if (!layout) {
        // The list is never taller than the window, nor than its frame where it has one.
        const height = Math.min(window.innerHeight, size(props.frame?.height) || Infinity);
        keepFarRowsUndrawn(element, rowTops, size(props.contentOffset?.y), height, farRowsOf);
      }
      for (const [id, controls] of element.editControls || []) {
        if (!controls.isConnected) {
          element.editControls.delete(id);
        }
      }
      restoreEditFocus(element);
      const request = props.scrollRequest;
      if (request && element.scrollRequest !== request.number) {
        element.scrollRequest = request.number;
        // Measured on the next frame, once the whole snapshot is in place: measuring here would
        // force a layout in the middle of the morph, and another one after it.
        requestAnimationFrame(() => {
          if (element.scrollRequest !== request.number || !element.isConnected) {
            return; // a later request, or the list left the page
          }
          const row = [...element.children].find((child) => child.dataset.section === String(request.section) && child.dataset.row === String(request.row));
          if (row) {
            scrollRowIntoView(element, row, request.position);
          }
        });
      }
    },
  };
}

// The edit mode's buttons of a row sit beside it, kept per row so focus survives a new snapshot.
// Their words come with the table (editTitles), in the window's language.
const editActions = [
  { action: 'delete', kind: 'rowDelete', title: 'delete', symbol: '', shown: (row) => row.canDelete },
  { action: 'up', kind: 'rowMoveUp', title: 'moveUp', symbol: '\u2191', shown: (row) => row.canMove },
  { action: 'down', kind: 'rowMoveDown', title: 'moveDown', symbol: '\u2193', shown: (row) => row.canMove },
];

function editControls(list, renderer, row, place, titles) {
  list.editControls ??= new Map();
  let controls = list.editControls.get(String(row.id));
  if (!controls) {
    controls = document.createElement('div');
    controls.className = 'row-edit';
    for (const { action, kind } of editActions) {
      const button = document.createElement('button');
      button.type = 'button';
      button.className = `row-${action}`;
      button.dataset.kind = kind;
      button.dataset.action = action;
      controls.append(button);
    }
    controls.addEventListener('click', (event) => {
      const button = event.target.closest('button');
      if (!button || button.disabled) {
        return;
      }
      const { section, row: index } = controls.place;
      const id = Number(list.dataset.id);
      list.editFocus = { row: button.dataset.id, action: button.dataset.action };
      if (button.dataset.action === 'delete') {
        list.editFocus = null;
        renderer.post({ type: 'rowDelete', id, section, row: index });
      } else {
        const toRow = index + (button.dataset.action === 'up' ? -1 : 1);
        renderer.post({ type: 'rowMove', id, fromSection: section, fromRow: index, toSection: section, toRow });
      }
    });
    list.editControls.set(String(row.id), controls);
  }
  controls.place = place;
  for (const button of controls.children) {
    button.dataset.id = String(row.id); // the row's view
    const { shown, title, symbol } = editActions.find((entry) => entry.action === button.dataset.action);
    const words = typeof titles?.[title] === 'string' ? titles[title] : '';
    if (button.getAttribute('aria-label') !== words) {
      button.setAttribute('aria-label', words);
      button.title = words;
    }
    const text = symbol || words;
    if (button.textContent !== text) {
      button.textContent = text;
    }
    button.hidden = !shown(row);
    button.disabled = (button.dataset.action === 'up' && place.row === 0)
      || (button.dataset.action === 'down' && place.row === place.rows - 1);
  }
  return controls;
}

// A moved row is put back in its place, which takes the focus away from its button: give it back.
function restoreEditFocus(list) {
  const focus = list.editFocus;
  const controls = focus && list.editControls?.get(focus.row);
  if (!controls?.isConnected) {
    return;
  }
  const button = controls.querySelector(`[data-action="${focus.action}"]`);
  const target = button && !button.disabled ? button : controls.querySelector('button:not([disabled])');
  if (target && document.activeElement !== target) {
    target.focus();
  }
}

// The scroll event that follows tells Quarvel the offset reached.
function scrollRowIntoView(list, row, position) {
  const top = row.getBoundingClientRect().top - list.getBoundingClientRect().top - list.clientTop + list.scrollTop;
  const { offsetHeight: height } = row;
  const { clientHeight: visible, scrollTop: current } = list;
  const targets = {
    top,
    middle: top - (visible - height) / 2,
    bottom: top + height - visible,
    none: top < current ? top : Math.max(current, top + height - visible),
  };
  list.scrollTop = targets[position] ?? current;
}

function size(value) {
  return Number.isFinite(value) && value > 0 ? value : 0;
}

// A fixed size is the size; otherwise a height is the least height and the content may grow
// it. A height of 0 collapses the view. line: the view takes a whole line of its own.
function setSize(element, { width, height, fixed, line }) {
  const px = (value) => (Number.isFinite(value) ? `${size(value)}px` : '');
  const collapsed = height === 0 || width === 0;
  setStyle(element, 'width', px(width));
  setStyle(element, 'height', fixed || collapsed ? px(height) : '');
  setStyle(element, 'minHeight', fixed || collapsed ? '' : px(height));
  element.classList.toggle('clipped', Boolean(fixed || collapsed) && (Number.isFinite(width) || Number.isFinite(height)));
  element.classList.toggle('line', Boolean(line));
  element.classList.toggle('collapsed', collapsed);
}

// Section titles are not views; they are kept per list so the morph can reuse them.
function titleElement(list, key, text, className) {
  list.titles ??= new Map();
  let element = list.titles.get(key);
  if (!element) {
    element = sectionTitle(text, className);
    list.titles.set(key, element);
  }
  element.textContent = text;
  return element;
}

// Kept per place in the grid: never more than the grid has had items.
function placeholderElement(list, key) {
  list.placeholders ??= new Map();
  let element = list.placeholders.get(key);
  if (!element) {
    element = document.createElement('div');
    element.className = 'item-placeholder';
    element.style.flex = '0 0 auto';
    element.tabIndex = 0; // Tab goes on through the grid, to tiles not drawn yet
    list.placeholders.set(key, element);
  }
  return element;
}

// A list put in the page anew (moved with its screen, or back after a while out of the page)
// stands at its start again, and no scroll event says so: the window's offset is set again.
const lists = '.kind-tableView, .kind-collectionView';
export function listsPlaced(element) {
  for (const list of [element, ...element.querySelectorAll(lists)].filter((candidate) => candidate.matches(lists))) {
    list.reachedOffset = 0;
    if (list.wantedOffset) {
      scrollListTo(list, list.wantedOffset);
    }
  }
}

// A table's rows that may be left undrawn while far out of sight: a solution's steps.
const farRowsOf = '[data-aid="solutionStepCell"]';

// The least and usual heights of a row drawn as high as its content (and its content's usual
// height): known for a solution's steps; any other such row may be drawn at no height at all, and
// its content's height is not known.
function fittingRowHeights(record, renderer) {
  return record.props?.accessibilityIdentifier === 'solutionStepCell'
    ? stepHeights(record, (id) => renderer.records.get(id))
    : { least: 0, usual: 0 };
}

const rowSelect = (element, cell) => ({
  type: 'rowSelect', id: Number(element.dataset.id), section: Number(cell.dataset.section), row: Number(cell.dataset.row),
});
export const tableView = listKind(rowSelect);
export const collectionView = listKind(rowSelect);

const cell = {
  create: () => document.createElement('div'),
  update(element, props) {
    element.classList.toggle('selected', Boolean(props.selected));
  },
};
export const tableCell = cell;
export const collectionCell = cell;
