// The Arduino downloads, built with Debian's Arduino core and run on
// simavr's SSD1306: every panel pixel is checked against the BMP, decoded
// by Pillow (tests/panel/check_panel.py). The sketch is built as the
// Arduino IDE builds it, by arduino-builder (tests/panel/arduino_ide_test.sh,
// which also checks that copies broken on purpose are caught). The
// Adafruit_SSD1306 and U8g2 sketches are built against those libraries
// where their folder is there (TALVORIN_ARDUINO_LIBRARIES, by default
// ../shared/arduino-libraries beside the repository).
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { spawnSync } = require("child_process");
const { repository, pagePath, temporaryFolder, launch, openPage, makeBmp } = require("./support");
const Sketch = require("../sketch.js");

const folder = temporaryFolder("talvorin-arduino-");
test.after(() => fs.rmSync(folder, { recursive: true, force: true }));
const drawHeader = fs.readFileSync(path.join(repository, "draw/talvorin_draw.h"), "utf8");
const exampleSketch = fs.readFileSync(path.join(repository, "examples/arduino-ssd1306/arduino-ssd1306.ino"), "utf8");

function run(command, args, options = {}) {
  const result = spawnSync(command, args, { encoding: "utf8", ...options });
  assert.equal(result.status, 0, `${command} ${args.join(" ")}:\n${result.stdout}${result.stderr}`);
  return result.stdout;
}

function buildSimavrPanel() {
  const simavr = path.join(folder, "simavr_panel");
  if (!fs.existsSync(simavr)) {
    run("gcc", ["-Wall", "-Wextra", "-O2", "-I/usr/include/simavr", "-o", simavr,
      path.join(repository, "tests/panel/simavr_panel.c"), "-lsimavr", "-lsimavrparts"]);
  }
  return simavr;
}

const random = (seed) => () => ((seed = (seed * 1103515245 + 12345) >>> 0) >>> 16) & 1;

// A picture converted as it is, its dark pixels set, saved as splash.bmp so
// that the array and the sketch are named splash; then each library's
// sketch saved from the page: {library: {text, header}}.
async function librarySketches(bmp, panelHeight) {
  const browser = await launch({ locale: "en-US" });
  try {
    const { page } = browser;
    await openPage(page);
    await page.setInputFiles("#file", bmp);
    await page.waitForFunction(() => document.getElementById("output").value !== "");
    await page.selectOption("#lights", "dark");
    await page.selectOption("#sketch-panel", String(panelHeight));
    const sketches = {};
    for (const [library, layout] of [["adafruit", "adafruit"], ["u8g2", "xbm"]]) {
      await page.selectOption("#library", library);
      await page.waitForFunction((layout) => document.getElementById("result").getAttribute("aria-busy") === "false" &&
        document.getElementById("header-command-line").textContent.endsWith(`--layout ${layout}`), layout);
      const header = await page.$eval("#declaration", (element) => element.value);
      const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download-sketch")]);
      assert.equal(download.suggestedFilename(), "splash.ino");
      sketches[library] = { text: fs.readFileSync(await download.path(), "utf8"), header };
    }
    assert.deepEqual(browser.errors, []);
    return sketches;
  } finally {
    await browser.close();
  }
}

// Centred on the 128 x 64 panel: 61 x 23 starts at (33, 20).
const LIBRARY_CALLS = {
  adafruit: ["#include <Adafruit_SSD1306.h>", "Adafruit_SSD1306 display(128, 64, &Wire);",
    "display.drawBitmap(33, 20, splash, SPLASH_WIDTH, SPLASH_HEIGHT, SSD1306_WHITE);", "display.display();"],
  u8g2: ["#include <U8g2lib.h>", "U8G2_SSD1306_128X64_NONAME_F_HW_I2C u8g2(U8G2_R0);",
    "u8g2.drawXBMP(33, 20, SPLASH_WIDTH, SPLASH_HEIGHT, splash);", "u8g2.sendBuffer();"],
};
const libraries = path.resolve(process.env.TALVORIN_ARDUINO_LIBRARIES || path.join(repository, "../shared/arduino-libraries"));
const splash = path.join(folder, "splash.bmp");
fs.writeFileSync(splash, makeBmp({ width: 61, height: 23, pixel: random(5) }));

test("each library's sketch draws the page's header, in its layout, with the library's own call", async () => {
  const sketches = await librarySketches(splash, 64);
  for (const [library, calls] of Object.entries(LIBRARY_CALLS)) {
    const { text, header } = sketches[library];
    assert.match(header, new RegExp(`, ${library === "u8g2" ? "leftmost pixel in bit 0" : "leftmost pixel in bit 7"}`));
    assert.ok(text.includes(header), `${library}: the sketch holds the page's header`);
    for (const call of calls) assert.ok(text.includes(call), `${library}: no ${call} in\n${text}`);
    assert.doesNotMatch(text, /talvorin_draw/, library);
  }
  assert.throws(() => Sketch.librarySketch({ library: "u8g2", header: "", name: "splash", panelHeight: 64 }), /SPLASH_WIDTH/);
});

test("the Adafruit_SSD1306 and U8g2 sketches light exactly the picture's pixels on the panel", {
  skip: !fs.existsSync(libraries) && process.env.CI !== "true" && `${libraries} is missing: the libraries' sketches are not built`,
}, async () => {
  const simavr = buildSimavrPanel();
  const sketches = await librarySketches(splash, 64);
  for (const [library, { text }] of Object.entries(sketches)) {
    const sketch = path.join(folder, library, "splash");
    fs.mkdirSync(sketch, { recursive: true });
    fs.writeFileSync(path.join(sketch, "splash.ino"), text);
    const build = path.join(folder, library, "build");
    run("bash", [path.join(repository, "tests/panel/ide_build.sh"), sketch, build,
      path.join(path.dirname(pagePath), "arduino-library-cache"), libraries]);
    const screen = path.join(folder, library, "screen.pbm");
    run(simavr, [path.join(build, "splash.ino.elf"), "64", screen]);
    run("/usr/bin/python3", [path.join(repository, "tests/panel/check_library_panel.py"), screen, "128", "64",
      path.join(sketch, "splash.ino"), "--image", splash, "33", "20"]);
  }
});

test("a sketch is refused a panel it cannot drive, and parts it cannot find", () => {
  const parts = { output: "0x01,0x00,0x01,0x00,\r\n0x01\r\n", drawHeader, exampleSketch };
  assert.throws(() => Sketch.text({ ...parts, panelHeight: 48 }), RangeError);
  assert.throws(() => Sketch.text({ ...parts, panelHeight: 64, exampleSketch: "void setup() {}\n" }), /no line/);
  assert.throws(() => Sketch.text({ ...parts, panelHeight: 64, drawHeader: "/* nothing */" }), /implementation/);
  assert.equal(Sketch.imageHeader(parts.output),
    "#include <avr/pgmspace.h>\nstatic const unsigned char image[] PROGMEM = {\n0x01,0x00,0x01,0x00,\n0x01\n};\n");
});

test("the downloaded sketch, and the example with the downloaded image.h, show the picture on the panel", async () => {
  const simavr = buildSimavrPanel();
  const environment = { ...process.env, TALVORIN_ARDUINO_CACHE: path.join(path.dirname(pagePath), "arduino-cache") };

  const cases = [
    { label: "sketch, 50 x 20 on 128 x 64", download: "#download-sketch", height: 64, args: [],
      bmp: makeBmp({ width: 50, height: 20, pixel: random(7) }) },
    { label: "sketch, 45 x 21 /REV on 128 x 32", download: "#download-sketch", height: 32, args: ["/REV"],
      bmp: makeBmp({ width: 45, height: 21, pixel: random(11) }) },
    { label: "image.h with the example, the logo", download: "#download-header", height: 64, args: [],
      bmp: fs.readFileSync(path.join(repository, "samples/logo.bmp")) },
  ];
  const browser = await launch({ locale: "en-US" });
  try {
    const { page } = browser;
    await openPage(page);
    for (const [i, item] of cases.entries()) {
      const work = path.join(folder, `case-${i}`);
      fs.mkdirSync(work);
      const bmp = path.join(work, "image.bmp");
      fs.writeFileSync(bmp, item.bmp);
      await page.setInputFiles("#file", bmp);
      await page.selectOption("#lights", item.args.includes("/REV") ? "bright" : "dark");
      await page.selectOption("#sketch-panel", String(item.height));
      await page.waitForFunction(() => document.getElementById("result").getAttribute("aria-busy") === "false");
      const [download] = await Promise.all([page.waitForEvent("download"), page.click(item.download)]);
      const saved = path.join(work, download.suggestedFilename());
      await download.saveAs(saved);

      const sketchOnly = item.download === "#download-sketch";
      assert.equal(path.basename(saved), sketchOnly ? "image.ino" : "image.h", item.label);
      const rev = item.args.includes("/REV") ? ["--rev"] : [];
      if (sketchOnly) {
        // In a folder of its name, as the IDE keeps it, with nothing beside it.
        const sketch = path.join(work, "image");
        fs.mkdirSync(sketch);
        fs.renameSync(saved, path.join(sketch, "image.ino"));
        run("bash", [path.join(repository, "tests/panel/arduino_ide_test.sh"), sketch, String(item.height), bmp,
          path.join(work, "ide"), ...rev]);
        continue;
      }
      run("bash", [path.join(repository, "examples/arduino-ssd1306/build.sh"), saved, path.join(work, "build"),
        String(item.height)], { env: environment });
      const screen = path.join(work, "screen.pnm");
      run(simavr, [path.join(work, "build/firmware.elf"), String(item.height), screen]);
      run("/usr/bin/python3", [path.join(repository, "tests/panel/check_panel.py"), screen, "128", String(item.height),
        bmp, ...rev]);
    }
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});
