#pragma once
// XTEA block cipher (64-bit blocks, 32 cycles, big-endian words, ECB) and its length-prefixed buffer format,
// spoken by the game and its server alike.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class XTea {
public:
    using Bytes = std::vector<uint8_t>;

    // A key of four words drawn from a time-seeded generator, each below 2^31.
    XTea();
    XTea(uint32_t k0, uint32_t k1, uint32_t k2, uint32_t k3);
    explicit XTea(const std::vector<uint32_t>& words);
    explicit XTea(std::string_view text);
    explicit XTea(const Bytes& bytes);

    void SetKey(uint32_t k0, uint32_t k1, uint32_t k2, uint32_t k3);
    // The first four words; missing ones are 0.
    void SetKey(const std::vector<uint32_t>& words);
    // The text's UTF-8 bytes, used as a byte key.
    void SetKey(std::string_view text);
    // Zero-filled to 16 bytes, then the first 16 read as four big-endian words.
    void SetKey(const Bytes& bytes);

    const uint32_t* Key() const { return k; }
    // The key as 16 bytes, each word most significant byte first.
    Bytes KeyInArray() const;

    // [length n, big-endian][clear bytes + 1..8 zero bytes, enciphered]
    Bytes EncryptBinary(const Bytes& clear) const;
    Bytes EncryptBinary(const uint8_t* clear, size_t offset, size_t length) const;
    // The stated number of clear bytes, or none for a buffer of a wrong size or a length beyond its data.
    std::optional<Bytes> DecryptBinary(const Bytes& buffer) const;
    std::optional<Bytes> DecryptBinary(const uint8_t* buffer, size_t offset, size_t length) const;
    // DecryptBinary where the buffer lies: its blocks are deciphered in place and the clear bytes are the
    // span (after the length); none, and the buffer left as it was, when DecryptBinary gives none.
    std::optional<std::span<const uint8_t>> DecryptBinaryInPlace(uint8_t* buffer, size_t length) const;

    // Without the length prefix: UTF-8 bytes zero-filled to (n + 8) / 8 * 8 and enciphered.
    Bytes EncryptString(std::string_view text) const;
    // Deciphers and decodes up to the last non-zero byte; none when all bytes are zero or the length is not
    // a multiple of 8.
    std::optional<std::string> DecryptString(const Bytes& data) const;
    std::string EncryptBinaryWithBase64(const Bytes& clear) const;
    std::string EncryptStringWithBase64(std::string_view text) const;
    std::optional<Bytes> DecryptBinaryWithBase64(std::string_view base64) const;
    std::optional<std::string> DecryptStringWithBase64(std::string_view base64) const;

    // In place over whole blocks; false (and nothing changed) when `length` is not a multiple of 8.
    bool EncipherBlocks(uint8_t* data, size_t length) const;
    bool DecipherBlocks(uint8_t* data, size_t length) const;

    static void ToBytes(uint32_t n, uint8_t* bytes, size_t offset);
    static uint32_t ToUInt32(const uint8_t* bytes, size_t offset);
    // The first four characters' codes as a big-endian word.
    static uint32_t ToUInt32(std::string_view text);
    // Four characters whose codes are the word's bytes, most significant first.
    static std::string ToString(uint32_t n);

    uint32_t k[4] = {0, 0, 0, 0};
};
