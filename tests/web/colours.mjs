// The colour arithmetic of the contrast checks, one copy for every test. A function handed to
// page.evaluate cannot reach this module's scope, so the helpers are installed in the page
// (page.evaluate(installColourChecks)) and read there from window.colourChecks.

// Runs in the page: window.colourChecks then holds a CSS colour read as {r, g, b, a}, one colour
// over another, relative luminance and WCAG contrast, an element's own opacity times its
// ancestors', the opaque colour an element is drawn on (null where an image or gradient lies
// beneath), and the contrast of an element's text on it.
export function installColourChecks() {
  const parse = (text) => {
    const parts = text?.match(/[\d.]+/g)?.map(Number) || [];
    return parts.length >= 3 ? { r: parts[0], g: parts[1], b: parts[2], a: parts.length > 3 ? parts[3] : 1 } : null;
  };
  const over = (top, bottom, alpha = top.a) => ({
    r: top.r * alpha + bottom.r * (1 - alpha), g: top.g * alpha + bottom.g * (1 - alpha), b: top.b * alpha + bottom.b * (1 - alpha), a: 1,
  });
  const luminance = ({ r, g, b }) => {
    const linear = (value) => {
      const c = value / 255;
      return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
  };
  const ratio = (a, b) => {
    const [x, y] = [luminance(a) + 0.05, luminance(b) + 0.05];
    return Math.max(x, y) / Math.min(x, y);
  };
  // Up to, not including, `until` (the whole chain when absent).
  const opacityOf = (element, until = null) => {
    let opacity = 1;
    for (let node = element; node && node !== until; node = node.parentElement) {
      opacity *= Number(getComputedStyle(node).opacity);
    }
    return opacity;
  };
  const backgroundOf = (element) => {
    const layers = [];
    for (let node = element; node; node = node.parentElement) {
      const style = getComputedStyle(node);
      if (style.backgroundImage !== 'none' || node.tagName === 'IMG') {
        return null;
      }
      const color = parse(style.backgroundColor);
      if (color && color.a > 0) {
        layers.push(color);
        if (color.a >= 1) {
          break;
        }
      }
    }
    return layers.reverse().reduce((below, layer) => over(layer, below), { r: 255, g: 255, b: 255, a: 1 });
  };
  // Infinity where the background cannot be told (an image beneath).
  const textContrast = (element) => {
    const background = backgroundOf(element);
    return background ? ratio(over(parse(getComputedStyle(element).color), background), background) : Infinity;
  };
  // WCAG's large text: 24 px, or 18.66 px bold.
  const isLarge = (size, weight) => size >= 24 || (size >= 18.66 && Number(weight) >= 700);
  window.colourChecks = { parse, over, luminance, ratio, opacityOf, backgroundOf, textContrast, isLarge };
}
