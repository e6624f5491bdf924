#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "prepare/image_layout.h"
#include "prepare/options.h"
#include "prepare_command/messages.h"

enum class PrepareAction { Prepare, Help, Version, Refuse };

struct PrepareArguments {
  PrepareAction Action = PrepareAction::Refuse;
  std::string Input;  // the first of Inputs
  std::vector<std::string> Inputs;
  std::optional<std::string> Output;  // -o FILE
  // For a C header: the bytes' layout, and the array's name when given.
  std::optional<ImageLayout> Layout;
  std::optional<std::string> Name;
  PrepareOptions Options;
  // --animation: every frame, or each input as one frame shown DelayMs.
  bool Animation = false;
  std::optional<unsigned> DelayMs;
  // Why a command line was refused: one line.
  std::string Refusal;
};

// Reads the command's arguments, the program name not included, by the
// rules of ReadCommandLine: options and the picture's name in any order;
// with --animation, any number of pictures.
PrepareArguments ReadPrepareArguments(std::span<const std::string> arguments, const MessageTexts& texts);
