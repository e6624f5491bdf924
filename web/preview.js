// Paints a one-bit image at an integer zoom, with a pixel grid at high zoom
// and the 8-row bands of the byte list marked on request.
"use strict";

const Preview = (() => {
  const GRID_FROM_ZOOM = 4;

  // The largest zoom up to 8 at which the image fits the room given.
  function fittingZoom(width, height, roomWidth, roomHeight) {
    return Math.max(1, Math.min(8, Math.floor(roomWidth / Math.max(1, width)), Math.floor(roomHeight / Math.max(1, height))));
  }

  // isOn(i) tells pixel i (row by row) apart: on and off are RGBA colours.
  // An image without pixels hides the canvas.
  function paint(canvas, { width, height, isOn, on, off, zoom, grid, bands }) {
    if (width * height === 0) {
      canvas.width = canvas.height = 0;
      return;
    }
    canvas.width = width * zoom;
    canvas.height = height * zoom;
    canvas.style.width = `${canvas.width}px`;
    const pixels = new ImageData(width, height);
    for (let i = 0; i < width * height; i += 1) pixels.data.set(isOn(i) ? on : off, i * 4);
    const small = new OffscreenCanvas(width, height);
    small.getContext("2d").putImageData(pixels, 0, 0);
    const context = canvas.getContext("2d");
    context.imageSmoothingEnabled = false;
    context.drawImage(small, 0, 0, canvas.width, canvas.height);
    if (grid && zoom >= GRID_FROM_ZOOM) {
      context.fillStyle = "rgba(128, 128, 128, 0.45)";
      for (let x = 1; x < width; x += 1) context.fillRect(x * zoom, 0, 1, canvas.height);
      for (let y = 1; y < height; y += 1) context.fillRect(0, y * zoom, canvas.width, 1);
    }
    if (bands) {
      context.fillStyle = "rgba(230, 40, 40, 0.85)";
      for (let y = 8; y < height; y += 8) context.fillRect(0, y * zoom - 1, canvas.width, 2);
    }
  }

  return { fittingZoom, paint };
})();
