// Where --help sends a reader on Windows: the readme that the zip carries beside korvane.exe.

#include "app/further_reading.h"

namespace app {

std::string_view further_reading() { return "More in README.txt beside korvane.exe.\n"; }

}  // namespace app
