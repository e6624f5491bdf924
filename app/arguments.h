#pragma once
#include <string>
#include <vector>

// What the command line asks for.
enum class TCommandLine {
  Convert,
  // No arguments at all: the syntax text, asked for.
  Syntax,
  // A switch that is rejected: the syntax text, and a failed run.
  Refused
};

// Reads the arguments into Settings.
TCommandLine ReadArguments(const std::vector<std::string>& arguments);
