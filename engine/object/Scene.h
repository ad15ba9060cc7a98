#pragma once
// A loaded scene by handle: its name and root objects. A handle of an unloaded scene reads as invalid.
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : handle_(handle) {}

    int Handle() const { return handle_; }
    bool IsValid() const;
    bool IsLoaded() const { return IsValid(); }
    // "" for an invalid handle; "DontDestroyOnLoad" for the scene of the survivors.
    std::string Name() const;
    std::vector<GameObject*> RootObjects() const;
    int RootCount() const;

    friend bool operator==(const Scene& a, const Scene& b) { return a.handle_ == b.handle_; }

private:
    int handle_ = 0;
};

}  // namespace engine
