/*
 * Checks at once whether the picture file exists, then lets the frame counter alone decide when
 * the request reads as done.
 */
#include "engine/object/PictureRequest.h"

#include <filesystem>

#include "engine/object/Paths.h"
#include "engine/time/Time.h"

namespace engine {

struct PictureRequest::State {
    int64_t startFrame = 0;
    int frames = 1;
    std::string found;
};

namespace {
int64_t Elapsed(const int64_t start) { return Time::FrameCount() - start; }
}  // namespace

// A request not made by Load has no state and reads as done.
bool PictureRequest::isDone() const { return !state_ || Elapsed(state_->startFrame) >= state_->frames; }

float PictureRequest::progress() const {
    if (isDone()) return 1.0f;
    // Started on frame 10 with 2 frames, it gives 0 on frame 10, 0.5 on 11, and is done on 12.
    return static_cast<float>(Elapsed(state_->startFrame)) / static_cast<float>(state_->frames);
}

const std::string& PictureRequest::picture() const {
    static const std::string none;
    if (!isDone()) return none;
    return state_->found;
}

PictureRequest PictureRequest::Load(const std::string& path, int frames) {
    PictureRequest r;
    r.state_ = std::make_shared<State>();
    r.state_->startFrame = Time::FrameCount();
    r.state_->frames = frames < 1 ? 1 : frames;
    // With an error code, a failing check reads as no picture instead of throwing.
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::path(Paths::DataRoot()) / "resources" / (path + ".png");
    if (std::filesystem::is_regular_file(file, ec)) r.state_->found = path;
    return r;
}

}  // namespace engine
