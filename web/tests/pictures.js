// Small PNG, APNG and GIF files written byte by byte, for the pictures that
// the usual tools will not make: animations whose default image is left
// out, GIFs without a colour table, files cut short.
"use strict";
const zlib = require("zlib");

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function u32(value) {
  const bytes = Buffer.alloc(4);
  bytes.writeUInt32BE(value >>> 0);
  return bytes;
}

function chunk(type, data = Buffer.alloc(0)) {
  const body = Buffer.concat([Buffer.from(type, "latin1"), data]);
  return Buffer.concat([u32(data.length), body, u32(crc32(body))]);
}

// RGBA rows, each behind filter byte 0, deflated.
function imageData(width, height, rgba) {
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) raw.set(rgba(x, y), y * (width * 4 + 1) + 1 + x * 4);
  }
  return zlib.deflateSync(raw);
}

const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

function header(width, height) {
  return chunk("IHDR", Buffer.concat([u32(width), u32(height), Buffer.from([8, 6, 0, 0, 0])]));
}

// An 8-bit RGBA PNG; rgba(x, y) answers [r, g, b, a].
function makePng({ width, height, rgba }) {
  return Buffer.concat([signature, header(width, height), chunk("IDAT", imageData(width, height, rgba)), chunk("IEND")]);
}

// An animated PNG whose default image (defaultRgba) is not one of its
// frames; frames are full-size RGBA functions, shown in turn.
function makeApng({ width, height, defaultRgba, frames }) {
  const parts = [signature, header(width, height),
    chunk("acTL", Buffer.concat([u32(frames.length), u32(0)])),
    chunk("IDAT", imageData(width, height, defaultRgba))];
  let sequence = 0;
  for (const rgba of frames) {
    // Full size at 0,0, 1/10 s, no disposal, drawn over.
    const control = Buffer.concat([u32(sequence), u32(width), u32(height), u32(0), u32(0),
      Buffer.from([0, 1, 0, 10, 0, 0])]);
    parts.push(chunk("fcTL", control), chunk("fdAT", Buffer.concat([u32(sequence + 1), imageData(width, height, rgba)])));
    sequence += 2;
  }
  parts.push(chunk("IEND"));
  return Buffer.concat(parts);
}

// The PNG's chunks: {type, at, end} with end just after the CRC.
function pngChunks(png) {
  const chunks = [];
  for (let at = 8; at + 8 <= png.length; ) {
    const end = at + 12 + png.readUInt32BE(at);
    chunks.push({ type: png.toString("latin1", at + 4, at + 8), at, end });
    at = end;
  }
  return chunks;
}

// LZW codes of the given width as GIF packs them, least significant bit
// first, in data blocks of at most 255 bytes.
function gifImageData(codes, minCodeSize) {
  const width = minCodeSize + 1;
  const packed = [];
  let bits = 0;
  let count = 0;
  for (const code of codes) {
    bits |= code << count;
    count += width;
    while (count >= 8) {
      packed.push(bits & 0xff);
      bits >>>= 8;
      count -= 8;
    }
  }
  if (count) packed.push(bits & 0xff);
  const blocks = [minCodeSize];
  for (let i = 0; i < packed.length; i += 255) {
    const block = packed.slice(i, i + 255);
    blocks.push(block.length, ...block);
  }
  return [...blocks, 0];
}

function u16le(value) {
  return [value & 0xff, value >> 8];
}

function colourTable(colours) {
  let bits = 1;
  while (1 << bits < colours.length) bits += 1;
  const bytes = [];
  for (let i = 0; i < 1 << bits; i += 1) bytes.push(...(colours[i] || [0, 0, 0]));
  return { size: bits - 1, bytes };
}

// A one-frame GIF89a of indices (one per pixel, rows from the top). The
// LZW codes are plain: a clear code before the table would need a wider
// code. globalColours null leaves the colour table out.
function makeGif({ width, height, indices, minCodeSize = 8, globalColours = null, transparent = null }) {
  const clear = 1 << minCodeSize;
  const codes = [];
  indices.forEach((index, i) => {
    if (i % (clear - 2) === 0) codes.push(clear);
    codes.push(index);
  });
  codes.push(clear + 1);
  const bytes = [...Buffer.from("GIF89a", "latin1"), ...u16le(width), ...u16le(height)];
  if (globalColours) {
    const table = colourTable(globalColours);
    bytes.push(0xf0 | table.size, 0, 0, ...table.bytes);
  } else {
    bytes.push(0x70, 0, 0);
  }
  if (transparent !== null) bytes.push(0x21, 0xf9, 4, 1, 0, 0, transparent, 0);
  bytes.push(0x2c, 0, 0, 0, 0, ...u16le(width), ...u16le(height), 0);
  bytes.push(...gifImageData(codes, minCodeSize), 0x3b);
  return Buffer.from(bytes);
}

module.exports = { makePng, makeApng, pngChunks, makeGif };
