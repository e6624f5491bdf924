#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The two report lines that ReportCurrentFailure writes: where the failure
// of that kind arose, a single LF, then the message with a closing "."
// unless it is empty or has one, and the console's line end.
std::string FailureReportText(std::string_view kind, std::string_view program, std::uint32_t location,
                              std::string_view message);
