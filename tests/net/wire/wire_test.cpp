#include <gtest/gtest.h>

#include "net/wire/Base64.h"
#include "net/wire/Envelope.h"
#include "net/wire/XTea.h"

namespace {

XTea::Bytes Hex(std::string_view h) {
    XTea::Bytes out;
    for (size_t i = 0; i + 1 < h.size(); i += 2) out.push_back(uint8_t(std::stoi(std::string(h.substr(i, 2)), nullptr, 16)));
    return out;
}

struct Vector {
    const char* key;
    const char* plain;
    const char* cipher;
};

// Published XTEA known answers (key and blocks as big-endian bytes).
const Vector kVectors[] = {
    {"000102030405060708090a0b0c0d0e0f", "4142434445464748", "497df3d072612cb5"},
    {"000102030405060708090a0b0c0d0e0f", "4141414141414141", "e78f2d13744341d8"},
    {"000102030405060708090a0b0c0d0e0f", "5a5b6e278948d77f", "4141414141414141"},
    {"00000000000000000000000000000000", "4142434445464748", "a0390589f8b8efa5"},
    {"00000000000000000000000000000000", "4141414141414141", "ed23375a821a8c2d"},
    {"00000000000000000000000000000000", "70e1225d6e4e7655", "4141414141414141"},
};

TEST(XTeaTest, KnownAnswersBothWays) {
    for (const auto& v : kVectors) {
        XTea tea(Hex(v.key));
        auto block = Hex(v.plain);
        ASSERT_TRUE(tea.EncipherBlocks(block.data(), block.size()));
        EXPECT_EQ(block, Hex(v.cipher)) << v.key << " " << v.plain;
        ASSERT_TRUE(tea.DecipherBlocks(block.data(), block.size()));
        EXPECT_EQ(block, Hex(v.plain));
    }
}

TEST(XTeaTest, KeyForms) {
    XTea bytes(Hex("000102030405060708090a0b0c0d0e0f"));
    EXPECT_EQ(bytes.k[0], 0x00010203u);
    EXPECT_EQ(bytes.k[3], 0x0c0d0e0fu);
    EXPECT_EQ(bytes.KeyInArray(), Hex("000102030405060708090a0b0c0d0e0f"));
    XTea shortBytes(XTea::Bytes{0xAA});
    EXPECT_EQ(shortBytes.k[0], 0xAA000000u);
    EXPECT_EQ(shortBytes.k[1], 0u);
    XTea words(std::vector<uint32_t>{7, 8});
    EXPECT_EQ(words.k[1], 8u);
    EXPECT_EQ(words.k[2], 0u);
    XTea text(std::string_view("ABCD"));
    EXPECT_EQ(text.k[0], 0x41424344u);
    XTea random;
    for (auto w : random.k) EXPECT_LT(w, 0x80000000u);
    EXPECT_FALSE(wire::KeyFromHex("0011"));
    EXPECT_FALSE(wire::KeyFromHex("zz0102030405060708090a0b0c0d0e0f"));
    EXPECT_EQ(wire::KeyToHex(*wire::KeyFromHex("000102030405060708090A0B0C0D0E0F")), "000102030405060708090a0b0c0d0e0f");
}

TEST(XTeaTest, BufferEdgeLengths) {
    XTea tea(1, 2, 3, 4);
    // clear size -> buffer size: always 1..8 zero bytes of padding.
    const std::pair<size_t, size_t> sizes[] = {{0, 12}, {1, 12}, {7, 12}, {8, 20}, {9, 20}, {16, 28}, {4096, 4108}};
    for (auto [n, expect] : sizes) {
        XTea::Bytes clear(n, 0x5A);
        auto buf = tea.EncryptBinary(clear);
        ASSERT_EQ(buf.size(), expect) << n;
        EXPECT_EQ(XTea::ToUInt32(buf.data(), 0), n);
        EXPECT_EQ(tea.DecryptBinary(buf), clear) << n;
    }
    // Clear data ending in zero bytes comes back whole: the stated length decides, not the content.
    XTea::Bytes zeros{1, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(tea.DecryptBinary(tea.EncryptBinary(zeros)), zeros);
    // Refused sizes.
    EXPECT_FALSE(tea.DecryptBinary(XTea::Bytes(11, 0)));
    EXPECT_FALSE(tea.DecryptBinary(XTea::Bytes(4 + 12, 0)));
    EXPECT_FALSE(tea.DecryptBinary(XTea::Bytes{}));
    // The prefix travels in the clear: lowering it only shortens the result; raising it past the data fails.
    auto buf = tea.EncryptBinary(XTea::Bytes{'a', 'b', 'c', 'd', 'e'});
    XTea::ToBytes(2, buf.data(), 0);
    EXPECT_EQ(tea.DecryptBinary(buf), (XTea::Bytes{'a', 'b'}));
    XTea::ToBytes(9, buf.data(), 0);
    EXPECT_FALSE(tea.DecryptBinary(buf));
    // A run of blocks that is not whole is refused and left alone.
    XTea::Bytes odd{1, 2, 3};
    EXPECT_FALSE(tea.EncipherBlocks(odd.data(), odd.size()));
    EXPECT_EQ(odd, (XTea::Bytes{1, 2, 3}));
}

TEST(XTeaTest, PrefixlessStringForm) {
    XTea tea(9, 8, 7, 6);
    auto data = tea.EncryptString("hello");
    EXPECT_EQ(data.size(), 8u);
    EXPECT_EQ(tea.DecryptString(data), "hello");
    EXPECT_EQ(tea.DecryptStringWithBase64(tea.EncryptStringWithBase64("twelve bytes")), "twelve bytes");
    EXPECT_FALSE(tea.DecryptString(tea.EncryptString("")));
    EXPECT_FALSE(tea.DecryptString(XTea::Bytes(7, 1)));
    EXPECT_EQ(XTea::ToString(XTea::ToUInt32("Wxyz")), "Wxyz");
}

TEST(Base64Test, RoundTripsAndRefusals) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {std::string("\xff\xfe\x00", 3), "//4A"}};
    for (const auto& [clear, text] : cases) {
        std::vector<uint8_t> bytes(clear.begin(), clear.end());
        EXPECT_EQ(wire::Base64Encode(bytes), text);
        EXPECT_EQ(wire::Base64Decode(text), bytes) << text;
    }
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v!mFy", "Zm9v!mFyZm9v", "=Zm9", "Zm=v", "Zm9v\n", "Zg==Zg==",
                            "fff=", "Zh==", "Zm9="}) {  // the last three: bits set after the last byte
        EXPECT_FALSE(wire::Base64Decode(bad)) << bad;
    }
}

TEST(EnvelopeTest, TextRoundTripAndFailures) {
    XTea tea(0x01234567, 0x89abcdef, 0xfedcba98, 0x76543210);
    EXPECT_EQ(wire::EncryptString("", tea).size(), 16u);
    const std::string json = R"({"ProtocolType":53,"JSONProtocol":"{}"})";
    const std::string body = wire::EncryptString(json, tea);
    EXPECT_EQ(body.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(wire::DecryptString(body, tea), json);
    const std::string korean = "\xEB\x8B\x89\xEB\x84\xA4\xEC\x9E\x84";  // multi-byte UTF-8 survives
    EXPECT_EQ(wire::DecryptString(wire::EncryptString(korean, tea), tea), korean);

    wire::DecryptError err{};
    EXPECT_FALSE(wire::DecryptString("not base64!", tea, &err));
    EXPECT_EQ(err, wire::DecryptError::BadBase64);
    EXPECT_FALSE(wire::DecryptString("AAAAAAAAAAA=", tea, &err));  // 8 bytes: too short
    EXPECT_EQ(err, wire::DecryptError::BadBuffer);
    // A wrong key yields bytes, with invalid UTF-8 replaced, never a crash.
    XTea other(1, 1, 1, 1);
    // The length word is not enciphered, so a wrong key always gives as many bytes, made valid text.
    auto garbled = wire::DecryptString(body, other, &err);
    ASSERT_TRUE(garbled.has_value());
    EXPECT_EQ(err, wire::DecryptError::None);
    EXPECT_NE(*garbled, json);
    EXPECT_EQ(wire::DecryptString(wire::EncryptString(*garbled, tea), tea), *garbled) << "already valid UTF-8";
}

TEST(EnvelopeTest, InvalidUtf8InTheClearBytesIsReplacedNeverPassedOnRaw) {
    XTea tea(0x01234567, 0x89abcdef, 0xfedcba98, 0x76543210);
    const std::string bad = "\xEF\xBF\xBD";  // U+FFFD, one for each byte that starts no valid sequence
    const struct {
        const char* name;
        std::string in, out;
    } rows[] = {
        {"a lead byte without its continuation", "a\xC3(b", "a" + bad + "(b"},
        {"overlong two-byte slash", "\xC0\xAF", bad + bad},
        {"overlong three-byte NUL", "\xE0\x80\x80", bad + bad + bad},
        {"overlong four-byte", "\xF0\x80\x80\xAF", bad + bad + bad + bad},
        {"high surrogate", "x\xED\xA0\x80y", "x" + bad + bad + bad + "y"},
        {"low surrogate", "\xED\xBF\xBF", bad + bad + bad},
        {"above U+10FFFF", "\xF4\x90\x80\x80", bad + bad + bad + bad},
        {"a lone continuation byte", "\x80", bad},
        {"cut off at the end", "ok\xE2\x82", "ok" + bad + bad},
        {"largest valid code points pass", "\xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF",
         "\xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(wire::DecryptString(wire::EncryptString(r.in, tea), tea), r.out);
    }
    // Long ASCII runs are passed over eight bytes at a time: a bad byte at every place within such a run.
    for (size_t at = 0; at < 20; ++at) {
        SCOPED_TRACE("bad byte after " + std::to_string(at) + " ASCII bytes");
        const std::string in = std::string(at, 'a') + "\xC3(" + std::string(20 - at, 'b');
        EXPECT_EQ(wire::DecryptString(wire::EncryptString(in, tea), tea),
                  std::string(at, 'a') + bad + "(" + std::string(20 - at, 'b'));
    }
}

}  // namespace
