#include "sky.h"
namespace game { void Sky::Timer1_Timer() {} }
