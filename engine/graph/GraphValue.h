#pragma once
// The typed values graphs pass around (variables, blackboard entries, operation arguments and results),
// and a set of typed, named variables. Objects are held by weak reference: a destroyed one reads null.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/object/Object.h"

namespace engine {

class GameObject;

enum class GraphType { None, Bool, Int, Float, String, Object, Objects, Vector3, Quaternion };

class GraphValue {
public:
    GraphValue() = default;
    GraphValue(bool v) : type_(GraphType::Bool), b_(v) {}  // NOLINT: values convert implicitly
    GraphValue(int v) : type_(GraphType::Int), i_(v) {}  // NOLINT
    GraphValue(int64_t v) : type_(GraphType::Int), i_(v) {}  // NOLINT
    GraphValue(float v) : type_(GraphType::Float), f_(v) {}  // NOLINT
    GraphValue(double v) : type_(GraphType::Float), f_(v) {}  // NOLINT
    GraphValue(std::string v) : type_(GraphType::String), s_(std::move(v)) {}  // NOLINT
    GraphValue(const char* v) : type_(GraphType::String), s_(v ? v : "") {}  // NOLINT
    GraphValue(GameObject* v);  // NOLINT
    GraphValue(const std::vector<GameObject*>& v);  // NOLINT
    GraphValue(glm::vec3 v) : type_(GraphType::Vector3), v_(v) {}  // NOLINT
    GraphValue(glm::quat v) : type_(GraphType::Quaternion), q_(v) {}  // NOLINT

    GraphType Type() const { return type_; }
    bool IsNone() const { return type_ == GraphType::None; }

    // Each reads its own type (an Int also reads as a float); anything else gives the empty value.
    bool AsBool() const { return type_ == GraphType::Bool && b_; }
    int64_t AsInt() const { return type_ == GraphType::Int ? i_ : 0; }
    double AsFloat() const;
    const std::string& AsString() const;
    GameObject* AsObject() const;
    // Live objects of the list, in order.
    std::vector<GameObject*> AsObjects() const;
    glm::vec3 AsVector3() const { return type_ == GraphType::Vector3 ? v_ : glm::vec3(0.0f); }
    glm::quat AsQuaternion() const;

    // True for true, non-zero numbers, non-empty texts and lists, live objects.
    bool Truthy() const;
    // The value as `type`: same type, a whole number as a float, Euler degrees as a rotation; nullopt
    // when it does not convert.
    std::optional<GraphValue> ConvertTo(GraphType type) const;
    // For messages: "float 2.5", "object 'Target'".
    std::string Describe() const;

    static const char* TypeName(GraphType type);
    // "bool", "int", "float", "string", "object", "objects", "vector3", "quaternion".
    static std::optional<GraphType> TypeFromName(const std::string& name);

private:
    GraphType type_ = GraphType::None;
    bool b_ = false;
    int64_t i_ = 0;
    double f_ = 0;
    std::string s_;
    Ref<GameObject> o_;
    std::vector<Ref<GameObject>> list_;
    glm::vec3 v_{0.0f};
    glm::quat q_{1.0f, 0.0f, 0.0f, 0.0f};
};

// Named variables, each of a fixed type once declared or first set.
class GraphVariables {
public:
    // Declares a variable with its type's empty value; an existing one keeps its value if it converts.
    void Declare(const std::string& name, GraphType type);
    bool Has(const std::string& name) const { return vars_.count(name) > 0; }
    // The empty value for a missing variable.
    GraphValue Get(const std::string& name) const;
    GraphType TypeOf(const std::string& name) const;
    // A new name takes the value's type. A value of another type that does not convert is refused
    // (false, `error` set); the empty value clears object variables.
    bool Set(const std::string& name, const GraphValue& value, std::string* error = nullptr);
    std::vector<std::string> Names() const;
    void Clear() { vars_.clear(); }

private:
    struct Var {
        GraphType type = GraphType::None;
        GraphValue value;
    };
    std::map<std::string, Var> vars_;
};

}  // namespace engine
