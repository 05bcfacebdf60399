// Where --help sends a reader on Linux: the manual page, which every installation carries.

#include "app/further_reading.h"

namespace app {

std::string_view further_reading() { return "More in the manual page: man 6 korvane\n"; }

}  // namespace app
