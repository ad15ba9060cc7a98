#pragma once
// Rijndael block cipher with any of its block sizes (128, 192, 256 bits) and key sizes; the content
// bundles use the 256-bit block, which AES (and so OpenSSL) does not offer.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Rijndael {
  public:
    // Key of 16, 24 or 32 bytes; block of 16, 24 or 32 bytes. Nothing for any other size.
    static std::optional<Rijndael> Create(std::span<const uint8_t> key, size_t blockBytes);

    size_t BlockBytes() const { return static_cast<size_t>(nb_) * 4; }
    int Rounds() const { return rounds_; }

    // One block of BlockBytes() bytes; `in` and `out` may be the same buffer.
    void EncryptBlock(const uint8_t* in, uint8_t* out) const;
    void DecryptBlock(const uint8_t* in, uint8_t* out) const;

  private:
    Rijndael() = default;
    int nb_ = 0;
    int rounds_ = 0;
    int shift_[4] = {0, 0, 0, 0};
    std::vector<uint32_t> encKeys_;
    std::vector<uint32_t> decKeys_;
};

// Cipher-block chaining with PKCS#7 padding over one Rijndael instance; the IV is one block.
class RijndaelCbc {
  public:
    struct Keyed {
        std::optional<Rijndael> cipher;
        std::vector<uint8_t> iv;
    };
    // Key and IV from one PBKDF2-HMAC-SHA1 stream: the first keyBytes, then the next blockBytes.
    static Keyed DeriveFromPassword(std::string_view password, std::span<const uint8_t> salt, int iterations,
                                    size_t keyBytes, size_t blockBytes);

    static std::vector<uint8_t> Encrypt(const Rijndael& cipher, std::span<const uint8_t> iv,
                                        std::span<const uint8_t> plain);
    // Nothing (and the reason in `error`) when the length is not whole blocks or the padding is wrong.
    static std::optional<std::vector<uint8_t>> Decrypt(const Rijndael& cipher, std::span<const uint8_t> iv,
                                                       std::span<const uint8_t> data,
                                                       std::string* error = nullptr);
};

}  // namespace engine
