// Rewrites PNG files with their pixels deflated as hard as zlib can, so the icons the site ships
// take half the bytes the painter's own simple compressor gave them. The pixels stay exactly
// the same; each row's filter is the one (of PNG's five, or the one it had) that deflates best
// for the whole picture.
//   node web/pack_png.mjs FILE.png [FILE.png ...]
import { readFile, writeFile } from 'node:fs/promises';
import { constants, deflateSync, inflateSync } from 'node:zlib';

const SIGNATURE = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
const BYTES_PER_PIXEL = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 };  // by colour type, at 8 bits

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunks(png) {
  const list = [];
  for (let at = SIGNATURE.length; at < png.length;) {
    const length = png.readUInt32BE(at);
    list.push({ type: png.toString('latin1', at + 4, at + 8), data: png.subarray(at + 8, at + 8 + length) });
    at += 12 + length;
  }
  return list;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

const paeth = (a, b, c) => {
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
};
// What filter `type` adds to (unfiltering) or takes from (filtering) the byte at i of a row.
const predictor = (type, row, above, i, bpp) => {
  const a = i >= bpp ? row[i - bpp] : 0, b = above[i], c = i >= bpp ? above[i - bpp] : 0;
  return [0, a, b, (a + b) >> 1, paeth(a, b, c)][type];
};

// The rows' raw bytes from the filtered stream.
function unfilter(filtered, rows, stride, bpp) {
  const raw = Buffer.alloc(rows * stride);
  let above = Buffer.alloc(stride);
  for (let y = 0; y < rows; ++y) {
    const type = filtered[y * (stride + 1)];
    const row = raw.subarray(y * stride, (y + 1) * stride);
    for (let i = 0; i < stride; ++i)
      row[i] = (filtered[y * (stride + 1) + 1 + i] + predictor(type, row, above, i, bpp)) & 0xff;
    above = row;
  }
  return raw;
}

function filter(raw, rows, stride, bpp, type) {
  const out = Buffer.alloc(rows * (stride + 1));
  let above = Buffer.alloc(stride);
  for (let y = 0; y < rows; ++y) {
    const row = raw.subarray(y * stride, (y + 1) * stride);
    out[y * (stride + 1)] = type;
    for (let i = 0; i < stride; ++i)
      out[y * (stride + 1) + 1 + i] = (row[i] - predictor(type, row, above, i, bpp)) & 0xff;
    above = row;
  }
  return out;
}

const deflate = (bytes) => deflateSync(bytes, {
  level: constants.Z_BEST_COMPRESSION, memLevel: 9, strategy: constants.Z_DEFAULT_STRATEGY,
});

// The same picture, smaller; null for a PNG this does not handle (interlaced, not 8 bits).
function pack(png) {
  if (!png.subarray(0, 8).equals(SIGNATURE)) return null;
  const list = chunks(png);
  const header = list.find((c) => c.type === 'IHDR')?.data;
  const bpp = header && header[8] === 8 && header[12] === 0 && BYTES_PER_PIXEL[header[9]];
  if (!bpp) return null;
  const width = header.readUInt32BE(0), rows = header.readUInt32BE(4), stride = width * bpp;
  const filtered = inflateSync(Buffer.concat(list.filter((c) => c.type === 'IDAT').map((c) => c.data)));
  const raw = unfilter(filtered, rows, stride, bpp);
  const candidates = [filtered, ...[0, 1, 2, 3, 4].map((type) => filter(raw, rows, stride, bpp, type))];
  const best = candidates.map(deflate).reduce((a, b) => (b.length < a.length ? b : a));
  if (!unfilter(inflateSync(best), rows, stride, bpp).equals(raw)) throw new Error('packing changed the pixels');
  const out = [SIGNATURE];
  let wroteData = false;
  for (const c of list) {
    if (c.type !== 'IDAT') out.push(chunk(c.type, c.data));
    else if (!wroteData) out.push(chunk('IDAT', best)), wroteData = true;
  }
  return Buffer.concat(out);
}

const files = process.argv.slice(2);
if (!files.length) {
  console.error('usage: node web/pack_png.mjs FILE.png [FILE.png ...]');
  process.exit(2);
}
for (const file of files) {
  const png = await readFile(file);
  const packed = pack(png);
  if (!packed) {
    console.error(`pack_png: ${file} is not an 8-bit non-interlaced PNG; left as it is`);
  } else if (packed.length < png.length) {
    await writeFile(file, packed);
  }
}
