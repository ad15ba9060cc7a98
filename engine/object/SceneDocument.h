#pragma once
// Builds object trees from scene and template documents, and writes trees back for cloning.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/World.h"

namespace engine::detail {

// Builds the objects of `objects` (a JSON array, or one object) under `parent`, or as roots of `scene`, resolves their
// references within the document, then wakes them. `where` names the document in messages.
// `externals` serves {"extern": i} references (clones pointing outside the copied tree).
// An entry {"template": "InGame/Actors/Citizen", ...} builds that template's tree and then applies only what
// the entry states: name, tag, layer, position, rotation, scale, active, "fields" by component type, and
// "components" and "children" added. A missing template is logged and builds nothing; the rest is built.
std::vector<GameObject*> BuildObjects(const nlohmann::json& objects, Transform* parent, SceneData* scene,
                                      const std::string& where, const std::vector<GameObject*>* externals = nullptr);

// The document form of `root` and its children; references into the tree are by node number, others
// go to `externals`.
nlohmann::json WriteObject(GameObject* root, std::vector<GameObject*>& externals);

}  // namespace engine::detail
