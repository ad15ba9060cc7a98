#include "engine/rooms/RoomFrame.h"

namespace engine::rooms {

std::string EncodeFrame(const nlohmann::json& message, std::string* error) {
    if (!message.is_object()) {
        if (error) *error = "a room message must be a JSON object; nothing is sent";
        return {};
    }
    std::string body = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (body.size() > kMaxFrameBody) {
        if (error) *error = "a room message of " + std::to_string(body.size()) + " bytes is over 64 KiB; nothing is sent";
        return {};
    }
    const auto n = static_cast<uint32_t>(body.size());
    std::string frame;
    frame.reserve(4 + body.size());
    frame.push_back(static_cast<char>((n >> 24) & 0xFF));
    frame.push_back(static_cast<char>((n >> 16) & 0xFF));
    frame.push_back(static_cast<char>((n >> 8) & 0xFF));
    frame.push_back(static_cast<char>(n & 0xFF));
    frame += body;
    return frame;
}

FrameRead DecodeFrame(std::string& buffer, nlohmann::json& out, std::string* error) {
    if (buffer.size() < 4) return FrameRead::NeedMore;
    const auto* p = reinterpret_cast<const unsigned char*>(buffer.data());
    const uint32_t n = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    if (n > kMaxFrameBody) {
        if (error) *error = "a room frame announces " + std::to_string(n) + " bytes, over 64 KiB";
        return FrameRead::Bad;
    }
    if (buffer.size() < 4 + size_t(n)) return FrameRead::NeedMore;
    nlohmann::json body = nlohmann::json::parse(buffer.begin() + 4, buffer.begin() + 4 + n, nullptr, false);
    buffer.erase(0, 4 + size_t(n));
    if (body.is_discarded() || !body.is_object()) {
        if (error) *error = "a room frame's body is not a JSON object";
        return FrameRead::Bad;
    }
    out = std::move(body);
    return FrameRead::Frame;
}

}  // namespace engine::rooms
