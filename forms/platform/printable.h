#pragma once
// Text from outside the program (an argument, an environment variable, a path, a name) as part of one line of a
// report: control characters are written as \xNN, so that nothing it holds can break the line or send the
// terminal a command.

#include <string>
#include <string_view>

namespace platform {

// The text with each control character (below 0x20, and 0x7F) written as \xNN.
std::string printable(std::string_view text);

// The same in single quotes: 'text'.
std::string quoted(std::string_view text);

}  // namespace platform
