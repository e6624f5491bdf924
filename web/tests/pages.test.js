// One self-contained file: the page works from disk and over HTTP and asks
// for nothing else; a screenshot of it is left under build/.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const http = require("http");
const path = require("path");
const { repository, pagePath, pageUrl, launch, openPage, makeBmp } = require("./support");

const checker = makeBmp({ width: 10, height: 9, pixel: (x, y) => (x + y) % 2 });

async function convertsAt(url) {
  const browser = await launch();
  const requests = [];
  browser.page.on("request", (request) => requests.push(request.url()));
  try {
    await openPage(browser.page, url);
    const answer = await browser.page.evaluate(async (bytes) => {
      const result = await talvorin.convert(Uint8Array.from(bytes), ["/DEC"]);
      return { status: result.status, output: new TextDecoder().decode(result.output) };
    }, [...checker]);
    assert.deepEqual(answer, {
      status: 0,
      output: "10,0,9,0,\r\n85,170,85,170,85,170,85,170,85,170,\r\n1,0,1,0,1,0,1,0,1,0\r\n",
    });
    assert.deepEqual(requests, [url], "the page asks for nothing but itself");
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
}

test("opened from disk, in one file under 1 MB", async () => {
  assert.ok(fs.statSync(pagePath).size < 1000 * 1000, `${fs.statSync(pagePath).size} bytes`);
  await convertsAt(pageUrl);
});

test("served over HTTP", async () => {
  const server = http.createServer((request, response) => {
    if (request.url !== "/talvorin.html") {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
    fs.createReadStream(pagePath).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  try {
    await convertsAt(`http://127.0.0.1:${server.address().port}/talvorin.html`);
  } finally {
    server.close();
  }
});

test("the page fits a 360 px window and a desktop one; screenshots beside it", async () => {
  const folder = path.join(path.dirname(pagePath), "screenshots");
  fs.mkdirSync(folder, { recursive: true });
  for (const [label, width] of [["narrow", 360], ["desktop", 1280]]) {
    const browser = await launch({ locale: "ja-JP", viewport: { width, height: 900 } });
    try {
      await openPage(browser.page);
      await browser.page.setInputFiles("#file", path.join(repository, "samples/logo.bmp"));
      await browser.page.waitForFunction(() => document.getElementById("result").getAttribute("aria-busy") === "false");
      // Nothing sticks out sideways.
      const overflow = await browser.page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
      assert.ok(overflow <= 0, `${label}: ${overflow} px too wide`);
      await browser.page.screenshot({ path: path.join(folder, `page-${label}.png`), fullPage: true });
    } finally {
      await browser.close();
    }
  }
});

test("on a phone the preview stays in view down to the last control; screenshots beside it", async () => {
  const folder = path.join(path.dirname(pagePath), "screenshots");
  fs.mkdirSync(folder, { recursive: true });
  const browser = await launch({ locale: "ja-JP", viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  const { page } = browser;
  try {
    await openPage(page);
    await page.setInputFiles("#file", path.join(repository, "samples/logo.bmp"));
    await page.click("#prepare-bmp");
    await page.waitForFunction(() => document.getElementById("result").getAttribute("aria-busy") === "false");
    // The first control, one in the middle, and the last one that changes the preview.
    for (const id of ["preset", "dithering", "per-line-width"]) {
      await page.locator(`#${id}`).scrollIntoViewIfNeeded();
      const boxes = await page.evaluate((control) => [control, "prepared-canvas", "panel-canvas"].map((name) => {
        const { top, bottom, left, right } = document.getElementById(name).getBoundingClientRect();
        return { name, top, bottom, left, right };
      }), id);
      for (const { name, top, bottom, left, right } of boxes) {
        assert.ok(bottom > top && right > left, `${id}: ${name} has no size`);
        assert.ok(top >= 0 && bottom <= 844 && left >= 0 && right <= 390, `${id}: ${name} out of view (${top}-${bottom})`);
      }
      // The control is not hidden under the preview.
      const [control, , panel] = boxes;
      assert.ok(control.top >= panel.bottom, `${id} lies under the preview`);
      await page.screenshot({ path: path.join(folder, `page-phone-${id}.png`) });
    }
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});
