#include "engine/platform/VideoPlayer.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Object.h"
#include "engine/platform/PerWorld.h"
#include "engine/time/MainThread.h"

namespace engine {

namespace {
struct VideoScript {
    bool ready = true;
};
bool& VideosGetReady() { return PerWorld<VideoScript>().ready; }
}  // namespace

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Describe(FieldSet<VideoPlayer>& f) { f.Field("url", &VideoPlayer::url); }

void VideoPlayer::SetVideosGetReady(bool ready) { VideosGetReady() = ready; }

void VideoPlayer::OnEnable() {
    // A player plays on waking, as the phone's does, once it has an address.
    if (!url.empty()) Prepare();
}

void VideoPlayer::Prepare() {
    prepared_ = false;
    if (url.empty() || !VideosGetReady()) return;
    const int generation = ++generation_;
    MainThread::Post([self = Ref<VideoPlayer>(this), generation] {
        // A newer address, or a destroyed player, drops the notice.
        if (!self || self->generation_ != generation) return;
        self->prepared_ = true;
        self->playing_ = true;
        self->prepareCompleted.Invoke(self.Get());
    });
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::VideoPlayer)
