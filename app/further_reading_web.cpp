// Where --help sends a reader in the browser: nowhere, since the page's files carry no documentation and a page
// is given no arguments to ask for help with.

#include "app/further_reading.h"

namespace app {

std::string_view further_reading() { return ""; }

}  // namespace app
