/*
 * Enciphers and deciphers whole bundles in memory with a key derived from a password and a salt.
 * The overloads without a configuration load the settings at each call and pass them to the
 * explicit ones, which get the key from Derive. Deciphering ends in the overload that works in the
 * caller's buffer, so the copying form only makes a copy first. Derive guards its one kept key
 * with a mutex.
 */
#include "content/AESCryption.h"

#include <mutex>

#include "content/AESConfigDefaults.h"
#include "engine/config/Settings.h"
#include "engine/crypto/Digest.h"
#include "engine/crypto/Rijndael.h"

namespace {

// The derivation (1000 rounds of HMAC-SHA1) costs as much as deciphering megabytes, and every bundle of a
// run uses the same settings: the last derived key is kept, in memory only, beside its password and salt.
engine::RijndaelCbc::Keyed Derive(const AESConfig& config) {
    struct Last {
        std::mutex mutex;
        std::string password, salt;
        // Empty until the first derivation; without that test a configuration of two empty strings
        // would match the initial password and salt.
        std::optional<engine::RijndaelCbc::Keyed> keyed;
    };
    static Last last;
    std::lock_guard<std::mutex> lock(last.mutex);
    // Both strings must match, so a changed setting leads to a new derivation at the next call.
    // The key is returned by value: the caller works on its copy after the lock is released.
    if (last.keyed && last.password == config.password && last.salt == config.salt) return *last.keyed;
    // The sizes are declared in bits and passed in bytes: 256 / 8 = 32 for the key and for the
    // block.
    last.keyed = engine::RijndaelCbc::DeriveFromPassword(config.password, engine::Digest::Bytes(config.salt),
                                                         AESCryption::kIterations, AESCryption::KEY_SIZE / 8,
                                                         AESCryption::BLOCK_SIZE / 8);
    last.password = config.password;
    last.salt = config.salt;
    return *last.keyed;
}

}  // namespace

std::optional<AESConfig> AESConfig::Load() {
    AESConfig c;
    c.password = engine::Settings::Get(aesconfig::kPasswordSetting, aesconfig::kDefaultPassword);
    c.salt = engine::Settings::Get(aesconfig::kSaltSetting, aesconfig::kDefaultSalt);
    if (c.password.empty() || c.salt.empty()) return std::nullopt;
    return c;
}

std::optional<std::vector<uint8_t>> AESCryption::Decryption(const std::vector<uint8_t>& data,
                                                            std::string* error) {
    auto config = AESConfig::Load();
    if (!config) {
        if (error) *error = "the bundle cipher settings are missing";
        return std::nullopt;
    }
    return Decryption(data, *config, error);
}

std::optional<std::vector<uint8_t>> AESCryption::Decryption(std::vector<uint8_t>&& data, std::string* error) {
    auto config = AESConfig::Load();
    if (!config) {
        if (error) *error = "the bundle cipher settings are missing";
        return std::nullopt;
    }
    return Decryption(std::move(data), *config, error);
}

std::optional<std::vector<uint8_t>> AESCryption::Encryption(const std::vector<uint8_t>& data,
                                                            std::string* error) {
    auto config = AESConfig::Load();
    if (!config) {
        if (error) *error = "the bundle cipher settings are missing";
        return std::nullopt;
    }
    return Encryption(data, *config);
}

std::optional<std::vector<uint8_t>> AESCryption::Decryption(const std::vector<uint8_t>& data,
                                                            const AESConfig& config, std::string* error) {
    // The caller's bytes stay as they are; the copy is what gets deciphered in place.
    return Decryption(std::vector<uint8_t>(data), config, error);
}

std::optional<std::vector<uint8_t>> AESCryption::Decryption(std::vector<uint8_t>&& data,
                                                            const AESConfig& config, std::string* error) {
    engine::RijndaelCbc::Keyed k = Derive(config);
    if (!k.cipher) {
        if (error) *error = "key derivation failed";
        return std::nullopt;
    }
    // Works directly on the buffer handed over, so its contents are not to be relied on after a
    // failure.
    if (!engine::RijndaelCbc::DecryptInPlace(*k.cipher, k.iv, data, error)) return std::nullopt;
    // The move carries the buffer into the result instead of copying it.
    return std::move(data);
}

std::vector<uint8_t> AESCryption::Encryption(const std::vector<uint8_t>& data, const AESConfig& config) {
    engine::RijndaelCbc::Keyed k = Derive(config);
    // An empty result means that no key was derived; padding gives even empty input a full 32-byte
    // block.
    if (!k.cipher) return {};
    return engine::RijndaelCbc::Encrypt(*k.cipher, k.iv, data);
}
