#include "game/sky.h"
namespace game { void Sky::Form_MouseMove(Integer, Integer, Single, Single) {} void Sky::Form_MouseDown(Integer, Integer, Single, Single) {} void Sky::Form_KeyDown(Integer, Integer) {} }
