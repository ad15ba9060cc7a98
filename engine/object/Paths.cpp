/*
 * Keeps two folder paths in one state made on first use; getters copy a string out under its
 * mutex, and setters trim trailing slashes before storing.
 */
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include "engine/object/Paths.h"

#include <mutex>

namespace engine {
namespace {
struct PathState {
    std::mutex mutex;
    std::string dataRoot = KESTRANE_BUILD_DIR "/data";
    std::string persistent = KESTRANE_BUILD_DIR "/persistent";
};
PathState& S() {
    static PathState s;
    return s;
}
// Callers append "/" themselves, so "/data//" is stored as "/data". A lone "/" and an empty string
// come back unchanged.
std::string Trim(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}
}  // namespace

std::string Paths::DataRoot() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().dataRoot;
}
void Paths::SetDataRoot(const std::string& dir) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().dataRoot = Trim(dir);
}
std::string Paths::PersistentDataPath() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().persistent;
}
void Paths::SetPersistentDataPath(const std::string& dir) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().persistent = Trim(dir);
}

}  // namespace engine
