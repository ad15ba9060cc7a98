/*
 * Checks the wire format of room messages: a four-byte length, then a JSON object as text. Encoded
 * frames are fed back through the decoder, and malformed or oversized input must be refused with
 * an error text on both sides.
 */
#include <gtest/gtest.h>

#include "engine/rooms/RoomFrame.h"

using engine::rooms::DecodeFrame;
using engine::rooms::EncodeFrame;
using engine::rooms::FrameRead;
using nlohmann::json;

TEST(RoomFrame, TwoFramesArriveInPiecesAndComeOutWhole) {
    const json a = {{"op", "call"}, {"name", "ReceiveRPC"}, {"args", {"hsm", {1, 2.5, "x"}}}};
    const json b = {{"op", "ping"}};
    const std::string wire = EncodeFrame(a) + EncodeFrame(b);
    // A body this short leaves the top length byte zero; little-endian order would put the nonzero
    // low byte here.
    ASSERT_EQ(static_cast<unsigned char>(wire[0]), 0u);  // big-endian length first
    std::string buffer;
    std::vector<json> got;
    for (char c : wire) {
        buffer.push_back(c);
        json out;
        while (DecodeFrame(buffer, out) == FrameRead::Frame) got.push_back(out);
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], a);
    EXPECT_EQ(got[1], b);
    EXPECT_TRUE(buffer.empty());
}

TEST(RoomFrame, RefusesWhatIsNotOneSmallObject) {
    struct Row {
        const char* name;
        std::string bytes;
    };
    // Builds the header by hand, so bodies that EncodeFrame would refuse can still reach the
    // decoder.
    auto framed = [](const std::string& body) {
        const auto n = static_cast<uint32_t>(body.size());
        return std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)} + body;
    };
    // The first row's length is 0x00010001 = 65537, one past the limit, and is refused before any
    // body arrives.
    const Row rows[] = {
        {"length over 64 KiB", std::string("\x00\x01\x00\x01", 4)},
        {"array body", framed("[1,2]")},
        {"not json", framed("{\"op\":")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string buffer = row.bytes;
        json out;
        std::string error;
        EXPECT_EQ(DecodeFrame(buffer, out, &error), FrameRead::Bad);
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_TRUE(EncodeFrame(json::array({1}), &error).empty());
    EXPECT_TRUE(EncodeFrame({{"big", std::string(64 * 1024, 'x')}}, &error).empty());
    // Braces, quotes, key and colon add 11 bytes: 65516 + 11 = 65527, under 65536.
    EXPECT_FALSE(EncodeFrame({{"fits", std::string(64 * 1024 - 20, 'x')}}).empty());
}
