#pragma once
#include <span>
#include <string>
#include <string_view>

// One option of a command as the configure-time checks of its CMake
// function read it (cmake/package/talvorin_option_checks.cmake).
struct OptionRule {
  std::string_view Name{};  // "--size"
  std::string_view Kind{};  // the check's kind of value; empty for a switch
  int Min = 0;
  int Max = 0;
  int SecondMax = 0;
  std::span<const std::string_view> Words{};
  std::string Wanted{};  // what a refused value is not
};

// The rules as CMake data: for --flip-x, <prefix>_FLIP_X_option and, for
// an option with a value, its _kind, _bounds, _words and _wanted; the lists
// <prefix>_switches and <prefix>_values name them. <heading> comes first,
// as comment lines.
std::string OptionRulesCMake(std::string_view heading, std::string_view prefix, std::span<const OptionRule> rules);

// The body of a program that writes <text> to the one file its command
// line names; its exit status.
int WriteOptionRulesFile(std::string_view program, std::span<char* const> arguments, const std::string& text);
