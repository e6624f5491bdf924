#pragma once
// The writer without a file, for tests, benchmarks and fuzzers that pack
// and write in memory.
#include <string>

// Starts a run whose lines go into text instead, emptied first.
void ResetWriter(std::string& text);
