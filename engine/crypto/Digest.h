#pragma once
// SHA-1, HMAC-SHA1 and PBKDF2-HMAC-SHA1 over OpenSSL.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

class Digest {
  public:
    static std::vector<uint8_t> Sha1(std::span<const uint8_t> data);
    static std::vector<uint8_t> HmacSha1(std::span<const uint8_t> key, std::span<const uint8_t> data);
    // `length` derived bytes; empty on a failure of the library or an iteration count below 1.
    static std::vector<uint8_t> Pbkdf2HmacSha1(std::string_view password, std::span<const uint8_t> salt,
                                               int iterations, size_t length);

    static std::span<const uint8_t> Bytes(std::string_view text) {
        return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
    }
    static std::string ToHex(std::span<const uint8_t> bytes);
};

}  // namespace engine
