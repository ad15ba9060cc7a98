#pragma once
// A picture loaded from the packaged resources over frames ("UI/Mode1_FileImage/Chapter0_Mode1_FileImage_000",
// read from data/resources/ with ".png"). The request is done on a later frame; until then `progress`
// climbs from 0. A path with no picture behind it finishes without one (`picture` empty), which callers
// treat as "the asset is no picture". Nothing blocks the frame.
#include <memory>
#include <string>

namespace engine {

class PictureRequest {
public:
    bool isDone() const;
    float progress() const;
    // The picture's name as UI images show it; empty when the path holds no picture.
    const std::string& picture() const;

    // Starts loading `path`; it completes `frames` frames later (at least one).
    static PictureRequest Load(const std::string& path, int frames = 2);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace engine
