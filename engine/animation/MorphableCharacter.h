#pragma once
// A character body that wears clothing packs: each pack is a template added on top of the body, and all
// of them come off at once. Nothing is drawn; the packs are child objects in the order they were added.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace engine {

template <class T>
class FieldSet;

class MorphableCharacter : public Component {
public:
    ~MorphableCharacter() override;
    static void Describe(FieldSet<MorphableCharacter>& f);

    // Wraps the template ({"object": {...}}) as a pack under the body, on `layer` (-1 keeps the template's).
    // Refused (false, logged) for a document without an object; the body is unchanged then.
    bool AddClothingPack(const std::string& name, const nlohmann::json& templateDocument, int layer = -1);
    void RemoveAllClothingPacks();
    // Names of the packs worn, in the order they were added.
    std::vector<std::string> PackNames() const;

private:
    struct Pack {
        std::string name;
        Ref<GameObject> object;
    };
    std::vector<Pack> packs_;
};

}  // namespace engine
