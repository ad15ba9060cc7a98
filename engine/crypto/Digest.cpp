/*
 * Wraps OpenSSL's one-shot digest calls so that results come back as byte vectors sized to the
 * real output. A library failure is logged and gives an empty vector, so callers can detect it by
 * size.
 */
#include "engine/crypto/Digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <string>

#include "engine/log/Log.h"

namespace engine {

std::vector<uint8_t> Digest::Sha1(std::span<const uint8_t> data) {
    std::vector<uint8_t> out(20);
    unsigned int len = 0;
    if (EVP_Digest(data.data(), data.size(), out.data(), &len, EVP_sha1(), nullptr) != 1) {
        Log::Error("Digest::Sha1 failed");
        return {};
    }
    out.resize(len);
    return out;
}

std::vector<uint8_t> Digest::HmacSha1(std::span<const uint8_t> key, std::span<const uint8_t> data) {
    std::vector<uint8_t> out(EVP_MAX_MD_SIZE);
    unsigned int len = 0;
    // An empty span may hold a null pointer, which OpenSSL can take as no key at all; a real
    // address with length 0 states an empty key.
    static const uint8_t kEmpty = 0;
    if (!HMAC(EVP_sha1(), key.empty() ? &kEmpty : key.data(), static_cast<int>(key.size()), data.data(),
              data.size(), out.data(), &len)) {
        Log::Error("Digest::HmacSha1 failed");
        return {};
    }
    out.resize(len);
    return out;
}

std::vector<uint8_t> Digest::Pbkdf2HmacSha1(std::string_view password, std::span<const uint8_t> salt,
                                            int iterations, size_t length) {
    // A zero length also gives an empty result, without a log line.
    if (iterations < 1 || length == 0) return {};
    std::vector<uint8_t> out(length);
    if (PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), salt.data(),
                               static_cast<int>(salt.size()), iterations, static_cast<int>(length),
                               out.data()) != 1) {
        Log::Error("Digest::Pbkdf2HmacSha1 failed");
        return {};
    }
    return out;
}

std::string Digest::ToHex(std::span<const uint8_t> bytes) {
    static const char* kHex = "0123456789abcdef";
    std::string s;
    s.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        // High nibble first, always two digits: 0xA7 gives "a7" and 0x05 gives "05".
        s.push_back(kHex[b >> 4]);
        s.push_back(kHex[b & 15]);
    }
    return s;
}

}  // namespace engine
