// Splits the module in two with binaryen's wasm-split: the functions a first visit runs up to
// its first frame and the seconds after it stay in market.wasm, which the first frame waits for;
// the rest goes to market.deferred.wasm, which the page fetches once the game shows. In the
// module each moved function leaves a placeholder import ("p" "<table index>") that the page
// answers until the deferred part is in; the deferred part imports what it uses of the module
// from "a". Short names, as the rest of the module's imports.
//   node web/split_module.mjs MODULE.wasm SYMBOLS KEPT_LIST WASM_SPLIT [-mFEATURE...]
// SYMBOLS is the linker's symbol map, KEPT_LIST the names of the functions to keep, one a line
// (web/first_frame_functions.txt). A name the module no longer has is skipped; a function the
// list lacks is deferred, which costs time (the page then loads the deferred part at once) but
// never correctness. The features are the compiler's flags for the ones the module was built
// with. Beside SYMBOLS it writes the deferred functions by table index (SYMBOLS.deferred), for
// the page's line about a call that came before the deferred part.
import { execFileSync } from 'node:child_process';
import { mkdtemp, readFile, rm, stat, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { binaryenFeatures, importedFunctions, readSymbolMap } from './wasm_split.mjs';

const [modulePath, symbolsPath, keptPath, wasmSplit, ...features] = process.argv.slice(2);
if (!wasmSplit) {
  console.error('usage: node web/split_module.mjs MODULE.wasm SYMBOLS KEPT_LIST WASM_SPLIT [-mFEATURE...]');
  process.exit(2);
}

const indexByName = await readSymbolMap(symbolsPath);
const nameByIndex = new Map([...indexByName].map(([name, index]) => [index, name]));
const kept = (await readFile(keptPath, 'utf8')).split('\n').filter((line) => line && !line.startsWith('#'));
const imported = importedFunctions(await readFile(modulePath));
const keptNames = kept.map((name) => indexByName.get(name))
  .filter((index) => index !== undefined && index >= imported).map((index) => index - imported);

const work = await mkdtemp(join(tmpdir(), 'market-split-'));
try {
  const list = join(work, 'kept.txt');
  await writeFile(list, keptNames.join('\n') + '\n');
  const primary = join(work, 'market.wasm');
  const deferred = modulePath.replace(/\.wasm$/, '.deferred.wasm');
  execFileSync(wasmSplit, [modulePath, '--split', `--keep-funcs=@${list}`, '-o1', primary,
    '-o2', deferred, '--placeholder-namespace=p', '--import-namespace=a', '--placeholdermap',
    ...binaryenFeatures(features)]);
  // The placeholder map names each table index by binaryen's name of the function.
  const placeholders = (await readFile(primary + '.placeholders', 'utf8')).split('\n').filter(Boolean)
    .map((line) => line.split(':')).map(([slot, name]) => `${slot} ${nameByIndex.get(Number(name) + imported)}`);
  await writeFile(symbolsPath + '.deferred', placeholders.join('\n') + '\n');
  await writeFile(modulePath, await readFile(primary));
  const size = async (file) => ((await stat(file)).size / 1024).toFixed(1);
  console.log(`${modulePath}: ${keptNames.length} functions kept for the first frame ` +
    `(${await size(modulePath)} KiB), ${placeholders.length} deferred (${await size(deferred)} KiB); ` +
    `${kept.length - keptNames.length} listed names not in this build`);
} finally {
  await rm(work, { recursive: true, force: true });
}
