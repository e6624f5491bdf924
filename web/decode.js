// The browser's decoding of a picture file into straight (not premultiplied)
// 8-bit RGBA, top row first, with the EXIF orientation applied and no
// colour-space conversion, for the preparation in the module.
"use strict";

const PictureDecoder = (() => {
  const bitmapOptions = { imageOrientation: "from-image", colorSpaceConversion: "none", premultiplyAlpha: "none" };

  // One context serves every picture: making one costs milliseconds.
  let context = null;
  function webGl() {
    if (!context || context.isContextLost()) {
      const canvas = new OffscreenCanvas(1, 1);
      context = canvas.getContext("webgl2", { premultipliedAlpha: false }) || canvas.getContext("webgl");
    }
    return context;
  }

  // WebGL hands back the texels as uploaded. A 2D canvas would premultiply
  // them and lose precision in semi-transparent pixels.
  function readThroughWebGl(bitmap) {
    const gl = webGl();
    if (!gl || Math.max(bitmap.width, bitmap.height) > gl.getParameter(gl.MAX_TEXTURE_SIZE)) return null;
    const texture = gl.createTexture();
    const framebuffer = gl.createFramebuffer();
    try {
      gl.bindTexture(gl.TEXTURE_2D, texture);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
      gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
      gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
      gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
      gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
      if (gl.checkFramebufferStatus(gl.FRAMEBUFFER) !== gl.FRAMEBUFFER_COMPLETE) return null;
      const pixels = new Uint8Array(bitmap.width * bitmap.height * 4);
      gl.readPixels(0, 0, bitmap.width, bitmap.height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      return gl.getError() === gl.NO_ERROR ? pixels : null;
    } finally {
      gl.bindFramebuffer(gl.FRAMEBUFFER, null);
      gl.deleteFramebuffer(framebuffer);
      gl.deleteTexture(texture);
    }
  }

  // Without WebGL: exact for opaque pixels, approximate where alpha is
  // neither 0 nor 255.
  function readThroughCanvas(bitmap) {
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext("2d", { willReadFrequently: true });
    context.drawImage(bitmap, 0, 0);
    return new Uint8Array(context.getImageData(0, 0, bitmap.width, bitmap.height).data.buffer);
  }

  async function bitmapOf(bytes) {
    try {
      return await createImageBitmap(new Blob([bytes]), bitmapOptions);
    } catch {
      return null;
    }
  }

  // {width, height, pixels}, or null when the browser cannot read the file.
  // A PNG or GIF cut short after its pixels is read as completed: the
  // browser refuses it as it is, while showing it on a page.
  async function decode(bytes) {
    let bitmap = await bitmapOf(bytes);
    const completed = bitmap ? null : PictureFile.completed(bytes);
    if (completed) bitmap = await bitmapOf(completed);
    if (!bitmap) return null;
    try {
      const { width, height } = bitmap;
      return { width, height, pixels: readThroughWebGl(bitmap) || readThroughCanvas(bitmap) };
    } finally {
      bitmap.close();
    }
  }

  return { decode };
})();
