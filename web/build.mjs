// Bundles the client into dist/: one script and one style sheet (KaTeX's rules and fonts with it)
// under content-hashed names, so that a browser keeps them for good, and dist/index.html, the page
// that names them. Text files get brotli and gzip copies here, once: the server never compresses
// per request. The calculators' icons ride in the script, so the first screen needs no request
// per icon.
import { build } from 'esbuild';
import { readFile, readdir, rm, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const iconFolder = '../resources/images/appIcons';
const symbolFolder = '../resources/images/symbols';

const svgNames = async (folder) => (await readdir(folder)).filter((name) => name.endsWith('.svg')).sort();

// `import inlineImages from 'inline-images'`: image name -> data URL.
// `import symbolImages from 'symbol-images'`: the names of the symbol images, which the page asks
// for by name (the warm-up fetches them before a screen needs them).
const images = {
  name: 'images',
  setup(bundle) {
    bundle.onResolve({ filter: /^(inline|symbol)-images$/ }, ({ path: name }) => ({ path: name, namespace: 'images' }));
    bundle.onLoad({ filter: /^inline-images$/, namespace: 'images' }, async () => {
      const inline = {};
      for (const file of await svgNames(iconFolder)) {
        const svg = await readFile(path.join(iconFolder, file));
        inline[path.basename(file, '.svg')] = `data:image/svg+xml;base64,${svg.toString('base64')}`;
      }
      return { contents: `export default ${JSON.stringify(inline)};`, loader: 'js', watchFiles: [iconFolder] };
    });
    bundle.onLoad({ filter: /^symbol-images$/, namespace: 'images' }, async () => {
      const names = (await svgNames(symbolFolder)).map((file) => path.basename(file, '.svg'));
      return { contents: `export default ${JSON.stringify(names)};`, loader: 'js', watchFiles: [symbolFolder] };
    });
  },
};

await rm('dist', { recursive: true, force: true });
const { metafile } = await build({
  entryPoints: [{ in: 'src/main.js', out: 'app' }, { in: 'src/styles.css', out: 'app' }],
  bundle: true,
  format: 'esm',
  minify: !process.env.QUARVEL_NO_MINIFY, // readable names for a performance profile
  sourcemap: true, // fetched by the browser only when its developer tools ask
  target: ['chrome110', 'firefox115', 'safari16'],
  outdir: 'dist',
  splitting: true, // KaTeX and ECharts load apart, after the first screen
  entryNames: '[name]-[hash]',
  chunkNames: '[name]-[hash]',
  assetNames: 'fonts/[name]-[hash]',
  loader: { '.woff2': 'file', '.woff': 'file', '.ttf': 'file' },
  plugins: [images],
  metafile: true,
  logLevel: 'warning',
});

// The entry outputs, app-<hash>.js and app-<hash>.css; chunks are named chunk-<hash>.js.
const built = (extension) => {
  const file = Object.keys(metafile.outputs).find((name) => /^dist\/app-[A-Z0-9]+\.[a-z]+$/.test(name) && name.endsWith(extension));
  return `/app/${path.basename(file)}`;
};
// The chunks the first script imports are asked for with it, not once it has been read.
const entry = built('.js');
const preloads = metafile.outputs[`dist/${path.basename(entry)}`].imports
  .filter((imported) => imported.kind === 'import-statement')
  .map((imported) => `<link rel="modulepreload" href="/app/${path.basename(imported.path)}">\n`)
  .join('');
const page = (await readFile('index.html', 'utf8'))
  .replace('/app/app.js', entry)
  .replace('/app/app.css', built('.css'))
  .replace('</head>', `${preloads}</head>`);
await writeFile('dist/index.html', page);

// Already-compressed formats (woff2, woff) gain nothing; source maps are for developer tools only.
const compressible = /\.(js|css|html|svg|json|ttf)$/;
const files = (await readdir('dist', { recursive: true })).map((name) => path.join('dist', name));
for (const file of files.filter((name) => compressible.test(name))) {
  const content = await readFile(file);
  const brotli = brotliCompressSync(content, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: content.length },
  });
  const gzip = gzipSync(content, { level: 9 });
  if (brotli.length < content.length) {
    await writeFile(`${file}.br`, brotli);
  }
  if (gzip.length < content.length) {
    await writeFile(`${file}.gz`, gzip);
  }
}
