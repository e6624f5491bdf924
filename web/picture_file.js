// What a picture file's own bytes tell before any decoding: its format and
// size from the header, and, for a PNG or GIF cut short after its pixels,
// the file completed so that the browser takes it as the command does.
"use strict";

const PictureFile = (() => {
  const at16be = (b, i) => (b[i] << 8) | b[i + 1];
  const at32be = (b, i) => ((b[i] << 24) | (b[i + 1] << 16) | (b[i + 2] << 8) | b[i + 3]) >>> 0;
  const at16le = (b, i) => b[i] | (b[i + 1] << 8);
  const at24le = (b, i) => b[i] | (b[i + 1] << 8) | (b[i + 2] << 16);
  const at32le = (b, i) => at32be([b[i + 3], b[i + 2], b[i + 1], b[i]], 0);

  function startsWith(bytes, at, text) {
    return at + text.length <= bytes.length && [...text].every((c, i) => bytes[at + i] === c.charCodeAt(0));
  }

  // {width, height} from IHDR, or {} when the file ends before it.
  function pngSize(bytes) {
    return startsWith(bytes, 12, "IHDR") && bytes.length >= 24 ? { width: at32be(bytes, 16), height: at32be(bytes, 20) } : {};
  }

  // The first frame header's size, found by walking the markers.
  function jpegSize(bytes) {
    for (let at = 2; at + 9 <= bytes.length;) {
      if (bytes[at] !== 0xff) return {};
      const marker = bytes[at + 1];
      if (marker === 0xff) {
        at += 1; // fill byte
      } else if (marker === 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
        at += 2; // no length
      } else if (marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc) {
        return { width: at16be(bytes, at + 7), height: at16be(bytes, at + 5) };
      } else if (marker === 0xd9 || marker === 0xda) {
        return {};
      } else {
        at += 2 + at16be(bytes, at + 2);
      }
    }
    return {};
  }

  // Blocks of a GIF after the screen descriptor: calls image(at) at the
  // first image descriptor and answers what it answers, or null when the
  // file ends or goes wrong before it.
  function firstGifImage(bytes, image) {
    if (bytes.length < 13) return null;
    let at = 13 + (bytes[10] & 0x80 ? 3 << ((bytes[10] & 7) + 1) : 0);
    while (at < bytes.length && bytes[at] === 0x21) {
      at += 2;
      while (at < bytes.length && bytes[at] !== 0) at += bytes[at] + 1;
      at += 1;
    }
    return at + 10 <= bytes.length && bytes[at] === 0x2c ? image(at) : null;
  }

  // The screen, widened to the first frame where it reaches beyond it, as
  // browsers widen it.
  function gifSize(bytes) {
    if (bytes.length < 10) return {};
    const screen = { width: at16le(bytes, 6), height: at16le(bytes, 8) };
    return firstGifImage(bytes, (at) => ({
      width: Math.max(screen.width, at16le(bytes, at + 1) + at16le(bytes, at + 5)),
      height: Math.max(screen.height, at16le(bytes, at + 3) + at16le(bytes, at + 7)),
    })) || screen;
  }

  // The canvas of an extended WebP, or the size of a simple one's bitstream.
  function webpSize(bytes) {
    if (startsWith(bytes, 12, "VP8X") && bytes.length >= 30) {
      return { width: 1 + at24le(bytes, 24), height: 1 + at24le(bytes, 27) };
    }
    if (startsWith(bytes, 12, "VP8L") && bytes.length >= 25) {
      const bits = at32le(bytes, 21);
      return { width: 1 + (bits & 0x3fff), height: 1 + ((bits >>> 14) & 0x3fff) };
    }
    if (startsWith(bytes, 12, "VP8 ") && bytes.length >= 30) {
      return { width: at16le(bytes, 26) & 0x3fff, height: at16le(bytes, 28) & 0x3fff };
    }
    return {};
  }

  // Both kinds of info header: the old one has 16-bit sizes; a negative
  // height stores the rows from the top.
  function bmpSize(bytes) {
    if (bytes.length < 26) return {};
    if (at32le(bytes, 14) === 12) return { width: at16le(bytes, 18), height: at16le(bytes, 20) };
    return { width: Math.abs(at32le(bytes, 18) | 0), height: Math.abs(at32le(bytes, 22) | 0) };
  }

  const formats = [
    ["PNG", (b) => startsWith(b, 0, "\x89PNG\r\n\x1a\n"), pngSize],
    ["JPEG", (b) => startsWith(b, 0, "\xff\xd8\xff"), jpegSize],
    ["GIF", (b) => startsWith(b, 0, "GIF87a") || startsWith(b, 0, "GIF89a"), gifSize],
    ["WebP", (b) => startsWith(b, 0, "RIFF") && startsWith(b, 8, "WEBP"), webpSize],
    ["BMP", (b) => startsWith(b, 0, "BM"), bmpSize],
  ];

  // {format, width, height} as the first bytes say, width and height 0
  // where the file ends before telling them; null for none of the formats.
  function header(bytes) {
    const found = formats.find(([, recognise]) => recognise(bytes));
    if (!found) return null;
    const { width = 0, height = 0 } = found[2](bytes);
    return { format: found[0], width, height };
  }

  function joined(...parts) {
    const whole = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
    parts.reduce((at, part) => (whole.set(part, at), at + part.length), 0);
    return whole;
  }

  // A PNG without its IEND: the complete chunks, ended properly.
  function completedPng(bytes) {
    let at = 8;
    let sawData = false;
    while (at + 12 <= bytes.length) {
      const end = at + 12 + at32be(bytes, at);
      if (end > bytes.length) break;
      if (startsWith(bytes, at + 4, "IEND")) return null;
      sawData ||= startsWith(bytes, at + 4, "IDAT");
      at = end;
    }
    const iend = [0, 0, 0, 0, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82];
    return sawData ? joined(bytes.subarray(0, at), iend) : null;
  }

  // A GIF that ends inside or after its first frame's data: that frame's
  // blocks as far as they go, then the block terminator and the trailer.
  function completedGif(bytes) {
    return firstGifImage(bytes, (descriptor) => {
      let at = descriptor + 10 + (bytes[descriptor + 9] & 0x80 ? 3 << ((bytes[descriptor + 9] & 7) + 1) : 0) + 1;
      if (at >= bytes.length) return null;
      while (at < bytes.length && bytes[at] !== 0) {
        const present = bytes.length - at - 1;
        if (bytes[at] > present) {
          const kept = present ? [bytes.subarray(0, at), [present], bytes.subarray(at + 1)] : [bytes.subarray(0, at)];
          return joined(...kept, [0, 0x3b]);
        }
        at += bytes[at] + 1;
      }
      return joined(bytes.subarray(0, at), [0, 0x3b]);
    });
  }

  // The file completed where it was cut short, or null when there is
  // nothing to complete.
  function completed(bytes) {
    const found = header(bytes);
    if (found && found.format === "PNG") return completedPng(bytes);
    if (found && found.format === "GIF") return completedGif(bytes);
    return null;
  }

  return { header, completed };
})();

if (typeof module === "object") module.exports = PictureFile;
