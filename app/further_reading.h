#pragma once
// Where --help sends a reader for more: the documentation that comes with the game on this platform.

#include <string_view>

namespace app {

// The last paragraph of --help, lines of at most 80 columns, ending with a newline; empty where the game comes
// with no documentation of its own to point to (the page, which has no command line either).
std::string_view further_reading();

}  // namespace app
