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

  // memory: "" (const only), "PROGMEM" (AVR) or "__code" (SDCC).
  function text({ name, memory, defines, output }) {
    const values = Picture.parseByteList(output);
    const lines = [];
    if (memory === "PROGMEM") lines.push("#include <avr/pgmspace.h>", "");
    if (defines) {
      const upper = name.toUpperCase();
      lines.push(`#define ${upper}_WIDTH ${values[0] + 256 * values[1]}`);
      lines.push(`#define ${upper}_HEIGHT ${values[2] + 256 * values[3]}`, "");
    }
    const head = memory === "PROGMEM" ? `const unsigned char ${name}[] PROGMEM = {`
      : memory === "__code" ? `__code const unsigned char ${name}[] = {`
      : `const unsigned char ${name}[] = {`;
    lines.push(head, output.replace(/\r\n$/, "").replace(/\r\n/g, "\n"), "};", "");
    return lines.join("\n");
  }

  return { isValidName, nameFrom, text };
})();
