/*
 * Turns a project layer name into its number, asking the engine's layer table first and claiming
 * the preset slot when the name is not there.
 */
#include "player/EffectLayers.h"

#include "engine/object/Layers.h"

namespace {
// The project's layer table: 9 "Gun", 10 "DynamicObjects", 11 "HidingObjects".
constexpr struct {
    const char* name;
    int number;
} kTable[] = {{"Gun", 9}, {"DynamicObjects", 10}, {"HidingObjects", 11}};
}  // namespace

void RegisterProjectLayers() {
    for (const auto& row : kTable) ProjectLayer(row.name);
}

int ProjectLayer(const std::string& name) {
    int layer = engine::Layers::NameToLayer(name);
    if (layer >= 0) return layer;
    for (const auto& row : kTable)
        if (name == row.name && engine::Layers::SetLayerName(row.number, row.name)) return row.number;
    // Reached for an unknown name or a refused slot.
    return 0;
}
