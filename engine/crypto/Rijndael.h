#pragma once
// Rijndael block cipher with any of its block sizes (128, 192, 256 bits) and key sizes; the content
// bundles use the 256-bit block, which AES (and so OpenSSL) does not offer. The 256-bit block runs on the
// processor's AES instructions when it has them (checked at run time, so one build runs everywhere); the
// portable rounds are the fallback and the reference, and both give the same bytes.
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
    // Which rounds run: the fastest this processor has; the 128-bit AES instructions even where the 256-bit
    // ones (VAES) are there, as a processor without them runs; or the portable ones (the tests' reference).
    enum class Path { Fastest, NarrowAes, Portable };

    // Key of 16, 24 or 32 bytes; block of 16, 24 or 32 bytes. Nothing for any other size.
    static std::optional<Rijndael> Create(std::span<const uint8_t> key, size_t blockBytes,
                                          Path path = Path::Fastest);
    // Whether this processor has the AES instructions the 256-bit block can run on.
    static bool ProcessorHasAes();
    // Whether it also has the 256-bit ones (VAES with AVX2), which CBC decipherment uses two blocks at a
    // time.
    static bool ProcessorHasWideAes();

    size_t BlockBytes() const { return static_cast<size_t>(nb_) * 4; }
    int Rounds() const { return rounds_; }
    bool UsesAesInstructions() const { return aes_; }
    bool UsesWideAesInstructions() const { return wide_; }

    // One block of BlockBytes() bytes; `in` and `out` may be the same buffer.
    void EncryptBlock(const uint8_t* in, uint8_t* out) const;
    void DecryptBlock(const uint8_t* in, uint8_t* out) const;
    // CBC decipherment of `blocks` whole blocks chained from `iv` (one block); `in` and `out` may be the
    // same buffer. Several blocks go through the rounds at once, as no block waits for another here.
    void DecryptCbc(const uint8_t* iv, const uint8_t* in, uint8_t* out, size_t blocks) const;

  private:
    Rijndael() = default;
    bool aes_ = false;
    bool wide_ = false;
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
    // The same in the buffer the cipher text is in, so no second buffer is filled: true and `data` is the
    // plain text, or false (the reason in `error`) and `data` holds nothing of use.
    static bool DecryptInPlace(const Rijndael& cipher, std::span<const uint8_t> iv,
                               std::vector<uint8_t>& data, std::string* error = nullptr);
};

}  // namespace engine
