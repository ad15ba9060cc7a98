#pragma once
// Where the game's shipped content and its save files live.
#include <string>

namespace engine {

class Paths {
public:
    // Shipped content (scenes, resources, tables); defaults to the build's data folder.
    static std::string DataRoot();
    static void SetDataRoot(const std::string& dir);
    // The folder of save files; set by the runner and tests (defaults to "<build>/persistent").
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(const std::string& dir);
};

}  // namespace engine
