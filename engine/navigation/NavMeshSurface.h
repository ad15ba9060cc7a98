#pragma once
// A piece of the navigation surface a scene lays out. There is no baked mesh here: switching the
// component off is all a scene does with it, and agents keep walking straight either way.
#include "engine/object/Component.h"

namespace engine {

class NavMeshSurface : public Component {};

}  // namespace engine
