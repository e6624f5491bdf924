// The page: every control writes into one state object; a change that
// alters the result runs talvorin-prepare (unless a BMP goes to talvorin as
// it is) and talvorin again; render() then shows the whole state.
"use strict";

(async () => {
  const $ = (id) => document.getElementById(id);
  const state = PageState.initial((navigator.language || "").toLowerCase().startsWith("ja") ? "ja" : "en");
  const limits = await talvorin.limits;

  function text(key, values = {}) {
    return TEXTS[state.language][key].replace(/\{(\w+)\}/g, (_, name) => values[name]);
  }

  // ---- Controls to state ----

  const prep = () => state.preparation;
  const conv = () => state.conversion;
  // id: [read into the state, write from it]; each reruns the conversion.
  const controls = {
    width: [(e) => { prep().width = numberOf(e, prep().width); }, (e) => writeNumber(e, prep().width)],
    height: [(e) => { prep().height = numberOf(e, prep().height); }, (e) => writeNumber(e, prep().height)],
    preset: [(e) => {
      if (e.value) [prep().width, prep().height] = e.value.split("x").map(Number);
    }, (e) => { e.value = PageState.presetOf(prep().width, prep().height); }],
    scale: [(e) => { prep().scale = e.value; }, (e) => { e.value = prep().scale; }],
    rotate: [(e) => { prep().rotate = Number(e.value); }, (e) => { e.value = String(prep().rotate); }],
    "flip-x": [(e) => { prep().flipX = e.checked; }, (e) => { e.checked = prep().flipX; }],
    "flip-y": [(e) => { prep().flipY = e.checked; }, (e) => { e.checked = prep().flipY; }],
    threshold: [(e) => { prep().threshold = Number(e.value); }, (e) => { e.value = String(prep().threshold); }],
    "auto-threshold": [(e) => { prep().autoThreshold = e.checked; }, (e) => { e.checked = prep().autoThreshold; }],
    dithering: [(e) => { prep().dither = e.value; }, (e) => { e.value = prep().dither; }],
    levels: [(e) => { prep().levels = e.value; }, (e) => { e.value = prep().levels; }],
    // The black level stays below the white one: moving one past the other
    // pushes it along.
    "levels-black": [(e) => {
      prep().levelsBlack = numberOf(e, prep().levelsBlack);
      prep().levelsWhite = Math.max(prep().levelsWhite, prep().levelsBlack + 1);
    }, (e) => writeNumber(e, prep().levelsBlack)],
    "levels-white": [(e) => {
      prep().levelsWhite = numberOf(e, prep().levelsWhite);
      prep().levelsBlack = Math.min(prep().levelsBlack, prep().levelsWhite - 1);
    }, (e) => writeNumber(e, prep().levelsWhite)],
    brightness: [(e) => { prep().brightness = Number(e.value); }, (e) => { e.value = String(prep().brightness); }],
    contrast: [(e) => { prep().contrast = Number(e.value); }, (e) => { e.value = String(prep().contrast); }],
    gamma: [(e) => { prep().gamma = numberOf(e, prep().gamma, 100); }, (e) => writeNumber(e, prep().gamma)],
    lights: [(e) => { state.lights = e.value; }, (e) => { e.value = state.lights; }],
    background: [(e) => { prep().background = e.value; }, (e) => { e.value = prep().background; }],
    decimal: [(e) => { conv().decimal = e.checked; }, (e) => { e.checked = conv().decimal; }],
    "no-mono-map": [(e) => { conv().noMonoMap = e.checked; }, (e) => { e.checked = conv().noMonoMap; }],
    "per-line-width": [(e) => { conv().perLineWidth = e.checked; }, (e) => { e.checked = conv().perLineWidth; }],
    "per-line": [(e) => { conv().perLine = numberOf(e, conv().perLine); }, (e) => writeNumber(e, conv().perLine)],
  };

  function numberOf(input, fallback, steps = 1) {
    return PageState.boundedNumber(input.value, Number(input.min), Number(input.max), fallback, steps);
  }

  // A field being typed in keeps its text; it is written back once left.
  function writeNumber(input, value) {
    if (document.activeElement !== input) input.value = String(value);
  }

  // ---- Running the tools ----

  let running = null;
  let again = false;

  // Runs are chained: a change while one runs asks for one more afterwards.
  async function refresh() {
    $("result").setAttribute("aria-busy", "true");
    if (running) {
      again = true;
      return running;
    }
    running = (async () => {
      do {
        again = false;
        try {
          await runTools();
        } catch (error) {
          // The page stays usable whatever went wrong with one picture, and
          // says what when the preparation could not run.
          console.error(error);
          if (PageState.preparing(state) && !state.prepared) {
            state.prepared = { status: 1, messages: `${error.message}\n`, file: null, outputName: null };
          }
          state.converted = null;
          state.panel = null;
          state.header = null;
        }
        render();
      } while (again);
    })();
    try {
      await running;
    } finally {
      running = null;
      $("result").setAttribute("aria-busy", "false");
    }
  }

  async function runTools() {
    state.prepared = state.converted = state.panel = state.header = null;
    const { source } = state;
    if (!source || source.bytes.length === 0) return;
    let input = source.bytes;
    if (PageState.preparing(state)) {
      const args = PageState.preparationArguments(state);
      state.prepared = await talvorin.prepare(source.bytes, args, source.name,
        { language: state.language, picture: source.picture });
      if (state.prepared.status !== 0) return;
      input = state.prepared.file;
    }
    state.converted = await talvorin.convert(input, PageState.conversionArguments(state),
      PageState.toolInputName(state));
    if (state.converted.status !== 0) return;
    state.panel = await talvorin.decodeMmp(outputText());
    // The image header comes from talvorin-prepare itself, as the command
    // writes it.
    const args = PageState.headerArguments(state);
    if (args) {
      state.header = await talvorin.prepare(source.bytes, args, source.name,
        { language: state.language, picture: source.picture });
    }
  }

  async function openFile(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const name = file.name && !/[\/\0]/.test(file.name) ? file.name : "image.png";
    const isBmp = await talvorin.looksLikeBmp(bytes);
    // Read once, for every run with other settings.
    const picture = await talvorin.readPicture(bytes);
    state.source = { name, bytes, isBmp, picture };
    state.usePicture = false;
    if (!state.declaration.nameEdited) state.declaration.name = PageState.arrayNameFrom(name);
    await refresh();
  }

  function takeFirstFile(files) {
    if (files && files.length) openFile(files[0]).catch((error) => console.error(error));
  }

  // ---- State to page ----

  function outputText() {
    const { converted } = state;
    return converted && converted.output ? new TextDecoder().decode(converted.output) : "";
  }

  function render() {
    document.documentElement.lang = state.language;
    document.title = text("title");
    $("language").value = state.language;
    for (const element of document.querySelectorAll("[data-text]")) {
      element.textContent = text(element.dataset.text, limits);
    }
    for (const element of document.querySelectorAll("[data-text-label]")) {
      element.setAttribute("aria-label", text(element.dataset.textLabel));
    }
    for (const [id, [, write]] of Object.entries(controls)) write($(id));
    document.querySelector(`input[name="size"][value="${prep().exact ? "exact" : "own"}"]`).checked = true;
    $("threshold-value").textContent = prep().autoThreshold ? "" : String(prep().threshold);
    $("brightness-value").textContent = String(prep().brightness);
    $("contrast-value").textContent = `${prep().contrast} %`;
    renderModes();
    renderSource();
    renderResult();
    drawPreviews();
  }

  function renderModes() {
    const { source } = state;
    const bmp = Boolean(source && source.isBmp);
    $("bmp-note").hidden = !bmp || state.usePicture;
    $("picture-note").hidden = !bmp || !state.usePicture;
    const active = Boolean(source) && PageState.preparing(state);
    $("preparation").classList.toggle("inactive", Boolean(source) && !active);
    for (const control of $("preparation").querySelectorAll("input, select")) control.disabled = !active;
    $("threshold").disabled ||= prep().autoThreshold;
    for (const id of ["preset", "width", "height", "scale"]) $(id).disabled ||= !prep().exact;
    for (const id of ["levels-black", "levels-white"]) $(id).disabled ||= prep().levels !== "given";
    $("per-line").disabled = conv().perLineWidth;
  }

  function renderSource() {
    const { source } = state;
    if (source) $("file-info").textContent = `${source.name} (${source.bytes.length.toLocaleString()} B)`;
    $("command-line").textContent = PageState.commandLines(state).join("\n");
    $("header-command-line").textContent = PageState.headerCommandLine(state);
  }

  function renderResult() {
    const status = PageState.status(state);
    $("status").textContent = status.key === "noPicture" ? "" : text(status.key, status.values);
    $("status").className = `status ${status.failed ? "failed" : ""}`;
    const { prepared, converted, header } = state;
    $("console").textContent = (prepared ? prepared.messages : "") + (converted ? converted.console : "") +
      (header && header.status !== 0 ? header.messages : "");
    const output = outputText();
    $("output").value = output;
    $("output-name").textContent = output ? converted.outputName : "";
    $("copy-output").disabled = !output;
    $("download-output").disabled = !output;
    $("download-bmp").disabled = !(prepared && prepared.file);
    const { name, library } = state.declaration;
    if (document.activeElement !== $("array-name")) $("array-name").value = name;
    $("library").value = library;
    $("name-warning").hidden = PageState.isArrayName(name);
    const headerSource = headerText();
    $("declaration").value = headerSource;
    $("header-name").textContent = headerSource ? header.outputName : "";
    $("copy-declaration").disabled = $("download-header").disabled = !headerSource;
    $("sketch-panel").value = String(state.declaration.sketchPanelHeight);
    $("download-sketch").disabled = library === "talvorin" ? !(output && state.panel) : !headerSource;
  }

  function headerText() {
    const { header } = state;
    return header && header.status === 0 && header.file ? new TextDecoder().decode(header.file) : "";
  }

  // ---- Previews ----

  const BLACK = [0, 0, 0, 255];
  const WHITE = [255, 255, 255, 255];
  const LIT = [170, 230, 255, 255];
  const DARK = [10, 24, 36, 255];

  function paint(canvas, image, on, off) {
    if (!image) {
      canvas.width = canvas.height = 0;
      return;
    }
    const { width, height, lit } = image;
    const { zoom, grid, bands } = state.preview;
    const scale = zoom === "auto" ? Preview.fittingZoom(width, height, ...previewRoom()) : Number(zoom);
    Preview.paint(canvas, { width, height, isOn: (i) => lit[i], on, off, zoom: scale, grid, bands });
  }

  // Width and height for each picture at the automatic zoom. On a narrow
  // screen the preview stays in view above the controls, so both pictures
  // share its width and take little of its height.
  function previewRoom() {
    const width = $("preview").clientWidth - 8;
    if (!window.matchMedia("(max-width: 820px)").matches) return [width, 480];
    return [(width - 12) / 2, window.innerHeight / 5];
  }

  // The one-bit image talvorin took, and what the panel shows from the
  // bytes. Both come from the output: talvorin packs black pixels as set,
  // or the white ones with /REV.
  function drawPreviews() {
    const { panel } = state;
    const black = panel && (PageState.reversing(state) ? { ...panel, lit: panel.lit.map((bit) => bit ^ 1) } : panel);
    paint($("prepared-canvas"), black, BLACK, WHITE);
    paint($("panel-canvas"), panel, LIT, DARK);
    $("zoom").value = state.preview.zoom;
    $("grid").checked = state.preview.grid;
    $("bands").checked = state.preview.bands;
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

  for (const [width, height] of PageState.PRESETS) {
    $("preset").append(new Option(`${width} × ${height}`, `${width}x${height}`));
  }
  // The number controls take what talvorin-prepare's option table allows.
  for (const [id, bounds] of Object.entries(PageState.controlBounds(await talvorin.prepareOptions))) {
    for (const [key, value] of Object.entries(bounds)) $(id)[key] = String(value);
  }
  for (const [id, [read]] of Object.entries(controls)) {
    $(id).addEventListener("input", () => {
      read($(id));
      refresh();
    });
    // A number left half typed shows what counts.
    $(id).addEventListener("change", render);
  }
  for (const radio of document.querySelectorAll('input[name="size"]')) {
    radio.addEventListener("input", () => {
      prep().exact = radio.value === "exact";
      refresh();
    });
  }
  $("language").addEventListener("change", () => {
    state.language = $("language").value;
    // talvorin-prepare's messages follow the page's language.
    if (state.prepared) refresh();
    else render();
  });
  $("choose").addEventListener("click", () => $("file").click());
  $("file").addEventListener("change", () => takeFirstFile($("file").files));
  document.body.addEventListener("dragover", (event) => {
    event.preventDefault();
    $("drop").classList.add("over");
  });
  document.body.addEventListener("dragleave", () => $("drop").classList.remove("over"));
  document.body.addEventListener("drop", (event) => {
    event.preventDefault();
    $("drop").classList.remove("over");
    takeFirstFile(event.dataTransfer.files);
  });
  document.addEventListener("paste", (event) => {
    if (event.target.matches && event.target.matches("input[type=text], input[type=number], textarea")) return;
    const files = event.clipboardData && event.clipboardData.files;
    if (files && files.length) {
      event.preventDefault();
      takeFirstFile(files);
    }
  });
  for (const [id, usePicture, next] of [["prepare-bmp", true, "use-bmp"], ["use-bmp", false, "prepare-bmp"]]) {
    $(id).addEventListener("click", () => {
      state.usePicture = usePicture;
      refresh().then(() => $(next).focus());
    });
  }
  for (const [id, key, value] of [["zoom", "zoom", (e) => e.value], ["grid", "grid", (e) => e.checked],
    ["bands", "bands", (e) => e.checked]]) {
    $(id).addEventListener("change", () => {
      state.preview[key] = value($(id));
      drawPreviews();
    });
  }
  window.addEventListener("resize", drawPreviews);
  // The header is named and laid out by talvorin-prepare's options: either
  // change runs it again.
  $("array-name").addEventListener("input", () => {
    state.declaration.name = $("array-name").value;
    state.declaration.nameEdited = true;
    refresh();
  });
  $("library").addEventListener("change", () => {
    state.declaration.library = $("library").value;
    refresh();
  });
  $("sketch-panel").addEventListener("change", () => {
    state.declaration.sketchPanelHeight = Number($("sketch-panel").value);
  });
  // The sketch is named after the array, which is named after the picture.
  $("download-sketch").addEventListener("click", () => {
    const { name, library, sketchPanelHeight: panelHeight } = state.declaration;
    const sketch = library === "talvorin"
      ? Sketch.text({ output: outputText(), panelHeight, drawHeader: $("draw-header").textContent,
        exampleSketch: $("example-sketch").textContent })
      : Sketch.librarySketch({ library, header: headerText(), name, panelHeight });
    download(sketch, `${PageState.isArrayName(name) ? name : "image"}.ino`, "text/plain");
  });
  $("download-header").addEventListener("click", () =>
    download(state.header.file, state.header.outputName, "text/x-c"));
  $("copy-output").addEventListener("click", () => copyText($("output"), $("copy-output")));
  $("copy-declaration").addEventListener("click", () => copyText($("declaration"), $("copy-declaration")));
  $("download-output").addEventListener("click", () =>
    download(state.converted.output, state.converted.outputName, "text/x-c"));
  $("download-bmp").addEventListener("click", () =>
    download(state.prepared.file, state.prepared.outputName, "image/bmp"));

  // ---- The text panel: talvorin-font on the fonts and sources given ----

  const fontPanel = { fonts: [], sources: [], made: null };

  function fontArguments() {
    return PageState.fontArguments({ fonts: fontPanel.fonts.map((file) => file.name),
      size: $("font-size").value, chars: $("font-chars").value, sources: fontPanel.sources.map((file) => file.name) });
  }

  function renderFontPanel() {
    $("font-names").textContent = fontPanel.fonts.map((file) => file.name).join(", ");
    $("source-names").textContent = fontPanel.sources.map((file) => file.name).join(", ");
    $("make-font").disabled = fontPanel.fonts.length === 0;
    $("font-command-line").textContent = fontPanel.fonts.length
      ? PageState.commandLine(["talvorin-font", ...fontArguments()]) : "";
    const { made } = fontPanel;
    $("font-messages").textContent = made ? made.messages : "";
    $("font-header").value = made ? made.header : "";
    $("font-output-name").textContent = made && made.header ? made.outputName : "";
    for (const id of ["copy-font-header", "download-font-header"]) $(id).disabled = !(made && made.header);
  }

  async function readFiles(list) {
    return Promise.all([...list].map(async (file) => ({ name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) })));
  }

  async function makeFont() {
    const files = {};
    for (const { name, bytes } of [...fontPanel.fonts, ...fontPanel.sources]) {
      if (name in files) {
        fontPanel.made = { messages: text("sameName", { name }), header: "" };
        return renderFontPanel();
      }
      files[name] = bytes;
    }
    $("make-font").disabled = true;
    $("font-messages").textContent = text("fontWorking");
    try {
      fontPanel.made = await talvorin.font(fontArguments(), files);
    } catch (error) {
      console.error(error);
      fontPanel.made = { messages: String(error), header: "" };
    }
    renderFontPanel();
  }

  for (const [button, input, key] of [["choose-fonts", "font-files", "fonts"], ["choose-sources", "source-files", "sources"]]) {
    $(button).addEventListener("click", () => $(input).click());
    $(input).addEventListener("change", async () => {
      fontPanel[key].push(...(await readFiles($(input).files)));
      $(input).value = "";
      renderFontPanel();
    });
  }
  $("source-drop").addEventListener("dragover", (event) => {
    event.preventDefault();
    event.stopPropagation();
  });
  $("source-drop").addEventListener("drop", async (event) => {
    event.preventDefault();
    event.stopPropagation();
    fontPanel.sources.push(...(await readFiles(event.dataTransfer.files)));
    renderFontPanel();
  });
  for (const id of ["font-size", "font-chars"]) $(id).addEventListener("input", renderFontPanel);
  $("make-font").addEventListener("click", makeFont);
  $("clear-font").addEventListener("click", () => {
    Object.assign(fontPanel, { fonts: [], sources: [], made: null });
    renderFontPanel();
  });
  $("copy-font-header").addEventListener("click", () => copyText($("font-header"), $("copy-font-header")));
  $("download-font-header").addEventListener("click", () =>
    download(fontPanel.made.header, fontPanel.made.outputName, "text/x-c"));

  render();
  renderFontPanel();
  document.body.classList.add("ready");
})();
