// Measures the page: its size, the time from navigation until the tool is
// ready, and a 320 x 240 PNG decoded, prepared with each dithering and
// converted, as the page does it (warm: after a first run of each).
// Usage: node web/bench.js [page.html]
"use strict";
const fs = require("fs");
const path = require("path");
const { launch, openPage, pagePath } = require("./tests/support");

const page = path.resolve(process.argv[2] || pagePath);
const loads = 9;
const conversions = 30;
// The most a warm preparation and conversion may take, median.
const budgetMs = 20;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function readyTimes(browser) {
  const times = [];
  for (let i = 0; i < loads; i += 1) {
    const tab = await browser.context.newPage();
    // Notes when the page marks itself ready, counted from navigation start.
    await tab.addInitScript(() => {
      new MutationObserver((_, observer) => {
        if (document.body && document.body.classList.contains("ready")) {
          window.readyAt = performance.now();
          observer.disconnect();
        }
      }).observe(document, { attributes: true, subtree: true, attributeFilter: ["class"] });
    });
    await openPage(tab, `file://${page}`);
    times.push(await tab.evaluate(() => window.readyAt));
    await tab.close();
  }
  return times;
}

async function conversionTimes(tab, dithering) {
  return tab.evaluate(async ({ dithering, conversions }) => {
    // A 320 x 240 picture with gradients and edges.
    const canvas = new OffscreenCanvas(320, 240);
    const context = canvas.getContext("2d");
    const gradient = context.createRadialGradient(160, 120, 10, 160, 120, 200);
    gradient.addColorStop(0, "#fff");
    gradient.addColorStop(1, "#123");
    context.fillStyle = gradient;
    context.fillRect(0, 0, 320, 240);
    context.fillStyle = "#000";
    context.fillRect(40, 40, 80, 160);
    const png = new Uint8Array(await (await canvas.convertToBlob({ type: "image/png" })).arrayBuffer());
    const args = ["--dither", dithering];
    const run = async () => {
      const prepared = await talvorin.prepare(png, args, "bench.png");
      if (prepared.status !== 0) throw new Error(prepared.messages);
      const result = await talvorin.convert(prepared.file, [], prepared.outputName);
      if (result.status !== 0) throw new Error(result.console);
    };
    await run();
    const times = [];
    for (let i = 0; i < conversions; i += 1) {
      const start = performance.now();
      await run();
      times.push(performance.now() - start);
    }
    return times;
  }, { dithering, conversions });
}

(async () => {
  const browser = await launch();
  try {
    console.log(`page size: ${fs.statSync(page).size} bytes`);
    const ready = await readyTimes(browser);
    console.log(`page ready: median ${median(ready).toFixed(1)} ms, slowest ${Math.max(...ready).toFixed(1)} ms (${loads} loads)`);
    await openPage(browser.page, `file://${page}`);
    for (const dithering of ["none", "floyd-steinberg", "atkinson", "ordered"]) {
      const times = await conversionTimes(browser.page, dithering);
      console.log(`320 x 240 PNG, ${dithering}: median ${median(times).toFixed(1)} ms, ` +
        `slowest ${Math.max(...times).toFixed(1)} ms (${conversions} runs)`);
      if (median(times) > budgetMs) {
        console.log(`  over the ${budgetMs} ms budget`);
        process.exitCode = 1;
      }
    }
  } finally {
    await browser.close();
  }
})();
