#pragma once
#include <string_view>

// Called first thing: failed writes come back as errors, and the texts
// are chosen for what reads standard output.
void StartConsole();
// True when the console's texts are UTF-8 rather than CP932.
bool ConsoleWantsUtf8();
// Writes one line and CR LF at once; a failed write raises EInOutError.
void WriteConsoleLine(std::string_view text);
// Writes the bytes as they are.
void WriteConsole(std::string_view bytes);
