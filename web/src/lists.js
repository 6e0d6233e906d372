// Tables and collections: their cells arrive as children, and the sections say where each goes.
import { reportScrolling } from './style.js';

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
      reportScrolling(element, renderer);
      return element;
    },
    update(element, props) {
      element.classList.toggle('editing', Boolean(props.editing));
      element.style.setProperty('--separator-color', props.separatorColor?.hex || 'transparent');
      if (props.rowHeight > 0) {
        element.style.setProperty('--row-height', `${props.rowHeight}px`);
      }
      const layout = props.layout;
      if (layout?.itemSize) {
        element.style.setProperty('--item-width', `${layout.itemSize.width}px`);
        element.style.setProperty('--item-height', `${layout.itemSize.height}px`);
      }
      if (layout) {
        element.style.setProperty('--line-spacing', `${layout.minimumLineSpacing || 0}px`);
        element.style.setProperty('--item-spacing', `${layout.minimumInteritemSpacing || 0}px`);
        const inset = layout.sectionInset || {};
        element.style.setProperty('--section-inset', `${inset.top || 0}px ${inset.right || 0}px ${inset.bottom || 0}px ${inset.left || 0}px`);
      }
      const offset = props.contentOffset;
      if (offset && Math.abs(element.scrollTop - offset.y) > 1) {
        element.scrollTop = offset.y;
      }
    },
    placeChildren(element, children, props, renderer) {
      const byId = new Map(children.map((child) => [child.dataset.id, child]));
      const ordered = [];
      const take = (id) => {
        const child = id === null || id === undefined ? null : byId.get(String(id));
        if (child) {
          byId.delete(String(id));
          ordered.push(child);
        }
        return child;
      };
      take(props.tableHeaderView);
      (props.sections || []).forEach((section, sectionIndex) => {
        if (!take(section.header) && section.headerTitle) {
          ordered.push(titleElement(element, `h${sectionIndex}`, section.headerTitle, 'section-header'));
        }
        const rows = section.rows || section.items?.map((item) => item.id) || [];
        rows.forEach((id, row) => {
          const cell = take(id);
          if (cell) {
            cell.dataset.section = String(sectionIndex);
            cell.dataset.row = String(row);
            cell.setAttribute('role', 'listitem');
            const item = section.items?.[row];
            if (item) {
              cell.style.width = `${item.width}px`;
              cell.style.height = `${item.height}px`;
            }
          }
        });
        if (!take(section.footer) && section.footerTitle) {
          ordered.push(titleElement(element, `f${sectionIndex}`, section.footerTitle, 'section-footer'));
        }
      });
      take(props.tableFooterView);
      ordered.push(...byId.values()); // anything else keeps its place at the end
      renderer.placeChildren(element, ordered);
    },
  };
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
