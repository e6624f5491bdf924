// The tools inside the page:
// - talvorin.convert(bytes, args, name) runs talvorin's main on an
//   in-memory file system and answers {status, console, output, outputName};
// - talvorin.prepare(bytes, args, name, {language}) runs talvorin-prepare
//   on the picture and answers {status, messages, file, outputName}, file
//   holding what -o names: a BMP (the default), a C header or an XBM file;
// - talvorin.readPicture(bytes) says what the picture is and decodes it;
// - talvorin.decodeMmp(text) reads converted bytes as talvorin-view does;
// - talvorin.limits is the largest image talvorin converts;
// - talvorin.prepareOptions is talvorin-prepare's option table: the options
//   that shape the picture, each {name, value, words, min, max, secondMax,
//   default}, value being "", "word", "number", "hundredths", "size" or "pair".
// - talvorin.font(args, files) runs talvorin-font, which reads only the
//   named files ({name: bytes}), and answers {status, messages, header,
//   outputName}. Its module, FreeType and all, starts at the first call.
"use strict";

window.talvorin = (() => {
  const folder = "/work";
  let consoleBytes = [];

  const collect = (byte) => {
    if (byte !== null) consoleBytes.push(byte & 0xff);
  };
  const ready = createTalvorinModule({
    stdout: collect,
    stderr: collect,
    preRun: [
      (module) => {
        // The console in UTF-8, as a UTF-8 locale gets it from the native tool.
        module.ENV.LANG = "C.UTF-8";
        module.FS.mkdir(folder);
        module.FS.chdir(folder);
      },
    ],
  });

  function checkName(name) {
    if (typeof name !== "string" || name === "" || name === "." || name === ".." ||
        /[\/\0]/.test(name)) {
      throw new TypeError(`not a plain file name: ${JSON.stringify(name)}`);
    }
  }

  function clearFolder(FS) {
    for (const entry of FS.readdir(folder)) {
      if (entry !== "." && entry !== "..") FS.unlink(`${folder}/${entry}`);
    }
  }

  function run(module, bytes, args, name) {
    const { FS } = module;
    clearFolder(FS);
    FS.writeFile(`${folder}/${name}`, bytes);
    consoleBytes = [];
    const stack = module.stackSave();
    let status;
    try {
      status = module.callMain([name, ...args]);
    } finally {
      module.stackRestore(stack);
    }
    // The tool writes its output next to the input under a name it derives.
    const written = FS.readdir(folder).filter((entry) => entry !== "." && entry !== ".." && entry !== name);
    const outputName = written.length === 1 ? written[0] : null;
    const output = outputName === null ? null : FS.readFile(`${folder}/${outputName}`);
    const text = new TextDecoder().decode(new Uint8Array(consoleBytes));
    clearFolder(FS);
    return { status, console: text, output, outputName };
  }

  // One run at a time: the tool keeps its settings in module state.
  let queue = ready;

  function checkCall(bytes, args, name) {
    if (!(bytes instanceof Uint8Array)) throw new TypeError("bytes must be a Uint8Array");
    if (!Array.isArray(args) || !args.every((arg) => typeof arg === "string")) {
      throw new TypeError("args must be an array of strings");
    }
    checkName(name);
  }

  function enqueue(work) {
    const result = queue.then(work);
    queue = result.then(() => ready, () => ready);
    return result;
  }

  function convert(bytes, args = [], name = "image.bmp") {
    try {
      checkCall(bytes, args, name);
    } catch (error) {
      return Promise.reject(error);
    }
    return enqueue((module) => run(module, bytes, args, name));
  }

  // Calls an exported function with byte arguments copied into the module's
  // memory, and reads the answer block it returns.
  function call(module, name, inputs, numbers, read) {
    const pointers = [];
    let answer = 0;
    try {
      for (const bytes of inputs) pointers.push(bytes === null ? 0 : copyIn(module, bytes));
      answer = module[name](...numbers(pointers));
      if (!answer) throw new Error(`${name} ran out of memory`);
      return read(answerReader(module.HEAPU8, answer));
    } finally {
      for (const pointer of [...pointers, answer]) if (pointer) module._free(pointer);
    }
  }

  // The bytes in a block of the module's memory, which the caller frees.
  // A heap that cannot grow any further answers no block: nothing may be
  // written at 0.
  function copyIn(module, bytes) {
    const pointer = module._malloc(Math.max(1, bytes.length));
    if (!pointer) throw new Error(`not enough memory for ${bytes.length.toLocaleString("en")} bytes`);
    module.HEAPU8.set(bytes, pointer);
    return pointer;
  }

  // 32-bit little-endian numbers and length-prefixed byte strings, in order.
  function answerReader(heap, at) {
    const number = () => {
      const value = (heap[at] | (heap[at + 1] << 8) | (heap[at + 2] << 16) | (heap[at + 3] << 24)) >>> 0;
      at += 4;
      return value;
    };
    const bytes = () => {
      const length = number();
      at += length;
      return heap.slice(at - length, at);
    };
    return { number, bytes, text: () => new TextDecoder().decode(bytes()) };
  }

  const encoder = new TextEncoder();

  // Byte strings one after another.
  function packed(parts) {
    const bytes = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
    parts.reduce((at, part) => (bytes.set(part, at), at + part.length), 0);
    return bytes;
  }

  function runPrepare(module, bytes, picture, args, name, language) {
    // After "--" the name is never taken for an option.
    const words = [...args, "--", name].map((word) => encoder.encode(`${word}\0`));
    // The module reads a BMP itself; any other file stays out of its heap.
    const file = picture.format === "BMP" ? bytes : new Uint8Array(0);
    return call(module, "_Prepare", [packed(words), file, encoder.encode(`${picture.format}\0`), picture.pixels],
      ([argumentsAt, fileAt, formatAt, pixelsAt]) => [argumentsAt, words.length, fileAt, file.length, formatAt,
        pixelsAt, picture.pixels ? picture.pixels.length : 0, picture.width, picture.height, language === "ja" ? 1 : 0],
      (answer) => ({ status: answer.number(), messages: answer.text(), file: answer.bytes(), outputName: answer.text() }));
  }

  // The first bytes tell; the whole file would take its size in the heap.
  function looksLikeBmp(module, bytes) {
    const start = bytes.subarray(0, 64);
    const at = copyIn(module, start);
    try {
      return module._LooksLikeBmpFile(at, start.length) !== 0;
    } finally {
      module._free(at);
    }
  }

  // The picture as the preparation takes it: {format, width, height,
  // pixels, limit, tooLarge}. The format is what the first bytes say (""
  // for none that the command reads). The browser decodes all but a BMP,
  // unless the header's size is beyond the limit, the most pixels that the
  // module can hold; pixels stay null where it does not decode them or
  // cannot.
  async function readPicture(bytes) {
    const module = await ready;
    const limit = module._PagePixelLimit();
    const header = PictureFile.header(bytes);
    const isBmp = looksLikeBmp(module, bytes);
    if (!header || (header.format === "BMP") !== isBmp) {
      return { format: "", width: 0, height: 0, pixels: null, limit, tooLarge: false };
    }
    const tooLarge = header.width * header.height > limit;
    const decoded = isBmp || tooLarge ? null : await PictureDecoder.decode(bytes);
    return { ...header, pixels: null, ...decoded, limit, tooLarge };
  }

  // Same arguments as the command, the picture's file name apart; messages
  // come in English unless language is "ja". A caller that has read the
  // picture already (readPicture) may hand it over.
  async function prepare(bytes, args = [], name = "image.png", { language = "en", picture } = {}) {
    checkCall(bytes, args, name);
    if (picture === undefined) picture = await readPicture(bytes);
    return enqueue((module) => {
      const answer = runPrepare(module, bytes, picture, args, name, language);
      // --help and --version write no file.
      const written = answer.status === 0 && answer.file.length > 0;
      return { ...answer, file: written ? answer.file : null, outputName: written ? answer.outputName : null };
    });
  }

  // {width, height, lit} (one byte a pixel, 1 lit, rows from the top), or
  // null when the text is no MMP image.
  async function decodeMmp(text) {
    const module = await ready;
    const bytes = encoder.encode(text);
    return call(module, "_DecodeMmp", [bytes], ([at]) => [at, bytes.length],
      (answer) => (answer.number() ? { width: answer.number(), height: answer.number(), lit: answer.bytes() } : null));
  }

  // The font module's script and its gzipped WebAssembly ride in the page as
  // text, read only when a font is first made, so the picture tools start
  // as fast as without them.
  let fontModule = null;

  async function startFontModule() {
    const script = document.createElement("script");
    script.textContent = document.getElementById("font-module").textContent;
    document.head.append(script);
    const packed = atob(document.getElementById("font-wasm").textContent.trim());
    const gzipped = Uint8Array.from(packed, (character) => character.charCodeAt(0));
    const unpacked = new Blob([gzipped]).stream().pipeThrough(new DecompressionStream("gzip"));
    const wasmBinary = new Uint8Array(await new Response(unpacked).arrayBuffer());
    return createTalvorinFontModule({ wasmBinary });
  }

  async function font(args, files = {}) {
    if (!Array.isArray(args) || !args.every((arg) => typeof arg === "string")) {
      throw new TypeError("args must be an array of strings");
    }
    const entries = Object.entries(files);
    for (const [name, bytes] of entries) {
      checkName(name);
      if (!(bytes instanceof Uint8Array)) throw new TypeError(`${name}: bytes must be a Uint8Array`);
    }
    fontModule = fontModule || startFontModule();
    const module = await fontModule;
    const words = args.map((word) => encoder.encode(`${word}\0`));
    const fileParts = entries.flatMap(([name, bytes]) => {
      const size = new Uint8Array(4);
      new DataView(size.buffer).setUint32(0, bytes.length, true);
      return [encoder.encode(`${name}\0`), size, bytes];
    });
    return call(module, "_MakeFont", [packed(words), packed(fileParts)],
      ([argumentsAt, filesAt]) => [argumentsAt, words.length, filesAt, entries.length],
      (answer) => ({ status: answer.number(), messages: answer.text(), header: answer.text(), outputName: answer.text() }));
  }

  const limits = ready.then((module) => ({ width: module._MaxWidth(), height: module._MaxHeight() }));
  const prepareOptions = ready.then((module) => JSON.parse(module.UTF8ToString(module._PrepareOptionsJson())));

  return {
    convert, prepare, readPicture, decodeMmp, limits, prepareOptions, font,
    looksLikeBmp: async (bytes) => looksLikeBmp(await ready, bytes),
    ready: ready.then(() => undefined),
  };
})();
