#pragma once
// The room service's wire frame, spoken by the game's room client and the devserver's relay alike: a
// 4-byte big-endian body length, then the body, one JSON object of at most 64 KiB. A peer that sends
// anything else is closed, never guessed at.
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace engine::rooms {

constexpr size_t kMaxFrameBody = 64 * 1024;

// The frame of `message`; empty (and `error` set) when it is not an object or its text is over the limit.
std::string EncodeFrame(const nlohmann::json& message, std::string* error = nullptr);

enum class FrameRead { Frame, NeedMore, Bad };

// Takes the first whole frame off the front of `buffer` into `out`. NeedMore leaves `buffer` as it is; Bad
// (a length over the limit, a body that is not a JSON object) sets `error`, and the connection must close.
FrameRead DecodeFrame(std::string& buffer, nlohmann::json& out, std::string* error = nullptr);
// The same, reading the frame that starts at `offset` and moving `offset` past it; `buffer` is left as it is, so
// a reader takes many frames off a long buffer and erases what it read once (erasing each frame off the front
// costs the whole buffer every time).
FrameRead DecodeFrameAt(const std::string& buffer, size_t& offset, nlohmann::json& out, std::string* error = nullptr);

}  // namespace engine::rooms
