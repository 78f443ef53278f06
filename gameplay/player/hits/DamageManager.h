#pragma once
// The health component of every enemy. The player's sighting ray asks only
// whether what it struck belongs to an enemy; health, damage and death come
// with the damage Part.

#include "engine/core/Component.h"

namespace Controller {

class DamageManager : public engine::Component {};

}  // namespace Controller
