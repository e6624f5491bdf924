#pragma once
#include <cstddef>

// The columns a picture on standard output is fitted to (see
// ColumnsToFit): asks the terminal, the one place the viewer does.
std::size_t OutputColumns();
