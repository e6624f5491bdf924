// The Arduino downloads: the image header that the SSD1306 example sketch
// includes, and that sketch made self-contained, with the image and the
// drawing code inside. Both are built from the repository's own files,
// which the page carries as they are.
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

  return { PANEL_HEIGHTS, imageHeader, text };
})();

if (typeof module === "object") module.exports = Sketch;
