// The baked race scene's models; the map keys drop them when the map changes.
#include "desk/racetrack.h"

bool raceBuilt = false;
Model raceGround{}, raceSolid{}, raceGlass{};
