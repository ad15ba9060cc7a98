/*
 * Holds the table of operations that graphs can call by name and picks the overload for a call.
 * Add fills the table, Find filters it by name, and Call tries what Find returns against the
 * target object and the arguments. Table order matters, because the first registration that fits
 * is the one invoked.
 */
#include "engine/graph/GraphOperations.h"

#include <memory>

#include "engine/log/Log.h"

namespace engine {

namespace {

// A function-local static is built on first use, so registrations made by static initializers in
// other files work in whatever order those run. The unique_ptr entries keep the pointers Find
// returns valid while the vector grows.
std::vector<std::unique_ptr<OperationInfo>>& Registry() {
    static std::vector<std::unique_ptr<OperationInfo>> ops;
    return ops;
}

// Cuts after the last "::", so types of the same name in two namespaces share one name here.
std::string ShortName(const std::string& name) {
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string ArgList(const std::vector<GraphValue>& args) {
    std::string s = "(";
    for (size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + args[i].Describe();
    return s + ")";
}

}  // namespace

std::string OperationInfo::Signature() const {
    std::string s = typeName + "." + name + "(";
    for (size_t i = 0; i < params.size(); ++i) s += std::string(i ? ", " : "") + GraphValue::TypeName(params[i]);
    return s + ")";
}

bool GraphOperations::Add(const std::string& typeName, const std::string& name, OperationInfo op) {
    op.typeName = ShortName(typeName);
    op.name = name;
    // The result type is not compared. Enums and whole numbers are both Int, so overloads that
    // differ only in those collide.
    for (const auto& existing : Registry())
        if (existing->typeName == op.typeName && existing->name == name && existing->params == op.params) {
            Log::Error("graph: " + op.Signature() + " is registered twice; the second is refused");
            return false;
        }
    Registry().push_back(std::make_unique<OperationInfo>(std::move(op)));
    return true;
}

std::vector<const OperationInfo*> GraphOperations::Find(const std::string& name) {
    std::string type;
    std::string op = name;
    // Splits at the first dot; without one, registrations of every type match.
    if (const size_t dot = name.find('.'); dot != std::string::npos) {
        type = name.substr(0, dot);
        op = name.substr(dot + 1);
    }
    std::vector<const OperationInfo*> out;
    for (const auto& info : Registry())
        if (info->name == op && (type.empty() || info->typeName == type)) out.push_back(info.get());
    return out;
}

std::vector<std::string> GraphOperations::SignaturesOf(const std::string& typeName) {
    const std::string type = ShortName(typeName);
    std::vector<std::string> out;
    for (const auto& info : Registry())
        if (info->typeName == type) out.push_back(info->Signature());
    return out;
}

bool GraphOperations::Call(GameObject* target, const std::string& name, const std::vector<GraphValue>& args,
                           GraphValue* result, std::string* error) {
    std::string why;
    const auto ops = Find(name);
    if (!target) {
        why = name + ": no object to call it on";
    } else if (ops.empty()) {
        why = "no operation '" + name + "'";
    } else {
        bool typeSeen = false;
        std::string signatures;
        // Shared by all candidates. A failed one may leave values behind, but a later one
        // overwrites every slot before it is invoked.
        std::vector<GraphValue> converted(args.size());
        for (const OperationInfo* op : ops) {
            void* self = op->target(target);
            if (!self) continue;
            typeSeen = true;
            signatures += (signatures.empty() ? "" : " or ") + op->Signature();
            if (op->params.size() != args.size()) continue;
            bool fits = true;
            for (size_t i = 0; fits && i < args.size(); ++i) {
                auto c = args[i].ConvertTo(op->params[i]);
                // Conversion comes first because `accepts` expects a value already of the
                // parameter's type. The first fit wins, not the closest: if f(float) was
                // registered before f(int), a call with 3 takes f(float).
                fits = c && op->accepts[i](*c);
                if (fits) converted[i] = std::move(*c);
            }
            if (!fits) continue;
            GraphValue r = op->invoke(self, converted);
            // Written only on success; an operation that returns nothing stores the empty value.
            if (result) *result = std::move(r);
            return true;
        }
        // Tells an object that lacks the type from one that has it but can't take these arguments;
        // the second message lists the signatures that were tried.
        if (!typeSeen) {
            std::string types;
            for (const OperationInfo* op : ops)
                if (types.find(op->typeName) == std::string::npos) types += (types.empty() ? "" : " or ") + op->typeName;
            why = "'" + target->Name() + "' has no " + types + " for " + name;
        } else {
            why = signatures + " on '" + target->Name() + "' cannot take " + ArgList(args);
        }
    }
    Log::Warn("graph: " + why);
    if (error) *error = why;
    return false;
}

}  // namespace engine
