/*
 * Builds clothing packs from template documents as children of the character's transform and keeps
 * a named reference to each in packs_. Removal destroys the objects the references still reach and
 * then empties that list, which is also what PackNames reads.
 */
#include "engine/animation/MorphableCharacter.h"

#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Resources.h"

namespace engine {

MorphableCharacter::~MorphableCharacter() = default;
void MorphableCharacter::Describe(FieldSet<MorphableCharacter>&) {}

bool MorphableCharacter::AddClothingPack(const std::string& name, const nlohmann::json& templateDocument, int layer) {
    if (!templateDocument.is_object() || !templateDocument.contains("object")) {
        Log::Warn("MorphableCharacter: clothing pack '" + name + "' is not a template; not worn");
        return false;
    }
    GameObject* pack = Resources::InstantiateDocument(templateDocument, &GetTransform());
    if (!pack) return false;
    // Any negative layer, not just -1, leaves the layers as the template set them.
    if (layer >= 0) pack->SetLayerRecursively(layer);
    // Names are not checked for duplicates: adding one twice wears two packs and lists it twice.
    packs_.push_back({name, Ref<GameObject>(pack)});
    return true;
}

void MorphableCharacter::RemoveAllClothingPacks() {
    for (Pack& p : packs_)
        if (GameObject* go = p.object.Get()) GameObject::Destroy(go);
    packs_.clear();
}

std::vector<std::string> MorphableCharacter::PackNames() const {
    std::vector<std::string> out;
    for (const Pack& p : packs_) out.push_back(p.name);
    return out;
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::MorphableCharacter)
