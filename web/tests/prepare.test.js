// talvorin.prepare in the page against the native talvorin-prepare: the
// browser decodes PNG, GIF and WebP, the module reads BMP, and the BMP that
// comes out is the command's, byte for byte, under every option.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { temporaryFolder, launch, openPage, runNativePrepare, magick } = require("./support");

const folder = temporaryFolder("talvorin-prepare-");
test.after(() => fs.rmSync(folder, { recursive: true, force: true }));

// Pictures with gradients (every grey level, so that rounding shows),
// edges, and alpha that is neither 0 nor 255.
const scene = ["-size", "150x100", "radial-gradient:white-navy", "-fill", "black", "-draw", "circle 40,50 40,20",
  "-fill", "orange", "-draw", "rectangle 90,10 140,90"];
const translucent = ["-size", "120x90", "gradient:rgba(255,0,0,0.95)-rgba(0,60,255,0.04)",
  "-fill", "rgba(0,0,0,0.5)", "-draw", "circle 60,45 60,15"];
function picture(name, args, format = "") {
  const file = path.join(folder, name);
  magick([...args, `${format}${file}`]);
  return { name, bytes: fs.readFileSync(file) };
}
const exact = [
  picture("scene.png", scene, "PNG24:"),
  picture("translucent.png", translucent, "PNG32:"),
  picture("deep.png", ["-size", "97x61", "-depth", "16", "gradient:#fffe00010203-#0001fffe8081"], "PNG48:"),
  picture("deep-alpha.png", [...translucent, "-depth", "16"], "PNG64:"),
  picture("palette.png", ["-size", "64x40", "xc:none", "-fill", "#804020", "-draw", "circle 32,20 32,4"], "PNG8:"),
  picture("interlaced.png", [...scene, "-interlace", "PNG"]),
  picture("scene.gif", scene),
  picture("transparent.gif", ["-size", "80x50", "xc:none", "-fill", "#336699", "-draw", "rectangle 10,10 60,40"]),
  picture("scene.bmp", scene),
  picture("translucent.bmp", [...translucent, "-define", "bmp:format=bmp4"]),
  picture("scene.webp", [...scene, "-define", "webp:lossless=true"]),
  picture("translucent.webp", [...translucent, "-define", "webp:lossless=true", "-define", "webp:exact=true"]),
];
const jpegs = [
  picture("scene.jpg", [...scene, "-quality", "90"]),
  // Large enough for the command to decode it at 1/8 scale for 128 x 64.
  picture("large.jpg", [...scene, "-resize", "1600x1200!", "-attenuate", "0.3", "+noise", "Gaussian", "-quality", "85"]),
  // Stored lying on its side, with the EXIF orientation to stand it up.
  picture("turned.jpg", [...scene, "-rotate", "-90", "-orient", "right-top", "-quality", "90"]),
];

// Together these cover every option and each of its values.
const optionSets = [
  [],
  ["--size", "128x64"],
  ["--size", "64x48", "--scale", "stretch"],
  ["--size", "72x40", "--scale", "none"],
  ["--size", "96x16", "--scale", "fit", "--rotate", "90", "--flip-x"],
  ["--rotate", "180", "--flip-y", "--threshold", "auto"],
  ["--rotate", "270", "--threshold", "100"],
  ["--size", "128x32", "--dither", "floyd-steinberg"],
  ["--dither", "atkinson", "--invert", "--background", "white"],
  ["--size", "84x48", "--dither", "ordered", "--background", "black"],
  ["--size", "192x64", "--scale", "stretch", "--rotate", "90", "--threshold", "200", "--dither", "none",
    "--invert", "--background", "black", "--flip-x", "--flip-y"],
  ["--size", "320x240", "-o", "panel.bmp"],
  ["--threshold", "1"],
  ["--threshold", "255", "--dither", "floyd-steinberg"],
  ["--levels", "auto", "--dither", "floyd-steinberg"],
  ["--size", "128x64", "--levels", "30,220", "--brightness", "-40", "--contrast", "35", "--gamma", "2.2",
    "--dither", "atkinson"],
  ["--levels", "auto", "--gamma", "0.1", "--brightness", "255", "--threshold", "200"],
  ["--size", "128x32", "--levels", "0,1", "--contrast", "-100"],
  ["--gamma", "10", "--contrast", "100", "--dither", "ordered", "--invert"],
  ["--gamma", "0.45", "--brightness", "-255", "--levels", "254,255", "--background", "black", "--size", "96x16"],
];
// Not a picture's business: help, version and a refused command line.
const answersOnly = [["--help"], ["--version"], ["--dither", "zigzag"], ["--size", "0x64"], ["--gamma", "0.05"],
  ["--levels", "9,9"], ["-o", "out.png"]];

async function prepareInPage(page, cases, language = "en") {
  const answers = await page.evaluate(async (list) => {
    const fromBase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    const toBase64 = (bytes) => btoa(Array.from(bytes, (b) => String.fromCharCode(b)).join(""));
    const results = [];
    for (const { bytes, args, name, language } of list) {
      const { file, ...result } = await talvorin.prepare(fromBase64(bytes), args, name, { language });
      results.push({ ...result, bmp: file && toBase64(file) });
    }
    return results;
  }, cases.map(({ bytes, args, name }) => ({ bytes: bytes.toString("base64"), args, name, language })));
  return answers.map((answer) => ({ ...answer, bmp: answer.bmp && Buffer.from(answer.bmp, "base64") }));
}

function cases(pictures, sets) {
  return pictures.flatMap(({ name, bytes }) => sets.map((args) => ({ label: `${name} ${args.join(" ")}`, name, bytes, args })));
}

// One-bit pixels of a bottom-up BMP as talvorin-prepare writes it.
function blackPixels(bmp) {
  const offset = bmp.readUInt32LE(10);
  const width = bmp.readInt32LE(18);
  const height = bmp.readInt32LE(22);
  const rowBytes = Math.ceil(width / 32) * 4;
  const black = [];
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      black.push((bmp[offset + (height - 1 - y) * rowBytes + (x >> 3)] >> (7 - (x & 7))) & 1 ? 0 : 1);
    }
  }
  return { width, height, black };
}

test("the page prepares PNG, GIF, BMP and WebP exactly as the command does", async () => {
  const browser = await launch();
  try {
    await openPage(browser.page);
    const list = [...cases(exact, optionSets), ...cases(exact.slice(0, 1), answersOnly)];
    const answers = await prepareInPage(browser.page, list);
    list.forEach((item, i) => {
      const native = runNativePrepare(item.bytes, item.args, item.name);
      const page = answers[i];
      assert.equal(page.status, native.status, `status of ${item.label}: ${page.messages}`);
      assert.equal(page.messages, native.messages, `messages of ${item.label}`);
      assert.equal(page.outputName, native.outputName, `output name of ${item.label}`);
      assert.ok(page.bmp === null ? native.bmp === null : page.bmp.equals(native.bmp), `BMP of ${item.label}`);
    });
    assert.deepEqual(new Set(answers.map((answer) => answer.status)), new Set([0, 2]));
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});

test("the page offers every option of talvorin-prepare's table, with the table's words and bounds", async () => {
  const browser = await launch();
  try {
    await openPage(browser.page);
    const seen = await browser.page.evaluate(async () => {
      const options = await talvorin.prepareOptions;
      const words = {};
      const bounds = {};
      for (const { name, value } of options) {
        const control = document.getElementById(PageState.OPTION_CONTROLS[name] || "none");
        if (value === "word" && control) words[name] = [...control.options].map((option) => option.value);
        if (control && control.min) bounds[name] = [control.min, control.max];
      }
      return { options, unoffered: PageState.unoffered(options), words, bounds };
    });
    assert.deepEqual(seen.unoffered, []);
    const shaping = ["--size", "--scale", "--rotate", "--flip-x", "--flip-y", "--levels", "--brightness",
      "--contrast", "--gamma", "--threshold", "--dither", "--invert", "--background"];
    assert.deepEqual(seen.options.map((option) => option.name), shaping);
    for (const { name, value, words } of seen.options) {
      if (value === "word") assert.deepEqual(seen.words[name], words, name);
    }
    assert.deepEqual(seen.bounds, { "--size": ["1", "320"], "--brightness": ["-255", "255"],
      "--contrast": ["-100", "100"], "--gamma": ["0.1", "10"], "--threshold": ["1", "255"] });
  } finally {
    await browser.close();
  }
});

test("JPEG: the browser's decoding against the command's, measured", async (t) => {
  const browser = await launch();
  try {
    await openPage(browser.page);
    const sets = [["--size", "128x64"], ["--size", "128x64", "--dither", "floyd-steinberg"], []];
    const list = cases(jpegs, sets);
    const answers = await prepareInPage(browser.page, list);
    list.forEach((item, i) => {
      const native = runNativePrepare(item.bytes, item.args, item.name);
      assert.equal(answers[i].status, 0, answers[i].messages);
      assert.equal(native.status, 0, native.messages);
      const page = blackPixels(answers[i].bmp);
      const command = blackPixels(native.bmp);
      // The orientation is applied on both sides: the same size.
      assert.deepEqual([page.width, page.height], [command.width, command.height], item.label);
      const differing = page.black.filter((bit, j) => bit !== command.black[j]).length;
      t.diagnostic(`${item.label}: ${differing} of ${page.black.length} pixels differ ` +
        `(${((100 * differing) / page.black.length).toFixed(2)} %)`);
    });
  } finally {
    await browser.close();
  }
});

test("a file that is no picture, empty or cut short fails as the command's does", async () => {
  const browser = await launch();
  try {
    await openPage(browser.page);
    const list = [
      { label: "text", name: "notes.png", bytes: Buffer.from("not a picture at all\n"), args: [] },
      { label: "empty", name: "empty.png", bytes: Buffer.alloc(0), args: ["--size", "128x64"] },
      { label: "cut short", name: "short.bmp", bytes: exact[8].bytes.subarray(0, 60), args: [] },
    ];
    const answers = await prepareInPage(browser.page, list);
    list.forEach((item, i) => {
      const native = runNativePrepare(item.bytes, item.args, item.name);
      assert.equal(native.status, 1, item.label);
      assert.deepEqual(answers[i], { status: 1, messages: native.messages, bmp: null, outputName: null }, item.label);
    });
  } finally {
    await browser.close();
  }
});

test("the module checks a picture handed over against its pixels, whatever their number", async () => {
  const browser = await launch();
  try {
    await openPage(browser.page);
    const answers = await browser.page.evaluate(async () => {
      const picture = (width, height, length) =>
        ({ format: "PNG", width, height, pixels: new Uint8Array(length), limit: 0, tooLarge: false });
      const cases = [
        picture(4, 4, 60),
        picture(4, 4, 68),
        // width x height x 4 is 2^32 + 16, or 16 in 32-bit arithmetic.
        picture(0x40000001, 4, 16),
        picture(65536, 65536, 0),
        picture(0, 4, 0),
        picture(4, 4, 64),
      ];
      const answers = [];
      for (const given of cases) {
        const answer = await talvorin.prepare(new Uint8Array(8), [], "p.png", { picture: given });
        answers.push([answer.status, answer.messages]);
      }
      return answers;
    });
    // More than the heap can ever hold: refused before a byte is written.
    const tooMuch = await browser.page.evaluate(async () => {
      const pixels = new Uint8Array(2300 * 1024 * 1024);
      const picture = { format: "PNG", width: 1, height: pixels.length / 4, pixels, limit: 0, tooLarge: false };
      const refusal = await talvorin.prepare(new Uint8Array(8), [], "p.png", { picture }).then(() => "", (error) => error.message);
      const after = await talvorin.prepare(new Uint8Array(8), [], "p.png",
        { picture: { ...picture, height: 1, pixels: new Uint8Array(4) } });
      return { refusal, after: after.status };
    });
    assert.deepEqual(tooMuch, { refusal: "not enough memory for 2,411,724,800 bytes", after: 0 });
    const mismatch = "p.png: corrupt or truncated picture (the decoded pixels do not match the picture's size)\n";
    assert.deepEqual(answers, [
      [1, mismatch],
      [1, mismatch],
      [1, "p.png: picture too large to decode safely (1073741825 x 4 pixels, more than 100000000)\n"],
      [1, "p.png: picture too large to decode safely (65536 x 65536 pixels, more than 100000000)\n"],
      [1, mismatch],
      [0, "p.bmp: written, 4 x 4 pixels\n"],
    ]);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});

test("in Japanese, the page's messages are the command's in a Japanese locale", async () => {
  const browser = await launch();
  try {
    await openPage(browser.page);
    const list = [
      ...cases(exact.slice(0, 1), [["--size", "128x64"], ["--dither", "zigzag"], ["--help"]]),
      { label: "text", name: "notes.png", bytes: Buffer.from("not a picture at all\n"), args: [] },
    ];
    const answers = await prepareInPage(browser.page, list, "ja");
    list.forEach((item, i) => {
      const native = runNativePrepare(item.bytes, item.args, item.name, "ja_JP.UTF-8");
      assert.equal(answers[i].status, native.status, item.label);
      assert.match(answers[i].messages, /[\u3040-\u30ff]/, item.label);
      assert.equal(answers[i].messages, native.messages, item.label);
    });
  } finally {
    await browser.close();
  }
});
