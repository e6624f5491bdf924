// What the browser tests share: the page, a fresh Chromium, the native
// tool to compare with, and small BMP files made on the spot.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawnSync } = require("child_process");
const { chromium } = require("playwright-core");

const repository = path.resolve(__dirname, "../..");
const pagePath = process.env.TALVORIN_PAGE || path.join(repository, "build/web/web/talvorin.html");
const pageUrl = `file://${pagePath}`;

function temporaryFolder(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}

// Chromium from the system with a fresh profile; nothing may reach out.
async function launch(options = {}) {
  const profile = temporaryFolder("talvorin-chromium-");
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync"],
    acceptDownloads: true,
    ...options,
  });
  const page = context.pages()[0] || (await context.newPage());
  page.setDefaultTimeout(10000);
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  return {
    context,
    page,
    errors,
    async close() {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

async function openPage(page, url = pageUrl) {
  await page.goto(url);
  await page.waitForFunction(() => document.body.classList.contains("ready"));
}

// A native tool run in a folder of its own holding the input files
// ({name: bytes}), in a UTF-8 locale: its exit status, its standard output
// and error, and the one file it wrote, if any.
function runInFolder(variable, inputs, args, locale = "C.UTF-8") {
  const executable = process.env[variable];
  if (!executable) throw new Error(`${variable} must name the native executable`);
  const folder = temporaryFolder("talvorin-native-");
  try {
    for (const [name, bytes] of Object.entries(inputs)) fs.writeFileSync(path.join(folder, name), bytes);
    const run = spawnSync(path.resolve(executable), args, {
      cwd: folder,
      env: { ...process.env, LC_ALL: locale },
    });
    const written = fs.readdirSync(folder).filter((entry) => !(entry in inputs));
    const decode = (output) => new TextDecoder("utf-8", { fatal: true }).decode(output);
    return {
      status: run.status,
      stdout: decode(run.stdout),
      stderr: decode(run.stderr),
      output: written.length ? fs.readFileSync(path.join(folder, written[0])) : null,
      outputName: written.length ? written[0] : null,
    };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// talvorin on the same input, named the same.
function runNative(bytes, args, name = "image.bmp") {
  const { status, stdout, output, outputName } = runInFolder("TALVORIN_NATIVE", { [name]: bytes }, [name, ...args]);
  return { status, console: stdout, output, outputName };
}

// talvorin-prepare on the same picture, named the same, answering as
// talvorin.prepare does.
function runNativePrepare(bytes, args, name, locale) {
  const run = runInFolder("TALVORIN_PREPARE_NATIVE", { [name]: bytes }, [name, ...args], locale);
  return { status: run.status, messages: run.stdout + run.stderr, bmp: run.output, outputName: run.outputName };
}

// talvorin.convert in the page, with the bytes carried as base64.
async function convertInPage(page, cases) {
  const answers = await page.evaluate(async (list) => {
    const fromBase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    const toBase64 = (bytes) => btoa(Array.from(bytes, (b) => String.fromCharCode(b)).join(""));
    const results = [];
    for (const { bytes, args, name } of list) {
      const result = await talvorin.convert(fromBase64(bytes), args, name);
      results.push({ ...result, output: result.output && toBase64(result.output) });
    }
    return results;
  }, cases.map(({ bytes, args, name }) => ({ bytes: Buffer.from(bytes).toString("base64"), args, name })));
  return answers.map((answer) => ({ ...answer, output: answer.output && Buffer.from(answer.output, "base64") }));
}

// A BMP: bits 1 (palette entries [r, g, b], pixel(x, y) answers an index) or
// 24 (pixel(x, y) answers [r, g, b]); rows stored bottom-up.
function makeBmp({ width, height, bits = 1, palette = [[0, 0, 0], [255, 255, 255]], pixel }) {
  const rowBytes = Math.ceil((width * bits) / 32) * 4;
  const offset = 14 + 40 + (bits === 1 ? palette.length * 4 : 0);
  const bytes = Buffer.alloc(offset + rowBytes * height);
  bytes.write("BM", 0, "latin1");
  bytes.writeUInt32LE(bytes.length, 2);
  bytes.writeUInt32LE(offset, 10);
  bytes.writeUInt32LE(40, 14);
  bytes.writeInt32LE(width, 18);
  bytes.writeInt32LE(height, 22);
  bytes.writeUInt16LE(1, 26);
  bytes.writeUInt16LE(bits, 28);
  bytes.writeUInt32LE(rowBytes * height, 34);
  if (bits === 1) {
    bytes.writeUInt32LE(palette.length, 46);
    palette.forEach(([r, g, b], i) => bytes.set([b, g, r, 0], 54 + i * 4));
  }
  for (let y = 0; y < height; y += 1) {
    const row = offset + (height - 1 - y) * rowBytes;
    for (let x = 0; x < width; x += 1) {
      if (bits === 1) {
        if (pixel(x, y)) bytes[row + (x >> 3)] |= 0x80 >> (x & 7);
      } else {
        const [r, g, b] = pixel(x, y);
        bytes.set([b, g, r], row + x * 3);
      }
    }
  }
  return bytes;
}

// ImageMagick's convert, for pictures that the page has to prepare.
function magick(args) {
  const run = spawnSync("convert", args);
  if (run.status !== 0) throw new Error(`convert ${args.join(" ")}: ${run.stderr}`);
}

module.exports = { repository, pagePath, pageUrl, temporaryFolder, launch, openPage, runInFolder, runNative,
  runNativePrepare, convertInPage, makeBmp, magick };
