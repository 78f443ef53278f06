#pragma once
// An enemy's body hit-box (placeholder until the hit reactions land).

#include "engine/core/Component.h"

namespace Controller {

class Hit_Body : public engine::Component {};

}  // namespace Controller
