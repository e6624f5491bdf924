// The page: takes a picture, makes it one-bit unless it is a BMP, runs the
// tool on it and shows the report, the C source and both previews.
"use strict";

(() => {
  const $ = (id) => document.getElementById(id);

  let language = (navigator.language || "").toLowerCase().startsWith("ja") ? "ja" : "en";
  let source = null; // {name, bytes, isBmp, image}
  let usePicture = false; // a BMP made one-bit like any other picture
  let prepared = null; // the one-bit image handed to the tool, or null
  let result = null; // the tool's answer for the current input
  let status = { key: "noPicture" };
  let arrayNameEdited = false;

  function text(key, values = {}) {
    return TEXTS[language][key].replace(/\{(\w+)\}/g, (_, name) => values[name]);
  }

  function applyLanguage() {
    document.documentElement.lang = language;
    $("language").value = language;
    for (const element of document.querySelectorAll("[data-text]")) element.textContent = text(element.dataset.text);
    for (const element of document.querySelectorAll("[data-text-label]")) {
      element.setAttribute("aria-label", text(element.dataset.textLabel));
    }
    document.title = text("title");
    showStatus(status);
  }

  function showStatus(next) {
    status = next;
    const line = $("status");
    line.textContent = next.key === "noPicture" ? "" : text(next.key, next.values);
    line.className = `status ${next.failed ? "failed" : ""}`;
  }

  // ---- Input ----

  async function decodePicture(bytes) {
    try {
      return await createImageBitmap(new Blob([bytes]));
    } catch {
      return null;
    }
  }

  async function openFile(file) {
    setBusy(true);
    const bytes = new Uint8Array(await file.arrayBuffer());
    const name = file.name && !/[\/\0]/.test(file.name) ? file.name : "image.png";
    const isBmp = bytes[0] === 0x42 && bytes[1] === 0x4d;
    source = { name, bytes, isBmp, image: bytes.length ? await decodePicture(bytes) : null };
    usePicture = false;
    if (!arrayNameEdited) $("array-name").value = Declaration.nameFrom(name);
    $("file-info").removeAttribute("data-text");
    $("file-info").textContent = `${name} (${bytes.length.toLocaleString()} B)`;
    await refresh();
  }

  function takeFirstFile(files) {
    if (!files || !files.length) return;
    openFile(files[0]).catch((error) => {
      // A file that cannot even be read: say so and stay usable.
      console.error(error);
      showStatus({ key: "undecodable", failed: true });
      setBusy(false);
    });
  }

  // ---- Conversion ----

  function preparationOptions() {
    const explicit = document.querySelector('input[name="size"]:checked').value === "explicit";
    return {
      size: explicit ? { width: numberValue($("width"), 1), height: numberValue($("height"), 1) } : null,
      quarterTurns: Number($("rotate").value),
      flipX: $("flip-x").checked,
      flipY: $("flip-y").checked,
      threshold: $("auto-threshold").checked ? "auto" : Number($("threshold").value),
      dithering: $("dithering").value,
      invert: $("invert").checked,
      background: $("background").value,
    };
  }

  // A number field's value within its bounds; written back only once the
  // field is left, so that typing is never interrupted.
  function numberValue(input, fallback) {
    const value = Math.round(Number(input.value));
    return Math.min(Number(input.max), Math.max(Number(input.min), Number.isFinite(value) && input.value !== "" ? value : fallback));
  }

  function toolArguments() {
    const args = [];
    if ($("reverse").checked) args.push("/REV");
    if ($("decimal").checked) args.push("/DEC");
    if ($("no-mono-map").checked) args.push("/NMMP");
    if (!$("per-line-width").checked) args.push(`/${numberValue($("per-line"), 16)}`);
    return args;
  }

  function toolInputName() {
    return usePicture || !source.isBmp ? source.name.replace(/\.[^.]*$/, "") + ".bmp" : source.name;
  }

  function shellWord(word) {
    return /^[\w.,:=@%+\/-]+$/.test(word) ? word : `'${word.replace(/'/g, "'\\''")}'`;
  }

  // Runs are chained: a change while one runs asks for one more afterwards.
  let running = null;
  let again = false;

  // The result area is busy from a change until its result is shown.
  function setBusy(busy) {
    $("result").setAttribute("aria-busy", String(busy));
  }

  async function refresh() {
    setBusy(true);
    if (running) {
      again = true;
      return running;
    }
    running = (async () => {
      do {
        again = false;
        try {
          await convertOnce();
        } catch (error) {
          // The page stays usable whatever went wrong with one picture.
          result = null;
          finish({ key: "failed", failed: true });
          console.error(error);
        }
      } while (again);
    })();
    try {
      await running;
    } finally {
      running = null;
      setBusy(false);
    }
  }

  async function convertOnce() {
    const args = toolArguments();
    updateModeControls();
    if (!source) return;
    $("command-line").textContent = ["talvorin", shellWord(toolInputName()), ...args].join(" ");
    prepared = null;
    result = null;
    if (source.bytes.length === 0) return finish({ key: "empty", failed: true });
    let input = source.bytes;
    if (usePicture || !source.isBmp) {
      if (!source.image) return finish({ key: "undecodable", failed: true });
      const options = preparationOptions();
      prepared = Picture.prepare(source.image, source.image.width, source.image.height, options);
      if (options.threshold === "auto") {
        $("threshold").value = prepared.threshold;
        $("threshold-value").textContent = prepared.threshold;
      }
      input = Picture.encodeBmp(prepared);
    }
    result = await talvorin.convert(input, args, toolInputName());
    finish(outcome());
  }

  function outcome() {
    if (result.status === 0 && result.output) {
      const values = Picture.parseByteList(outputText());
      const panel = Picture.decodeMonoMap(values);
      // Only exact black counts: a BMP of dark grey and light grey gives a
      // panel all dark (or, with /REV, all lit). Say so and offer the cure.
      const lit = panel.lit.reduce((sum, bit) => sum + bit, 0);
      if (!prepared && panel.lit.length && lit === ($("reverse").checked ? panel.lit.length : 0)) {
        return { key: "noBlack", failed: true };
      }
      return { key: "done", values: { bytes: values.length, width: panel.width, height: panel.height } };
    }
    if (!prepared) return { key: "bmpRefused", failed: true };
    if (prepared.width > Picture.LIMIT_WIDTH || prepared.height > Picture.LIMIT_HEIGHT) {
      return { key: "tooLarge", failed: true };
    }
    return { key: "failed", failed: true };
  }

  function finish(next) {
    showStatus(next);
    $("console").textContent = result ? result.console : "";
    const output = outputText();
    $("output").value = output;
    $("output-name").textContent = result && result.output ? result.outputName : "";
    $("copy-output").disabled = !output;
    $("download-output").disabled = !output;
    $("download-bmp").disabled = !prepared;
    updateDeclaration();
    drawPreviews();
  }

  function updateModeControls() {
    const bmp = Boolean(source && source.isBmp);
    $("bmp-note").hidden = !bmp || usePicture;
    $("picture-note").hidden = !bmp || !usePicture;
    $("preparation").classList.toggle("inactive", bmp && !usePicture);
    for (const control of $("preparation").querySelectorAll("input, select")) {
      control.disabled = (bmp && !usePicture) || !source;
    }
    $("threshold").disabled ||= $("auto-threshold").checked;
    for (const input of [$("width"), $("height")]) {
      input.disabled ||= document.querySelector('input[name="size"]:checked').value !== "explicit";
    }
    $("per-line").disabled = $("per-line-width").checked;
  }

  // ---- Declaration ----

  function outputText() {
    return result && result.output ? new TextDecoder().decode(result.output) : "";
  }

  function updateDeclaration() {
    const name = $("array-name").value;
    const valid = Declaration.isValidName(name);
    $("name-warning").hidden = valid;
    const output = outputText();
    const usable = Boolean(output) && valid;
    $("declaration").value = usable
      ? Declaration.text({ name, memory: $("memory").value, defines: $("defines").checked, output }) : "";
    $("copy-declaration").disabled = !usable;
  }

  // ---- Previews ----

  const BLACK = [0, 0, 0, 255];
  const WHITE = [255, 255, 255, 255];
  const LIT = [170, 230, 255, 255];
  const DARK = [10, 24, 36, 255];

  function paint(canvas, width, height, isOn, on, off) {
    const chosen = $("zoom").value;
    const zoom = chosen === "auto" ? Preview.fittingZoom(width, height, $("preview").clientWidth - 8, 480) : Number(chosen);
    Preview.paint(canvas, { width, height, isOn, on, off, zoom, grid: $("grid").checked, bands: $("bands").checked });
  }

  function drawPreviews() {
    const preparedCanvas = $("prepared-canvas");
    const panelCanvas = $("panel-canvas");
    if (prepared) {
      paint(preparedCanvas, prepared.width, prepared.height, (i) => prepared.black[i], BLACK, WHITE);
    } else if (source && source.isBmp && source.image && result && result.status === 0) {
      // The BMP the tool took, as the browser sees it; only exact black is black.
      const { width, height } = source.image;
      const context = Object.assign(document.createElement("canvas"), { width, height }).getContext("2d");
      context.drawImage(source.image, 0, 0);
      const data = context.getImageData(0, 0, width, height).data;
      const black = (i) => data[i * 4] === 0 && data[i * 4 + 1] === 0 && data[i * 4 + 2] === 0;
      paint(preparedCanvas, width, height, black, BLACK, WHITE);
    } else {
      preparedCanvas.width = preparedCanvas.height = 0;
    }
    const panel = result && result.output ? Picture.decodeMonoMap(Picture.parseByteList(outputText())) : null;
    if (panel) {
      paint(panelCanvas, panel.width, panel.height, (i) => panel.lit[i], LIT, DARK);
    } else {
      panelCanvas.width = panelCanvas.height = 0;
    }
  }

  // ---- Copy and download ----

  async function copyText(textarea, button) {
    try {
      await navigator.clipboard.writeText(textarea.value);
    } catch {
      textarea.select();
      document.execCommand("copy");
    }
    button.textContent = text("copied");
    setTimeout(() => { button.textContent = text("copy"); }, 1500);
  }

  function download(bytes, name, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = Object.assign(document.createElement("a"), { href: url, download: name });
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  }

  // ---- Wiring ----

  $("language").addEventListener("change", () => {
    language = $("language").value;
    applyLanguage();
  });
  $("choose").addEventListener("click", () => $("file").click());
  $("file").addEventListener("change", () => takeFirstFile($("file").files));
  const drop = document.body;
  drop.addEventListener("dragover", (event) => {
    event.preventDefault();
    $("drop").classList.add("over");
  });
  drop.addEventListener("dragleave", () => $("drop").classList.remove("over"));
  drop.addEventListener("drop", (event) => {
    event.preventDefault();
    $("drop").classList.remove("over");
    takeFirstFile(event.dataTransfer.files);
  });
  document.addEventListener("paste", (event) => {
    if (event.target.matches && event.target.matches("input[type=text], input[type=number]")) return;
    const files = event.clipboardData && event.clipboardData.files;
    if (files && files.length) {
      event.preventDefault();
      takeFirstFile(files);
    }
  });
  $("prepare-bmp").addEventListener("click", () => {
    usePicture = true;
    refresh().then(() => $("use-bmp").focus());
  });
  $("use-bmp").addEventListener("click", () => {
    usePicture = false;
    refresh().then(() => $("prepare-bmp").focus());
  });
  for (const id of ["preparation", "settings"]) {
    $(id).addEventListener("input", refresh);
  }
  $("threshold").addEventListener("input", () => {
    $("threshold-value").textContent = $("threshold").value;
  });
  for (const [id, fallback] of [["width", 1], ["height", 1], ["per-line", 16]]) {
    $(id).addEventListener("change", () => {
      $(id).value = numberValue($(id), fallback);
    });
  }
  for (const id of ["zoom", "grid", "bands"]) $(id).addEventListener("change", drawPreviews);
  window.addEventListener("resize", drawPreviews);
  $("array-name").addEventListener("input", () => {
    arrayNameEdited = true;
    updateDeclaration();
  });
  for (const id of ["memory", "defines"]) $(id).addEventListener("change", updateDeclaration);
  $("copy-output").addEventListener("click", () => copyText($("output"), $("copy-output")));
  $("copy-declaration").addEventListener("click", () => copyText($("declaration"), $("copy-declaration")));
  $("download-output").addEventListener("click", () => download(result.output, result.outputName, "text/x-c"));
  $("download-bmp").addEventListener("click", () => download(Picture.encodeBmp(prepared), toolInputName(), "image/bmp"));

  applyLanguage();
  updateModeControls();
  talvorin.ready.then(() => document.body.classList.add("ready"));
})();
