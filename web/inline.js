// Builds the one-file page: every <link rel="stylesheet" href> and
// <script src> of the template is replaced by the file's contents, so the
// result opens from disk without a server. A <script type="text/plain">
// carries a text file that the page reads as it is (the Arduino sketch's
// parts, the font module's script), or a binary file gzipped in base64 (the
// font module's WebAssembly).
// Usage: node inline.js TEMPLATE MODULE_JS FONT_MODULE_JS OUTPUT
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const [template, moduleScript, fontModuleScript, output] = process.argv.slice(2);
const folder = path.dirname(template);
const built = {
  "talvorin_module.js": moduleScript,
  "talvorin_font_module.js": fontModuleScript,
  "talvorin_font_module.wasm": fontModuleScript.replace(/\.js$/, ".wasm"),
};

function source(name) {
  const file = built[name] || path.join(folder, name);
  if (file.endsWith(".wasm")) return zlib.gzipSync(fs.readFileSync(file), { level: 9 }).toString("base64");
  return fs.readFileSync(file, "utf8");
}

// "</" would end the element early inside an inlined script or style.
const html = fs
  .readFileSync(template, "utf8")
  .replace(/<link rel="stylesheet" href="([^"]+)">/g, (_, name) =>
    `<style>\n${source(name).replace(/<\//g, "<\\/")}</style>`)
  .replace(/<script src="([^"]+)"><\/script>/g, (_, name) =>
    `<script>\n${source(name).replace(/<\/(script)/gi, "<\\/$1")}</script>`)
  .replace(/<script type="text\/plain" id="([^"]+)" src="([^"]+)"><\/script>/g, (_, id, name) => {
    const text = source(name);
    if (/<\/script/i.test(text)) throw new Error(`${name} would end its element early`);
    return `<script type="text/plain" id="${id}">${text}</script>`;
  });
if (/<(script|link)[^>]+(src|href)=/.test(html)) throw new Error("a file was left out of the page");
fs.writeFileSync(output, html);
