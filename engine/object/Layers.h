#pragma once
// The 32 object layers by name: "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5;
// the game names the others.
#include <string>

namespace engine {

class Layers {
public:
    static constexpr int Default = 0;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int UI = 5;
    // -1 for an unknown name.
    static int NameToLayer(const std::string& name);
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Names layers 6..31. Refused (false, logged, `error` set) for 0..5, which are fixed, and for a number
    // outside 0..31; the layer keeps its name.
    static bool SetLayerName(int layer, const std::string& name, std::string* error = nullptr);
    static void Reset();
};

}  // namespace engine
