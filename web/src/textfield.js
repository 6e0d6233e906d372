// Floating-label text fields. Only the app's keypad edits them: the on-screen keyboard stays
// hidden (inputmode="none") and typed characters are refused; the browser only moves the cursor,
// and each move is reported in UTF-16 offsets, which is what JavaScript strings count in.
import { cssColor } from './style.js';

// Sets a colour, or takes it away so the stylesheet's neutral value shows again.
function setColorProperty(element, name, color) {
  const value = cssColor(color);
  if (value) {
    element.style.setProperty(name, value);
  } else {
    element.style.removeProperty(name);
  }
}

export const textField = {
  create(node, renderer) {
    const element = document.createElement('label');
    const placeholder = document.createElement('span');
    placeholder.className = 'placeholder';
    const input = document.createElement('input');
    input.type = 'text';
    input.setAttribute('inputmode', 'none');
    input.autocomplete = 'off';
    input.spellcheck = false;
    element.append(placeholder, input);

    input.addEventListener('beforeinput', (event) => event.preventDefault());
    input.addEventListener('paste', (event) => event.preventDefault());
    input.addEventListener('drop', (event) => event.preventDefault());
    let reported = '';
    const reportSelection = () => {
      if (document.activeElement !== input) {
        return;
      }
      const location = Math.min(input.selectionStart ?? 0, input.selectionEnd ?? 0);
      const length = Math.abs((input.selectionEnd ?? 0) - (input.selectionStart ?? 0));
      const key = `${location}:${length}`;
      if (key !== reported) {
        reported = key;
        renderer.post({ type: 'selection', id: Number(element.dataset.id), location, length });
      }
    };
    // Focus the window gives (from a snapshot) is not a tap: reporting it would answer a snapshot
    // that may be older than the person's last tap, and the two fields would take the focus from
    // each other for ever.
    let focusingFromWindow = false;
    // Whether the focus the field has came from a snapshot rather than from the person.
    let focusedByWindow = false;
    const postTap = () => {
      focusedByWindow = false;
      reported = '';
      renderer.post({ type: 'tap', id: Number(element.dataset.id) });
    };
    input.addEventListener('focus', () => {
      if (!focusingFromWindow) {
        postTap();
      }
    });
    // A snapshot older than the person's last tap may have focused this field already: pressing
    // it then brings no focus event, but it is still a tap the window must hear of.
    input.addEventListener('pointerdown', () => {
      if (focusedByWindow && document.activeElement === input) {
        postTap();
      }
    });
    element.focusFromWindow = () => {
      focusingFromWindow = true;
      focusedByWindow = true;
      try {
        input.focus({ preventScroll: true });
      } finally {
        focusingFromWindow = false;
      }
    };
    // The one listener outside the field; dispose() takes it away with the field.
    element.listening = new AbortController();
    document.addEventListener('selectionchange', reportSelection, { signal: element.listening.signal });
    input.addEventListener('select', reportSelection);
    input.addEventListener('click', reportSelection);
    input.addEventListener('keyup', reportSelection);
    element.reportedSelection = (location, length) => { reported = `${location}:${length}`; };
    return element;
  },
  update(element, props) {
    const [placeholder, input] = element.children;
    const text = props.text ?? '';
    placeholder.textContent = props.placeholder ?? '';
    const floating = Boolean(text) || Boolean(props.firstResponder) || Boolean(props.placeholderAlwaysFloating);
    element.classList.toggle('floating', floating);
    element.classList.toggle('bordered', props.borderShown !== false);
    // The field the keypad types into, even while the page's focus is on another control.
    element.classList.toggle('first-responder', Boolean(props.firstResponder));
    // The field's border colour is its marking: set, changed and taken away with the field's.
    setColorProperty(element, '--border-color', props.borderColor);
    setColorProperty(element, '--field-background', props.backgroundLayerColor);
    // Above a field being edited the placeholder takes its active colour and its own font.
    const editing = floating && props.firstResponder && props.activePlaceholderColor;
    placeholder.style.color = cssColor(editing ? props.activePlaceholderColor : props.placeholderColor);
    const size = props.placeholderFont?.size;
    placeholder.style.fontSize = floating && size > 0 ? `${size}px` : '';
    input.style.color = cssColor(props.textColor);
    input.disabled = props.enabled === false;
    if (input.value !== text) {
      input.value = text;
    }
    const selection = props.selection || { location: text.length, length: 0 };
    const start = Math.max(0, Math.min(text.length, selection.location));
    const end = Math.max(start, Math.min(text.length, selection.location + selection.length));
    if (props.firstResponder) {
      // The window knows this selection; reporting it back would undo events still on their way.
      element.reportedSelection(start, end - start);
      if (document.activeElement !== input) {
        element.focusFromWindow();
      }
      if (input.selectionStart !== start || input.selectionEnd !== end) {
        input.setSelectionRange(start, end);
      }
    }
  },
  placeChildren: () => {},
  dispose(element) {
    element.listening.abort();
  },
};
