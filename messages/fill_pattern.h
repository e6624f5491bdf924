#pragma once
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// The pattern with each "%" and the character after it (%s, %d, %p)
// replaced, in order, by the next argument.
std::string FillPattern(std::string_view pattern, std::initializer_list<std::string_view> args);
std::string FillPattern(std::string_view pattern, std::span<const std::string> args);
