/*
 * Turns JSON into strings in layers: TextRows converts each row with TextList, which converts each
 * entry with EntryText. A nullopt from a lower layer is passed up at once, so no partial list
 * comes out.
 */
#include "core/data/RecordJson.h"

namespace recordjson {

nlohmann::json Parse(std::string_view text) {
    // The last argument turns exceptions off. A discarded value is not an array, so TextList and
    // TextRows answer nullopt for broken text.
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
}

std::optional<std::string> EntryText(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number() || v.is_boolean()) return v.dump();
    return std::nullopt;
}

std::optional<std::vector<std::string>> TextList(const nlohmann::json& v) {
    if (!v.is_array()) return std::nullopt;
    std::vector<std::string> out;
    out.reserve(v.size());
    for (const auto& e : v) {
        auto t = EntryText(e);
        // ["a", null] gives nullopt, while [] gives an empty list.
        if (!t) return std::nullopt;
        out.push_back(std::move(*t));
    }
    return out;
}

std::optional<std::vector<std::vector<std::string>>> TextRows(const nlohmann::json& v) {
    if (!v.is_array()) return std::nullopt;
    std::vector<std::vector<std::string>> out;
    out.reserve(v.size());
    for (const auto& row : v) {
        auto r = TextList(row);
        if (!r) return std::nullopt;
        out.push_back(std::move(*r));
    }
    return out;
}

}  // namespace recordjson
