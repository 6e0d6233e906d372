// How the client typesets LaTeX with KaTeX; shared with the tests that typeset the steps.
export const katexOptions = {
  colorIsTextColor: true, // \color{#hex}{x} colours only its argument, as the steps mean
  throwOnError: false,
  trust: false,
  strict: 'ignore',
  maxExpand: 500,
  maxSize: 40,
  output: 'htmlAndMathml', // built in two steps: what is drawn first, MathML later (typesetting.js)
};

// LaTeX forms that the step texts use and KaTeX lacks, with KaTeX's equivalents. They are mapped
// just before typesetting; the label's text and data-latex keep the app's own wording.
const katexEquivalents = [
  [/\\begin\{eqalign\}/g, '\\begin{aligned}'],
  [/\\end\{eqalign\}/g, '\\end{aligned}'],
];

export function katexSource(latex) {
  return katexEquivalents.reduce((text, [form, equivalent]) => text.replace(form, equivalent), latex);
}
