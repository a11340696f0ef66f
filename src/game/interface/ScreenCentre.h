// The point toward which tooltips and price lists open: the centre of the logical screen.
#pragma once

#include "engine/math/Vector2.h"

// Half the renderer's logical width and half its height; (0, 0) without a renderer.
Engine::Vector2 screenCentre();
