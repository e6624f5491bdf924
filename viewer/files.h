#pragma once
#include <string>

// The content of a regular file; ViewError when it cannot be read.
std::string ReadWholeFile(const std::string& name);
// False when nothing of that name exists (not even a folder or a file that
// cannot be read): where a search for an included file goes on.
bool NameExists(const std::string& name);

// OutputError when the bytes cannot all be written.
void WriteWholeFile(const std::string& name, const std::string& bytes);
void WriteStandardOutput(const std::string& bytes);
