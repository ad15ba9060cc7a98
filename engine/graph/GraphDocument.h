#pragma once
// A graph's content as it stands in a scene or template document (JSON), with its object references
// {"ref": "Path/To/Obj"} resolved against that document when it is read. A reference to an object
// outside the document is looked up by name or path when the graph uses it.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/graph/GraphValue.h"
#include "engine/object/ComponentRegistry.h"

namespace engine {

class GraphDocument {
public:
    GraphDocument() = default;
    // Content made in code: every reference is looked up when used.
    explicit GraphDocument(nlohmann::json content);

    const nlohmann::json& Content() const { return content_; }
    bool Empty() const { return content_.is_null() || content_.empty(); }

    // The object a {"ref": ...} node names: the one resolved with the document, else found by its path
    // now (null when there is none).
    GameObject* Resolve(const nlohmann::json& refNode) const;
    // A value as graphs write it: true, 3, 2.5, "text", [x, y, z] (a vector), [x, y, z, w] (a rotation),
    // {"ref": path} (an object), a list of refs (objects). With `type` the value is converted to it.
    // nullopt (with `error`) for a value that is none of these or does not convert.
    std::optional<GraphValue> Literal(const nlohmann::json& value, std::optional<GraphType> type,
                                      std::string& error) const;
    // Declares and fills variables from {"name": {"type": "float", "value": 2}, ...}; problems are logged
    // with `where`.
    void ReadVariables(const nlohmann::json& variables, GraphVariables& into, const std::string& where) const;

    // Used by the document codec.
    bool Read(const nlohmann::json& j, const RefResolver& refs, std::string& error);
    nlohmann::json Write(const RefWriter& refs) const;

private:
    struct ResolvedRef {
        std::string pointer;  // where the node is in content_
        Ref<GameObject> target;
    };
    void Collect(const nlohmann::json& node, const std::string& pointer, const RefResolver& refs);

    nlohmann::json content_;
    std::vector<ResolvedRef> refs_;
};

template <>
struct FieldCodec<GraphDocument> {
    static bool Read(const nlohmann::json& j, GraphDocument& v, const RefResolver& refs, std::string& error) {
        return v.Read(j, refs, error);
    }
    static nlohmann::json Write(const GraphDocument& v, const RefWriter& refs) { return v.Write(refs); }
};

}  // namespace engine
