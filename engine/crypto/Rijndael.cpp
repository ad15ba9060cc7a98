#include "engine/crypto/Rijndael.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/crypto/Digest.h"

#if defined(__x86_64__) || defined(__i386__)
#define KESTRANE_RIJNDAEL_AES 1
#include <cpuid.h>
#include <immintrin.h>
#endif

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

#ifdef KESTRANE_RIJNDAEL_AES
namespace {

// Read from CPUID itself: the compilers' __builtin_cpu_supports do not all know the same feature names
// (clang 14 has no "vaes").
struct CpuFeatures {
    bool aes = false;
    bool wideAes = false;
};

CpuFeatures ReadCpuFeatures() {
    CpuFeatures f;
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return f;
    const bool sse41 = c & (1u << 19), aesni = c & (1u << 25), osxsave = c & (1u << 27), avx = c & (1u << 28);
    f.aes = aesni && sse41;
    // 256-bit registers also need the system to save their upper halves (XCR0 bits 1 and 2).
    bool ymmSaved = false;
    if (osxsave && avx) {
        unsigned lo = 0, hi = 0;
        __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
        ymmSaved = (lo & 0x6) == 0x6;
    }
    if (f.aes && ymmSaved && __get_cpuid_count(7, 0, &a, &b, &c, &d)) {
        const bool avx2 = b & (1u << 5), vaes = c & (1u << 9);
        f.wideAes = avx2 && vaes;
    }
    return f;
}

const CpuFeatures& Cpu() {
    static const CpuFeatures f = ReadCpuFeatures();
    return f;
}

}  // namespace
#endif

bool Rijndael::ProcessorHasAes() {
#ifdef KESTRANE_RIJNDAEL_AES
    return Cpu().aes;
#else
    return false;
#endif
}

bool Rijndael::ProcessorHasWideAes() {
#ifdef KESTRANE_RIJNDAEL_AES
    return Cpu().wideAes;
#else
    return false;
#endif
}

std::optional<Rijndael> Rijndael::Create(std::span<const uint8_t> key, size_t blockBytes, Path path) {
    const size_t kb = key.size();
    if ((kb != 16 && kb != 24 && kb != 32) || (blockBytes != 16 && blockBytes != 24 && blockBytes != 32)) {
        return std::nullopt;
    }
    Rijndael r;
    const int nk = static_cast<int>(kb / 4);
    r.nb_ = static_cast<int>(blockBytes / 4);
    // Only the 256-bit block (the bundles') has an instruction path.
    r.aes_ = path != Path::Portable && r.nb_ == 8 && ProcessorHasAes();
    r.wide_ = r.aes_ && path == Path::Fastest && ProcessorHasWideAes();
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


#ifdef KESTRANE_RIJNDAEL_AES
// The 256-bit block on the AES round instructions: the state is two 128-bit halves (columns 0-3 and 4-7).
// An AES round instruction shifts the rows of its own half only, so before each round the bytes are moved
// (a blend across the halves, then a shuffle within each) to where that shift takes them to the place the
// 256-bit shift (rows by 0, 1, 3 and 4 columns) wants them; SubBytes works byte by byte and does not mind
// the order. Decipherment does the same with the inverse shifts.
namespace aes256 {

struct Bytes16 {
    uint8_t b[16];
};
struct Move {
    Bytes16 blend;    // 0x80: the byte comes from the other half
    Bytes16 shuffle;  // where in the blended half each byte comes from
    bool consistent;  // both halves agree on the blend (checked below)
};

constexpr int kShift[4] = {0, 1, 3, 4};

constexpr Move MakeMove(bool inverse) {
    Move m{};
    bool set[16] = {};
    m.consistent = true;
    for (int half = 0; half < 2; ++half) {
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                // Byte (c, r) of this half before the instruction's own shift: the 256-bit shift's source.
                const int col = inverse ? ((c + r) % 4 + 4 * half - kShift[r] + 8) % 8
                                        : ((c - r + 4) % 4 + 4 * half + kShift[r]) % 8;
                const int src = 4 * col + r;
                const bool other = (src >= 16) == (half == 0);
                const int at = src % 16;
                const uint8_t flag = other ? 0x80 : 0x00;
                if (set[at] && m.blend.b[at] != flag) m.consistent = false;
                set[at] = true;
                m.blend.b[at] = flag;
                if (half == 0) m.shuffle.b[4 * c + r] = static_cast<uint8_t>(at);
                else if (m.shuffle.b[4 * c + r] != at) m.consistent = false;
            }
        }
    }
    return m;
}

constexpr Move kEncMove = MakeMove(false);
constexpr Move kDecMove = MakeMove(true);
static_assert(kEncMove.consistent && kDecMove.consistent, "one blend and one shuffle serve both halves");

#define KESTRANE_AES_TARGET __attribute__((target("aes,sse4.1")))

KESTRANE_AES_TARGET inline __m128i Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

KESTRANE_AES_TARGET inline void Shift(__m128i& a, __m128i& b, __m128i blend, __m128i shuffle) {
    const __m128i x = _mm_blendv_epi8(a, b, blend);
    const __m128i y = _mm_blendv_epi8(b, a, blend);
    a = _mm_shuffle_epi8(x, shuffle);
    b = _mm_shuffle_epi8(y, shuffle);
}

KESTRANE_AES_TARGET void Encrypt(const uint32_t* rk, int rounds, const uint8_t* in, uint8_t* out) {
    const __m128i blend = Load(kEncMove.blend.b), shuffle = Load(kEncMove.shuffle.b);
    __m128i a = _mm_xor_si128(Load(in), Load(rk));
    __m128i b = _mm_xor_si128(Load(in + 16), Load(rk + 4));
    for (int round = 1; round < rounds; ++round) {
        rk += 8;
        Shift(a, b, blend, shuffle);
        a = _mm_aesenc_si128(a, Load(rk));
        b = _mm_aesenc_si128(b, Load(rk + 4));
    }
    rk += 8;
    Shift(a, b, blend, shuffle);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_aesenclast_si128(a, Load(rk)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_aesenclast_si128(b, Load(rk + 4)));
}

// `dk`: the equivalent inverse cipher's round keys (the portable decipherment's).
template <int N>
KESTRANE_AES_TARGET inline void DecryptN(const uint32_t* dk, int rounds, __m128i* a, __m128i* b) {
    const __m128i blend = Load(kDecMove.blend.b), shuffle = Load(kDecMove.shuffle.b);
    {
        const __m128i ka = Load(dk), kb = Load(dk + 4);
        for (int i = 0; i < N; ++i) {
            a[i] = _mm_xor_si128(a[i], ka);
            b[i] = _mm_xor_si128(b[i], kb);
        }
    }
    for (int round = 1; round < rounds; ++round) {
        dk += 8;
        const __m128i ka = Load(dk), kb = Load(dk + 4);
        for (int i = 0; i < N; ++i) {
            Shift(a[i], b[i], blend, shuffle);
            a[i] = _mm_aesdec_si128(a[i], ka);
            b[i] = _mm_aesdec_si128(b[i], kb);
        }
    }
    dk += 8;
    const __m128i ka = Load(dk), kb = Load(dk + 4);
    for (int i = 0; i < N; ++i) {
        Shift(a[i], b[i], blend, shuffle);
        a[i] = _mm_aesdeclast_si128(a[i], ka);
        b[i] = _mm_aesdeclast_si128(b[i], kb);
    }
}

KESTRANE_AES_TARGET void Decrypt(const uint32_t* dk, int rounds, const uint8_t* in, uint8_t* out) {
    __m128i a = Load(in), b = Load(in + 16);
    DecryptN<1>(dk, rounds, &a, &b);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), b);
}

KESTRANE_AES_TARGET void DecryptCbc(const uint32_t* dk, int rounds, const uint8_t* iv, const uint8_t* in,
                                    uint8_t* out, size_t blocks) {
    // Four blocks at a time keep the round instructions' pipeline full; each block only needs the cipher
    // text before it, which is read before anything is written (in and out may be the same).
    constexpr int kLanes = 4;
    __m128i prevA = Load(iv), prevB = Load(iv + 16);
    size_t i = 0;
    for (; i + kLanes <= blocks; i += kLanes) {
        __m128i ca[kLanes], cb[kLanes], a[kLanes], b[kLanes];
        for (int k = 0; k < kLanes; ++k) {
            a[k] = ca[k] = Load(in + 32 * (i + k));
            b[k] = cb[k] = Load(in + 32 * (i + k) + 16);
        }
        DecryptN<kLanes>(dk, rounds, a, b);
        for (int k = 0; k < kLanes; ++k) {
            uint8_t* o = out + 32 * (i + k);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_xor_si128(a[k], k ? ca[k - 1] : prevA));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 16), _mm_xor_si128(b[k], k ? cb[k - 1] : prevB));
        }
        prevA = ca[kLanes - 1];
        prevB = cb[kLanes - 1];
    }
    for (; i < blocks; ++i) {
        const __m128i ca = Load(in + 32 * i), cb = Load(in + 32 * i + 16);
        __m128i a = ca, b = cb;
        DecryptN<1>(dk, rounds, &a, &b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32 * i), _mm_xor_si128(a, prevA));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32 * i + 16), _mm_xor_si128(b, prevB));
        prevA = ca;
        prevB = cb;
    }
}

#undef KESTRANE_AES_TARGET

// CBC decipherment on the 256-bit AES instructions (VAES). Two blocks travel side by side: one register holds
// the first halves of blocks j and j+1 (one per lane), another their second halves, so the cross-half move of
// each round is a blend between the two registers and a shuffle within each lane, as above, and never
// crosses lanes. The 256-bit block always has 14 rounds, whatever the key.
#define KESTRANE_VAES_TARGET __attribute__((target("aes,vaes,avx2")))

constexpr int kRounds256 = 14;

struct WideKeys {
    __m256i a[kRounds256 + 1];  // round key of the first half, in both lanes
    __m256i b[kRounds256 + 1];  // of the second half
};

template <int Pairs>
KESTRANE_VAES_TARGET inline void DecryptPairs(const WideKeys& k, __m256i blend, __m256i shuffle, __m256i* p,
                                              __m256i* q) {
    for (int i = 0; i < Pairs; ++i) {
        p[i] = _mm256_xor_si256(p[i], k.a[0]);
        q[i] = _mm256_xor_si256(q[i], k.b[0]);
    }
#pragma GCC unroll 14
    for (int round = 1; round <= kRounds256; ++round) {
        for (int i = 0; i < Pairs; ++i) {
            const __m256i x = _mm256_blendv_epi8(p[i], q[i], blend), y = _mm256_blendv_epi8(q[i], p[i], blend);
            p[i] = _mm256_shuffle_epi8(x, shuffle);
            q[i] = _mm256_shuffle_epi8(y, shuffle);
            if (round < kRounds256) {
                p[i] = _mm256_aesdec_epi128(p[i], k.a[round]);
                q[i] = _mm256_aesdec_epi128(q[i], k.b[round]);
            } else {
                p[i] = _mm256_aesdeclast_epi128(p[i], k.a[round]);
                q[i] = _mm256_aesdeclast_epi128(q[i], k.b[round]);
            }
        }
    }
}

KESTRANE_VAES_TARGET inline __m256i Two(const uint8_t* lo, const uint8_t* hi) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(Load(lo)), Load(hi), 1);
}

// Deciphers `Pairs` pairs of blocks from `in` to `out` (maybe the same); `prevA`/`prevB` hold the halves of
// the cipher block before them and become those of the last block here.
template <int Pairs>
KESTRANE_VAES_TARGET inline void CbcPairs(const WideKeys& k, __m256i blend, __m256i shuffle, const uint8_t* in,
                                          uint8_t* out, __m128i& prevA, __m128i& prevB) {
    __m256i p[Pairs], q[Pairs];
    for (int i = 0; i < Pairs; ++i) {
        p[i] = Two(in + 64 * i, in + 64 * i + 32);
        q[i] = Two(in + 64 * i + 16, in + 64 * i + 48);
    }
    DecryptPairs<Pairs>(k, blend, shuffle, p, q);
    const __m128i firstA = prevA, firstB = prevB;
    prevA = Load(in + 64 * Pairs - 32);
    prevB = Load(in + 64 * Pairs - 16);
    // Last pair first: each pair's chain is the cipher text just before it, still unwritten when out == in.
    for (int i = Pairs - 1; i >= 0; --i) {
        const uint8_t* c = in + 64 * i;
        const __m256i chainA =
            i ? Two(c - 32, c) : _mm256_inserti128_si256(_mm256_castsi128_si256(firstA), Load(c), 1);
        const __m256i chainB = i ? Two(c - 16, c + 16)
                                 : _mm256_inserti128_si256(_mm256_castsi128_si256(firstB), Load(c + 16), 1);
        const __m256i a = _mm256_xor_si256(p[i], chainA), b = _mm256_xor_si256(q[i], chainB);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 64 * i), _mm256_permute2x128_si256(a, b, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 64 * i + 32),
                            _mm256_permute2x128_si256(a, b, 0x31));
    }
}

KESTRANE_VAES_TARGET void DecryptCbcWide(const uint32_t* dk, const uint8_t* iv, const uint8_t* in,
                                         uint8_t* out, size_t blocks) {
    WideKeys k;
    for (int r = 0; r <= kRounds256; ++r) {
        k.a[r] = _mm256_broadcastsi128_si256(Load(dk + 8 * r));
        k.b[r] = _mm256_broadcastsi128_si256(Load(dk + 8 * r + 4));
    }
    const __m256i blend = _mm256_broadcastsi128_si256(Load(kDecMove.blend.b));
    const __m256i shuffle = _mm256_broadcastsi128_si256(Load(kDecMove.shuffle.b));
    __m128i prevA = Load(iv), prevB = Load(iv + 16);
    // Sixteen blocks at a time: fewer leave the round instructions waiting on each other (measured: eight
    // blocks reach some 0.4 of AES's speed, sixteen 0.55).
    constexpr int kPairs = 8;
    size_t i = 0;
    for (; i + 2 * kPairs <= blocks; i += 2 * kPairs) {
        CbcPairs<kPairs>(k, blend, shuffle, in + 32 * i, out + 32 * i, prevA, prevB);
    }
    for (; i + 2 <= blocks; i += 2) CbcPairs<1>(k, blend, shuffle, in + 32 * i, out + 32 * i, prevA, prevB);
    if (i < blocks) {
        const __m128i ca = Load(in + 32 * i), cb = Load(in + 32 * i + 16);
        __m256i p = _mm256_castsi128_si256(ca), q = _mm256_castsi128_si256(cb);
        DecryptPairs<1>(k, blend, shuffle, &p, &q);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32 * i),
                         _mm_xor_si128(_mm256_castsi256_si128(p), prevA));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32 * i + 16),
                         _mm_xor_si128(_mm256_castsi256_si128(q), prevB));
    }
}

#undef KESTRANE_VAES_TARGET

}  // namespace aes256
#endif

}  // namespace

void Rijndael::EncryptBlock(const uint8_t* in, uint8_t* out) const {
#ifdef KESTRANE_RIJNDAEL_AES
    if (aes_) return aes256::Encrypt(encKeys_.data(), rounds_, in, out);
#endif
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
#ifdef KESTRANE_RIJNDAEL_AES
    if (aes_) return aes256::Decrypt(decKeys_.data(), rounds_, in, out);
#endif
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

void Rijndael::DecryptCbc(const uint8_t* iv, const uint8_t* in, uint8_t* out, size_t blocks) const {
#ifdef KESTRANE_RIJNDAEL_AES
    if (wide_) return aes256::DecryptCbcWide(decKeys_.data(), iv, in, out, blocks);
    if (aes_) return aes256::DecryptCbc(decKeys_.data(), rounds_, iv, in, out, blocks);
#endif
    const size_t bs = BlockBytes();
    uint8_t chain[32], next[32];
    std::memcpy(chain, iv, bs);
    for (size_t i = 0; i < blocks; ++i) {
        std::memcpy(next, in + i * bs, bs);
        DecryptBlock(next, out + i * bs);
        for (size_t k = 0; k < bs; ++k) out[i * bs + k] ^= chain[k];
        std::memcpy(chain, next, bs);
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
    std::vector<uint8_t> out(data.begin(), data.end());
    if (!DecryptInPlace(cipher, iv, out, error)) return std::nullopt;
    return out;
}

bool RijndaelCbc::DecryptInPlace(const Rijndael& cipher, std::span<const uint8_t> iv,
                                 std::vector<uint8_t>& data, std::string* error) {
    const size_t bs = cipher.BlockBytes();
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    if (data.empty() || data.size() % bs != 0) return fail("cipher text is not a whole number of blocks");
    uint8_t chain[32];
    std::memcpy(chain, iv.data(), std::min(bs, iv.size()));
    if (iv.size() < bs) std::memset(chain + iv.size(), 0, bs - iv.size());
    cipher.DecryptCbc(chain, data.data(), data.data(), data.size() / bs);
    const uint8_t pad = data.back();
    if (pad == 0 || pad > bs) return fail("padding is invalid");
    for (size_t i = data.size() - pad; i < data.size(); ++i) {
        if (data[i] != pad) return fail("padding is invalid");
    }
    data.resize(data.size() - pad);
    return true;
}

}  // namespace engine
