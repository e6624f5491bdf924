// The Arduino downloads, built with Debian's Arduino core and run on
// simavr's SSD1306: every panel pixel is checked against the BMP, decoded
// by Pillow (tests/panel/check_panel.py). The sketch is built as the
// Arduino IDE builds it, by arduino-builder (tests/panel/arduino_ide_test.sh,
// which also checks that copies broken on purpose are caught).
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

test("a sketch is refused a panel it cannot drive, and parts it cannot find", () => {
  const parts = { output: "0x01,0x00,0x01,0x00,\r\n0x01\r\n", drawHeader, exampleSketch };
  assert.throws(() => Sketch.text({ ...parts, panelHeight: 48 }), RangeError);
  assert.throws(() => Sketch.text({ ...parts, panelHeight: 64, exampleSketch: "void setup() {}\n" }), /no line/);
  assert.throws(() => Sketch.text({ ...parts, panelHeight: 64, drawHeader: "/* nothing */" }), /implementation/);
  assert.equal(Sketch.imageHeader(parts.output),
    "#include <avr/pgmspace.h>\nstatic const unsigned char image[] PROGMEM = {\n0x01,0x00,0x01,0x00,\n0x01\n};\n");
});

test("the downloaded sketch, and the example with the downloaded image.h, show the picture on the panel", async () => {
  const simavr = path.join(folder, "simavr_panel");
  run("gcc", ["-Wall", "-Wextra", "-O2", "-I/usr/include/simavr", "-o", simavr,
    path.join(repository, "tests/panel/simavr_panel.c"), "-lsimavr", "-lsimavrparts"]);
  const environment = { ...process.env, TALVORIN_ARDUINO_CACHE: path.join(path.dirname(pagePath), "arduino-cache") };

  const random = (seed) => () => ((seed = (seed * 1103515245 + 12345) >>> 0) >>> 16) & 1;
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
