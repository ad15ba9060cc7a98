#pragma once
// Component types by name with their serialized fields, so scene and template documents can make them.
//   struct Mover : engine::Component {
//       float speed = 1; engine::Ref<engine::GameObject> target;
//       static void Describe(engine::FieldSet<Mover>& f) { f.Field("speed", &Mover::speed).Field("target", &Mover::target); }
//   };
//   ENGINE_REGISTER_COMPONENT(Mover)          // at namespace scope in the .cpp
// A reference field (Ref<T>, or a list of them) is one the content must set unless its description says
// otherwise: engine::kOptional (may stay empty; the component does without it) or engine::kSetByGame (the
// game fills it: the component on waking, or another component at run time). The content check refuses a
// required one left unset.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/object/GameObject.h"

namespace engine {

// Turns {"ref": "Path/To/Obj"} of a document into the object it names (nullptr when none).
class RefResolver {
public:
    virtual ~RefResolver() = default;
    virtual GameObject* Resolve(const nlohmann::json& value) const = 0;
};

// Turns a referenced object back into a document value (used when cloning).
class RefWriter {
public:
    virtual ~RefWriter() = default;
    virtual nlohmann::json Write(const GameObject* target) const = 0;
};

// What a reference field asks of the content.
enum class FieldRule : uint8_t { Required, Optional, SetByGame };
inline constexpr FieldRule kOptional = FieldRule::Optional;
inline constexpr FieldRule kSetByGame = FieldRule::SetByGame;

struct FieldInfo {
    std::string name;
    bool reference = false;  // Ref<T> or a list of them
    FieldRule rule = FieldRule::Required;
    // For a reference field: true when it is empty (a list: when one of its entries is).
    std::function<bool(const Component&)> unset;
    // False with `error` set when the value has the wrong shape; the field keeps its value then.
    std::function<bool(Component&, const nlohmann::json&, const RefResolver&, std::string& error)> read;
    std::function<nlohmann::json(const Component&, const RefWriter&)> write;
};

struct ComponentTypeInfo {
    std::string name;
    std::type_index type;
    uint8_t callbacks = 0;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
};

template <class V>
struct FieldCodec;

namespace detail {
template <class V>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class V>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class V>
constexpr bool IsReference() {
    if constexpr (IsRef<V>::value) return true;
    else if constexpr (IsVector<V>::value) return IsRef<typename V::value_type>::value;
    else return false;
}
template <class V>
bool Unset(const V& v) {
    if constexpr (IsRef<V>::value) {
        return v.Get() == nullptr;
    } else if constexpr (IsReference<V>()) {
        for (const auto& e : v)
            if (!e.Get()) return true;
        return false;
    } else {
        return false;
    }
}

template <int N>
bool ReadVec(const nlohmann::json& j, glm::vec<N, float, glm::defaultp>& v, std::string& error) {
    static const char* names[4] = {"x", "y", "z", "w"};
    if (j.is_array() && static_cast<int>(j.size()) == N) {
        for (int i = 0; i < N; ++i) {
            if (!j[i].is_number()) break;
            if (i == N - 1) {
                for (int k = 0; k < N; ++k) v[k] = j[k].get<float>();
                return true;
            }
        }
    } else if (j.is_object()) {
        glm::vec<N, float, glm::defaultp> out = v;
        for (int i = 0; i < N; ++i)
            if (j.contains(names[i]) && j[names[i]].is_number()) out[i] = j[names[i]].get<float>();
        v = out;
        return true;
    }
    error = "expected an array of " + std::to_string(N) + " numbers";
    return false;
}
}  // namespace detail

template <class V>
struct FieldCodec {
    static bool Read(const nlohmann::json& j, V& v, const RefResolver& refs, std::string& error) {
        if constexpr (std::is_same_v<V, bool>) {
            if (j.is_boolean()) v = j.get<bool>();
            else if (j.is_number_integer()) v = j.get<int64_t>() != 0;
            else return error = "expected true or false", false;
            return true;
        } else if constexpr (std::is_enum_v<V>) {
            if (!j.is_number_integer()) return error = "expected a whole number", false;
            v = static_cast<V>(j.get<int64_t>());
            return true;
        } else if constexpr (std::is_integral_v<V>) {
            if (j.is_number_integer()) v = static_cast<V>(j.get<int64_t>());
            else if (j.is_number_float() && j.get<double>() == static_cast<double>(static_cast<int64_t>(j.get<double>())))
                v = static_cast<V>(j.get<double>());
            else return error = "expected a whole number", false;
            return true;
        } else if constexpr (std::is_floating_point_v<V>) {
            if (!j.is_number()) return error = "expected a number", false;
            v = j.get<V>();
            return true;
        } else if constexpr (std::is_same_v<V, std::string>) {
            if (!j.is_string()) return error = "expected a text", false;
            v = j.get<std::string>();
            return true;
        } else if constexpr (std::is_same_v<V, glm::vec2>) {
            return detail::ReadVec<2>(j, v, error);
        } else if constexpr (std::is_same_v<V, glm::vec3>) {
            return detail::ReadVec<3>(j, v, error);
        } else if constexpr (std::is_same_v<V, glm::vec4>) {
            return detail::ReadVec<4>(j, v, error);
        } else if constexpr (std::is_same_v<V, nlohmann::json>) {
            v = j;
            return true;
        } else if constexpr (detail::IsRef<V>::value) {
            using T = typename detail::IsRef<V>::Target;
            if (j.is_null()) {
                v.Reset();
                return true;
            }
            GameObject* go = refs.Resolve(j);
            if (!go) return error = "no object at " + j.dump(), false;
            if constexpr (std::is_same_v<T, GameObject>) {
                v = go;
            } else if constexpr (std::is_same_v<T, Transform>) {
                v = &go->GetTransform();
            } else {
                T* c = go->GetComponent<T>();
                if (!c) return error = "object '" + go->Name() + "' has no such component", false;
                v = c;
            }
            return true;
        } else if constexpr (detail::IsVector<V>::value) {
            if (!j.is_array()) return error = "expected an array", false;
            V out;
            out.reserve(j.size());
            for (const auto& e : j) {
                typename V::value_type item{};
                if (!FieldCodec<typename V::value_type>::Read(e, item, refs, error)) return false;
                out.push_back(std::move(item));
            }
            v = std::move(out);
            return true;
        } else {
            static_assert(sizeof(V) == 0, "field type not supported by documents");
        }
    }

    static nlohmann::json Write(const V& v, const RefWriter& refs) {
        if constexpr (std::is_enum_v<V>) {
            return static_cast<int64_t>(v);
        } else if constexpr (std::is_arithmetic_v<V> || std::is_same_v<V, std::string> ||
                             std::is_same_v<V, nlohmann::json>) {
            return v;
        } else if constexpr (std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> ||
                             std::is_same_v<V, glm::vec4>) {
            nlohmann::json a = nlohmann::json::array();
            for (int i = 0; i < V::length(); ++i) a.push_back(v[i]);
            return a;
        } else if constexpr (detail::IsRef<V>::value) {
            using T = typename detail::IsRef<V>::Target;
            T* t = v.Get();
            if (!t) return nullptr;
            if constexpr (std::is_same_v<T, GameObject>) return refs.Write(t);
            else return refs.Write(t->GetGameObject());
        } else if constexpr (detail::IsVector<V>::value) {
            nlohmann::json a = nlohmann::json::array();
            for (const auto& e : v) a.push_back(FieldCodec<typename V::value_type>::Write(e, refs));
            return a;
        } else {
            static_assert(sizeof(V) == 0, "field type not supported by documents");
        }
    }
};

template <class T>
class FieldSet {
public:
    explicit FieldSet(std::vector<FieldInfo>& out) : out_(out) {}

    // `rule` is for reference fields only: required unless marked kOptional or kSetByGame.
    template <class C, class M>
    FieldSet& Field(const std::string& name, M C::* member, FieldRule rule = FieldRule::Required) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the component or a base");
        FieldInfo f;
        f.name = name;
        f.reference = detail::IsReference<M>();
        f.rule = rule;
        if (f.reference)
            f.unset = [member](const Component& c) { return detail::Unset(static_cast<const T&>(c).*member); };
        f.read = [member](Component& c, const nlohmann::json& j, const RefResolver& r, std::string& e) {
            return FieldCodec<M>::Read(j, static_cast<T&>(c).*member, r, e);
        };
        f.write = [member](const Component& c, const RefWriter& w) {
            return FieldCodec<M>::Write(static_cast<const T&>(c).*member, w);
        };
        out_.push_back(std::move(f));
        return *this;
    }
    // Adds the fields a base class describes.
    template <class B>
    FieldSet& Base() {
        static_assert(std::is_base_of_v<B, T>);
        FieldSet<B> fb(out_);
        B::Describe(fb);
        return *this;
    }

private:
    std::vector<FieldInfo>& out_;
};

class ComponentRegistry {
public:
    // Registers T under `name` (a qualified "Ns::Type" registers as "Type"). A second type under a taken
    // name is refused (logged) and false returned.
    template <class T>
    static bool Register(const std::string& name) {
        static_assert(std::is_base_of_v<Component, T>, "only components register");
        auto info = std::make_unique<ComponentTypeInfo>(ComponentTypeInfo{
            ShortName(name), std::type_index(typeid(T)), detail::CallbackMask<T>(),
            [] { return std::unique_ptr<Component>(std::make_unique<T>()); }, {}});
        if constexpr (requires(FieldSet<T>& f) { T::Describe(f); }) {
            FieldSet<T> fs(info->fields);
            T::Describe(fs);
        }
        return Add(std::move(info));
    }
    static const ComponentTypeInfo* Find(const std::string& name);
    static const ComponentTypeInfo* Find(const std::type_info& type);
    static std::vector<std::string> Names();
    // Makes a component of a registered type, not yet attached; nullptr for an unknown name.
    static std::unique_ptr<Component> Create(const std::string& name);

private:
    static std::string ShortName(const std::string& name);
    static bool Add(std::unique_ptr<ComponentTypeInfo> info);
};

}  // namespace engine

#define ENGINE_DETAIL_CAT2(a, b) a##b
#define ENGINE_DETAIL_CAT(a, b) ENGINE_DETAIL_CAT2(a, b)
#define ENGINE_REGISTER_COMPONENT(Type)                                                  \
    [[maybe_unused]] static const bool ENGINE_DETAIL_CAT(engine_registered_, __COUNTER__) = \
        ::engine::ComponentRegistry::Register<Type>(#Type);
#define ENGINE_REGISTER_COMPONENT_AS(Type, Name)                                         \
    [[maybe_unused]] static const bool ENGINE_DETAIL_CAT(engine_registered_, __COUNTER__) = \
        ::engine::ComponentRegistry::Register<Type>(Name);
