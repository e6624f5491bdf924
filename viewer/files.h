#pragma once
#include <string>

// The content of a regular file; ViewError when it cannot be read.
std::string ReadWholeFile(const std::string& name);
// False when nothing of that name exists (not even a folder or a file that
// cannot be read): where a search for an included file goes on.
bool NameExists(const std::string& name);

// Writes the bytes as the named output of the input, by the rule all the
// tools' outputs follow; OutputError, saying why, when it is refused or
// cannot all be written.
void WriteOutputOf(const std::string& input, const std::string& name, const std::string& bytes);
void WriteStandardOutput(const std::string& bytes);
