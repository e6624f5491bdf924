#pragma once
#include <optional>
#include <span>
#include <string>

#include "prepare/options.h"
#include "prepare_command/messages.h"

enum class PrepareAction { Prepare, Help, Version, Refuse };

struct PrepareArguments {
  PrepareAction Action = PrepareAction::Refuse;
  std::string Input;
  std::optional<std::string> Output;  // -o FILE
  PrepareOptions Options;
  // Why a command line was refused: one line.
  std::string Refusal;
};

// Reads the command's arguments, the program name not included, by the
// rules of ReadCommandLine: options and the picture's name in any order.
PrepareArguments ReadPrepareArguments(std::span<const std::string> arguments, const MessageTexts& texts);
