#include "game/sky.h"
namespace game { void Sky::Activate() {} void Sky::Timer3_Timer() {} }
