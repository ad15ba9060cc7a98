#pragma once
// The public operations graphs may call, registered once per game type by name with their typed
// argument lists. Nothing else of a type is reachable from a graph.
//   ENGINE_GRAPH_OPERATION(MissionFlow_End, "TargetRunAway", &MissionFlow_End::TargetRunAway)
//   ENGINE_GRAPH_OPERATION(MissionFlow_End, "KillCitizen",            // overloads: one line each
//       [](MissionFlow_End& self, Actor* shootOne, Actor* hitOne) { self.KillCitizen(shootOne, hitOne); })
// Argument types: bool; whole numbers and enums (int); float and double (float; a whole number is
// accepted); std::string; glm::vec3; glm::quat (Euler degrees accepted); GameObject*, Transform* and
// pointers to components (an object argument that must carry that component). Results of those types
// can be stored in a graph variable; other results are dropped.
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/graph/GraphValue.h"
#include "engine/object/GameObject.h"

namespace engine {

struct OperationInfo {
    std::string typeName;
    std::string name;
    std::vector<GraphType> params;
    GraphType result = GraphType::None;
    // The instance of the type on an object (a component, the object or its transform); null when none.
    std::function<void*(GameObject*)> target;
    // Whether an argument, already of its parameter's type, can be passed (objects carry the component).
    std::vector<std::function<bool(const GraphValue&)>> accepts;
    std::function<GraphValue(void* self, const std::vector<GraphValue>& args)> invoke;
    // "MissionFlow_End.GameOverTimer(float)".
    std::string Signature() const;
};

namespace detail {

template <class A>
struct GraphParam {
    using D = std::remove_cvref_t<A>;
    static constexpr GraphType Type() {
        if constexpr (std::is_same_v<D, bool>) return GraphType::Bool;
        else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return GraphType::Int;
        else if constexpr (std::is_floating_point_v<D>) return GraphType::Float;
        else if constexpr (std::is_same_v<D, std::string>) return GraphType::String;
        else if constexpr (std::is_same_v<D, glm::vec3>) return GraphType::Vector3;
        else if constexpr (std::is_same_v<D, glm::quat>) return GraphType::Quaternion;
        else if constexpr (std::is_pointer_v<D>) return GraphType::Object;
        else static_assert(sizeof(D) == 0, "argument type graphs cannot pass");
        return GraphType::None;
    }
    using Target = std::remove_cv_t<std::remove_pointer_t<D>>;
    static Target* FromObject(GameObject* go) {
        if (!go) return nullptr;
        if constexpr (std::is_same_v<Target, GameObject>) return go;
        else if constexpr (std::is_same_v<Target, Transform>) return &go->GetTransform();
        else return go->GetComponent<Target>();
    }
    static bool Accepts(const GraphValue& v) {
        if constexpr (std::is_pointer_v<D>) return FromObject(v.AsObject()) != nullptr;
        else return true;
    }
    static D Get(const GraphValue& v) {
        if constexpr (std::is_same_v<D, bool>) return v.AsBool();
        else if constexpr (std::is_enum_v<D>) return static_cast<D>(v.AsInt());
        else if constexpr (std::is_integral_v<D>) return static_cast<D>(v.AsInt());
        else if constexpr (std::is_floating_point_v<D>) return static_cast<D>(v.AsFloat());
        else if constexpr (std::is_same_v<D, std::string>) return v.AsString();
        else if constexpr (std::is_same_v<D, glm::vec3>) return v.AsVector3();
        else if constexpr (std::is_same_v<D, glm::quat>) return v.AsQuaternion();
        else return FromObject(v.AsObject());
    }
};

template <class R>
constexpr GraphType GraphResultType() {
    using D = std::remove_cvref_t<R>;
    if constexpr (std::is_void_v<D>) return GraphType::None;
    else if constexpr (std::is_same_v<D, bool>) return GraphType::Bool;
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return GraphType::Int;
    else if constexpr (std::is_floating_point_v<D>) return GraphType::Float;
    else if constexpr (std::is_same_v<D, std::string>) return GraphType::String;
    else if constexpr (std::is_same_v<D, glm::vec3>) return GraphType::Vector3;
    else if constexpr (std::is_same_v<D, glm::quat>) return GraphType::Quaternion;
    else if constexpr (std::is_same_v<D, GameObject*>) return GraphType::Object;
    else if constexpr (std::is_same_v<D, Transform*>) return GraphType::Object;
    else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Component, std::remove_pointer_t<D>>)
        return GraphType::Object;
    else return GraphType::None;  // dropped
}

template <class R>
GraphValue ToGraphValue(R&& r) {
    using D = std::remove_cvref_t<R>;
    constexpr GraphType t = GraphResultType<D>();
    if constexpr (t == GraphType::None) return GraphValue();
    else if constexpr (std::is_enum_v<D>) return GraphValue(static_cast<int64_t>(r));
    else if constexpr (std::is_integral_v<D> && !std::is_same_v<D, bool>) return GraphValue(static_cast<int64_t>(r));
    else if constexpr (std::is_floating_point_v<D>) return GraphValue(static_cast<double>(r));
    else if constexpr (std::is_pointer_v<D> && !std::is_same_v<D, GameObject*>)
        return GraphValue(r ? r->GetGameObject() : static_cast<GameObject*>(nullptr));
    else return GraphValue(std::forward<R>(r));
}

// Signature of a callable whose first parameter is the instance: R(T&, A...).
template <class F>
struct CallableOf : CallableOf<decltype(&F::operator())> {};
template <class L, class R, class S, class... A>
struct CallableOf<R (L::*)(S, A...) const> {
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class L, class R, class S, class... A>
struct CallableOf<R (L::*)(S, A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class R, class S, class... A>
struct CallableOf<R (*)(S, A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
};

template <class T>
void* TargetOn(GameObject* go) {
    if (!go) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) return go;
    else if constexpr (std::is_same_v<T, Transform>) return &go->GetTransform();
    else return go->GetComponent<T>();
}

template <class T, class R, class... A, class Call, size_t... I>
OperationInfo MakeOperation(Call call, std::index_sequence<I...>) {
    OperationInfo op;
    op.params = {GraphParam<A>::Type()...};
    op.accepts = {&GraphParam<A>::Accepts...};
    op.result = GraphResultType<R>();
    op.target = &TargetOn<T>;
    op.invoke = [call](void* self, const std::vector<GraphValue>& args) -> GraphValue {
        T& t = *static_cast<T*>(self);
        if constexpr (std::is_void_v<R>) {
            call(t, GraphParam<A>::Get(args[I])...);
            return GraphValue();
        } else {
            return ToGraphValue(call(t, GraphParam<A>::Get(args[I])...));
        }
    };
    return op;
}

template <class T, class R, class Tuple, class Call>
struct OperationFromTuple;
template <class T, class R, class... A, class Call>
struct OperationFromTuple<T, R, std::tuple<A...>, Call> {
    static OperationInfo Make(Call call) { return MakeOperation<T, R, A...>(std::move(call), std::index_sequence_for<A...>{}); }
};

}  // namespace detail

class GraphOperations {
public:
    // Registers `fn` (a member function of T, or a callable taking T& first) as operation `name` of the
    // type `typeName` ("Ns::Type" registers as "Type"). Overloads differ by their argument lists.
    template <class T, class R, class C, class... A>
    static bool Register(const std::string& typeName, const std::string& name, R (C::*method)(A...)) {
        static_assert(std::is_base_of_v<C, T>);
        auto call = [method](T& self, A... args) -> R { return (self.*method)(std::forward<A>(args)...); };
        return Add(typeName, name, detail::MakeOperation<T, R, A...>(call, std::index_sequence_for<A...>{}));
    }
    template <class T, class R, class C, class... A>
    static bool Register(const std::string& typeName, const std::string& name, R (C::*method)(A...) const) {
        static_assert(std::is_base_of_v<C, T>);
        auto call = [method](T& self, A... args) -> R { return (self.*method)(std::forward<A>(args)...); };
        return Add(typeName, name, detail::MakeOperation<T, R, A...>(call, std::index_sequence_for<A...>{}));
    }
    template <class T, class F>
        requires(!std::is_member_function_pointer_v<F>)
    static bool Register(const std::string& typeName, const std::string& name, F fn) {
        using Sig = detail::CallableOf<std::decay_t<F>>;
        return Add(typeName, name,
                   detail::OperationFromTuple<T, typename Sig::Result, typename Sig::Args, F>::Make(std::move(fn)));
    }

    // Every registration named `name` ("Type.Name" narrows it to one type).
    static std::vector<const OperationInfo*> Find(const std::string& name);
    // The signatures a type registered ("Actor.Dead()"), in registration order; empty for an unknown type.
    static std::vector<std::string> SignaturesOf(const std::string& typeName);

    // Calls operation `name` ("Name" or "Type.Name") on the object: the first registration whose type
    // the object carries and whose arguments the values fit. Refused (false, logged, `error` set) for an
    // unknown operation, an object without the type, or arguments that fit no registration.
    static bool Call(GameObject* target, const std::string& name, const std::vector<GraphValue>& args,
                     GraphValue* result = nullptr, std::string* error = nullptr);

private:
    static bool Add(const std::string& typeName, const std::string& name, OperationInfo op);
};

}  // namespace engine

#define ENGINE_GRAPH_DETAIL_CAT2(a, b) a##b
#define ENGINE_GRAPH_DETAIL_CAT(a, b) ENGINE_GRAPH_DETAIL_CAT2(a, b)
#define ENGINE_GRAPH_OPERATION(Type, Name, Fn)                                                   \
    [[maybe_unused]] static const bool ENGINE_GRAPH_DETAIL_CAT(engine_graph_op_, __COUNTER__) = \
        ::engine::GraphOperations::Register<Type>(#Type, Name, Fn);
