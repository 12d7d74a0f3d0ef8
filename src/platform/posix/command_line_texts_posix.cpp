// The command line on a POSIX host: its bytes are the names as they are.
#include "platform/command_line_texts.h"

namespace kestral::platform {

std::vector<std::string> commandArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::FILE* openArgumentFile(const std::string& name) {
    return std::fopen(name.c_str(), "rb");
}

std::string argumentAsUtf8(const std::string& argument) {
    return argument;
}

}  // namespace kestral::platform
