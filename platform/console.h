#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Called first thing: failed writes come back as errors, and the texts
// are chosen for what reads standard output.
void StartConsole();
// True when what reads standard output wants UTF-8 rather than CP932; the
// rule StartConsole chooses the texts by, for other programs to share.
bool ConsoleWantsUtf8();
// Writes one line and its line end at once; a failed write raises EInOutError.
void WriteConsoleLine(std::string_view text);
// Writes the bytes as they are.
void WriteConsole(std::string_view bytes);
// Writes each line and a "\n" through the C stream, then flushes it: the
// messages of the commands around the converter.
void WriteLines(std::FILE* to, const std::vector<std::string>& lines);
