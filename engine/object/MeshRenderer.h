#pragma once
// A mesh drawn with one material. Nothing is drawn: the material keeps its switched-on keywords, its
// named colours ("_EmissionColor") and numbers as a renderer would read them.
#include <map>
#include <set>
#include <string>

#include <glm/vec4.hpp>

#include "engine/object/Component.h"

namespace engine {

template <class T>
class FieldSet;

struct Material {
    std::string name;
    std::set<std::string> keywords;
    std::map<std::string, glm::vec4> colors;
    std::map<std::string, float> floats;
    // The texture name the material shows; empty for none.
    std::string mainTexture;

    void EnableKeyword(const std::string& keyword) { keywords.insert(keyword); }
    void DisableKeyword(const std::string& keyword) { keywords.erase(keyword); }
    bool IsKeywordEnabled(const std::string& keyword) const { return keywords.count(keyword) > 0; }
    void SetColor(const std::string& property, const glm::vec4& color) { colors[property] = color; }
    void SetFloat(const std::string& property, float value) { floats[property] = value; }
    // 0 for a number never set.
    float GetFloat(const std::string& property) const;
    // Black with full alpha for a colour never set.
    glm::vec4 GetColor(const std::string& property) const;
};

class MeshRenderer : public Component {
public:
    ~MeshRenderer() override;
    static void Describe(FieldSet<MeshRenderer>& f);

    std::string mesh;
    Material material;
};

}  // namespace engine
