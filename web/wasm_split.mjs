// What web/split_module.mjs and web/profile_first_frame.mjs share about the module and
// binaryen's wasm-split: the names of its features, the functions it imports, and the linker's
// symbol map, by which the functions are named.
import { readFile } from 'node:fs/promises';

// The compiler's name of a feature and binaryen's. Mutable globals are in every browser and in
// every Emscripten module (the stack pointer), which shares them with the deferred part.
const FEATURES = {
  '-mtail-call': '--enable-tail-call',
  '-mbulk-memory': '--enable-bulk-memory',
  '-mnontrapping-fptoint': '--enable-nontrapping-float-to-int',
  '-msign-ext': '--enable-sign-ext',
};

// wasm-split's flags for the compiler's feature flags; throws on one it has no name for.
export function binaryenFeatures(flags) {
  return ['--enable-mutable-globals', ...flags.map((flag) => {
    if (!FEATURES[flag]) throw new Error(`no binaryen name for ${flag}`);
    return FEATURES[flag];
  })];
}

// A module without a names section: binaryen names each function it defines by its place
// among them, which comes after the imported ones.
export const importedFunctions = (bytes) => WebAssembly.Module.imports(new WebAssembly.Module(bytes))
  .filter((entry) => entry.kind === 'function').length;

// The linker's symbol map (--emit-symbol-map): a line "index:name" for each function of the
// module, imports first, the bytes of a name that are not plain written as \xx (hexadecimal).
// Answers a map from each name to its function index.
export async function readSymbolMap(file) {
  const unescape = (escaped) => escaped.replace(/\\([0-9a-f]{2})/g,
    (_, hex) => String.fromCharCode(parseInt(hex, 16)));
  const indices = new Map();
  for (const line of (await readFile(file, 'utf8')).split('\n')) {
    const colon = line.indexOf(':');
    if (colon > 0) indices.set(unescape(line.slice(colon + 1)), Number(line.slice(0, colon)));
  }
  return indices;
}
