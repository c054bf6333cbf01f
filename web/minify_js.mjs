// Minifies one of the site's scripts in place, with terser: the game's after it is linked, the
// page's after it is stamped. Top-level names and properties keep their names: the page and the
// game's inline JavaScript reach the runtime through them (Module, UTF8ToString, ...).
//   node web/minify_js.mjs FILE.js TERSER_MODULE_DIR
import { readFile, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';

const [file, terserDir] = process.argv.slice(2);
if (!file || !terserDir) {
  console.error('usage: node web/minify_js.mjs FILE.js TERSER_MODULE_DIR');
  process.exit(2);
}
const { minify } = createRequire(resolve(terserDir, 'package.json'))('terser');
const source = await readFile(file, 'utf8');
const result = await minify(source, {
  ecma: 2020,
  compress: { passes: 2 },
  mangle: true,
  toplevel: false,
  // Only the compile hint at the top of the game's script (web/eager_compile.js) stays.
  format: { comments: /^# allFunctionsCalledOnLoad$/ },
});
await writeFile(file, result.code);
console.log(`${file}: ${source.length} bytes minified to ${result.code.length}`);
