#pragma once
// The project's named object layers that the shot effects use ("Gun", "DynamicObjects",
// "HidingObjects"): the layer number, named in the layer table on first use; 0 for other names.
#include <string>

int ProjectLayer(const std::string& name);
// Names all of them at once, so a mission's first effects already land on their layers.
void RegisterProjectLayers();
