#pragma once
// Anything that needs only the base reaction (declared with the box).

#include "game/player/hits/Hit_Box.h"
