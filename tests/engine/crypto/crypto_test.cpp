/*
 * Checks the Rijndael cipher, its CBC mode and the digest functions against fixed answers and
 * against each other. Small helpers turn hex, text, counters or seeded random numbers into byte
 * vectors, which the tests feed to ciphers made by Rijndael::Create. The portable path acts as the
 * reference: after the fixed answers have tested it, the instruction paths must give the same
 * bytes for random input. Tests that need AES instructions skip themselves on processors without
 * them, so a pass there says nothing about those paths. Random seeds are constants, which makes a
 * failure repeatable.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/crypto/Digest.h"
#include "engine/crypto/Rijndael.h"

using engine::Digest;
using engine::Rijndael;
using engine::RijndaelCbc;

namespace {

// Reads two digits at a time, so "69c4" becomes 0x69, 0xc4. An odd last digit is dropped, and
// writing the bound as i + 1 < size keeps an empty string from wrapping the unsigned size.
// std::stoi throws if a pair does not start with a hex digit.
std::vector<uint8_t> Hex(const std::string& h) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < h.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(h.substr(i, 2), nullptr, 16)));
    return out;
}

// Counts up from zero and wraps after 255, since only the low byte of the index is kept.
std::vector<uint8_t> Seq(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i);
    return v;
}

// Copies the characters alone, with no terminating zero, so the vector's size equals the text's
// length. That matters where the text serves as a 32-byte key or iv.
std::vector<uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

// Takes the generator by reference so that successive calls continue one sequence instead of
// repeating the same bytes. Each byte is the low eight bits of one draw, so adding or reordering
// calls changes all data drawn later in a test.
std::vector<uint8_t> Noise(std::mt19937& rng, size_t n) {
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(rng());
    return v;
}

}  // namespace

// 128-bit blocks must be AES exactly (FIPS-197 appendix C and the all-zero cases); the 256-bit block
// cases were computed with an independent implementation and cover the wider shift and key schedule.
TEST(Rijndael, KnownAnswers) {
    // All three fields are hex. The length of plain also selects the block size, so 32, 48 and 64
    // digits mean blocks of 16, 24 and 32 bytes.
    struct Case {
        std::string key, plain, cipher;
    };
    const std::vector<Case> cases = {
        {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
         "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
         "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
         "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
        {std::string(64, '0'), std::string(32, '0'), "dc95c078a2408989ad48a21492842087"},
        {std::string(64, '0'), std::string(64, '0'),
         "c6227e7740b7e53b5cb77865278eab0726f62366d9aabad908936123a1fc8af3"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
         "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
         "623d2bd4ca3796dc3d02ecf2f37fb637fd3da58509cebb67ab9265b04db51e7d"},
        {"000102030405060708090a0b0c0d0e0f",
         "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
         "21c89c4a7ae37f185597362e5d20485f6144afed71bd4a798688662e6cde7dc4"},
        {"000102030405060708090a0b0c0d0e0f1011121314151617",
         "000102030405060708090a0b0c0d0e0f1011121314151617",
         "7a5a73c8fbdbb2aa6866cc951b3e059a631cfefc09c424cf"},
    };
    // Both paths run the same table, because a fault shared by them would not show in the tests
    // that only compare one path with another.
    for (const Rijndael::Path path : {Rijndael::Path::Fastest, Rijndael::Path::Portable}) {
        for (const Case& c : cases) {
            SCOPED_TRACE((path == Rijndael::Path::Portable ? "portable, key " : "fastest, key ") + c.key);
            const auto key = Hex(c.key);
            const auto plain = Hex(c.plain);
            auto cipher = Rijndael::Create(key, plain.size(), path);
            ASSERT_TRUE(cipher);
            std::vector<uint8_t> out(plain.size());
            cipher->EncryptBlock(plain.data(), out.data());
            EXPECT_EQ(Digest::ToHex(out), c.cipher);
            // Input and output are the same buffer here, so this also requires DecryptBlock to
            // work in place.
            cipher->DecryptBlock(out.data(), out.data());
            EXPECT_EQ(out, plain);
        }
    }
}

// The instruction paths are chosen from CPUID bits read by hand: a wrong bit would pick a path the processor
// lacks, or never take the one it has. The kernel's own flags are the reference.
TEST(Rijndael, ProcessorFeaturesAgreeWithTheKernelsFlags) {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    // The body is empty because the condition does the work: it stops at the first line that
    // begins with "flags", or at the end of the file. rfind with position 0 is a prefix test.
    while (std::getline(cpuinfo, line) && line.rfind("flags", 0) != 0) {
    }
    if (line.rfind("flags", 0) != 0) GTEST_SKIP() << "no processor flags in /proc/cpuinfo";
    std::istringstream words(line.substr(line.find(':') + 1));
    // Splitting into whole words matters: a substring search for "aes" would also succeed on
    // "vaes".
    std::set<std::string> flags{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
    // The aes flag alone is not enough; the AES path is expected only together with sse4_1, and
    // the wide path needs vaes and avx2 on top of both.
    const bool aes = flags.count("aes") && flags.count("sse4_1");
    EXPECT_EQ(Rijndael::ProcessorHasAes(), aes);
    EXPECT_EQ(Rijndael::ProcessorHasWideAes(), aes && flags.count("vaes") && flags.count("avx2"));
}

// The 256-bit block on the processor's AES instructions against the portable rounds: random keys of every
// size, single blocks both ways, and CBC over lengths that leave every remainder of the four-block batches.
TEST(Rijndael, AesInstructionsMatchThePortableRounds) {
    if (!Rijndael::ProcessorHasAes()) GTEST_SKIP() << "this processor has no AES instructions";
    std::mt19937 rng(20261229);
    auto random = [&](size_t n) { return Noise(rng, n); };
    for (int trial = 0; trial < 60; ++trial) {
        // Cycles through 16, 24 and 32 bytes, so the 60 trials give each key size 20 times.
        const size_t keyBytes = 16 + 8 * static_cast<size_t>(trial % 3);
        const auto key = random(keyBytes);
        SCOPED_TRACE("key " + Digest::ToHex(key));
        auto fast = Rijndael::Create(key, 32);
        auto portable = Rijndael::Create(key, 32, Rijndael::Path::Portable);
        ASSERT_TRUE(fast && portable);
        // Without these two checks the comparison could pass while both ciphers ran the same
        // rounds.
        ASSERT_TRUE(fast->UsesAesInstructions());
        ASSERT_FALSE(portable->UsesAesInstructions());

        const auto block = random(32);
        std::vector<uint8_t> a(32), b(32);
        fast->EncryptBlock(block.data(), a.data());
        portable->EncryptBlock(block.data(), b.data());
        EXPECT_EQ(a, b);
        // Deciphers the random block itself and not the result of the encryption above, so a fault
        // in one direction cannot hide one in the other.
        fast->DecryptBlock(block.data(), a.data());
        portable->DecryptBlock(block.data(), b.data());
        EXPECT_EQ(a, b);

        // Lengths run from 0 to 699, so empty and partly filled last blocks occur as well as whole
        // ones.
        const size_t length = static_cast<size_t>(rng() % 700);
        const auto plain = random(length);
        const auto iv = random(32);
        const auto enc = RijndaelCbc::Encrypt(*fast, iv, plain);
        EXPECT_EQ(enc, RijndaelCbc::Encrypt(*portable, iv, plain)) << length;
        // Rounds to whole blocks and gives at least one: length 100 makes 32 * (1 + 3) = 128
        // bytes, or four blocks.
        const auto noise = random(32 * (1 + length / 32));  // not padded: the raw chains must agree too
        std::vector<uint8_t> x(noise.size()), y(noise.size());
        fast->DecryptCbc(iv.data(), noise.data(), x.data(), noise.size() / 32);
        portable->DecryptCbc(iv.data(), noise.data(), y.data(), noise.size() / 32);
        EXPECT_EQ(x, y) << noise.size() / 32 << " blocks";
        auto back = RijndaelCbc::Decrypt(*fast, iv, enc);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, plain);
        // Each CBC block is combined with the cipher block before it, which an in-place run
        // overwrites. The decipherment must therefore keep those blocks aside until they have been
        // used.
        std::vector<uint8_t> inPlace = noise;  // in and out the same buffer
        fast->DecryptCbc(iv.data(), inPlace.data(), inPlace.data(), inPlace.size() / 32);
        EXPECT_EQ(inPlace, y);
    }
}

// Each call has one bad argument beside a valid one, so the refusal can be traced to it. Twenty is
// a multiple of four and still refused, both as key size and as block size.
TEST(Rijndael, RejectsOtherSizes) {
    EXPECT_FALSE(Rijndael::Create(Seq(20), 32));
    EXPECT_FALSE(Rijndael::Create(Seq(32), 20));
    EXPECT_FALSE(Rijndael::Create({}, 32));
}

// Two whole 256-bit blocks in CBC: the published example of an independent implementation.
TEST(RijndaelCbc, MatchesPublishedExampleAndPads) {
    const auto key = Text("Lorem ipsum dolor sit amet, cons");
    const auto iv = Text("Ut enim ad minim veniam, quis no");
    const auto plain = Text("Lorem ipsum dolor sit amet, consectetur adipisicing elit, sed do");
    auto cipher = Rijndael::Create(key, 32);
    ASSERT_TRUE(cipher);
    const auto out = RijndaelCbc::Encrypt(*cipher, iv, plain);
    ASSERT_EQ(out.size(), 96u);  // a whole block of padding follows whole blocks
    // Only the 64 bytes of the two text blocks are compared here; the padding block is covered by
    // the decryption below.
    EXPECT_EQ(Digest::ToHex(std::span(out).first(64)),
              "6e6c0b0da2e2235934a14bb9c31f5d956b3e52ec37221224318bead15b159506"
              "3aeb0000a92d1d8e1f0df92649347b2ff300517e1cad457da9f4b274193dec8a");
    auto back = RijndaelCbc::Decrypt(*cipher, iv, out);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, plain);
}

TEST(RijndaelCbc, RoundTripsEveryLengthAndRejectsDamage) {
    auto cipher = Rijndael::Create(Seq(32), 32);
    ASSERT_TRUE(cipher);
    const auto iv = Seq(32);
    // The lengths sit on both sides of a block boundary. Padding always adds at least one byte, so
    // 31 becomes 32, 32 becomes 64 and 1000 becomes 1024.
    for (size_t n : {0u, 1u, 31u, 32u, 33u, 1000u}) {
        std::vector<uint8_t> plain(n);
        for (size_t i = 0; i < n; ++i) plain[i] = static_cast<uint8_t>(i * 7 + 3);
        const auto enc = RijndaelCbc::Encrypt(*cipher, iv, plain);
        EXPECT_EQ(enc.size() % 32, 0u);
        EXPECT_GT(enc.size(), n);
        auto dec = RijndaelCbc::Decrypt(*cipher, iv, enc);
        ASSERT_TRUE(dec) << n;
        EXPECT_EQ(*dec, plain);
    }
    std::string error;
    auto enc = RijndaelCbc::Encrypt(*cipher, iv, Text("short"));
    // Twenty bytes of the 32-byte cipher text are not a whole block, so decryption must fail and
    // fill in the error.
    EXPECT_FALSE(RijndaelCbc::Decrypt(*cipher, iv, std::span(enc).first(20), &error));
    EXPECT_FALSE(error.empty());
    std::vector<uint8_t> wrongKey = Seq(32);
    // One changed bit makes a different key of the same valid size, so Create still succeeds and
    // only the decryption can differ.
    wrongKey[0] ^= 1;
    auto wrong = Rijndael::Create(wrongKey, 32);
    // A wrong key almost always breaks the padding; it must never give back the plain text.
    auto dec = RijndaelCbc::Decrypt(*wrong, iv, enc);
    EXPECT_TRUE(!dec || *dec != Text("short"));
    // Even an empty text encrypts to one block, so an empty cipher text is never a valid one.
    EXPECT_FALSE(RijndaelCbc::Decrypt(*cipher, iv, {}));
}

TEST(Digest, Sha1AndHmac) {
    EXPECT_EQ(Digest::ToHex(Digest::Sha1(Digest::Bytes("abc"))), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(
        Digest::ToHex(Digest::HmacSha1(Digest::Bytes("Jefe"), Digest::Bytes("what do ya want for nothing?"))),
        "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
}

TEST(Digest, Pbkdf2Rfc6070) {
    struct Case {
        std::string password, salt;
        int iterations;
        size_t length;
        std::string expected;
    };
    // SHA-1 yields 20 bytes, so a length of 25 needs a second derived block cut to 5 bytes, and 16
    // cuts the first one short. The explicit string sizes 9 and 5 keep the embedded zero bytes,
    // where a plain literal would end.
    const std::vector<Case> cases = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16,
         "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            Digest::ToHex(Digest::Pbkdf2HmacSha1(c.password, Digest::Bytes(c.salt), c.iterations, c.length)),
            c.expected)
            << c.password << " " << c.iterations;
    }
    // Zero iterations is answered with an empty result, which callers can tell from a derived key.
    EXPECT_TRUE(Digest::Pbkdf2HmacSha1("p", Digest::Bytes("s"), 0, 20).empty());
}

// The 256-bit AES instructions decipher two chained blocks side by side, eight at a time, then pairs, then
// one: every chain length through those steps, in place and not, must give the narrow path's and the
// portable rounds' bytes, as must the in-place decipherment with its padding.
TEST(Rijndael, WideAndNarrowAesInstructionsMatchThePortableRoundsOnEveryChainLength) {
    if (!Rijndael::ProcessorHasAes()) GTEST_SKIP() << "this processor has no AES instructions";
    std::mt19937 rng(1229);
    auto random = [&](size_t n) { return Noise(rng, n); };
    const auto key = random(32), iv = random(32);
    auto fastest = Rijndael::Create(key, 32);
    auto narrow = Rijndael::Create(key, 32, Rijndael::Path::NarrowAes);
    auto portable = Rijndael::Create(key, 32, Rijndael::Path::Portable);
    ASSERT_TRUE(fastest && narrow && portable);
    // Compared with the processor's feature and not with true, so the test also runs where the
    // fastest path is the narrow one.
    EXPECT_EQ(fastest->UsesWideAesInstructions(), Rijndael::ProcessorHasWideAes());
    EXPECT_TRUE(narrow->UsesAesInstructions());
    EXPECT_FALSE(narrow->UsesWideAesInstructions());
    // Lengths 1 to 41 produce every remainder modulo 8 at least five times, so the steps for
    // leftover blocks run both alone and after full batches.
    for (size_t blocks = 1; blocks <= 41; ++blocks) {
        SCOPED_TRACE(std::to_string(blocks) + " blocks");
        const auto noise = random(32 * blocks);
        std::vector<uint8_t> reference(noise.size()), out(noise.size());
        portable->DecryptCbc(iv.data(), noise.data(), reference.data(), blocks);
        for (const Rijndael* cipher : {&*fastest, &*narrow}) {
            cipher->DecryptCbc(iv.data(), noise.data(), out.data(), blocks);
            EXPECT_EQ(out, reference);
            std::vector<uint8_t> inPlace = noise;
            cipher->DecryptCbc(iv.data(), inPlace.data(), inPlace.data(), blocks);
            EXPECT_EQ(inPlace, reference);
        }
        // Picks a length from (blocks - 1) * 32 to blocks * 32 - 1, which padding fills up to
        // exactly this number of blocks. For two blocks that is 32 to 63 bytes, giving 64.
        const auto plain = random(blocks * 32 - 1 - rng() % 32);
        std::vector<uint8_t> buffer = RijndaelCbc::Encrypt(*portable, iv, plain);
        ASSERT_TRUE(RijndaelCbc::DecryptInPlace(*fastest, iv, buffer));
        // Equality of the vectors includes their size, so DecryptInPlace must also shrink the
        // buffer by the padding.
        EXPECT_EQ(buffer, plain);
    }
    std::string error;
    std::vector<uint8_t> broken = RijndaelCbc::Encrypt(*fastest, iv, random(100));
    // The 100 bytes were padded to 128; changing one cipher byte garbles the whole last block when
    // it is deciphered, its 28 padding bytes included.
    broken.back() ^= 0x55;  // the last block carries the padding
    EXPECT_FALSE(RijndaelCbc::DecryptInPlace(*fastest, iv, broken, &error));
    EXPECT_EQ(error, "padding is invalid");
    // Forty bytes are one block and eight bytes over. The length has its own message, which must
    // replace the padding error left in the same string.
    std::vector<uint8_t> partial(40);
    EXPECT_FALSE(RijndaelCbc::DecryptInPlace(*fastest, iv, partial, &error));
    EXPECT_EQ(error, "cipher text is not a whole number of blocks");
}
