// Pictures that browsers read in their own way: the page and the native
// talvorin-prepare give the same BMP, byte for byte, and it is the picture
// a browser shows.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { execFileSync } = require("child_process");
const { temporaryFolder, launch, openPage, runNativePrepare } = require("./support");
const { makePng, makeApng, pngChunks, makeGif } = require("./pictures");

const folder = temporaryFolder("talvorin-reading-");
test.after(() => fs.rmSync(folder, { recursive: true, force: true }));

// Three pictures that no threshold confuses: a gradient, stripes, rings.
const width = 40;
const height = 24;
const gradient = (x, y) => [x * 6, y * 10, 255 - x * 6, 255];
const stripes = (x) => (x % 6 < 3 ? [20, 20, 20, 255] : [235, 235, 235, 255]);
const rings = (x, y) => (Math.hypot(x - 20, y - 12) % 8 < 4 ? [0, 0, 0, 255] : [255, 255, 255, 255]);
const png = (rgba) => makePng({ width, height, rgba });

function animatedWebp(frames) {
  const names = frames.map((rgba, i) => {
    const name = path.join(folder, `frame${i}.png`);
    fs.writeFileSync(name, png(rgba));
    return name;
  });
  const output = path.join(folder, "animated.webp");
  execFileSync("img2webp", ["-loop", "0", "-lossless", ...names, "-o", output], { stdio: "ignore" });
  return fs.readFileSync(output);
}

// Indices 0-3 of a 2-bit GIF: rings of 0 and 1 over stripes of 2 and 3.
const gifIndices = Array.from({ length: width * height }, (_, i) => {
  const [x, y] = [i % width, Math.floor(i / width)];
  return (rings(x, y)[0] ? 0 : 1) + (stripes(x)[0] ? 0 : 2);
});
const gifColours = [[255, 255, 255], [0, 0, 0], [200, 200, 200], [90, 90, 90]];
const wholeGif = makeGif({ width, height, indices: gifIndices, minCodeSize: 2, globalColours: gifColours });
const wholePng = png(gradient);
const iend = pngChunks(wholePng).find((chunk) => chunk.type === "IEND");

// Each picture, and the plain picture a browser shows for it.
const kinds = [
  { name: "animated.webp", bytes: animatedWebp([stripes, rings]), shown: png(stripes) },
  {
    name: "animated.png",
    bytes: makeApng({ width, height, defaultRgba: gradient, frames: [rings, stripes] }),
    shown: png(rings),
  },
  // Every pixel is there; the end-of-data code, the block's end and the
  // trailer are not, in turn.
  { name: "no-end-code.gif", bytes: wholeGif.subarray(0, wholeGif.length - 3), shown: wholeGif },
  { name: "no-block-end.gif", bytes: wholeGif.subarray(0, wholeGif.length - 2), shown: wholeGif },
  { name: "no-trailer.gif", bytes: wholeGif.subarray(0, wholeGif.length - 1), shown: wholeGif },
  // Without a colour table every index is opaque black; the transparent
  // one shows the background.
  {
    name: "no-colours.gif",
    bytes: makeGif({ width, height, indices: gifIndices.map((index) => index & 1), minCodeSize: 2, transparent: 0 }),
    shown: png((x, y) => (rings(x, y)[0] ? [0, 0, 0, 0] : [0, 0, 0, 255])),
  },
  { name: "no-end.png", bytes: wholePng.subarray(0, iend.at), shown: wholePng },
  { name: "cut-end.png", bytes: wholePng.subarray(0, iend.at + 6), shown: wholePng },
];

async function prepareInPage(page, list) {
  const answers = await page.evaluate(async (items) => {
    const fromBase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    const toBase64 = (bytes) => btoa(Array.from(bytes, (b) => String.fromCharCode(b)).join(""));
    const results = [];
    for (const { bytes, args, name } of items) {
      const result = await talvorin.prepare(fromBase64(bytes), args, name);
      results.push({ status: result.status, messages: result.messages, bmp: result.file && toBase64(result.file) });
    }
    return results;
  }, list.map(({ bytes, args, name }) => ({ bytes: Buffer.from(bytes).toString("base64"), args, name })));
  return answers.map((answer) => ({ ...answer, bmp: answer.bmp && Buffer.from(answer.bmp, "base64") }));
}

test("animations give their first frame, and cut or colourless files what a browser shows, on both sides", async () => {
  const browser = await launch();
  try {
    await openPage(browser.page);
    const options = [[], ["--background", "black", "--dither", "floyd-steinberg"]];
    const list = kinds.flatMap((kind) => options.map((args) => ({ ...kind, args })));
    const answers = await prepareInPage(browser.page, list);
    const expected = await prepareInPage(browser.page,
      list.map(({ shown, args }) => ({ name: "shown.png", bytes: shown, args })));
    const failures = [];
    list.forEach((item, i) => {
      const label = `${item.name} ${item.args.join(" ")}`;
      const native = runNativePrepare(item.bytes, item.args, item.name);
      assert.equal(answers[i].status, 0, `page, ${label}: ${answers[i].messages}`);
      assert.ok(answers[i].bmp.equals(expected[i].bmp), `page, ${label}: not the picture a browser shows`);
      if (native.status !== 0) failures.push(`${label}: ${native.messages.trim()}`);
      else if (!native.bmp.equals(answers[i].bmp)) failures.push(`${label}: another BMP`);
    });
    assert.deepEqual(failures, [], "the command differs from the page");
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});
