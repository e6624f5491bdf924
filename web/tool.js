// The command-line tool inside the page: talvorin.convert(bytes, args, name)
// runs its main on an in-memory file system and answers with
// {status, console, output, outputName}.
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

  function convert(bytes, args = [], name = "image.bmp") {
    if (!(bytes instanceof Uint8Array)) return Promise.reject(new TypeError("bytes must be a Uint8Array"));
    if (!Array.isArray(args) || !args.every((arg) => typeof arg === "string")) {
      return Promise.reject(new TypeError("args must be an array of strings"));
    }
    try {
      checkName(name);
    } catch (error) {
      return Promise.reject(error);
    }
    const result = queue.then((module) => run(module, bytes, args, name));
    queue = result.then(() => ready, () => ready);
    return result;
  }

  return { convert, ready: ready.then(() => undefined) };
})();
