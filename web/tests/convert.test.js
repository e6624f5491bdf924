// talvorin.convert in the page against the native command line: the same
// exit status, console text and output bytes, failures included.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { repository, launch, openPage, runNative, convertInPage, makeBmp } = require("./support");

const checker = makeBmp({ width: 10, height: 9, pixel: (x, y) => (x + y) % 2 });
const inputs = {
  "samples/logo.bmp": fs.readFileSync(path.join(repository, "samples/logo.bmp")),
  ...Object.fromEntries(fs.readdirSync(path.join(repository, "tests/fixtures"))
    .filter((name) => name.endsWith(".bmp"))
    .map((name) => [name, fs.readFileSync(path.join(repository, "tests/fixtures", name))])),
  "checker 10 x 9": checker,
  "black 3 x 10": makeBmp({ width: 3, height: 10, pixel: () => 0 }),
  "largest 320 x 240": makeBmp({ width: 320, height: 240, pixel: (x, y) => (x * y) % 7 === 0 }),
  "white first": makeBmp({ width: 17, height: 5, palette: [[255, 255, 255], [0, 0, 0]], pixel: (x) => x % 3 === 0 }),
  "red and blue": makeBmp({ width: 12, height: 12, palette: [[255, 0, 0], [0, 0, 255]], pixel: (x) => x % 2 }),
  "too wide 321 x 8": makeBmp({ width: 321, height: 8, pixel: () => 1 }),
  "too tall 8 x 241": makeBmp({ width: 8, height: 241, pixel: () => 1 }),
  "24-bit": makeBmp({ width: 16, height: 16, bits: 24, pixel: (x, y) => [x * 16, y * 16, 0] }),
  "text": Buffer.from("this is no picture at all\n"),
  "short": Buffer.from("BM\0\0\0"),
  "empty": Buffer.alloc(0),
};
const switchSets = [[], ["/REV"], ["/DEC", "/NMMP", "/8"], ["/rev", "/Dec", "/nmmp"], ["/$40"], ["/16", "/0"],
  ["/3"], ["DEC"], ["/8", "/65"]];

const cases = [];
for (const [label, bytes] of Object.entries(inputs)) {
  for (const args of switchSets) cases.push({ label: `${label} ${args.join(" ")}`, bytes, args, name: "image.bmp" });
}
for (const name of ["あ.bmp", "picture", "a.b.BMP", "dir.old\\pic.bmp", "pic.c", "with space.bmp"]) {
  cases.push({ label: `named ${name}`, bytes: checker, args: [], name });
}

test("the page's tool answers as the command line does", async () => {
  const browser = await launch();
  try {
    await openPage(browser.page);
    const answers = await convertInPage(browser.page, cases);
    cases.forEach((item, i) => {
      const native = runNative(item.bytes, item.args, item.name);
      const page = answers[i];
      assert.equal(page.status, native.status, `status of ${item.label}`);
      assert.equal(page.console, native.console, `console of ${item.label}`);
      assert.deepEqual(page.output, native.output, `output of ${item.label}`);
      assert.equal(page.outputName, native.outputName, `output name of ${item.label}`);
    });
    // The table holds conversions, refusals and failure reports alike.
    const statuses = new Set(answers.map((answer) => answer.status));
    assert.deepEqual([...statuses].sort(), [0, 1, 2]);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});

test("the failure report names the program talvorin", async () => {
  const browser = await launch();
  try {
    await openPage(browser.page);
    const [answer] = await convertInPage(browser.page, [{ bytes: inputs.text, args: [], name: "image.bmp" }]);
    assert.match(answer.console, /EInvalidGraphicがﾓｼﾞｭｰﾙ talvorin の [0-9A-F]{8} で発生しました。\n/);
  } finally {
    await browser.close();
  }
});

test("many runs in one page leave no state behind", async () => {
  const browser = await launch();
  try {
    await openPage(browser.page);
    // Settings that stick (/REV, /8, /DEC) and failures between plain runs.
    const cycle = [
      { bytes: checker, args: ["/REV", "/DEC", "/8", "/NMMP"], name: "image.bmp" },
      { bytes: inputs["24-bit"], args: [], name: "image.bmp" },
      { bytes: checker, args: [], name: "image.bmp" },
      { bytes: inputs.short, args: ["/4"], name: "image.bmp" },
      { bytes: checker, args: ["/3"], name: "image.bmp" },
    ];
    const first = await convertInPage(browser.page, cycle);
    const many = await convertInPage(browser.page, Array.from({ length: 60 }, () => cycle).flat());
    many.forEach((answer, i) => assert.deepEqual(answer, first[i % cycle.length], `run ${i}`));
    assert.equal(first[2].output.toString(), runNative(checker, []).output.toString());
  } finally {
    await browser.close();
  }
});

test("talvorin is a property of the window; bad arguments are refused with a clear error", async () => {
  const browser = await launch();
  try {
    await openPage(browser.page);
    const messages = await browser.page.evaluate(async () => {
      const attempts = [
        () => talvorin.convert("BM", []),
        () => talvorin.convert(new Uint8Array(1), "/REV"),
        () => talvorin.convert(new Uint8Array(1), [], "dir/pic.bmp"),
        () => talvorin.convert(new Uint8Array(1), [], ""),
      ];
      const out = [];
      for (const attempt of attempts) {
        try {
          await attempt();
          out.push("accepted");
        } catch (error) {
          out.push(error.name);
        }
      }
      out.push(typeof window.talvorin.convert);
      // The page is still usable afterwards.
      const after = await talvorin.convert(new Uint8Array(0), []);
      out.push(after.status);
      return out;
    });
    assert.deepEqual(messages, ["TypeError", "TypeError", "TypeError", "TypeError", "function", 1]);
  } finally {
    await browser.close();
  }
});
