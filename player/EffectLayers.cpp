#include "player/EffectLayers.h"

#include "engine/object/Layers.h"

int ProjectLayer(const std::string& name) {
    // The project's layer table: 9 "Gun", 10 "DynamicObjects", 11 "HidingObjects".
    static constexpr struct {
        const char* name;
        int number;
    } kTable[] = {{"Gun", 9}, {"DynamicObjects", 10}, {"HidingObjects", 11}};
    int layer = engine::Layers::NameToLayer(name);
    if (layer >= 0) return layer;
    for (const auto& row : kTable)
        if (name == row.name && engine::Layers::SetLayerName(row.number, row.name)) return row.number;
    return 0;
}
