// Writes FILE.br and FILE.gz beside each file of the site, compressed as hard as the formats
// allow, so the server sends them as they are instead of compressing on every request.
//   node web/precompress.mjs SITE_DIR
import { readdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

// Compressed copies, and the headers file that only the host reads.
const SKIPPED = /\.(br|gz)$|^_headers$/;

const [siteDir] = process.argv.slice(2);
if (!siteDir) {
  console.error('usage: node web/precompress.mjs SITE_DIR');
  process.exit(2);
}
for (const name of await readdir(siteDir)) {
  if (SKIPPED.test(name)) continue;
  const body = await readFile(join(siteDir, name));
  await writeFile(join(siteDir, name + '.br'), brotliCompressSync(body, {
    params: {
      [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
      [constants.BROTLI_PARAM_SIZE_HINT]: body.length,
    },
  }));
  await writeFile(join(siteDir, name + '.gz'), gzipSync(body, { level: 9 }));
}
