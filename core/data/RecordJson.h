#pragma once
// Reading the balance table's JSON shapes (arrays of texts, rows of texts) without throwing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace recordjson {

// Parses without exceptions; a discarded value when the text is not JSON.
nlohmann::json Parse(std::string_view text);

// One entry as text: strings as they are, numbers and booleans as written; nullopt for anything else.
std::optional<std::string> EntryText(const nlohmann::json& v);

// An array whose entries are all texts in the sense above.
std::optional<std::vector<std::string>> TextList(const nlohmann::json& v);

// An array of such arrays.
std::optional<std::vector<std::vector<std::string>>> TextRows(const nlohmann::json& v);

}  // namespace recordjson
