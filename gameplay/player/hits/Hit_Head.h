#pragma once
// An enemy's head hit-box. The player's sighting test projects it into the
// view; the head-shot reaction comes with the hit Parts.

#include "engine/core/Component.h"

namespace Controller {

class Hit_Head : public engine::Component {};

}  // namespace Controller
