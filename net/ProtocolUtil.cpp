#include "net/ProtocolUtil.h"

#include "engine/config/Settings.h"
#include "engine/log/Log.h"
#include "net/wire/Envelope.h"

XTea ProtocolUtil::ProtocolKey() {
    const std::string hex = engine::Settings::Get(kKeySetting, kShippedKey);
    if (auto key = wire::KeyFromHex(hex)) return *key;
    engine::Log::Error(std::string("ProtocolUtil: setting ") + kKeySetting +
                       " is not 32 hexadecimal digits; using the shipped key");
    return *wire::KeyFromHex(kShippedKey);
}

std::string ProtocolUtil::EncryptString(const std::string& data) { return wire::EncryptString(data, ProtocolKey()); }

std::optional<std::string> ProtocolUtil::DecryptString(const std::string& data, std::string* error) {
    wire::DecryptError why = wire::DecryptError::None;
    auto text = wire::DecryptString(data, ProtocolKey(), &why);
    if (!text && error) *error = why == wire::DecryptError::BadBase64 ? "The input is not a valid Base-64 string"
                                                                       : "The buffer is not an enciphered text";
    return text;
}
