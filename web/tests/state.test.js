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
    [{ exact: false, dither: "floyd-steinberg", invert: true, background: "black" },
      ["--dither", "floyd-steinberg", "--invert", "--background", "black"]],
  ];
  for (const [changes, expected] of cases) {
    assert.deepEqual(PageState.prepareArguments(withPreparation(changes)), expected, JSON.stringify(changes));
  }
});

test("each conversion control stands for a talvorin switch", () => {
  const base = PageState.initial("en").conversion;
  const cases = [
    [{}, []],
    [{ reverse: true, decimal: true, noMonoMap: true }, ["/REV", "/DEC", "/NMMP"]],
    [{ perLineWidth: false, perLine: 8 }, ["/8"]],
    [{ perLine: 8 }, []],
  ];
  for (const [changes, expected] of cases) {
    assert.deepEqual(PageState.toolArguments({ ...base, ...changes }), expected, JSON.stringify(changes));
  }
});

function stateWith({ name = "photo.png", bytes = [1, 2, 3], isBmp = false, picture = {}, ...rest }) {
  return { ...PageState.initial("en"), source: { name, bytes: Uint8Array.from(bytes), isBmp, picture }, ...rest };
}
const preparedAs = (outputName) => ({ status: 0, messages: "", bmp: new Uint8Array(62), outputName });

test("the command lines do what the page does, quoted for a shell", () => {
  assert.deepEqual(PageState.commandLines(PageState.initial("en")), []);
  const cases = [
    [stateWith({ prepared: preparedAs("photo.bmp") }),
      ["talvorin-prepare photo.png --size 128x64", "talvorin photo.bmp"]],
    [stateWith({ name: "it's here.png", prepared: preparedAs("it's here.bmp") }),
      ["talvorin-prepare 'it'\\''s here.png' --size 128x64", "talvorin 'it'\\''s here.bmp'"]],
    // A failed preparation leaves nothing to convert.
    [stateWith({ prepared: { status: 1, messages: "no", bmp: null, outputName: null } }),
      ["talvorin-prepare photo.png --size 128x64"]],
    [stateWith({ name: "logo.bmp", isBmp: true, conversion: { ...PageState.initial("en").conversion, decimal: true } }),
      ["talvorin logo.bmp /DEC"]],
    [stateWith({ name: "logo.bmp", isBmp: true, usePicture: true, prepared: preparedAs("logo-1bit.bmp") }),
      ["talvorin-prepare logo.bmp --size 128x64", "talvorin logo-1bit.bmp"]],
  ];
  for (const [state, expected] of cases) assert.deepEqual(PageState.commandLines(state), expected);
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
  const bmp = { name: "logo.bmp", isBmp: true };
  const reverse = { ...PageState.initial("en").conversion, reverse: true };
  const cases = [
    ["noPicture", PageState.initial("en")],
    ["empty", stateWith({ bytes: [] })],
    ["undecodable", stateWith({ picture: null, prepared: { status: 1 } })],
    ["prepareFailed", stateWith({ prepared: { status: 1 } })],
    ["prepareFailed", stateWith({ ...bmp, usePicture: true, picture: null, prepared: { status: 1 } })],
    ["failed", stateWith({ prepared: preparedAs("photo.bmp"), converted: converted(1) })],
    ["bmpRefused", stateWith({ ...bmp, converted: converted(1) })],
    ["noBlack", stateWith({ ...bmp, converted: converted(0), panel: panel([0, 0]) })],
    ["noBlack", stateWith({ ...bmp, conversion: reverse, converted: converted(0), panel: panel([1, 1]) })],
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
});

test("number fields hold a whole number within their bounds", () => {
  const cases = [["64", 64], ["0", 1], ["400", 320], ["12.6", 13], ["", 7], ["abc", 7], ["-5", 1], ["1e3", 320]];
  for (const [text, expected] of cases) assert.equal(PageState.boundedNumber(text, 1, 320, 7), expected, text);
});

test("each panel preset is recognised by its size", () => {
  for (const [width, height] of PageState.PRESETS) assert.equal(PageState.presetOf(width, height), `${width}x${height}`);
  assert.equal(PageState.presetOf(64, 128), "");
  assert.equal(PageState.PRESETS.length, new Set(PageState.PRESETS.map(String)).size);
});

test("both languages have the same texts", () => {
  assert.deepEqual(Object.keys(TEXTS.ja).sort(), Object.keys(TEXTS.en).sort());
});
