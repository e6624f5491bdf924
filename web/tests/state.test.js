// The page's logic without a browser: which options and switches the
// controls stand for, the command lines shown, and the status line.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const PageState = require("../state.js");
const TEXTS = require("../texts.js");

const withPreparation = (changes) => ({ ...PageState.initial("en").preparation, ...changes });

test("each preparation control stands for a talvorin-prepare option", () => {
  const cases = [
    [{}, ["--size", "128x64"]],
    [{ exact: false }, []],
    [{ exact: false, scale: "stretch", width: 9 }, []],
    [{ width: 320, height: 240, scale: "stretch" }, ["--size", "320x240", "--scale", "stretch"]],
    [{ scale: "none" }, ["--size", "128x64", "--scale", "none"]],
    [{ exact: false, rotate: 270, flipX: true, flipY: true }, ["--rotate", "270", "--flip-x", "--flip-y"]],
    [{ exact: false, autoThreshold: false, threshold: 1 }, ["--threshold", "1"]],
    [{ exact: false, threshold: 90 }, []],
    [{ exact: false, dither: "floyd-steinberg", background: "black" },
      ["--dither", "floyd-steinberg", "--background", "black"]],
    [{ exact: false, levels: "auto", levelsBlack: 9 }, ["--levels", "auto"]],
    [{ exact: false, levels: "given", levelsBlack: 20, levelsWhite: 230 }, ["--levels", "20,230"]],
    [{ exact: false, levels: "none", levelsBlack: 20 }, []],
    [{ exact: false, brightness: -255, contrast: 100, gamma: 0.45 },
      ["--brightness", "-255", "--contrast", "100", "--gamma", "0.45"]],
    [{ exact: false, gamma: 10 }, ["--gamma", "10"]],
  ];
  for (const [changes, expected] of cases) {
    assert.deepEqual(PageState.prepareArguments(withPreparation(changes)), expected, JSON.stringify(changes));
  }
  assert.deepEqual(PageState.prepareArguments(withPreparation({ exact: false }), true), ["--invert"]);
});

test("each conversion control stands for a talvorin switch", () => {
  const base = PageState.initial("en").conversion;
  const cases = [
    [{}, []],
    [{ decimal: true, noMonoMap: true }, ["/DEC", "/NMMP"]],
    [{ perLineWidth: false, perLine: 8 }, ["/8"]],
    [{ perLine: 8 }, []],
  ];
  for (const [changes, expected] of cases) {
    assert.deepEqual(PageState.toolArguments({ ...base, ...changes }), expected, JSON.stringify(changes));
  }
  assert.deepEqual(PageState.toolArguments({ ...base, decimal: true }, true), ["/REV", "/DEC"]);
});

// What talvorin.readPicture answers for a decoded picture.
const decoded = { format: "PNG", width: 3, height: 1, pixels: new Uint8Array(12), limit: 1000, tooLarge: false };

function stateWith({ name = "photo.png", bytes = [1, 2, 3], isBmp = false, picture = decoded, ...rest }) {
  return { ...PageState.initial("en"), source: { name, bytes: Uint8Array.from(bytes), isBmp, picture }, ...rest };
}
const preparedAs = (outputName) => ({ status: 0, messages: "", file: new Uint8Array(62), outputName });

test("the command lines do what the page does, quoted for a shell", () => {
  assert.deepEqual(PageState.commandLines(PageState.initial("en")), []);
  const dark = { lights: "dark" };
  const cases = [
    // By default the bright parts light: a prepared picture is inverted,
    // a BMP converted as it is gets /REV.
    [stateWith({ prepared: preparedAs("photo.bmp") }),
      ["talvorin-prepare photo.png --size 128x64 --invert", "talvorin photo.bmp"]],
    [stateWith({ ...dark, prepared: preparedAs("photo.bmp") }),
      ["talvorin-prepare photo.png --size 128x64", "talvorin photo.bmp"]],
    [stateWith({ ...dark, name: "it's here.png", prepared: preparedAs("it's here.bmp") }),
      ["talvorin-prepare 'it'\\''s here.png' --size 128x64", "talvorin 'it'\\''s here.bmp'"]],
    // A failed preparation leaves nothing to convert.
    [stateWith({ ...dark, prepared: { status: 1, messages: "no", file: null, outputName: null } }),
      ["talvorin-prepare photo.png --size 128x64"]],
    [stateWith({ name: "logo.bmp", isBmp: true, conversion: { ...PageState.initial("en").conversion, decimal: true } }),
      ["talvorin logo.bmp /REV /DEC"]],
    [stateWith({ ...dark, name: "logo.bmp", isBmp: true }), ["talvorin logo.bmp"]],
    [stateWith({ name: "logo.bmp", isBmp: true, usePicture: true, prepared: preparedAs("logo-1bit.bmp") }),
      ["talvorin-prepare logo.bmp --size 128x64 --invert", "talvorin logo-1bit.bmp"]],
    // A name like an option would be read as one.
    [stateWith({ ...dark, name: "-x.png", prepared: preparedAs("-x.bmp") }),
      ["talvorin-prepare --size 128x64 -- -x.png", "talvorin -x.bmp"]],
    [stateWith({ name: "-x.png", prepared: preparedAs("-x.bmp") }),
      ["talvorin-prepare --size 128x64 --invert -- -x.png", "talvorin -x.bmp"]],
    [stateWith({ ...dark, name: "-", preparation: withPreparation({ exact: false }) }), ["talvorin-prepare -- -"]],
  ];
  for (const [state, expected] of cases) assert.deepEqual(PageState.commandLines(state), expected);
});

test("the image header is talvorin-prepare's run with the picture's options, in the library's layout", () => {
  const named = (name, library = "talvorin") => ({ declaration: { ...PageState.initial("en").declaration, name, library } });
  const bmpRead = { format: "BMP", width: 64, height: 20, pixels: null, limit: 1000, tooLarge: false };
  const cases = [
    [stateWith(named("photo")), ["--size", "128x64", "--invert", "-o", "photo.h", "--layout", "mmp"]],
    [stateWith({ ...named("photo", "adafruit"), lights: "dark", preparation: withPreparation({ dither: "atkinson" }) }),
      ["--size", "128x64", "--dither", "atkinson", "-o", "photo.h", "--layout", "adafruit"]],
    // A BMP converted as it is keeps its size and pixels; /REV becomes --invert.
    [stateWith({ ...named("logo", "u8g2"), name: "logo.bmp", isBmp: true, picture: bmpRead }),
      ["--size", "64x20", "--threshold", "128", "--invert", "-o", "logo.h", "--layout", "xbm"]],
    [stateWith({ ...named("logo"), name: "logo.bmp", isBmp: true, picture: bmpRead, lights: "dark" }),
      ["--size", "64x20", "--threshold", "128", "-o", "logo.h", "--layout", "mmp"]],
    [stateWith({ ...named("logo"), name: "logo.bmp", isBmp: true, picture: { ...bmpRead, width: 0 } }), null],
    [stateWith({ ...named("_"), lights: "dark" }), ["--size", "128x64", "-o", "_.h", "--layout", "mmp", "--name", "_"]],
    [stateWith(named("2bad")), null],
    [stateWith(named("")), null],
  ];
  for (const [state, expected] of cases) assert.deepEqual(PageState.headerArguments(state), expected);
  assert.equal(PageState.headerArguments(PageState.initial("en")), null);
  assert.equal(PageState.headerCommandLine(stateWith({ ...named("x", "adafruit"), name: "-x.png" })),
    "talvorin-prepare --size 128x64 --invert -o x.h --layout adafruit -- -x.png");
  assert.equal(PageState.headerCommandLine(stateWith(named("2bad"))), "");
  const names = [["photo.png", "photo"], ["my photo.v2.jpg", "my_photo_v2"], ["2024.png", "image_2024"], ["_x", "_x"]];
  for (const [file, array] of names) assert.equal(PageState.arrayNameFrom(file), array, file);
});

test("the text panel's fields stand for talvorin-font's arguments", () => {
  const cases = [
    [{ fonts: ["a.ttf"], size: 8, chars: "", sources: [] }, ["--size", "8", "--", "a.ttf"]],
    [{ fonts: ["-x.bdf", "b.pcf.gz"], size: "16", chars: "温度 -1", sources: ["m.ino", "--help"] },
      ["--size", "16", "--chars", "温度 -1", "--chars-from", "m.ino", "--chars-from", "--help", "--", "-x.bdf", "b.pcf.gz"]],
  ];
  for (const [fields, expected] of cases) assert.deepEqual(PageState.fontArguments(fields), expected);
});

test("the status line tells each outcome apart", () => {
  const converted = (status, length = 8) => ({ status, console: "", output: status === 0 ? new Uint8Array(length) : null });
  const panel = (lit) => ({ width: lit.length, height: 1, lit: Uint8Array.from(lit) });
  const bmp = { name: "logo.bmp", isBmp: true, lights: "dark" };
  const notDecoded = { ...decoded, format: "WebP", width: 20000, height: 10000, pixels: null, limit: 100000000 };
  const bmpRead = { ...notDecoded, format: "BMP" };
  const cases = [
    ["noPicture", PageState.initial("en")],
    ["empty", stateWith({ bytes: [] })],
    ["notAPicture", stateWith({ picture: { ...notDecoded, format: "" }, prepared: { status: 1 } })],
    ["corruptPicture", stateWith({ picture: notDecoded, prepared: { status: 1 } })],
    ["tooLarge", stateWith({ picture: { ...notDecoded, tooLarge: true }, prepared: { status: 1 } })],
    ["tooLarge", stateWith({ ...bmp, usePicture: true, picture: { ...bmpRead, tooLarge: true }, prepared: { status: 1 } })],
    ["prepareFailed", stateWith({ prepared: { status: 1 } })],
    ["prepareFailed", stateWith({ ...bmp, usePicture: true, picture: bmpRead, prepared: { status: 1 } })],
    ["failed", stateWith({ prepared: preparedAs("photo.bmp"), converted: converted(1) })],
    ["bmpRefused", stateWith({ ...bmp, converted: converted(1) })],
    ["noBlack", stateWith({ ...bmp, converted: converted(0), panel: panel([0, 0]) })],
    ["noBlack", stateWith({ ...bmp, lights: "bright", converted: converted(0), panel: panel([1, 1]) })],
    ["done", stateWith({ ...bmp, converted: converted(0), panel: panel([0, 1]) })],
    // Prepared, an all-white picture is what was asked for.
    ["done", stateWith({ prepared: preparedAs("photo.bmp"), converted: converted(0), panel: panel([0, 0]) })],
    ["done", stateWith({ ...bmp, converted: converted(0), panel: panel([]) })],
  ];
  for (const [key, state] of cases) {
    const status = PageState.status(state);
    assert.equal(status.key, key, JSON.stringify(state.source));
    assert.equal(Boolean(status.failed), !["noPicture", "done"].includes(key), key);
    for (const language of ["en", "ja"]) assert.ok(TEXTS[language][key] !== undefined, `${language} text ${key}`);
  }
  assert.deepEqual(PageState.status(stateWith({ ...bmp, converted: converted(0, 6), panel: panel([0, 1]) })).values,
    { bytes: 6, width: 2, height: 1 });
  // The picture's format and size fill the failure's text in either language.
  const filled = (language, status) =>
    TEXTS[language][status.key].replace(/\{(\w+)\}/g, (_, name) => status.values[name]);
  for (const language of ["en", "ja"]) {
    const corrupt = filled(language, PageState.status(stateWith({ picture: notDecoded, prepared: { status: 1 } })));
    assert.match(corrupt, /WebP/);
    const large = filled(language, PageState.status(stateWith({ picture: { ...notDecoded, tooLarge: true }, prepared: { status: 1 } })));
    assert.match(large, /20000 × 10000 .*100,000,000/);
  }
});

test("number fields hold a whole number within their bounds", () => {
  const cases = [["64", 64], ["0", 1], ["400", 320], ["12.6", 13], ["", 7], ["abc", 7], ["-5", 1], ["1e3", 320]];
  for (const [text, expected] of cases) assert.equal(PageState.boundedNumber(text, 1, 320, 7), expected, text);
  // The gamma, in hundredths.
  const decimals = [["2.2", 2.2], ["0.456", 0.46], ["0.01", 0.1], ["11", 10], ["", 1]];
  for (const [text, expected] of decimals) assert.equal(PageState.boundedNumber(text, 0.1, 10, 1, 100), expected, text);
});

test("each panel preset is recognised by its size", () => {
  for (const [width, height] of PageState.PRESETS) assert.equal(PageState.presetOf(width, height), `${width}x${height}`);
  assert.equal(PageState.presetOf(64, 128), "");
  assert.equal(PageState.PRESETS.length, new Set(PageState.PRESETS.map(String)).size);
});

test("both languages have the same texts", () => {
  assert.deepEqual(Object.keys(TEXTS.ja).sort(), Object.keys(TEXTS.en).sort());
});

test("the number controls take their bounds from talvorin-prepare's option table", () => {
  const table = [
    { name: "--size", value: "size", words: [], min: 1, max: 320, secondMax: 240 },
    { name: "--levels", value: "pair", words: ["auto"], min: 0, max: 255 },
    { name: "--contrast", value: "number", words: [], min: -100, max: 100 },
    { name: "--gamma", value: "hundredths", words: [], min: 10, max: 1000 },
    { name: "--dither", value: "word", words: ["none"], min: 0, max: 0 },
    { name: "--sharpen", value: "number", words: [], min: 0, max: 9 },
  ];
  assert.deepEqual(PageState.controlBounds(table.slice(0, 5)), {
    width: { min: 1, max: 320, step: 1 },
    height: { min: 1, max: 240, step: 1 },
    "levels-black": { min: 0, max: 254, step: 1 },
    "levels-white": { min: 1, max: 255, step: 1 },
    contrast: { min: -100, max: 100, step: 1 },
    gamma: { min: 0.1, max: 10, step: 0.01 },
  });
  // An option the page has no control for is told.
  assert.deepEqual(PageState.unoffered(table), ["--sharpen"]);
});
