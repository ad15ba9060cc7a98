#pragma once
// Rows of a table store kept parsed, so a look-up in a frame does not parse JSON text again. Each row keeps
// the text it was parsed from and is parsed afresh only when the store's text for its key differs (a write,
// a replaced or reloaded table), so a read gives exactly what parsing the current text would give, whichever
// path changed the store. Main thread only, like the stores.
#include <string>
#include <unordered_map>
#include <utility>

#include "core/data/StoreFile.h"

template <class T>
class ParsedRows {
  public:
    // The store's text for `key` (read into its cache as StoreFile::Get does); nullptr when absent.
    static const std::string* Text(StoreFile& store, const std::string& key) {
        auto it = store.bufferData.find(key);
        if (it != store.bufferData.end()) return &it->second;
        if (!store.Get(key)) return nullptr;
        it = store.bufferData.find(key);
        return it != store.bufferData.end() ? &it->second : nullptr;
    }

    // The row parsed from `text` by `parse(text)`, parsed again only when the text is not the one it came from.
    template <class Parse>
    const T& Get(const std::string& key, const std::string& text, Parse&& parse) {
        auto [it, added] = rows_.try_emplace(key);
        Row& row = it->second;
        if (added || row.text != text) {
            row.value = parse(text);
            row.text = text;
        }
        return row.value;
    }

    void Clear() { rows_.clear(); }

  private:
    struct Row {
        std::string text;
        T value{};
    };
    std::unordered_map<std::string, Row> rows_;
};
