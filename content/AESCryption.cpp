#include "content/AESCryption.h"

#include "engine/config/Settings.h"
#include "engine/crypto/Digest.h"
#include "engine/crypto/Rijndael.h"

namespace {

// The shipped values of the packaged cipher settings.
constexpr const char* kDefaultPassword = "Kestrane#BundleKey!2017";
constexpr const char* kDefaultSalt = "kestrane.content.salt";

struct KeyAndIv {
    std::optional<engine::Rijndael> cipher;
    std::vector<uint8_t> iv;
};

KeyAndIv Derive(const AESConfig& config) {
    constexpr size_t keyBytes = AESCryption::KEY_SIZE / 8;
    constexpr size_t blockBytes = AESCryption::BLOCK_SIZE / 8;
    // One derived stream: the key first, then the IV.
    const auto derived = engine::Digest::Pbkdf2HmacSha1(config.password, engine::Digest::Bytes(config.salt),
                                                        AESCryption::kIterations, keyBytes + blockBytes);
    KeyAndIv k;
    if (derived.size() != keyBytes + blockBytes) return k;
    k.cipher = engine::Rijndael::Create(std::span(derived).first(keyBytes), blockBytes);
    k.iv.assign(derived.begin() + keyBytes, derived.end());
    return k;
}

}  // namespace

std::optional<AESConfig> AESConfig::Load() {
    AESConfig c;
    c.password = engine::Settings::Get("content.cipherPassword", kDefaultPassword);
    c.salt = engine::Settings::Get("content.cipherSalt", kDefaultSalt);
    if (c.password.empty() || c.salt.empty()) return std::nullopt;
    return c;
}

std::optional<std::vector<uint8_t>> AESCryption::Decryption(const std::vector<uint8_t>& data, std::string* error) {
    auto config = AESConfig::Load();
    if (!config) {
        if (error) *error = "the bundle cipher settings are missing";
        return std::nullopt;
    }
    return Decryption(data, *config, error);
}

std::optional<std::vector<uint8_t>> AESCryption::Encryption(const std::vector<uint8_t>& data, std::string* error) {
    auto config = AESConfig::Load();
    if (!config) {
        if (error) *error = "the bundle cipher settings are missing";
        return std::nullopt;
    }
    return Encryption(data, *config);
}

std::optional<std::vector<uint8_t>> AESCryption::Decryption(const std::vector<uint8_t>& data, const AESConfig& config,
                                                            std::string* error) {
    KeyAndIv k = Derive(config);
    if (!k.cipher) {
        if (error) *error = "key derivation failed";
        return std::nullopt;
    }
    return engine::RijndaelCbc::Decrypt(*k.cipher, k.iv, data, error);
}

std::vector<uint8_t> AESCryption::Encryption(const std::vector<uint8_t>& data, const AESConfig& config) {
    KeyAndIv k = Derive(config);
    if (!k.cipher) return {};
    return engine::RijndaelCbc::Encrypt(*k.cipher, k.iv, data);
}
