// The page as a user drives it: pictures in, one-bit BMP and C source out,
// and the command line agreeing with both.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { repository, temporaryFolder, launch, openPage, runNative, runNativePrepare, makeBmp, magick } =
  require("./support");

const folder = temporaryFolder("talvorin-pictures-");
const photo = path.join(folder, "photo.png");
magick(["-size", "400x300", "radial-gradient:white-black", "-fill", "black", "-draw", "circle 100,150 100,80",
  "-fill", "white", "-draw", "rectangle 250,60 360,240", photo]);
// A black 10 x 10 square at columns 2-11, rows 5-14 on a transparent 40 x 30.
const square = path.join(folder, "square.png");
magick(["-size", "40x30", "xc:none", "-fill", "black", "-draw", "rectangle 2,5 11,14", square]);
test.after(() => fs.rmSync(folder, { recursive: true, force: true }));

async function settled(page) {
  await page.waitForFunction(() => document.getElementById("result").getAttribute("aria-busy") === "false");
}

async function choose(page, file) {
  await page.setInputFiles("#file", file);
  await settled(page);
}

// Changes one control and waits for the new result.
async function set(page, selector, value) {
  const kind = await page.$eval(selector, (element) => element.type);
  if (kind === "checkbox") await page.setChecked(selector, value);
  else if (kind === "radio") await page.check(selector);
  else if (kind.startsWith("select")) await page.selectOption(selector, value);
  else await page.fill(selector, String(value));
  await settled(page);
}

async function saved(page, button) {
  const [download] = await Promise.all([page.waitForEvent("download"), page.click(button)]);
  return { name: download.suggestedFilename(), bytes: fs.readFileSync(await download.path()) };
}

// The lit pixels of a byte list in C, independent of the page's reading.
function litPixels(cText) {
  const values = cText.match(/0x[0-9A-F]{2}|\d+/g).map(Number);
  const width = values[0] + 256 * values[1];
  const height = values[2] + 256 * values[3];
  const lit = [];
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      if ((values[4 + (y >> 3) * width + x] >> (y & 7)) & 1) lit.push([x, y]);
    }
  }
  return { width, height, lit };
}

async function pageOutput(page) {
  return {
    status: await page.$eval("#status", (element) => ({ text: element.textContent, failed: element.classList.contains("failed") })),
    console: await page.$eval("#console", (element) => element.textContent),
    c: await page.$eval("#output", (element) => element.value),
  };
}

test("a picture through each size, threshold and dithering; the command lines shown do the same", async () => {
  // Fitted into a panel first, then a preset stretched and one uncut,
  // the picture's own size, a threshold of 90, then each dithering.
  const steps = [
    [[], [128, 64]],
    [[["#preset", "96x16"], ["#scale", "stretch"]], [96, 16]],
    [[["#preset", "320x240"], ["#scale", "none"]], [320, 240]],
    [[['input[name="size"][value="own"]', true]], [320, 240]],
    [[["#auto-threshold", false], ["#threshold", 90]], [320, 240]],
    [[["#dithering", "floyd-steinberg"], ['input[name="size"][value="exact"]', true], ["#preset", "128x64"],
      ["#scale", "fit"]], [128, 64]],
    [[["#dithering", "atkinson"]], [128, 64]],
    [[["#dithering", "ordered"]], [128, 64]],
    [[["#levels", "given"], ["#levels-black", 40], ["#levels-white", 200]], [128, 64]],
    [[["#brightness", 30]], [128, 64]],
    [[["#levels", "auto"]], [128, 64]],
    [[["#contrast", -40]], [128, 64]],
    [[["#gamma", 2.2]], [128, 64]],
    [[["#lights", "dark"]], [128, 64]],
  ];
  const seen = new Set();
  // Chromium lets a page start only so many downloads of one file, so each
  // step starts from a fresh page with the changes of the steps before it.
  for (let last = 0; last < steps.length; last += 1) {
    const browser = await launch({ locale: "en-US" });
    const { page } = browser;
    try {
      await openPage(page);
      await choose(page, photo);
      await set(page, "#decimal", true);
      await set(page, "#per-line-width", false);
      await set(page, "#per-line", 16);
      // By default the panel lights the picture's bright parts.
      if (last === 0) {
        assert.equal(await page.textContent("#command-line"),
          "talvorin-prepare photo.png --size 128x64 --invert\ntalvorin photo.bmp /DEC /16");
      }
      for (const [changes] of steps.slice(0, last + 1)) {
        for (const [selector, value] of changes) await set(page, selector, value);
      }
      const size = steps[last][1];
      const shown = await pageOutput(page);
      assert.equal(shown.status.failed, false, shown.status.text);
      const [prepareLine, convertLine] = (await page.textContent("#command-line")).split("\n");
      const bmp = await saved(page, "#download-bmp");
      assert.equal(bmp.name, "photo.bmp");
      const [, input, ...prepareArgs] = prepareLine.split(" ");
      const prepared = runNativePrepare(fs.readFileSync(photo), prepareArgs, input);
      assert.equal(prepared.status, 0, prepared.messages);
      assert.deepEqual(prepared.bmp, bmp.bytes, prepareLine);
      const [, bmpName, ...args] = convertLine.split(" ");
      assert.equal(bmpName, bmp.name);
      const native = runNative(bmp.bytes, args, bmp.name);
      assert.equal(native.status, 0);
      assert.equal(shown.console, prepared.messages + native.console);
      // A text area shows line ends as LF; the saved file keeps them.
      assert.equal(shown.c, native.output.toString("latin1").replace(/\r\n/g, "\n"));
      const c = await saved(page, "#download-output");
      assert.equal(c.name, "photo.c");
      assert.deepEqual(c.bytes, native.output);
      const { width, height } = litPixels(shown.c);
      assert.deepEqual([width, height], size, prepareLine);
      assert.ok(!seen.has(shown.c), `the result changes with ${prepareLine}`);
      seen.add(shown.c);
      assert.deepEqual(browser.errors, []);
    } finally {
      await browser.close();
    }
  }
});

test("turning, flipping, inverting and transparency shape the one-bit image", async () => {
  const browser = await launch({ locale: "en-US" });
  const { page } = browser;
  const squareAt = (x0, y0, x1, y1) => {
    const lit = [];
    for (let y = y0; y <= y1; y += 1) for (let x = x0; x <= x1; x += 1) lit.push([x, y]);
    return lit;
  };
  const check = async (width, height, lit, label) => {
    const shown = litPixels(await page.$eval("#output", (element) => element.value));
    assert.deepEqual([shown.width, shown.height], [width, height], label);
    assert.deepEqual(shown.lit.sort(), lit.sort(), label);
  };
  try {
    await openPage(page);
    await choose(page, square);
    await set(page, "#lights", "dark");
    await set(page, 'input[name="size"][value="own"]', true);
    await check(40, 30, squareAt(2, 5, 11, 14), "over white");
    await set(page, "#flip-x", true);
    await check(40, 30, squareAt(28, 5, 37, 14), "flipped left-right");
    await set(page, "#flip-x", false);
    await set(page, "#flip-y", true);
    await check(40, 30, squareAt(2, 15, 11, 24), "flipped top-bottom");
    await set(page, "#flip-y", false);
    await set(page, "#rotate", "90");
    await check(30, 40, squareAt(15, 2, 24, 11), "turned 90° clockwise");
    await set(page, "#rotate", "180");
    await check(40, 30, squareAt(28, 15, 37, 24), "turned 180°");
    await set(page, "#rotate", "0");
    await set(page, "#lights", "bright");
    assert.equal(litPixels(await page.$eval("#output", (element) => element.value)).lit.length, 1200 - 100, "inverted");
    await set(page, "#lights", "dark");
    await set(page, "#background", "black");
    await check(40, 30, squareAt(0, 0, 39, 29), "over black");
    await set(page, "#background", "white");
    await set(page, 'input[name="size"][value="exact"]', true);
    await set(page, "#width", 80);
    await set(page, "#height", 60);
    await check(80, 60, squareAt(4, 10, 23, 29), "fitted to an exact size");
    await set(page, "#height", 90);
    await check(80, 90, squareAt(4, 25, 23, 44), "fitted and padded");
    await set(page, "#scale", "stretch");
    await check(80, 90, squareAt(4, 15, 23, 44), "stretched");
    await set(page, "#scale", "none");
    await set(page, "#width", 20);
    await set(page, "#height", 20);
    await check(20, 20, squareAt(0, 0, 1, 9), "cropped around the middle");
  } finally {
    await browser.close();
  }
});

test("a failure says what to do and leaves the page usable", async () => {
  const browser = await launch({ locale: "en-US" });
  const { page } = browser;
  const empty = path.join(folder, "empty.png");
  fs.writeFileSync(empty, "");
  const notes = path.join(folder, "notes.txt");
  fs.writeFileSync(notes, "not a picture");
  const wideBmp = path.join(folder, "wide.bmp");
  fs.writeFileSync(wideBmp, makeBmp({ width: 400, height: 300, bits: 24, pixel: (x, y) => (x < y ? [0, 0, 0] : [250, 250, 250]) }));
  try {
    await openPage(page);
    await set(page, "#lights", "dark");
    await choose(page, empty);
    assert.deepEqual((await pageOutput(page)).status, { text: "The file is empty. Choose a picture file.", failed: true });
    await choose(page, notes);
    let shown = await pageOutput(page);
    assert.match(shown.status.text, /^Not a picture/);
    assert.equal(shown.console, "notes.txt: not a PNG, JPEG, GIF, WebP or BMP picture\n");
    assert.equal(shown.c, "");
    await set(page, 'input[name="size"][value="own"]', true);

    // A BMP the tool refuses: its own report, then the offer to prepare it.
    await choose(page, wideBmp);
    shown = await pageOutput(page);
    assert.equal(shown.status.failed, true);
    assert.match(shown.status.text, /talvorin cannot convert this BMP/);
    assert.equal(shown.console, runNative(fs.readFileSync(wideBmp), [], "wide.bmp").console);
    assert.match(shown.console, /2色のBMPではありません\.\n$/);
    await page.click("#prepare-bmp");
    await settled(page);
    shown = await pageOutput(page);
    assert.equal(shown.status.failed, false);
    assert.deepEqual([litPixels(shown.c).width, litPixels(shown.c).height], [320, 240]);

    // Two greys convert to nothing lit: said, and cured by preparing it.
    const greys = path.join(folder, "greys.bmp");
    fs.writeFileSync(greys, makeBmp({ width: 16, height: 8, palette: [[0x29, 0x29, 0x29], [0xfb, 0xfb, 0xfb]], pixel: (x) => x % 2 }));
    await choose(page, greys);
    shown = await pageOutput(page);
    assert.match(shown.status.text, /no pixel is exactly black/);
    assert.equal(litPixels(shown.c).lit.length, 0);
    await page.click("#prepare-bmp");
    await settled(page);
    shown = await pageOutput(page);
    assert.equal(shown.status.failed, false);
    assert.equal(litPixels(shown.c).lit.length, 64);

    // An image without pixels converts to its header alone.
    const hollow = path.join(folder, "hollow.bmp");
    fs.writeFileSync(hollow, makeBmp({ width: 0, height: 8, pixel: () => 0 }));
    await choose(page, hollow);
    shown = await pageOutput(page);
    assert.equal(shown.status.failed, false, shown.status.text);
    assert.equal(shown.c, "0x00,0x00,0x08,0x00\n");

    // A size beyond the tool's limit is held to it.
    await choose(page, photo);
    await set(page, 'input[name="size"][value="exact"]', true);
    await set(page, "#width", 400);
    await set(page, "#height", 300);
    await page.focus("#choose");
    assert.deepEqual([await page.inputValue("#width"), await page.inputValue("#height")], ["320", "240"]);
    assert.equal(await page.textContent("#command-line"), "talvorin-prepare photo.png --size 320x240\ntalvorin photo.bmp");
    shown = await pageOutput(page);
    assert.equal(shown.status.failed, false);
    assert.deepEqual([litPixels(shown.c).width, litPixels(shown.c).height], [320, 240]);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});

test("a damaged picture is called corrupt or truncated, by the format its first bytes show", async () => {
  const whole = (name, format) => {
    const file = path.join(folder, name);
    magick([photo, "-resize", "80x60", `${format}:${file}`]);
    return fs.readFileSync(file);
  };
  const cases = [
    ["cut.png", whole("whole.png", "PNG24"), "PNG"],
    ["cut.jpg", whole("whole.jpg", "JPEG"), "JPEG"],
    ["cut.gif", whole("whole.gif", "GIF"), "GIF"],
    ["cut.webp", whole("whole.webp", "WEBP"), "WebP"],
  ];
  for (const [language, locale, statusText, consoleText] of [
    ["en", "en-US", "Corrupt or truncated picture: the file starts as a {format} picture",
      "{name}: corrupt or truncated picture (the browser cannot decode this {format})\n"],
    ["ja", "ja-JP", "画像が壊れているか途中で切れています: {format} の画像として始まっています",
      "{name}: 画像が壊れているか途中で切れています (the browser cannot decode this {format})\n"],
  ]) {
    const browser = await launch({ locale });
    try {
      await openPage(browser.page);
      for (const [name, bytes, format] of cases) {
        // Half the file: the header is there, half the pixels are not.
        const file = path.join(folder, name);
        fs.writeFileSync(file, bytes.subarray(0, bytes.length >> 1));
        await choose(browser.page, file);
        const shown = await pageOutput(browser.page);
        const fill = (text) => text.replace("{format}", format).replace("{name}", name);
        assert.equal(shown.status.failed, true, `${language} ${name}`);
        assert.ok(shown.status.text.startsWith(fill(statusText)), `${language} ${name}: ${shown.status.text}`);
        assert.equal(shown.console, fill(consoleText), `${language} ${name}`);
        assert.equal(shown.c, "");
      }
      assert.deepEqual(browser.errors, []);
    } finally {
      await browser.close();
    }
  }
});

test("a picture too large for the page is refused from its header, before any decoding", async () => {
  // Headers alone, each claiming 20000 x 20000 (400 megapixels).
  const be32 = (value) => [value >>> 24, (value >> 16) & 255, (value >> 8) & 255, value & 255];
  const le = (value, bytes) => Array.from({ length: bytes }, (_, i) => (value >>> (8 * i)) & 255);
  const cases = [
    ["huge.png", [0x89, 0x50, 0x4e, 0x47, 13, 10, 26, 10, ...be32(13), ...Buffer.from("IHDR"), ...be32(20000), ...be32(20000), 8, 6, 0, 0, 0]],
    ["huge.jpg", [0xff, 0xd8, 0xff, 0xc0, 0, 17, 8, 20000 >> 8, 20000 & 255, 20000 >> 8, 20000 & 255, 3]],
    ["huge.gif", [...Buffer.from("GIF89a"), ...le(20000, 2), ...le(20000, 2), 0, 0, 0]],
    ["huge.webp", [...Buffer.from("RIFF"), ...le(22, 4), ...Buffer.from("WEBPVP8X"), ...le(10, 4), 0, 0, 0, 0, ...le(19999, 3), ...le(19999, 3)]],
    ["huge.bmp", [...Buffer.from("BM"), ...le(54, 4), 0, 0, 0, 0, ...le(54, 4), ...le(40, 4), ...le(20000, 4), ...le(20000, 4), 1, 0, 24, 0, ...new Array(24).fill(0)]],
  ];
  const browser = await launch({ locale: "en-US" });
  try {
    await openPage(browser.page);
    for (const [name, bytes] of cases) {
      const file = path.join(folder, name);
      fs.writeFileSync(file, Buffer.from(bytes));
      await choose(browser.page, file);
      if (name.endsWith(".bmp")) {
        await browser.page.click("#prepare-bmp");
        await settled(browser.page);
      }
      const shown = await pageOutput(browser.page);
      assert.deepEqual(shown.status, { failed: true, text: "Picture too large: 20000 × 20000 pixels is more than the " +
        "100,000,000 pixels this page can hold. Make it smaller first." }, name);
      // The module reads a BMP itself, and says what the command says.
      if (name.endsWith(".bmp")) {
        assert.equal(shown.console, runNativePrepare(Buffer.from(bytes), ["--size", "128x64"], name).messages, name);
      } else {
        assert.match(shown.console, new RegExp(`^${name.replace(".", "\\.")}: picture too large to decode safely \\(`), name);
      }
    }
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});

// The values of a C array or byte list, in order.
const values = (text) => (text.match(/0x[0-9A-F]{2}/gi) || []).map((value) => Number(value));

test("the image header is talvorin-prepare's own in each layout, and its command line says how", async () => {
  const browser = await launch({ locale: "en-US" });
  const { page } = browser;
  try {
    await openPage(page);
    await browser.context.grantPermissions(["clipboard-read", "clipboard-write"]);
    const layouts = [["talvorin", "mmp"], ["adafruit", "adafruit"], ["u8g2", "xbm"]];
    // A BMP converted as it is (its bright parts lit by /REV), and a photo
    // prepared with dithering.
    for (const [file, array, dither] of [[path.join(repository, "samples/logo.bmp"), "logo"], [photo, "photo", "atkinson"]]) {
      await choose(page, file);
      if (dither) await set(page, "#dithering", dither);
      const input = path.basename(file);
      for (const [library, layout] of layouts) {
        await set(page, "#library", library);
        const label = `${input}, ${layout}`;
        const [tool, first, ...args] = (await page.textContent("#header-command-line")).split(" ");
        assert.deepEqual([tool, first, ...args.slice(-4)], ["talvorin-prepare", input, "-o", `${array}.h`, "--layout", layout], label);
        const native = runNativePrepare(fs.readFileSync(file), args, input);
        assert.equal(native.status, 0, `${label}: ${native.messages}`);
        const header = await saved(page, "#download-header");
        assert.equal(header.name, `${array}.h`, label);
        assert.ok(header.bytes.equals(native.bmp), `${label}: the page's header differs from the command's`);
        assert.equal(await page.$eval("#declaration", (element) => element.value), native.bmp.toString("utf8"), label);
        assert.equal(await page.textContent("#header-name"), `${array}.h`, label);
        // talvorin_draw's layout holds the very bytes that talvorin gave.
        if (layout === "mmp") assert.deepEqual(values(native.bmp.toString("utf8")), values(await page.$eval("#output", (e) => e.value)), label);
      }
    }
    const header = await page.$eval("#declaration", (element) => element.value);
    const copied = async (button) => {
      await page.click(button);
      await page.waitForFunction((id) => document.querySelector(id).textContent === "Copied", button);
      return page.evaluate(() => navigator.clipboard.readText());
    };
    assert.equal(await copied("#copy-declaration"), header);
    assert.equal(await copied("#copy-output"), await page.$eval("#output", (element) => element.value));

    // A name of one's own names the array and the file; a name that is no
    // identifier makes no header.
    await set(page, "#array-name", "splash");
    assert.match(await page.textContent("#header-command-line"), / -o splash\.h --layout xbm$/);
    assert.match(await page.$eval("#declaration", (element) => element.value), /\nstatic const unsigned char splash\[/);
    await set(page, "#array-name", "2bad");
    assert.equal(await page.isVisible("#name-warning"), true);
    assert.equal(await page.$eval("#declaration", (element) => element.value), "");
    assert.equal(await page.textContent("#header-command-line"), "");
    assert.equal(await page.isDisabled("#download-header"), true);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});

test("a picture dropped or pasted is converted like a chosen one", async () => {
  const browser = await launch({ locale: "en-US" });
  const { page } = browser;
  try {
    await openPage(page);
    for (const [event, name] of [["drop", "dropped.bmp"], ["paste", "pasted.bmp"]]) {
      await page.evaluate(({ event, name, bytes }) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([Uint8Array.from(bytes)], name));
        const target = document.getElementById("drop");
        if (event === "drop") {
          target.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
        } else {
          target.dispatchEvent(new ClipboardEvent("paste", { clipboardData: transfer, bubbles: true, cancelable: true }));
        }
      }, { event, name, bytes: [...makeBmp({ width: 8, height: 8, pixel: (x) => x % 2 })] });
      await settled(page);
      // Converted as it is: the bright parts lit by /REV.
      assert.equal(await page.textContent("#command-line"), `talvorin ${name} /REV`);
      assert.equal(await page.$eval("#output", (element) => element.value),
        "0x08,0x00,0x08,0x00,\n0x00,0xFF,0x00,0xFF,0x00,0xFF,0x00,0xFF\n");
    }
  } finally {
    await browser.close();
  }
});

test("Japanese in a Japanese browser, and switchable", async () => {
  const browser = await launch({ locale: "ja-JP" });
  const { page } = browser;
  try {
    await openPage(page);
    assert.equal(await page.getAttribute("html", "lang"), "ja");
    assert.equal(await page.textContent("#choose"), "画像を選ぶ…");
    await page.selectOption("#language", "en");
    assert.equal(await page.getAttribute("html", "lang"), "en");
    assert.equal(await page.textContent("#choose"), "Choose a picture…");
  } finally {
    await browser.close();
  }
});
