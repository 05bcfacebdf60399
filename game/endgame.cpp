#include "sky.h"
namespace game { void Sky::count_passes(Long) {} void Sky::endgame() { runtime::quit(); } }
