#pragma once
#include <string>
#include <vector>

// What reading the arguments comes to.
enum class TArgumentsOutcome {
  Convert,
  // No arguments at all: the syntax text, asked for.
  Syntax,
  // A switch that is rejected: the syntax text, and a failed run.
  Refused
};

// Reads the arguments into Settings.
TArgumentsOutcome ReadArguments(const std::vector<std::string>& arguments);
