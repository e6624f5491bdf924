// The format and size that a picture file's first bytes tell, read without
// a browser, against files of every kind the page takes.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const PictureFile = require("../picture_file.js");
const { temporaryFolder, magick } = require("./support");
const { makePng, makeGif } = require("./pictures");

const folder = temporaryFolder("talvorin-headers-");
test.after(() => fs.rmSync(folder, { recursive: true, force: true }));

function made(name, args, prefix = "") {
  const file = path.join(folder, name);
  magick(["-size", "33x17", "gradient:red-blue", ...args, `${prefix}${file}`]);
  return fs.readFileSync(file);
}

test("the header gives the format and size of each kind of file", () => {
  const gif = makeGif({ width: 5, height: 3, indices: new Array(15).fill(1), globalColours: [[0, 0, 0], [9, 9, 9]] });
  // The screen 2 x 1, the first frame 5 x 3: browsers show 5 x 3.
  const widened = Buffer.from(gif);
  widened.writeUInt16LE(2, 6);
  widened.writeUInt16LE(1, 8);
  const png = makePng({ width: 33, height: 17, rgba: () => [1, 2, 3, 4] });
  const cases = [
    ["PNG", png, "PNG", 33, 17],
    ["baseline JPEG", made("a.jpg", []), "JPEG", 33, 17],
    ["progressive JPEG with EXIF", made("b.jpg", ["-interlace", "JPEG", "-orient", "right-top"]), "JPEG", 33, 17],
    ["GIF", gif, "GIF", 5, 3],
    ["GIF with a frame beyond its screen", widened, "GIF", 5, 3],
    ["lossy WebP", made("a.webp", ["-quality", "80"]), "WebP", 33, 17],
    ["lossless WebP", made("b.webp", ["-define", "webp:lossless=true"]), "WebP", 33, 17],
    ["extended WebP", made("c.webp", ["-alpha", "set", "-channel", "A", "-evaluate", "set", "50%"]), "WebP", 33, 17],
    ["BMP", made("a.bmp", []), "BMP", 33, 17],
    ["BMP with the old header", made("b.bmp", [], "BMP2:"), "BMP", 33, 17],
    ["top-down BMP", Buffer.concat([made("c.bmp", []).subarray(0, 22), Buffer.from([0xef, 0xff, 0xff, 0xff])]), "BMP", 33, 17],
    // The format shows before the size does.
    ["PNG cut inside its header", png.subarray(0, 20), "PNG", 0, 0],
    ["JPEG cut before its frame header", Buffer.from([0xff, 0xd8, 0xff, 0xe0, 0, 16, 0x4a]), "JPEG", 0, 0],
  ];
  for (const [label, bytes, format, width, height] of cases) {
    assert.deepEqual(PictureFile.header(bytes), { format, width, height }, label);
  }
  for (const bytes of [Buffer.alloc(0), Buffer.from("not a picture"), Buffer.from("GIF90a"), Buffer.from("RIFF0000WAVE")]) {
    assert.equal(PictureFile.header(bytes), null, JSON.stringify(bytes.toString("latin1")));
  }
});

test("only a PNG or GIF cut short after its pixels is completed", () => {
  const png = makePng({ width: 3, height: 2, rgba: () => [1, 2, 3, 255] });
  const gif = makeGif({ width: 5, height: 3, indices: new Array(15).fill(1), globalColours: [[0, 0, 0], [9, 9, 9]] });
  // Nothing to complete: whole, or cut before the pixels.
  for (const bytes of [png, png.subarray(0, 40), gif.subarray(0, 30), Buffer.from("not a picture")]) {
    assert.equal(PictureFile.completed(bytes), null);
  }
  const cases = [
    [png.subarray(0, png.length - 12), png],
    [png.subarray(0, png.length - 5), png],
    [gif.subarray(0, gif.length - 1), gif],
    [gif.subarray(0, gif.length - 2), gif],
  ];
  for (const [cut, whole] of cases) assert.deepEqual(Buffer.from(PictureFile.completed(cut)), whole);
  // Cut inside its one data block of 20 bytes: the block shrinks to the 18
  // that are there.
  const blockAt = gif.length - 23;
  assert.equal(gif[blockAt], 20);
  assert.deepEqual(Buffer.from(PictureFile.completed(gif.subarray(0, gif.length - 4))),
    Buffer.concat([gif.subarray(0, blockAt), Buffer.from([18]), gif.subarray(blockAt + 1, gif.length - 4), Buffer.from([0, 0x3b])]));
});
