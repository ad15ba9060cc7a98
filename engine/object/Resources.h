#pragma once
// Templates by resource path ("PopUpPools/UI_MainMenu") and instantiating them or existing objects.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class Transform;

class Resources {
public:
    // The template document {"object": {...}}; nullopt (logged) when missing or malformed. Cached.
    static std::optional<nlohmann::json> Load(const std::string& path);
    static bool Exists(const std::string& path);
    // A new object tree from the template, under `parent` (its pose taken as local) or in the active
    // scene; references inside the template point into the new tree. nullptr (logged) when missing.
    static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
    // A copy of `original` and its children with the registered fields of their components; references
    // into the copied tree point into the copy, others keep their target.
    static GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
    // From a template document in memory.
    static GameObject* InstantiateDocument(const nlohmann::json& templateDocument, Transform* parent = nullptr);
    static void ClearCache();
};

}  // namespace engine
