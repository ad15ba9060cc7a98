#include "engine/crypto/Rijndael.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/crypto/Digest.h"

namespace engine {
namespace {

// A column of the state is one word, row 0 in the low byte.
struct Tables {
    uint8_t sbox[256];
    uint8_t inv[256];
    uint32_t te[4][256];
    uint32_t td[4][256];
};

uint8_t XTime(uint8_t x) { return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0)); }

uint8_t Mul(uint8_t a, uint8_t b) {
    uint8_t r = 0;
    while (b) {
        if (b & 1) r ^= a;
        a = XTime(a);
        b >>= 1;
    }
    return r;
}

uint32_t Rotl(uint32_t w, int n) { return (w << n) | (w >> (32 - n)); }

Tables MakeTables() {
    Tables t{};
    // The S-box from the multiplicative inverse and the affine map, so no table is typed in by hand.
    for (int x = 0; x < 256; ++x) {
        uint8_t invx = 0;
        if (x) {
            for (int y = 1; y < 256; ++y) {
                if (Mul(static_cast<uint8_t>(x), static_cast<uint8_t>(y)) == 1) {
                    invx = static_cast<uint8_t>(y);
                    break;
                }
            }
        }
        uint8_t s = invx;
        uint8_t r = invx;
        for (int i = 0; i < 4; ++i) {
            r = static_cast<uint8_t>((r << 1) | (r >> 7));
            s ^= r;
        }
        s ^= 0x63;
        t.sbox[x] = s;
        t.inv[s] = static_cast<uint8_t>(x);
    }
    for (int x = 0; x < 256; ++x) {
        const uint8_t s = t.sbox[x];
        const uint32_t e =
            uint32_t(Mul(s, 2)) | uint32_t(s) << 8 | uint32_t(s) << 16 | uint32_t(Mul(s, 3)) << 24;
        const uint8_t i = t.inv[x];
        const uint32_t d = uint32_t(Mul(i, 14)) | uint32_t(Mul(i, 9)) << 8 | uint32_t(Mul(i, 13)) << 16 |
                           uint32_t(Mul(i, 11)) << 24;
        for (int k = 0; k < 4; ++k) {
            t.te[k][x] = k ? Rotl(e, 8 * k) : e;
            t.td[k][x] = k ? Rotl(d, 8 * k) : d;
        }
    }
    return t;
}

const Tables& T() {
    static const Tables tables = MakeTables();
    return tables;
}

uint32_t Load(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void Store(uint32_t w, uint8_t* p) {
    p[0] = static_cast<uint8_t>(w);
    p[1] = static_cast<uint8_t>(w >> 8);
    p[2] = static_cast<uint8_t>(w >> 16);
    p[3] = static_cast<uint8_t>(w >> 24);
}

uint32_t SubWord(uint32_t w) {
    const auto& s = T().sbox;
    return uint32_t(s[w & 0xff]) | uint32_t(s[(w >> 8) & 0xff]) << 8 | uint32_t(s[(w >> 16) & 0xff]) << 16 |
           uint32_t(s[w >> 24]) << 24;
}

uint32_t InvMixWord(uint32_t w) {
    // Td folds in the inverse S-box; feeding it S-box outputs cancels that and leaves InvMixColumns.
    const Tables& t = T();
    return t.td[0][t.sbox[w & 0xff]] ^ t.td[1][t.sbox[(w >> 8) & 0xff]] ^ t.td[2][t.sbox[(w >> 16) & 0xff]] ^
           t.td[3][t.sbox[w >> 24]];
}

}  // namespace

std::optional<Rijndael> Rijndael::Create(std::span<const uint8_t> key, size_t blockBytes) {
    const size_t kb = key.size();
    if ((kb != 16 && kb != 24 && kb != 32) || (blockBytes != 16 && blockBytes != 24 && blockBytes != 32)) {
        return std::nullopt;
    }
    Rijndael r;
    const int nk = static_cast<int>(kb / 4);
    r.nb_ = static_cast<int>(blockBytes / 4);
    r.rounds_ = std::max(nk, r.nb_) + 6;
    if (r.nb_ == 8) {
        r.shift_[1] = 1, r.shift_[2] = 3, r.shift_[3] = 4;
    } else {
        r.shift_[1] = 1, r.shift_[2] = 2, r.shift_[3] = 3;
    }
    const int total = r.nb_ * (r.rounds_ + 1);
    r.encKeys_.resize(total);
    for (int i = 0; i < nk; ++i) r.encKeys_[i] = Load(key.data() + 4 * i);
    uint8_t rcon = 1;
    for (int i = nk; i < total; ++i) {
        uint32_t temp = r.encKeys_[i - 1];
        if (i % nk == 0) {
            temp = SubWord((temp >> 8) | (temp << 24)) ^ rcon;
            rcon = XTime(rcon);
        } else if (nk > 6 && i % nk == 4) {
            temp = SubWord(temp);
        }
        r.encKeys_[i] = r.encKeys_[i - nk] ^ temp;
    }
    // Equivalent inverse cipher: round keys in reverse round order, middle ones through InvMixColumns.
    r.decKeys_.resize(total);
    for (int round = 0; round <= r.rounds_; ++round) {
        for (int c = 0; c < r.nb_; ++c) {
            const uint32_t w = r.encKeys_[(r.rounds_ - round) * r.nb_ + c];
            r.decKeys_[round * r.nb_ + c] = (round == 0 || round == r.rounds_) ? w : InvMixWord(w);
        }
    }
    return r;
}

namespace {

// One block with the column count and row shifts fixed at compile time, so the rounds unroll.
template <int NB, int S1, int S2, int S3>
void EncryptImpl(const uint32_t* rk, int rounds, const uint8_t* in, uint8_t* out) {
    const Tables& t = T();
    uint32_t s[NB], n[NB];
    for (int c = 0; c < NB; ++c) s[c] = Load(in + 4 * c) ^ rk[c];
    for (int round = 1; round < rounds; ++round) {
        rk += NB;
        for (int c = 0; c < NB; ++c) {
            n[c] = t.te[0][s[c] & 0xff] ^ t.te[1][(s[(c + S1) % NB] >> 8) & 0xff] ^
                   t.te[2][(s[(c + S2) % NB] >> 16) & 0xff] ^ t.te[3][s[(c + S3) % NB] >> 24] ^ rk[c];
        }
        for (int c = 0; c < NB; ++c) s[c] = n[c];
    }
    rk += NB;
    for (int c = 0; c < NB; ++c) {
        const uint32_t w = uint32_t(t.sbox[s[c] & 0xff]) |
                           uint32_t(t.sbox[(s[(c + S1) % NB] >> 8) & 0xff]) << 8 |
                           uint32_t(t.sbox[(s[(c + S2) % NB] >> 16) & 0xff]) << 16 |
                           uint32_t(t.sbox[s[(c + S3) % NB] >> 24]) << 24;
        Store(w ^ rk[c], out + 4 * c);
    }
}

template <int NB, int S1, int S2, int S3>
void DecryptImpl(const uint32_t* rk, int rounds, const uint8_t* in, uint8_t* out) {
    const Tables& t = T();
    // Inverse shift: row r of column c comes from column c - shift.
    constexpr int D1 = NB - S1, D2 = NB - S2, D3 = NB - S3;
    uint32_t s[NB], n[NB];
    for (int c = 0; c < NB; ++c) s[c] = Load(in + 4 * c) ^ rk[c];
    for (int round = 1; round < rounds; ++round) {
        rk += NB;
        for (int c = 0; c < NB; ++c) {
            n[c] = t.td[0][s[c] & 0xff] ^ t.td[1][(s[(c + D1) % NB] >> 8) & 0xff] ^
                   t.td[2][(s[(c + D2) % NB] >> 16) & 0xff] ^ t.td[3][s[(c + D3) % NB] >> 24] ^ rk[c];
        }
        for (int c = 0; c < NB; ++c) s[c] = n[c];
    }
    rk += NB;
    for (int c = 0; c < NB; ++c) {
        const uint32_t w = uint32_t(t.inv[s[c] & 0xff]) |
                           uint32_t(t.inv[(s[(c + D1) % NB] >> 8) & 0xff]) << 8 |
                           uint32_t(t.inv[(s[(c + D2) % NB] >> 16) & 0xff]) << 16 |
                           uint32_t(t.inv[s[(c + D3) % NB] >> 24]) << 24;
        Store(w ^ rk[c], out + 4 * c);
    }
}

}  // namespace

void Rijndael::EncryptBlock(const uint8_t* in, uint8_t* out) const {
    switch (nb_) {
        case 4:
            EncryptImpl<4, 1, 2, 3>(encKeys_.data(), rounds_, in, out);
            break;
        case 6:
            EncryptImpl<6, 1, 2, 3>(encKeys_.data(), rounds_, in, out);
            break;
        default:
            EncryptImpl<8, 1, 3, 4>(encKeys_.data(), rounds_, in, out);
            break;
    }
}

void Rijndael::DecryptBlock(const uint8_t* in, uint8_t* out) const {
    switch (nb_) {
        case 4:
            DecryptImpl<4, 1, 2, 3>(decKeys_.data(), rounds_, in, out);
            break;
        case 6:
            DecryptImpl<6, 1, 2, 3>(decKeys_.data(), rounds_, in, out);
            break;
        default:
            DecryptImpl<8, 1, 3, 4>(decKeys_.data(), rounds_, in, out);
            break;
    }
}

RijndaelCbc::Keyed RijndaelCbc::DeriveFromPassword(std::string_view password, std::span<const uint8_t> salt,
                                                   int iterations, size_t keyBytes, size_t blockBytes) {
    Keyed k;
    const auto derived = Digest::Pbkdf2HmacSha1(password, salt, iterations, keyBytes + blockBytes);
    if (derived.size() != keyBytes + blockBytes) return k;
    k.cipher = Rijndael::Create(std::span(derived).first(keyBytes), blockBytes);
    if (k.cipher) k.iv.assign(derived.begin() + static_cast<std::ptrdiff_t>(keyBytes), derived.end());
    return k;
}

std::vector<uint8_t> RijndaelCbc::Encrypt(const Rijndael& cipher, std::span<const uint8_t> iv,
                                          std::span<const uint8_t> plain) {
    const size_t bs = cipher.BlockBytes();
    const size_t pad = bs - plain.size() % bs;
    std::vector<uint8_t> out(plain.size() + pad);
    if (!plain.empty()) std::memcpy(out.data(), plain.data(), plain.size());  // an empty span may hold null
    std::memset(out.data() + plain.size(), static_cast<int>(pad), pad);
    uint8_t chain[32];
    std::memcpy(chain, iv.data(), std::min(bs, iv.size()));
    if (iv.size() < bs) std::memset(chain + iv.size(), 0, bs - iv.size());
    for (size_t off = 0; off < out.size(); off += bs) {
        uint8_t* b = out.data() + off;
        for (size_t i = 0; i < bs; ++i) b[i] ^= chain[i];
        cipher.EncryptBlock(b, b);
        std::memcpy(chain, b, bs);
    }
    return out;
}

std::optional<std::vector<uint8_t>> RijndaelCbc::Decrypt(const Rijndael& cipher, std::span<const uint8_t> iv,
                                                         std::span<const uint8_t> data, std::string* error) {
    const size_t bs = cipher.BlockBytes();
    auto fail = [&](const char* why) -> std::optional<std::vector<uint8_t>> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (data.empty() || data.size() % bs != 0) return fail("cipher text is not a whole number of blocks");
    std::vector<uint8_t> out(data.size());
    uint8_t chain[32];
    std::memcpy(chain, iv.data(), std::min(bs, iv.size()));
    if (iv.size() < bs) std::memset(chain + iv.size(), 0, bs - iv.size());
    for (size_t off = 0; off < data.size(); off += bs) {
        uint8_t* b = out.data() + off;
        cipher.DecryptBlock(data.data() + off, b);
        for (size_t i = 0; i < bs; ++i) b[i] ^= chain[i];
        std::memcpy(chain, data.data() + off, bs);
    }
    const uint8_t pad = out.back();
    if (pad == 0 || pad > bs) return fail("padding is invalid");
    for (size_t i = out.size() - pad; i < out.size(); ++i) {
        if (out[i] != pad) return fail("padding is invalid");
    }
    out.resize(out.size() - pad);
    return out;
}

}  // namespace engine
