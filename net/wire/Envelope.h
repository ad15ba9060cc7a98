#pragma once
// The enciphered body of a request or reply: UTF-8 text -> XTEA buffer -> Base64, and back.
#include <optional>
#include <string>
#include <string_view>

#include "net/wire/XTea.h"

namespace wire {

std::string EncryptString(std::string_view text, const XTea& cipher);

enum class DecryptError { None, BadBase64, BadBuffer };
// The clear text, or none with the reason. Every byte that starts no valid UTF-8 sequence (overlong forms,
// surrogates and code points past U+10FFFF included) becomes U+FFFD.
std::optional<std::string> DecryptString(std::string_view base64, const XTea& cipher,
                                         DecryptError* error = nullptr);

// A protocol key written as 32 hexadecimal digits (four big-endian words); none when malformed.
std::optional<XTea> KeyFromHex(std::string_view hex);
std::string KeyToHex(const XTea& cipher);

}  // namespace wire
