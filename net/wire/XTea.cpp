/*
 * Enciphers and deciphers byte buffers with XTEA, in 8-byte blocks under a key of four 32-bit
 * words. Two layouts are built on the block routines: the binary one puts a length in front, while
 * the string one relies on trailing zero bytes to find the end. A buffer made by one must
 * therefore be read back by its own counterpart. Words are big-endian throughout, whatever the
 * machine's byte order, and the Base64 variants only wrap these same calls.
 */
#include "net/wire/XTea.h"

#include <chrono>
#include <random>

#include "net/wire/Base64.h"

namespace {
constexpr uint32_t kDelta = 0x9E3779B9u;
// 32 * 0x9E3779B9 is 0x13C6EF3720, of which 32 bits are kept: the value `sum` has reached when
// enciphering ends.
constexpr uint32_t kDecipherSum = 0xC6EF3720u;  // 32 * delta
}  // namespace

XTea::XTea() {
    std::mt19937 gen(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<uint32_t> dist(0, 0x7FFFFFFFu - 1);
    for (auto& w : k) w = dist(gen);
}
XTea::XTea(uint32_t k0, uint32_t k1, uint32_t k2, uint32_t k3) { SetKey(k0, k1, k2, k3); }
XTea::XTea(const std::vector<uint32_t>& words) { SetKey(words); }
XTea::XTea(std::string_view text) { SetKey(text); }
XTea::XTea(const Bytes& bytes) { SetKey(bytes); }

void XTea::SetKey(uint32_t k0, uint32_t k1, uint32_t k2, uint32_t k3) {
    k[0] = k0;
    k[1] = k1;
    k[2] = k2;
    k[3] = k3;
}

// Missing words become 0 and words after the fourth are ignored.
void XTea::SetKey(const std::vector<uint32_t>& words) {
    for (size_t i = 0; i < 4; ++i) k[i] = i < words.size() ? words[i] : 0;
}

void XTea::SetKey(std::string_view text) { SetKey(Bytes(text.begin(), text.end())); }

// Uses up to 16 bytes and fills the rest with zeros: the text "abcd" sets k[0] to 0x61626364 and
// the other words to 0.
void XTea::SetKey(const Bytes& bytes) {
    uint8_t b[16] = {};
    for (size_t i = 0; i < 16 && i < bytes.size(); ++i) b[i] = bytes[i];
    for (size_t i = 0; i < 4; ++i) k[i] = ToUInt32(b, i * 4);
}

XTea::Bytes XTea::KeyInArray() const {
    Bytes out(16);
    for (size_t i = 0; i < 4; ++i) ToBytes(k[i], out.data(), i * 4);
    return out;
}

void XTea::ToBytes(uint32_t n, uint8_t* bytes, size_t offset) {
    bytes[offset] = static_cast<uint8_t>(n >> 24);
    bytes[offset + 1] = static_cast<uint8_t>(n >> 16);
    bytes[offset + 2] = static_cast<uint8_t>(n >> 8);
    bytes[offset + 3] = static_cast<uint8_t>(n);
}

uint32_t XTea::ToUInt32(const uint8_t* bytes, size_t offset) {
    return (uint32_t(bytes[offset]) << 24) | (uint32_t(bytes[offset + 1]) << 16) |
           (uint32_t(bytes[offset + 2]) << 8) | uint32_t(bytes[offset + 3]);
}

// Short text is filled with zeros on the right, so "AB" gives 0x41420000; characters after the
// fourth are ignored.
uint32_t XTea::ToUInt32(std::string_view text) {
    uint32_t n = 0;
    for (size_t i = 0; i < 4; ++i) n = (n << 8) | (i < text.size() ? uint8_t(text[i]) : 0u);
    return n;
}

std::string XTea::ToString(uint32_t n) {
    return std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
}

bool XTea::EncipherBlocks(uint8_t* data, size_t length) const {
    if (length % 8 != 0) return false;
    for (size_t off = 0; off < length; off += 8) {
        uint32_t l = ToUInt32(data, off), r = ToUInt32(data, off + 4), sum = 0;
        for (int i = 0; i < 32; ++i) {
            // `sum` picks the key word, before its step for `l` and after it for `r`. In the first
            // round that is k[0], then k[3] with sum at 0x9E3779B9. The arithmetic relies on
            // unsigned wrap-around.
            l += (((r << 4) ^ (r >> 5)) + r) ^ (sum + k[sum & 3]);
            sum += kDelta;
            r += (((l << 4) ^ (l >> 5)) + l) ^ (sum + k[(sum >> 11) & 3]);
        }
        ToBytes(l, data, off);
        ToBytes(r, data, off + 4);
    }
    return true;
}

bool XTea::DecipherBlocks(uint8_t* data, size_t length) const {
    if (length % 8 != 0) return false;
    for (size_t off = 0; off < length; off += 8) {
        uint32_t l = ToUInt32(data, off), r = ToUInt32(data, off + 4), sum = kDecipherSum;
        for (int i = 0; i < 32; ++i) {
            // Undoes a round back to front: `r` first, while `sum` still has its stepped value,
            // then the step, then `l`. Another order would pick other key words and not restore
            // the block.
            r -= (((l << 4) ^ (l >> 5)) + l) ^ (sum + k[(sum >> 11) & 3]);
            sum -= kDelta;
            l -= (((r << 4) ^ (r >> 5)) + r) ^ (sum + k[sum & 3]);
        }
        ToBytes(l, data, off);
        ToBytes(r, data, off + 4);
    }
    return true;
}

XTea::Bytes XTea::EncryptBinary(const Bytes& clear) const { return EncryptBinary(clear.data(), 0, clear.size()); }

XTea::Bytes XTea::EncryptBinary(const uint8_t* clear, size_t offset, size_t length) const {
    // Adds one to eight zero bytes: 5 bytes become 8, and 8 become 16. Empty input still gets a
    // block, hence the 12-byte minimum when decrypting.
    const size_t padded = (length + 8) / 8 * 8;
    Bytes out(4 + padded, 0);
    // The length stays outside the enciphered blocks and lets the reader cut the padding exactly,
    // even when the data itself ends in zeros.
    ToBytes(static_cast<uint32_t>(length), out.data(), 0);
    if (length) std::copy(clear + offset, clear + offset + length, out.begin() + 4);
    EncipherBlocks(out.data() + 4, padded);
    return out;
}

std::optional<XTea::Bytes> XTea::DecryptBinary(const Bytes& buffer) const {
    return DecryptBinary(buffer.data(), 0, buffer.size());
}

std::optional<XTea::Bytes> XTea::DecryptBinary(const uint8_t* buffer, size_t offset, size_t length) const {
    // Testing for 12 first also keeps `length - 4` from wrapping round on tiny buffers.
    if (length < 12 || (length - 4) % 8 != 0) return std::nullopt;
    const uint32_t n = ToUInt32(buffer, offset);
    // A length beyond the blocks is refused, or the resize below would add bytes that were never
    // in the buffer.
    if (n > length - 4) return std::nullopt;
    Bytes data(buffer + offset + 4, buffer + offset + length);
    DecipherBlocks(data.data(), data.size());
    data.resize(n);
    return data;
}

// Refusals come before any write, so they leave the buffer as it was. On success the blocks are
// overwritten with clear text and the span points four bytes into the caller's buffer, so it is
// usable only while that memory stays in place.
std::optional<std::span<const uint8_t>> XTea::DecryptBinaryInPlace(uint8_t* buffer, size_t length) const {
    if (length < 12 || (length - 4) % 8 != 0) return std::nullopt;
    const uint32_t n = ToUInt32(buffer, 0);
    if (n > length - 4) return std::nullopt;
    DecipherBlocks(buffer + 4, length - 4);
    return std::span<const uint8_t>(buffer + 4, n);
}

XTea::Bytes XTea::EncryptString(std::string_view text) const {
    // The padding always leaves at least one zero byte after the text; no length is stored.
    Bytes out((text.size() + 8) / 8 * 8, 0);
    std::copy(text.begin(), text.end(), out.begin());
    EncipherBlocks(out.data(), out.size());
    return out;
}

std::optional<std::string> XTea::DecryptString(const Bytes& data) const {
    if (data.empty() || data.size() % 8 != 0) return std::nullopt;
    Bytes clear = data;
    DecipherBlocks(clear.data(), clear.size());
    size_t end = clear.size();
    while (end > 0 && clear[end - 1] == 0) --end;
    // Zeros at the end count as padding, so text that ended in zero bytes comes back shorter, and
    // a result of nothing but zeros gives none.
    if (end == 0) return std::nullopt;
    return std::string(clear.begin(), clear.begin() + end);
}

std::string XTea::EncryptBinaryWithBase64(const Bytes& clear) const { return wire::Base64Encode(EncryptBinary(clear)); }

std::string XTea::EncryptStringWithBase64(std::string_view text) const {
    return wire::Base64Encode(EncryptString(text));
}

std::optional<XTea::Bytes> XTea::DecryptBinaryWithBase64(std::string_view base64) const {
    auto raw = wire::Base64Decode(base64);
    // Bad Base64 and a malformed buffer both come back as none, so the caller cannot tell them
    // apart.
    if (!raw) return std::nullopt;
    return DecryptBinary(*raw);
}

std::optional<std::string> XTea::DecryptStringWithBase64(std::string_view base64) const {
    auto raw = wire::Base64Decode(base64);
    if (!raw) return std::nullopt;
    return DecryptString(*raw);
}
