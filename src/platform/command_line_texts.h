#pragma once
// The texts of the command line as code page 437, like every other name the
// program handles, and the files they name opened by those names. On Windows
// the arguments arrive in the ANSI code page, which holds other letters than
// code page 437 (or none for them): they are read from the wide command line
// instead, and a file is opened through the wide API.
#include <cstdio>
#include <string>
#include <vector>

namespace kestral::platform {

// The arguments after the program's name.
std::vector<std::string> commandArguments(int argc, char** argv);

// A file named by an argument, opened for reading bytes; nullptr (errno set)
// when it cannot be.
std::FILE* openArgumentFile(const std::string& name);

// An argument as UTF-8, for a page that shows it: on Windows its code page
// 437 letters turned into their characters; elsewhere the bytes as the
// shell gave them.
std::string argumentAsUtf8(const std::string& argument);

}  // namespace kestral::platform
