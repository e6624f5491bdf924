// talvorin.font in the page against the native talvorin-font: the same
// status, messages, header bytes and header name, from Debian's fonts and
// from refused input.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { repository, pageUrl, launch, openPage, runInFolder } = require("./support");

const font = (file) => fs.readFileSync(file);
const files = {
  "misaki_gothic.ttf": font("/usr/share/fonts/truetype/misaki/misaki_gothic.ttf"),
  "ipag.ttf": font("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"),
  "b16.pcf.gz": font("/usr/share/fonts/X11/misc/b16.pcf.gz"),
  "shnmk16.pcf.gz": font("/usr/share/fonts/X11/misc/shnmk16.pcf.gz"),
  "shnm8x16r.pcf.gz": font("/usr/share/fonts/X11/misc/shnm8x16r.pcf.gz"),
  "latin_tiny.bdf": font(path.join(repository, "tests/font/fixtures/latin_tiny.bdf")),
  "sketch.ino": Buffer.from('// 温度計\nconst char* label = "温度 23.5℃ \\u3042\\xE3\\x81\\x84 \\xFF";\nchar c = \'A\';\n'),
  "words.txt": Buffer.from("メニュー 設定 〜～\n"),
  "bad.txt": Buffer.from([0x61, 0xe3, 0x81]),
  "not a font.ttf": Buffer.from("this is no font\n"),
};
files["cut.ttf"] = files["ipag.ttf"].subarray(0, 100000);

// Every JIS X 0208 block that Unicode spreads the set over, so that the
// page's mapping of JIS codes is checked whole against the native one.
const jisRanges = ["U+00A0-U+04FF", "U+2000-U+27FF", "U+3000-U+30FF", "U+4E00-U+9FFF", "U+FF00-U+FFEF"]
  .flatMap((range) => ["--range", range]);

const cases = [
  ["embedded 8 px strike, characters of a sketch", ["misaki_gothic.ttf", "--size", "8", "--chars-from", "sketch.ino"]],
  ["outlines through the autohinter", ["misaki_gothic.ttf", "--size", "11", "--chars-from", "words.txt"]],
  ["outlines through the bytecode interpreter", ["ipag.ttf", "--size", "12", "--chars", "Hello, 世界 ÄÖ"]],
  ["printable ASCII by default", ["ipag.ttf", "--size", "16"]],
  ["gzipped PCF, fallback order", ["latin_tiny.bdf", "b16.pcf.gz", "--size", "16", "--range", "0x30-0x7a",
    "--chars-from", "words.txt", "--name", "menu_font"]],
  ["JIS X 0208 font, whole", ["shnmk16.pcf.gz", "--size", "16", ...jisRanges, "-o", "kanji.h"]],
  ["JIS X 0201 font beside it", ["shnm8x16r.pcf.gz", "shnmk16.pcf.gz", "--size", "16", "--range", "0x20-0x7e",
    "--range", "U+FF61-U+FF9F", "--chars-from", "sketch.ino"]],
  ["missing characters, strict", ["latin_tiny.bdf", "--size", "16", "--chars", "Ab€", "--strict"]],
  ["a size the bitmap font lacks", ["b16.pcf.gz", "--size", "12"]],
  ["no font", ["not a font.ttf", "--size", "8"]],
  ["a truncated font", ["cut.ttf", "--size", "8"]],
  ["a source that is not UTF-8", ["ipag.ttf", "--size", "8", "--chars-from", "bad.txt"]],
  ["a file not given", ["absent.ttf", "--size", "8"]],
  ["a bad size", ["ipag.ttf", "--size", "0"]],
  ["an impossible range", ["ipag.ttf", "--size", "8", "--range", "U+50-U+40"]],
];

// A file of the table above, as a file input takes it.
const fontFile = (name) => ({ name, mimeType: "application/octet-stream", buffer: files[name] });

// The native command in a folder holding all the files, answering as the
// page does.
function runNative(args) {
  const run = runInFolder("TALVORIN_FONT_NATIVE", files, args);
  return { status: run.status, messages: run.stderr, header: run.output ? run.output.toString("utf8") : "",
    outputName: run.outputName || "" };
}

test("the page's talvorin-font answers as the command line does", async () => {
  const browser = await launch();
  try {
    await openPage(browser.page);
    const given = Object.fromEntries(Object.entries(files).map(([name, bytes]) => [name, bytes.toString("base64")]));
    const answers = await browser.page.evaluate(async ({ given, cases }) => {
      const fromBase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
      const bytes = Object.fromEntries(Object.entries(given).map(([name, text]) => [name, fromBase64(text)]));
      const results = [];
      for (const [, args] of cases) results.push(await talvorin.font(args, bytes));
      return results;
    }, { given, cases });
    cases.forEach(([label, args], i) => {
      const { header, ...native } = runNative(args);
      const { header: pageHeader, ...page } = answers[i];
      assert.deepEqual(page, native, label);
      assert.ok(pageHeader === header, `${label}: the headers differ`);
    });
    assert.ok(answers.some((answer) => answer.header.length > 100000), "a large font was made");
    assert.deepEqual(new Set(answers.map((answer) => answer.status)), new Set([0, 1, 2]));
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});

test("the text panel makes the header from the fonts, text and sources given", async () => {
  const browser = await launch();
  try {
    const { page } = browser;
    const requests = [];
    page.on("request", (request) => requests.push(request.url()));
    await openPage(page);
    await page.setInputFiles("#font-files", [fontFile("misaki_gothic.ttf")]);
    await page.setInputFiles("#source-files", [fontFile("sketch.ino"), fontFile("words.txt")]);
    await page.fill("#font-chars", "Hi!");
    const args = ["--size", "8", "--chars", "Hi!", "--chars-from", "sketch.ino", "--chars-from", "words.txt",
      "--", "misaki_gothic.ttf"];
    assert.equal(await page.textContent("#font-command-line"), `talvorin-font ${args.slice(0, 3).join(" ")} 'Hi!' ` +
      `${args.slice(4).join(" ")}`);
    await page.click("#make-font");
    await page.waitForFunction(() => document.getElementById("font-header").value !== "");
    const native = runNative(args);
    assert.equal(await page.inputValue("#font-header"), native.header);
    assert.equal(await page.textContent("#font-output-name"), "misaki_gothic_8.h");
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download-font-header")]);
    assert.equal(download.suggestedFilename(), "misaki_gothic_8.h");
    assert.equal(fs.readFileSync(await download.path(), "utf8"), native.header);

    // A refused font says why and leaves no header to take.
    await page.click("#clear-font");
    await page.setInputFiles("#font-files", [fontFile("not a font.ttf")]);
    await page.click("#make-font");
    await page.waitForFunction(() => document.getElementById("font-messages").textContent.includes("talvorin-font:"));
    assert.equal(await page.textContent("#font-messages"), runNative(["--size", "8", "--", "not a font.ttf"]).messages);
    assert.equal(await page.inputValue("#font-header"), "");
    assert.ok(await page.isDisabled("#download-font-header"));
    assert.deepEqual(requests, [pageUrl], "the font module asks for nothing but the page");
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});
