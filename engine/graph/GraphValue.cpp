/*
 * Implements the tagged value that graphs pass around and the named, typed variables that hold
 * such values. The As readers never fail: on a type they can't read they return a neutral value.
 * ConvertTo is the strict way and gives nullopt instead. Declare and Set both go through
 * ConvertTo, so a variable with a declared type holds a value of that type or the empty value.
 */
#include "engine/graph/GraphValue.h"

#include <cmath>
#include <sstream>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace engine {

// A null pointer still makes a value of type Object, which differs from the empty value: it
// converts to Object, while the empty one does not.
GraphValue::GraphValue(GameObject* v) : type_(GraphType::Object), o_(v) {}

GraphValue::GraphValue(const std::vector<GameObject*>& v) : type_(GraphType::Objects) {
    list_.reserve(v.size());
    for (GameObject* go : v) list_.emplace_back(go);
}

// Whole numbers widen to double, which is exact only up to 2^53 in magnitude.
double GraphValue::AsFloat() const {
    if (type_ == GraphType::Float) return f_;
    if (type_ == GraphType::Int) return static_cast<double>(i_);
    return 0.0;
}

// The static gives the mismatch case something to refer to after the call. Otherwise the reference
// points into this value and must not outlive it.
const std::string& GraphValue::AsString() const {
    static const std::string empty;
    return type_ == GraphType::String ? s_ : empty;
}

// An object being destroyed already reads as none, so callers don't start work on it.
GameObject* GraphValue::AsObject() const {
    GameObject* go = type_ == GraphType::Object ? o_.Get() : nullptr;
    return go && !go->IsDestroying() ? go : nullptr;
}

// Null and dying entries are skipped, so the size and positions can differ from the stored list
// and change between calls.
std::vector<GameObject*> GraphValue::AsObjects() const {
    std::vector<GameObject*> out;
    if (type_ != GraphType::Objects) return out;
    for (const auto& r : list_)
        if (GameObject* go = r.Get(); go && !go->IsDestroying()) out.push_back(go);
    return out;
}

glm::quat GraphValue::AsQuaternion() const {
    if (type_ == GraphType::Quaternion) return q_;
    if (type_ == GraphType::Vector3) return Transform::EulerToQuat(v_);
    return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

bool GraphValue::Truthy() const {
    switch (type_) {
        case GraphType::Bool: return b_;
        case GraphType::Int: return i_ != 0;
        // NaN compares unequal to zero, so without the second test it would count as true.
        case GraphType::Float: return f_ != 0.0 && !std::isnan(f_);
        // Only the length counts: "false" and "0" are both true.
        case GraphType::String: return !s_.empty();
        case GraphType::Object: return AsObject() != nullptr;
        case GraphType::Objects: return !AsObjects().empty();
        case GraphType::Vector3:
        case GraphType::Quaternion: return true;
        default: return false;
    }
}

// Only conversions that keep the meaning are offered. Float to Int is refused because it would
// drop the fraction.
std::optional<GraphValue> GraphValue::ConvertTo(GraphType type) const {
    if (type == type_) return *this;
    if (type == GraphType::Float && type_ == GraphType::Int) return GraphValue(static_cast<double>(i_));
    if (type == GraphType::Quaternion && type_ == GraphType::Vector3) return GraphValue(AsQuaternion());
    // An object that is gone gives a list with one null entry, which AsObjects reads back as
    // empty.
    if (type == GraphType::Objects && type_ == GraphType::Object) return GraphValue(std::vector<GameObject*>{AsObject()});
    return std::nullopt;
}

std::string GraphValue::Describe() const {
    std::ostringstream s;
    s << TypeName(type_);
    switch (type_) {
        case GraphType::Bool: s << (b_ ? " true" : " false"); break;
        case GraphType::Int: s << ' ' << i_; break;
        case GraphType::Float: s << ' ' << f_; break;
        case GraphType::String: s << " \"" << s_ << '"'; break;
        case GraphType::Object: s << (AsObject() ? " '" + AsObject()->Name() + "'" : " (none)"); break;
        case GraphType::Objects: s << " [" << AsObjects().size() << "]"; break;
        case GraphType::Vector3: s << " (" << v_.x << ", " << v_.y << ", " << v_.z << ')'; break;
        default: break;
    }
    return s.str();
}

const char* GraphValue::TypeName(GraphType type) {
    switch (type) {
        case GraphType::Bool: return "bool";
        case GraphType::Int: return "int";
        case GraphType::Float: return "float";
        case GraphType::String: return "string";
        case GraphType::Object: return "object";
        case GraphType::Objects: return "objects";
        case GraphType::Vector3: return "vector3";
        case GraphType::Quaternion: return "quaternion";
        default: return "none";
    }
}

// Searches with TypeName, so both directions share one spelling. None is left out, so "none" is
// not a type content can declare. A new GraphType has to be added to this list as well as to
// TypeName.
std::optional<GraphType> GraphValue::TypeFromName(const std::string& name) {
    for (GraphType t : {GraphType::Bool, GraphType::Int, GraphType::Float, GraphType::String, GraphType::Object,
                        GraphType::Objects, GraphType::Vector3, GraphType::Quaternion})
        if (name == TypeName(t)) return t;
    return std::nullopt;
}

// Declaring the same type again keeps the value. Under a new type the value is converted if it can
// be, else emptied: Int 3 redeclared as Float becomes 3.0, a string becomes the empty value.
void GraphVariables::Declare(const std::string& name, GraphType type) {
    Var& v = vars_[name];
    if (v.type == type) return;
    auto converted = v.value.ConvertTo(type);
    v.type = type;
    v.value = converted ? *converted : GraphValue();
}

GraphValue GraphVariables::Get(const std::string& name) const {
    auto it = vars_.find(name);
    return it == vars_.end() ? GraphValue() : it->second.value;
}

GraphType GraphVariables::TypeOf(const std::string& name) const {
    auto it = vars_.find(name);
    return it == vars_.end() ? GraphType::None : it->second.type;
}

bool GraphVariables::Set(const std::string& name, const GraphValue& value, std::string* error) {
    auto it = vars_.find(name);
    // An undeclared variable takes the type of its first value. If that value is empty the type
    // stays None, and the next Set may still choose one.
    if (it == vars_.end() || it->second.type == GraphType::None) {
        vars_[name] = Var{value.Type(), value};
        return true;
    }
    Var& v = it->second;
    // Handled apart because the empty value converts to no other type; this is how an object
    // variable is cleared.
    if (value.IsNone() && (v.type == GraphType::Object || v.type == GraphType::Objects)) {
        v.value = GraphValue();
        return true;
    }
    // A Float variable stores Int 3 as 3.0, while an Int variable refuses 2.5 and keeps what it
    // had.
    auto converted = value.ConvertTo(v.type);
    if (!converted) {
        if (error)
            *error = "variable '" + name + "' is " + GraphValue::TypeName(v.type) + ", not " + value.Describe();
        return false;
    }
    v.value = std::move(*converted);
    return true;
}

// Includes variables that Set created without a declaration.
std::vector<std::string> GraphVariables::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, v] : vars_) out.push_back(name);
    return out;
}

}  // namespace engine
