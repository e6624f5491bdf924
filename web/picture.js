// Turning any picture into a one-bit image, the one-bit BMP file the tool
// reads, and the panel image read back from the tool's byte list. Pure
// functions over pixel arrays, so that they run the same in every browser.
"use strict";

const Picture = (() => {
  const LIMIT_WIDTH = 320;
  const LIMIT_HEIGHT = 240;

  // The size of the picture once turned, fitted into the limit with its
  // aspect kept, or as asked.
  function targetSize(width, height, quarterTurns, explicit) {
    const [w, h] = quarterTurns % 2 ? [height, width] : [width, height];
    if (explicit) return explicit;
    const scale = Math.min(1, LIMIT_WIDTH / w, LIMIT_HEIGHT / h);
    return { width: Math.max(1, Math.round(w * scale)), height: Math.max(1, Math.round(h * scale)) };
  }

  // Draws the source turned by quarterTurns × 90° clockwise and flipped,
  // scaled to width × height, and answers its RGBA pixels.
  function drawTurned(source, width, height, { quarterTurns, flipX, flipY }) {
    const canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext("2d", { willReadFrequently: true });
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = "high";
    context.translate(width / 2, height / 2);
    context.scale(flipX ? -1 : 1, flipY ? -1 : 1);
    context.rotate((quarterTurns * Math.PI) / 2);
    const [w, h] = quarterTurns % 2 ? [height, width] : [width, height];
    context.drawImage(source, -w / 2, -h / 2, w, h);
    return context.getImageData(0, 0, width, height);
  }

  // Grey levels 0-255, transparent parts laid over the given background.
  function greyLevels({ data, width, height }, background) {
    const grey = new Float32Array(width * height);
    for (let i = 0, p = 0; i < grey.length; i += 1, p += 4) {
      const alpha = data[p + 3] / 255;
      const level = 0.299 * data[p] + 0.587 * data[p + 1] + 0.114 * data[p + 2];
      grey[i] = level * alpha + background * (1 - alpha);
    }
    return grey;
  }

  // Otsu's threshold: the level that best splits the histogram in two.
  function otsuThreshold(grey) {
    const histogram = new Float64Array(256);
    for (const level of grey) histogram[Math.min(255, Math.max(0, Math.round(level)))] += 1;
    const total = grey.length;
    let sum = 0;
    for (let i = 0; i < 256; i += 1) sum += i * histogram[i];
    let best = 128;
    let bestSpread = -1;
    let below = 0;
    let belowSum = 0;
    for (let t = 0; t < 256; t += 1) {
      below += histogram[t];
      belowSum += t * histogram[t];
      const above = total - below;
      if (below === 0 || above === 0) continue;
      const difference = belowSum / below - (sum - belowSum) / above;
      const spread = below * above * difference * difference;
      if (spread > bestSpread) {
        bestSpread = spread;
        best = t + 1;
      }
    }
    return best;
  }

  const BAYER_4 = [0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5];

  // Neighbour shares of the quantisation error: [dx, dy, weight].
  const DIFFUSION = {
    "floyd-steinberg": [[1, 0, 7 / 16], [-1, 1, 3 / 16], [0, 1, 5 / 16], [1, 1, 1 / 16]],
    atkinson: [[1, 0, 1 / 8], [2, 0, 1 / 8], [-1, 1, 1 / 8], [0, 1, 1 / 8], [1, 1, 1 / 8], [0, 2, 1 / 8]],
  };

  // One byte per pixel, 1 for black: a level below the threshold is black.
  function toBlack(grey, width, height, threshold, dithering) {
    const black = new Uint8Array(width * height);
    if (dithering === "ordered") {
      for (let y = 0; y < height; y += 1) {
        for (let x = 0; x < width; x += 1) {
          const shift = ((BAYER_4[(y % 4) * 4 + (x % 4)] + 0.5) / 16 - 0.5) * 255;
          black[y * width + x] = grey[y * width + x] < threshold + shift ? 1 : 0;
        }
      }
      return black;
    }
    const spread = DIFFUSION[dithering];
    const levels = spread ? Float32Array.from(grey) : grey;
    for (let y = 0; y < height; y += 1) {
      for (let x = 0; x < width; x += 1) {
        const i = y * width + x;
        const isBlack = levels[i] < threshold;
        black[i] = isBlack ? 1 : 0;
        if (!spread) continue;
        const error = levels[i] - (isBlack ? 0 : 255);
        for (const [dx, dy, weight] of spread) {
          const nx = x + dx;
          const ny = y + dy;
          if (nx >= 0 && nx < width && ny < height) levels[ny * width + nx] += error * weight;
        }
      }
    }
    return black;
  }

  // The one-bit image of a decoded picture under the page's settings.
  // Answers {width, height, black, threshold} (threshold as used).
  function prepare(source, sourceWidth, sourceHeight, options) {
    const { width, height } = targetSize(sourceWidth, sourceHeight, options.quarterTurns, options.size);
    const grey = greyLevels(drawTurned(source, width, height, options), options.background === "black" ? 0 : 255);
    const threshold = options.threshold === "auto" ? otsuThreshold(grey) : options.threshold;
    const black = toBlack(grey, width, height, threshold, options.dithering);
    if (options.invert) for (let i = 0; i < black.length; i += 1) black[i] ^= 1;
    return { width, height, black, threshold };
  }

  // A bottom-up one-bit BMP whose colour 0 is black and colour 1 white.
  function encodeBmp({ width, height, black }) {
    const rowBytes = Math.ceil(width / 32) * 4;
    const pixelOffset = 14 + 40 + 8;
    const size = pixelOffset + rowBytes * height;
    const bytes = new Uint8Array(size);
    const view = new DataView(bytes.buffer);
    bytes.set([0x42, 0x4d]);
    view.setUint32(2, size, true);
    view.setUint32(10, pixelOffset, true);
    view.setUint32(14, 40, true);
    view.setInt32(18, width, true);
    view.setInt32(22, height, true);
    view.setUint16(26, 1, true);
    view.setUint16(28, 1, true);
    view.setUint32(34, rowBytes * height, true);
    view.setInt32(38, 2835, true);
    view.setInt32(42, 2835, true);
    view.setUint32(46, 2, true);
    view.setUint32(50, 2, true);
    bytes.set([255, 255, 255, 0], 58);
    for (let y = 0; y < height; y += 1) {
      const row = pixelOffset + (height - 1 - y) * rowBytes;
      for (let x = 0; x < width; x += 1) {
        if (!black[y * width + x]) bytes[row + (x >> 3)] |= 0x80 >> (x & 7);
      }
    }
    return bytes;
  }

  // The byte values of the tool's output text, in order.
  function parseByteList(text) {
    return (text.match(/0x[0-9A-Fa-f]+|\d+/g) || []).map((value) => Number(value));
  }

  // The lit pixels that a byte stream describes: {width, height, lit}, or
  // null when the stream is shorter than its header says.
  function decodeMonoMap(values) {
    if (values.length < 4) return null;
    const width = values[0] + 256 * values[1];
    const height = values[2] + 256 * values[3];
    const bands = Math.ceil(height / 8);
    if (values.length < 4 + width * bands) return null;
    const lit = new Uint8Array(width * height);
    for (let y = 0; y < height; y += 1) {
      const band = 4 + (y >> 3) * width;
      for (let x = 0; x < width; x += 1) lit[y * width + x] = (values[band + x] >> (y & 7)) & 1;
    }
    return { width, height, lit };
  }

  return { LIMIT_WIDTH, LIMIT_HEIGHT, prepare, otsuThreshold, toBlack, encodeBmp, parseByteList, decodeMonoMap };
})();
