// The Arduino sketches: the SSD1306 example sketch made self-contained,
// with the image and the drawing code inside, built from the repository's
// own files, which the page carries as they are; and sketches that draw
// talvorin-prepare's image header with Adafruit_SSD1306 or U8g2.
"use strict";

const Sketch = (() => {
  const PANEL_HEIGHTS = [64, 32];

  // talvorin's values wrapped as the example's image.h: in flash, named image.
  function imageHeader(output) {
    const values = output.replace(/\r\n/g, "\n").replace(/\n$/, "");
    return `#include <avr/pgmspace.h>\nstatic const unsigned char image[] PROGMEM = {\n${values}\n};\n`;
  }

  function without(text, line) {
    const lines = text.split("\n");
    const at = lines.indexOf(line);
    if (at < 0) throw new Error(`the example sketch has no line ${line}`);
    return [...lines.slice(0, at), ...lines.slice(at + 1)].join("\n");
  }

  // The example sketch with its two includes replaced by what they bring:
  // the drawing header's declarations first, the sketch's own code next, and
  // the drawing code at the end. The Arduino IDE declares every function of
  // the file again before the first one; the drawing code's static helpers
  // stand outside any extern "C", so those declarations match them.
  function text({ output, panelHeight, drawHeader, exampleSketch }) {
    if (!PANEL_HEIGHTS.includes(panelHeight)) throw new RangeError(`no 128 x ${panelHeight} panel`);
    const split = drawHeader.indexOf("#ifdef TALVORIN_DRAW_IMPLEMENTATION");
    if (split < 0) throw new Error("the drawing header has no implementation part");
    const sketch = without(without(exampleSketch, "#include <talvorin_draw.h>"), '#include "image.h"');
    return [
      `// A self-contained sketch from the talvorin page for a 128 x ${panelHeight} SSD1306 on I2C.`,
      `#define PANEL_HEIGHT ${panelHeight}`,
      "",
      imageHeader(output),
      drawHeader.slice(0, split),
      sketch,
      "",
      "// The drawing code; the image lies in flash.",
      "#define TALVORIN_READ_BYTE(address) pgm_read_byte(address)",
      "#define TALVORIN_DRAW_IMPLEMENTATION",
      drawHeader.slice(split),
    ].join("\n");
  }

  // The SSD1306 constructors of U8g2 with the whole frame in RAM.
  const U8G2_PANELS = { 64: "U8G2_SSD1306_128X64_NONAME_F_HW_I2C", 32: "U8G2_SSD1306_128X32_UNIVISION_F_HW_I2C" };

  // The picture centred on the panel, the spare pixels rounded down, as the
  // example sketch places it.
  function placing(panelHeight, width, height) {
    return [Math.floor((128 - width) / 2), Math.floor((panelHeight - height) / 2)];
  }

  // The picture's size as the header's NAME_WIDTH and NAME_HEIGHT give it.
  function headerSize(header, upper) {
    return ["WIDTH", "HEIGHT"].map((side) => {
      const found = header.match(new RegExp(`^#define ${upper}_${side} (\\d+)$`, "m"));
      if (!found) throw new Error(`the image header has no ${upper}_${side}`);
      return Number(found[1]);
    });
  }

  // A sketch that draws the image header (talvorin-prepare's, in the
  // library's layout, its array `name`) with the library's own call.
  function librarySketch({ library, header, name, panelHeight }) {
    if (!PANEL_HEIGHTS.includes(panelHeight)) throw new RangeError(`no 128 x ${panelHeight} panel`);
    const upper = name.toUpperCase();
    const [x, y] = placing(panelHeight, ...headerSize(header, upper));
    // U8g2 takes unsigned places: a picture larger than the panel starts at
    // its edge instead of wrapping off the panel.
    const [ux, uy] = [Math.max(0, x), Math.max(0, y)];
    const lines = {
      adafruit: [
        "#include <Adafruit_SSD1306.h>",
        "",
        header,
        `Adafruit_SSD1306 display(128, ${panelHeight}, &Wire);`,
        "",
        "void setup() {",
        "  if (!display.begin(SSD1306_SWITCHCAPVCC, 0x3C)) {",
        "    for (;;) {}  // no RAM for the frame buffer: stop here",
        "  }",
        "  display.clearDisplay();",
        `  display.drawBitmap(${x}, ${y}, ${name}, ${upper}_WIDTH, ${upper}_HEIGHT, SSD1306_WHITE);`,
        "  display.display();",
        "}",
      ],
      u8g2: [
        "#include <U8g2lib.h>",
        "#include <Wire.h>",
        "",
        header,
        `${U8G2_PANELS[panelHeight]} u8g2(U8G2_R0);`,
        "",
        "void setup() {",
        "  u8g2.begin();",
        "  u8g2.clearBuffer();",
        `  u8g2.drawXBMP(${ux}, ${uy}, ${upper}_WIDTH, ${upper}_HEIGHT, ${name});`,
        "  u8g2.sendBuffer();",
        "}",
      ],
    }[library];
    if (!lines) throw new RangeError(`no sketch for ${library}`);
    const about = { adafruit: "Adafruit_SSD1306", u8g2: "U8g2" }[library];
    return [`// A sketch from the talvorin page: ${name} on a 128 x ${panelHeight} SSD1306 on I2C, drawn by ${about}.`,
      ...lines, "", "void loop() {}", ""].join("\n");
  }

  return { PANEL_HEIGHTS, imageHeader, text, librarySketch };
})();

if (typeof module === "object") module.exports = Sketch;
