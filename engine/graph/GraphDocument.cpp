/*
 * Keeps a graph's JSON next to a list of the object references found in it. Read walks the content
 * once, records each reference node by its JSON pointer and marks the resolved ones with their
 * slot in that list. Resolve then goes from the mark straight to the object, or looks the path up
 * when there is no mark. Literal turns JSON into typed values through Resolve, and ReadVariables
 * uses Literal to fill a blackboard. Write takes the marks out again, so they exist only in
 * memory.
 */
#include "engine/graph/GraphDocument.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"

namespace engine {

namespace {

constexpr const char* kIndex = "#";

// The integer forms "node" and "extern" count as references too, but Resolve can look up only the
// "ref" form by path. Without a slot from Read, an integer form gives null.
bool IsRefNode(const nlohmann::json& node) {
    if (!node.is_object()) return false;
    if (auto it = node.find("ref"); it != node.end() && it->is_string()) return true;
    for (const char* key : {"node", "extern"})
        if (auto it = node.find(key); it != node.end() && it->is_number_integer()) return true;
    return false;
}

// JSON pointer escaping, done in one pass so that a "~" it produces is not escaped again: "a/b~c"
// becomes "a~1b~0c". An unescaped "/" in a key would split the path in two.
std::string Escape(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

}  // namespace

GraphDocument::GraphDocument(nlohmann::json content) : content_(std::move(content)) {}

// Does not descend into a reference node, so no recorded pointer lies inside another and Write can
// replace one node without breaking the rest. For {"a": [{"ref": "X"}]} the pointer is "/a/0".
void GraphDocument::Collect(const nlohmann::json& node, const std::string& pointer, const RefResolver& refs) {
    if (IsRefNode(node)) {
        refs_.push_back({pointer, refs.Resolve(node)});
        return;
    }
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) Collect(it.value(), pointer + "/" + Escape(it.key()), refs);
    } else if (node.is_array()) {
        for (size_t i = 0; i < node.size(); ++i) Collect(node[i], pointer + "/" + std::to_string(i), refs);
    }
}

// A refused document leaves the former content and references as they were; null is accepted as an
// empty graph.
bool GraphDocument::Read(const nlohmann::json& j, const RefResolver& refs, std::string& error) {
    if (!j.is_object() && !j.is_null()) {
        error = "expected a graph object";
        return false;
    }
    content_ = j;
    refs_.clear();
    Collect(content_, "", refs);
    // Each resolved node remembers its slot, so Resolve needs no path search.
    for (size_t i = 0; i < refs_.size(); ++i) {
        // An unresolved node keeps its entry but gets no slot, so Resolve searches for it by path
        // at each use.
        if (!refs_[i].target) continue;
        content_.at(nlohmann::json::json_pointer(refs_[i].pointer))[kIndex] = static_cast<int64_t>(i);
    }
    return true;
}

nlohmann::json GraphDocument::Write(const RefWriter& refs) const {
    nlohmann::json out = content_;
    for (const ResolvedRef& r : refs_) {
        // The pointers still fit the copy, because marking a node adds a key inside it and moves
        // nothing.
        nlohmann::json& node = out.at(nlohmann::json::json_pointer(r.pointer));
        if (GameObject* go = r.target.Get()) node = refs.Write(go);
        else node.erase(kIndex);
    }
    return out;
}

// A slot means something only in the document whose Read wrote it, so nodes should come from this
// document's Content.
GameObject* GraphDocument::Resolve(const nlohmann::json& refNode) const {
    if (!refNode.is_object()) return nullptr;
    if (auto it = refNode.find(kIndex); it != refNode.end() && it->is_number_integer()) {
        const int64_t i = it->get<int64_t>();
        if (i >= 0 && i < static_cast<int64_t>(refs_.size())) {
            GameObject* go = refs_[static_cast<size_t>(i)].target.Get();
            // A resolved object that is gone gives null and is not searched for again, so the
            // reference can't jump to another object at the same path.
            return go && !go->IsDestroying() ? go : nullptr;
        }
    }
    if (auto it = refNode.find("ref"); it != refNode.end() && it->is_string()) return GameObject::Find(it->get<std::string>());
    return nullptr;
}

// The JSON form alone picks a first value, then ConvertTo adapts it to `type`. With Float, 3
// becomes 3.0; with Int, 2.5 is an error; with Quaternion, [0, 90, 0] is first a vector and then
// converted as Euler angles.
std::optional<GraphValue> GraphDocument::Literal(const nlohmann::json& value, std::optional<GraphType> type,
                                                 std::string& error) const {
    std::optional<GraphValue> v;
    if (value.is_boolean()) v = GraphValue(value.get<bool>());
    else if (value.is_number_integer()) v = GraphValue(value.get<int64_t>());
    else if (value.is_number_float()) v = GraphValue(value.get<double>());
    else if (value.is_string()) v = GraphValue(value.get<std::string>());
    else if (IsRefNode(value)) v = GraphValue(Resolve(value));
    else if (value.is_array()) {
        // An empty array is not taken as numbers; it falls through to the last branch and becomes
        // an empty object list.
        bool numbers = !value.empty();
        for (const auto& e : value) numbers = numbers && e.is_number();
        if (numbers && value.size() == 3) {
            v = GraphValue(glm::vec3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>()));
        } else if (numbers && value.size() == 4) {
            // The glm::quat constructor takes w first while the content has it last: [0, 0, 0, 1]
            // is the identity rotation.
            v = GraphValue(glm::quat(value[3].get<float>(), value[0].get<float>(), value[1].get<float>(),
                                     value[2].get<float>()));
        } else {
            bool refs = true;
            std::vector<GameObject*> list;
            for (const auto& e : value) {
                refs = refs && IsRefNode(e);
                if (refs) list.push_back(Resolve(e));
            }
            if (refs) v = GraphValue(list);
        }
    } else if (value.is_null() && type && (*type == GraphType::Object || *type == GraphType::Objects)) {
        // Returned before the conversion below, which has no way from the empty value to an object
        // type.
        return GraphValue();
    }
    if (!v) {
        error = "not a graph value: " + value.dump();
        return std::nullopt;
    }
    if (!type) return v;
    auto converted = v->ConvertTo(*type);
    if (!converted) error = std::string("expected ") + GraphValue::TypeName(*type) + ", got " + v->Describe();
    return converted;
}

void GraphDocument::ReadVariables(const nlohmann::json& variables, GraphVariables& into, const std::string& where) const {
    if (variables.is_null()) return;
    if (!variables.is_object()) {
        Log::Warn(where + ": variables must be an object");
        return;
    }
    for (auto it = variables.begin(); it != variables.end(); ++it) {
        const nlohmann::json& decl = it.value();
        const std::string typeName = decl.is_object() ? decl.value("type", "") : "";
        const auto type = GraphValue::TypeFromName(typeName);
        if (!type) {
            Log::Warn(where + ": variable '" + it.key() + "' has no known type ('" + typeName + "')");
            continue;
        }
        // Declared before the value is read, so that Set converts to this type and the variable
        // exists even when its value is missing or refused.
        into.Declare(it.key(), *type);
        auto value = decl.find("value");
        if (value == decl.end()) continue;
        std::string error;
        if (auto v = Literal(*value, type, error)) into.Set(it.key(), *v);
        else Log::Warn(where + ": variable '" + it.key() + "': " + error);
    }
}

}  // namespace engine
