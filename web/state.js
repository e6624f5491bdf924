// The page's state and everything derived from it that needs no document:
// the command lines of both tools, the status to show, the number fields'
// bounds. Loaded by the page as a script and by the unit tests as a module.
"use strict";

const PageState = (() => {
  // Common monochrome panels, width x height.
  const PRESETS = [[128, 64], [128, 32], [96, 16], [64, 48], [72, 40], [84, 48], [192, 64], [320, 240]];

  // The control that offers each option of talvorin-prepare's table that
  // shapes the picture (--invert through which parts the panel lights).
  const OPTION_CONTROLS = {
    "--size": "width", "--scale": "scale", "--rotate": "rotate", "--flip-x": "flip-x", "--flip-y": "flip-y",
    "--levels": "levels", "--brightness": "brightness", "--contrast": "contrast", "--gamma": "gamma",
    "--threshold": "threshold", "--dither": "dithering", "--invert": "lights", "--background": "background",
  };

  // The options of the table that the page does not offer.
  function unoffered(options) {
    return options.map((option) => option.name).filter((name) => !(name in OPTION_CONTROLS));
  }

  // The bounds of the number controls, {id: {min, max, step}}, as the
  // table gives them.
  function controlBounds(options) {
    const bounds = {};
    for (const { name, value, min, max, secondMax } of options) {
      const id = OPTION_CONTROLS[name];
      if (value === "size") {
        bounds.width = { min, max, step: 1 };
        bounds.height = { min, max: secondMax, step: 1 };
      } else if (value === "pair") {
        bounds[`${id}-black`] = { min, max: max - 1, step: 1 };
        bounds[`${id}-white`] = { min: min + 1, max, step: 1 };
      } else if (value === "number") {
        bounds[id] = { min, max, step: 1 };
      } else if (value === "hundredths") {
        bounds[id] = { min: min / 100, max: max / 100, step: 0.01 };
      }
    }
    return bounds;
  }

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
        levels: "none", // or "auto", or "given": from levelsBlack to levelsWhite
        levelsBlack: 0,
        levelsWhite: 255,
        brightness: 0,
        contrast: 0,
        gamma: 1,
        dither: "none",
        background: "white",
      },
      // Which parts of the picture the panel lights. On an OLED a photo
      // looks like itself only when its bright parts glow, so that is the
      // default; talvorin itself lights the black pixels.
      lights: "bright",
      conversion: { decimal: false, noMonoMap: false, perLineWidth: true, perLine: 16 },
      preview: { zoom: "auto", grid: true, bands: false },
      // The image header's array name and the library that draws it.
      declaration: { name: "image", nameEdited: false, library: "talvorin", sketchPanelHeight: 64 },
      prepared: null, // talvorin.prepare's answer
      header: null, // talvorin.prepare's answer for the image header
      converted: null, // talvorin.convert's answer
      panel: null, // the converted bytes decoded: {width, height, lit}
    };
  }

  // Whether the picture goes through preparation before the tool.
  function preparing(state) {
    return Boolean(state.source) && (!state.source.isBmp || state.usePicture);
  }

  // Whether the bright parts are lit by inverting the prepared picture
  // (its padding stays unlit), or by /REV on a BMP converted as it is.
  function inverting(state) {
    return state.lights === "bright" && preparing(state);
  }
  function reversing(state) {
    return state.lights === "bright" && !preparing(state);
  }

  // talvorin-prepare's options for the settings; defaults are left out.
  function prepareArguments(p, invert = false) {
    const args = [];
    if (p.exact) {
      args.push("--size", `${p.width}x${p.height}`);
      if (p.scale !== "fit") args.push("--scale", p.scale);
    }
    if (p.rotate) args.push("--rotate", String(p.rotate));
    if (p.flipX) args.push("--flip-x");
    if (p.flipY) args.push("--flip-y");
    if (p.levels === "auto") args.push("--levels", "auto");
    if (p.levels === "given") args.push("--levels", `${p.levelsBlack},${p.levelsWhite}`);
    if (p.brightness) args.push("--brightness", String(p.brightness));
    if (p.contrast) args.push("--contrast", String(p.contrast));
    if (p.gamma !== 1) args.push("--gamma", String(p.gamma));
    if (!p.autoThreshold) args.push("--threshold", String(p.threshold));
    if (p.dither !== "none") args.push("--dither", p.dither);
    if (invert) args.push("--invert");
    if (p.background !== "white") args.push("--background", p.background);
    return args;
  }

  // talvorin's switches for the settings.
  function toolArguments(c, reverse = false) {
    const args = [];
    if (reverse) args.push("/REV");
    if (c.decimal) args.push("/DEC");
    if (c.noMonoMap) args.push("/NMMP");
    if (!c.perLineWidth) args.push(`/${c.perLine}`);
    return args;
  }

  function preparationArguments(state) {
    return prepareArguments(state.preparation, inverting(state));
  }
  function conversionArguments(state) {
    return toolArguments(state.conversion, reversing(state));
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
      lines.push(commandLine(["talvorin-prepare", ...inputFirst(state.source.name, preparationArguments(state))]));
    }
    const input = toolInputName(state);
    if (input) lines.push(commandLine(["talvorin", input, ...conversionArguments(state)]));
    return lines;
  }

  // The header layout each drawing library takes.
  const LIBRARY_LAYOUTS = { talvorin: "mmp", adafruit: "adafruit", u8g2: "xbm" };

  function isArrayName(name) {
    return /^[A-Za-z_][A-Za-z0-9_]*$/.test(name);
  }

  // An array name from a file name: its stem with other characters as _.
  function arrayNameFrom(fileName) {
    const stem = fileName.replace(/\.[^.]*$/, "").replace(/[^A-Za-z0-9_]/g, "_");
    return /^[A-Za-z_]/.test(stem) ? stem : `image_${stem}`;
  }

  // talvorin-prepare's arguments, the picture's name apart, for the image
  // header of the chosen library's layout, named after the array; null
  // when there is none to make. A BMP converted as it is goes through at
  // its own size with a threshold that keeps each pixel, so that the header
  // holds talvorin's pixels.
  function headerArguments(state) {
    const { source, declaration } = state;
    if (!source || !isArrayName(declaration.name)) return null;
    let shaping = preparationArguments(state);
    if (!preparing(state)) {
      const { width, height } = source.picture;
      if (!width || !height) return null;
      shaping = ["--size", `${width}x${height}`, "--threshold", "128", ...(reversing(state) ? ["--invert"] : [])];
    }
    // The array is named after the file, but one of "_" alone is not.
    const naming = /[A-Za-z0-9]/.test(declaration.name) ? [] : ["--name", declaration.name];
    return [...shaping, "-o", `${declaration.name}.h`, "--layout", LIBRARY_LAYOUTS[declaration.library], ...naming];
  }

  // The command line that makes the image header the page shows.
  function headerCommandLine(state) {
    const args = headerArguments(state);
    return args ? commandLine(["talvorin-prepare", ...inputFirst(state.source.name, args)]) : "";
  }

  // A name like an option goes last, after "--"; talvorin takes its first
  // argument as the file whatever it looks like.
  function inputFirst(name, options) {
    return name.startsWith("-") ? [...options, "--", name] : [name, ...options];
  }

  // Why the preparation failed, as far as the picture read tells
  // (talvorin.readPicture); otherwise its messages say.
  function preparationFailure(picture) {
    const { format, width, height, pixels, limit, tooLarge } = picture;
    if (!format) return { key: "notAPicture", failed: true };
    if (tooLarge) return { key: "tooLarge", values: { width, height, limit: limit.toLocaleString("en") }, failed: true };
    if (!pixels && format !== "BMP") return { key: "corruptPicture", values: { format }, failed: true };
    return { key: "prepareFailed", failed: true };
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
      if (prepared.status !== 0) return preparationFailure(source.picture);
    }
    if (!converted) return { key: "working" };
    if (converted.status !== 0 || !panel) {
      return { key: preparing(state) ? "failed" : "bmpRefused", failed: true };
    }
    // Only exact black counts: a BMP of dark grey and light grey gives a
    // panel all dark (or, with /REV, all lit). Say so and offer the cure.
    const lit = panel.lit.reduce((sum, bit) => sum + bit, 0);
    if (!preparing(state) && panel.lit.length && lit === (reversing(state) ? panel.lit.length : 0)) {
      return { key: "noBlack", failed: true };
    }
    return { key: "done", values: { bytes: converted.output.length, width: panel.width, height: panel.height } };
  }

  // A number field's value within its bounds, or the fallback when it
  // holds no number.
  // steps: how many a unit, 100 for a number with two decimals.
  function boundedNumber(text, min, max, fallback, steps = 1) {
    const value = Math.round(Number(text) * steps) / steps;
    return Math.min(max, Math.max(min, text !== "" && Number.isFinite(value) ? value : fallback));
  }

  // The preset a size matches, as "WxH", or "" for a size of one's own.
  function presetOf(width, height) {
    return PRESETS.some(([w, h]) => w === width && h === height) ? `${width}x${height}` : "";
  }

  return {
    PRESETS, OPTION_CONTROLS, unoffered, controlBounds, initial, preparing, reversing, prepareArguments, toolArguments, preparationArguments,
    conversionArguments, shellWord, toolInputName, commandLines, status,
    LIBRARY_LAYOUTS, isArrayName, arrayNameFrom, headerArguments, headerCommandLine,
    fontArguments, commandLine,
    boundedNumber, presetOf,
  };
})();

if (typeof module === "object") module.exports = PageState;
