// The page's state and everything derived from it that needs no document:
// the command lines of both tools, the status to show, the number fields'
// bounds. Loaded by the page as a script and by the unit tests as a module.
"use strict";

const PageState = (() => {
  // Common monochrome panels, width x height.
  const PRESETS = [[128, 64], [128, 32], [96, 16], [64, 48], [72, 40], [84, 48], [192, 64], [320, 240]];

  function initial(language) {
    return {
      language,
      source: null, // {name, bytes, isBmp, picture}: the file as given
      usePicture: false, // a BMP prepared like any other picture
      preparation: {
        exact: true, // false keeps the picture's own size within the limit
        width: 128,
        height: 64,
        scale: "fit",
        rotate: 0,
        flipX: false,
        flipY: false,
        autoThreshold: true,
        threshold: 128,
        dither: "none",
        invert: false,
        background: "white",
      },
      conversion: { reverse: false, decimal: false, noMonoMap: false, perLineWidth: true, perLine: 16 },
      preview: { zoom: "auto", grid: true, bands: false },
      declaration: { name: "image", nameEdited: false, memory: "", defines: true, sketchPanelHeight: 64 },
      prepared: null, // talvorin.prepare's answer
      converted: null, // talvorin.convert's answer
      panel: null, // the converted bytes decoded: {width, height, lit}
    };
  }

  // Whether the picture goes through preparation before the tool.
  function preparing(state) {
    return Boolean(state.source) && (!state.source.isBmp || state.usePicture);
  }

  // talvorin-prepare's options for the settings; defaults are left out.
  function prepareArguments(p) {
    const args = [];
    if (p.exact) {
      args.push("--size", `${p.width}x${p.height}`);
      if (p.scale !== "fit") args.push("--scale", p.scale);
    }
    if (p.rotate) args.push("--rotate", String(p.rotate));
    if (p.flipX) args.push("--flip-x");
    if (p.flipY) args.push("--flip-y");
    if (!p.autoThreshold) args.push("--threshold", String(p.threshold));
    if (p.dither !== "none") args.push("--dither", p.dither);
    if (p.invert) args.push("--invert");
    if (p.background !== "white") args.push("--background", p.background);
    return args;
  }

  // talvorin's switches for the settings.
  function toolArguments(c) {
    const args = [];
    if (c.reverse) args.push("/REV");
    if (c.decimal) args.push("/DEC");
    if (c.noMonoMap) args.push("/NMMP");
    if (!c.perLineWidth) args.push(`/${c.perLine}`);
    return args;
  }

  // A word as a POSIX shell reads it back unchanged.
  function shellWord(word) {
    return /^[\w.,:=@%+\/-]+$/.test(word) ? word : `'${word.replace(/'/g, "'\\''")}'`;
  }

  function commandLine(words) {
    return words.map(shellWord).join(" ");
  }

  // The file talvorin reads: the prepared BMP, or the BMP as given.
  function toolInputName(state) {
    if (!preparing(state)) return state.source ? state.source.name : null;
    return state.prepared && state.prepared.status === 0 ? state.prepared.outputName : null;
  }

  // The command lines that do what the page does: talvorin-prepare when the
  // picture is prepared, then talvorin once there is a BMP to convert.
  function commandLines(state) {
    if (!state.source) return [];
    const lines = [];
    if (preparing(state)) {
      lines.push(commandLine(["talvorin-prepare", state.source.name, ...prepareArguments(state.preparation)]));
    }
    const input = toolInputName(state);
    if (input) lines.push(commandLine(["talvorin", input, ...toolArguments(state.conversion)]));
    return lines;
  }

  // talvorin-font's arguments for the text panel: the fonts' names in order
  // after "--", so that no name is taken for an option; the text's
  // characters unless it is empty; each source file's.
  function fontArguments({ fonts, size, chars, sources }) {
    return ["--size", String(size), ...(chars ? ["--chars", chars] : []),
      ...sources.flatMap((name) => ["--chars-from", name]), "--", ...fonts];
  }

  // The line that says how it went: {key, values, failed}.
  function status(state) {
    const { source, prepared, converted, panel } = state;
    if (!source) return { key: "noPicture" };
    if (source.bytes.length === 0) return { key: "empty", failed: true };
    if (preparing(state)) {
      if (!prepared) return { key: "working" };
      if (prepared.status !== 0) {
        return { key: source.isBmp || source.picture ? "prepareFailed" : "undecodable", failed: true };
      }
    }
    if (!converted) return { key: "working" };
    if (converted.status !== 0 || !panel) {
      return { key: preparing(state) ? "failed" : "bmpRefused", failed: true };
    }
    // Only exact black counts: a BMP of dark grey and light grey gives a
    // panel all dark (or, with /REV, all lit). Say so and offer the cure.
    const lit = panel.lit.reduce((sum, bit) => sum + bit, 0);
    if (!preparing(state) && panel.lit.length && lit === (state.conversion.reverse ? panel.lit.length : 0)) {
      return { key: "noBlack", failed: true };
    }
    return { key: "done", values: { bytes: converted.output.length, width: panel.width, height: panel.height } };
  }

  // A number field's value within its bounds, or the fallback when it
  // holds no number.
  function boundedNumber(text, min, max, fallback) {
    const value = Math.round(Number(text));
    return Math.min(max, Math.max(min, text !== "" && Number.isFinite(value) ? value : fallback));
  }

  // The preset a size matches, as "WxH", or "" for a size of one's own.
  function presetOf(width, height) {
    return PRESETS.some(([w, h]) => w === width && h === height) ? `${width}x${height}` : "";
  }

  return {
    PRESETS, initial, preparing, prepareArguments, toolArguments, shellWord, toolInputName, commandLines, status,
    fontArguments, commandLine,
    boundedNumber, presetOf,
  };
})();

if (typeof module === "object") module.exports = PageState;
