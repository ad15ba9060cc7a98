#pragma once
// The request body and reply reading under the protocol key (setting "net.cipherKey").
#include <optional>
#include <string>

#include "net/wire/XTea.h"

class ProtocolUtil {
public:
    static constexpr const char* kKeySetting = "net.cipherKey";
    static constexpr const char* kShippedKey = "4b7e2a91c35d08f6e1a47b3c9d52f08e";

    // Base64 text of the enciphered UTF-8 bytes.
    static std::string EncryptString(const std::string& data);
    // The deciphered text; none (with a reason in `error`) for text that is not Base64 or not a buffer.
    static std::optional<std::string> DecryptString(const std::string& data, std::string* error = nullptr);

    static XTea ProtocolKey();
};
