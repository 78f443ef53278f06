#pragma once
// Types the utilities test scenes name.

#include "foundation/utilities/SingletonBehaviour.h"

class PlacedSingleton : public Utilities::SingletonBehaviour<PlacedSingleton> {};
