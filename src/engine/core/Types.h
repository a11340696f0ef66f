// The value types of the engine: the fundamental ones and the small compound ones.
#pragma once

#include "platform/Types.h"

#include "engine/math/DXColor.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
