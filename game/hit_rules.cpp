#include "sky.h"
namespace game { void Sky::shot_rules() {} void Sky::crash_rule() {} void Sky::crash_limit() {} void Sky::hit_limit() {} void Sky::bomb_rule() {} }
