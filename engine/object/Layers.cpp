/*
 * Maps the 32 layer numbers to names and back through one shared table, which starts from the
 * built-in names and returns to them on Reset. An empty string marks an unnamed layer.
 */
#include "engine/object/Layers.h"

#include "engine/log/Log.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, 32> Defaults() {
    std::array<std::string, 32> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = Defaults();
    return names;
}
}  // namespace

int Layers::NameToLayer(const std::string& name) {
    // Without this, an empty name would match the first unnamed slot, 3 by default.
    if (name.empty()) return -1;
    // Scans upward, so when two layers share a name the lower number wins.
    for (int i = 0; i < 32; ++i)
        if (Names()[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return Names()[static_cast<size_t>(layer)];
}

bool Layers::SetLayerName(int layer, const std::string& name, std::string* error) {
    // Layer 3 is refused as built-in too, though it has no name; -1 and 32 are reported as "not a
    // layer".
    if (layer < 6 || layer > 31) {
        const std::string text = "Layers: layer " + std::to_string(layer) + " cannot be named '" + name +
                                 "' (" + (layer >= 0 && layer < 6 ? "a built-in layer" : "not a layer") +
                                 "); its name stays '" + LayerToName(layer) + "'";
        Log::Warn(text);
        if (error) *error = text;
        return false;
    }
    Names()[static_cast<size_t>(layer)] = name;
    return true;
}

void Layers::Reset() { Names() = Defaults(); }

}  // namespace engine
