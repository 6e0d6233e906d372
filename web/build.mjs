// Bundles the client into dist/: one module with only the chart parts it uses.
import { build } from 'esbuild';
import { copyFile, mkdir } from 'node:fs/promises';

await mkdir('dist', { recursive: true });
await build({
  entryPoints: ['src/main.js'],
  bundle: true,
  format: 'esm',
  minify: true,
  sourcemap: true,
  target: ['chrome110', 'firefox115', 'safari16'],
  outfile: 'dist/app.js',
  logLevel: 'warning',
});
await copyFile('src/app.css', 'dist/app.css');
