// Joins the module's data into one segment, the zeros between its pieces written out.
//   node web/join_data.mjs market.wasm
// The optimizer cuts the data at every run of zeros, which saves raw bytes, but each piece's
// header (an address and a length) is noise to the compressor: over the wire one segment is about
// 6 KB smaller, while the zeros cost next to nothing. Only a data section of active segments at
// constant addresses in memory 0 is joined; any other module is left as it is.
import { readFile, writeFile } from 'node:fs/promises';

const DATA = 11;
const DATA_COUNT = 12;
const I32_CONST = 0x41;
const END = 0x0b;

function readUnsigned(bytes, at) {
  let value = 0;
  let shift = 0;
  for (;;) {
    const byte = bytes[at++];
    value += (byte & 0x7f) * 2 ** shift;
    shift += 7;
    if (byte < 0x80) return [value, at];
  }
}

function readSigned(bytes, at) {
  let value = 0n;
  let shift = 0n;
  for (;;) {
    const byte = BigInt(bytes[at++]);
    value |= (byte & 0x7fn) << shift;
    shift += 7n;
    if (byte < 0x80n) {
      if (byte & 0x40n) value -= 1n << shift;
      return [Number(value), at];
    }
  }
}

function unsigned(value) {
  const out = [];
  do {
    const low = value % 128;
    value = Math.floor(value / 128);
    out.push(value ? low | 0x80 : low);
  } while (value);
  return out;
}

function signed(value) {
  const out = [];
  let rest = BigInt(value);
  for (;;) {
    const low = Number(rest & 0x7fn);
    rest >>= 7n;
    if ((rest === 0n && !(low & 0x40)) || (rest === -1n && low & 0x40)) {
      out.push(low);
      return out;
    }
    out.push(low | 0x80);
  }
}

// The segments of a data section as [address, bytes], or null when one is not a plain one.
function readSegments(body) {
  let [count, at] = readUnsigned(body, 0);
  const segments = [];
  while (count--) {
    if (body[at++] !== 0 || body[at++] !== I32_CONST) return null;
    let address;
    let length;
    [address, at] = readSigned(body, at);
    if (body[at++] !== END) return null;
    [length, at] = readUnsigned(body, at);
    segments.push([address, body.subarray(at, at + length)]);
    at += length;
  }
  return at === body.length ? segments : null;
}

function joinSegments(segments) {
  const start = Math.min(...segments.map(([address]) => address));
  const end = Math.max(...segments.map(([address, bytes]) => address + bytes.length));
  const memory = new Uint8Array(end - start);
  for (const [address, bytes] of segments) memory.set(bytes, address - start);
  const head = [...unsigned(1), 0, I32_CONST, ...signed(start), END, ...unsigned(memory.length)];
  return Buffer.concat([Uint8Array.from(head), memory]);
}

// The module's sections as [id, whole section's bytes].
function readSections(module) {
  const sections = [];
  for (let at = 8; at < module.length;) {
    const [size, bodyAt] = readUnsigned(module, at + 1);
    sections.push([module[at], module.subarray(at, bodyAt + size), module.subarray(bodyAt, bodyAt + size)]);
    at = bodyAt + size;
  }
  return sections;
}

const [file] = process.argv.slice(2);
if (!file) {
  console.error('usage: node web/join_data.mjs MODULE.wasm');
  process.exit(2);
}
const module = await readFile(file);
const sections = readSections(module);
const data = sections.find(([id]) => id === DATA);
const segments = data ? readSegments(data[2]) : null;
if (segments && segments.length > 1) {
  const body = joinSegments(segments);
  const joined = Uint8Array.from([DATA, ...unsigned(body.length)]);
  // With bulk memory the module also states its segment count. Code only names passive segments
  // (memory.init, data.drop), and every segment here is active, so the count simply becomes one.
  const count = Uint8Array.from([DATA_COUNT, 1, 1]);
  const replaced = (id, whole) => (id === DATA ? Buffer.concat([joined, body]) : id === DATA_COUNT ? count : whole);
  await writeFile(file, Buffer.concat([module.subarray(0, 8),
    ...sections.map(([id, whole]) => replaced(id, whole))]));
  console.log(`${file}: ${segments.length} data segments joined into one`);
}
