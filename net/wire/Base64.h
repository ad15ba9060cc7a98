#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wire {

std::string Base64Encode(const uint8_t* data, size_t size);
inline std::string Base64Encode(const std::vector<uint8_t>& data) { return Base64Encode(data.data(), data.size()); }
// None for text that is not canonical padded Base64 (wrong length, a foreign character, misplaced "=").
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);
// The same into a string's bytes (replaced); false, `out` unspecified, where Base64Decode gives none.
bool Base64DecodeInto(std::string_view text, std::string& out);

}  // namespace wire
