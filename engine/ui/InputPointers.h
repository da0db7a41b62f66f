#pragma once
// The UI's live pointers, read from the engine's input: every touch by its finger id, and the
// mouse (id -1) while no finger is down, so a touch that the system also reports as a mouse
// press does not press, or click, twice.
#include <vector>

#include "engine/ui/PointerDispatcher.h"

namespace spokes {

void ReadInputPointers(std::vector<PointerSample>& out);

}  // namespace spokes
