// The tool's byte list wrapped into a C declaration ready to paste: an
// array with optional program-memory placement and size #defines.
"use strict";

const Declaration = (() => {
  function isValidName(name) {
    return /^[A-Za-z_][A-Za-z0-9_]*$/.test(name);
  }

  // An array name from a file name: its stem with other characters as _.
  function nameFrom(fileName) {
    const stem = fileName.replace(/\.[^.]*$/, "").replace(/[^A-Za-z0-9_]/g, "_");
    return /^[A-Za-z_]/.test(stem) ? stem : `image_${stem}`;
  }

  // memory: "" (const only), "PROGMEM" (AVR) or "__code" (SDCC); width and
  // height are the image's, as the output's header gives them.
  function text({ name, memory, defines, output, width, height }) {
    const lines = [];
    if (memory === "PROGMEM") lines.push("#include <avr/pgmspace.h>", "");
    if (defines) {
      const upper = name.toUpperCase();
      lines.push(`#define ${upper}_WIDTH ${width}`, `#define ${upper}_HEIGHT ${height}`, "");
    }
    const head = memory === "PROGMEM" ? `const unsigned char ${name}[] PROGMEM = {`
      : memory === "__code" ? `__code const unsigned char ${name}[] = {`
      : `const unsigned char ${name}[] = {`;
    lines.push(head, output.replace(/\r\n$/, "").replace(/\r\n/g, "\n"), "};", "");
    return lines.join("\n");
  }

  return { isValidName, nameFrom, text };
})();

if (typeof module === "object") module.exports = Declaration;
