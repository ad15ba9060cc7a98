#pragma once
// Video playback from an address into a UI image, with a notice when the video is ready to play.
// Headless: nothing is decoded; a prepared address reports ready one frame later unless videos are
// scripted not to get ready.
#include <string>

#include "engine/object/Component.h"
#include "engine/ui/UIEvent.h"

namespace engine {

template <class T>
class FieldSet;

class VideoPlayer : public Component {
public:
    ~VideoPlayer() override;
    static void Describe(FieldSet<VideoPlayer>& f);

    std::string url;
    UIEvent<VideoPlayer*> prepareCompleted;

    // Starts preparing `url` (nothing for an empty address).
    void Prepare();
    void Play() { playing_ = true; }
    bool IsPrepared() const { return prepared_; }
    bool IsPlaying() const { return playing_; }

    void OnEnable() override;

    static void SetVideosGetReady(bool ready);

private:
    bool prepared_ = false;
    bool playing_ = false;
    int generation_ = 0;
};

}  // namespace engine
