#pragma once
// Checks a scene or template document against what its components describe: every reference field not
// marked kOptional or kSetByGame must be set by the document (or by the template it places).
// Usage: for (auto& fault : engine::UnsetReferences(doc["objects"], "scenes/01_MainCore.json")) ADD_FAILURE() << fault;
// The objects are built without waking (no component runs), checked, and destroyed again.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// One "where: Path/To/Object: Type.field" per required reference left empty, in document order.
std::vector<std::string> UnsetReferences(const nlohmann::json& objects, const std::string& where);

}  // namespace engine
