/*
 * Turns JSON objects into length-prefixed frames and reads them back from a buffer that may hold
 * part of a frame or several. DecodeFrameAt does the parsing and reports its progress through
 * `offset`; DecodeFrame runs it once from the front and erases what the offset passed.
 */
#include "engine/rooms/RoomFrame.h"

namespace engine::rooms {

std::string EncodeFrame(const nlohmann::json& message, std::string* error) {
    if (!message.is_object()) {
        if (error) *error = "a room message must be a JSON object; nothing is sent";
        return {};
    }
    // dump() throws on invalid UTF-8 by default; the replace handler puts U+FFFD there instead.
    std::string body = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (body.size() > kMaxFrameBody) {
        if (error) *error = "a room message of " + std::to_string(body.size()) + " bytes is over 64 KiB; nothing is sent";
        return {};
    }
    const auto n = static_cast<uint32_t>(body.size());
    std::string frame;
    frame.reserve(4 + body.size());
    // High byte first: a 300-byte body is announced as 00 00 01 2C.
    frame.push_back(static_cast<char>((n >> 24) & 0xFF));
    frame.push_back(static_cast<char>((n >> 16) & 0xFF));
    frame.push_back(static_cast<char>((n >> 8) & 0xFF));
    frame.push_back(static_cast<char>(n & 0xFF));
    frame += body;
    return frame;
}

FrameRead DecodeFrameAt(const std::string& buffer, size_t& offset, nlohmann::json& out, std::string* error) {
    // The first test keeps the unsigned subtraction from wrapping.
    if (offset > buffer.size() || buffer.size() - offset < 4) return FrameRead::NeedMore;
    const auto* p = reinterpret_cast<const unsigned char*>(buffer.data() + offset);
    const uint32_t n = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    // Judged before the body arrives, so an oversized announcement never waits as NeedMore.
    if (n > kMaxFrameBody) {
        if (error) *error = "a room frame announces " + std::to_string(n) + " bytes, over 64 KiB";
        return FrameRead::Bad;
    }
    if (buffer.size() - offset < 4 + size_t(n)) return FrameRead::NeedMore;
    const auto body = buffer.begin() + static_cast<std::ptrdiff_t>(offset + 4);
    nlohmann::json parsed = nlohmann::json::parse(body, body + n, nullptr, false);
    // A body that fails the check below is still consumed, while an over-limit length leaves
    // `offset` unmoved.
    offset += 4 + size_t(n);
    if (parsed.is_discarded() || !parsed.is_object()) {
        if (error) *error = "a room frame's body is not a JSON object";
        return FrameRead::Bad;
    }
    out = std::move(parsed);
    return FrameRead::Frame;
}

FrameRead DecodeFrame(std::string& buffer, nlohmann::json& out, std::string* error) {
    size_t offset = 0;
    const FrameRead r = DecodeFrameAt(buffer, offset, out, error);
    buffer.erase(0, offset);
    return r;
}

}  // namespace engine::rooms
