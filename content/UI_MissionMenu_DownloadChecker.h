#pragma once
// The mission menu's part that fetches the shown chapter's bundle ahead of the mission scene.
#include <cstdint>

#include "engine/object/Component.h"

class UI_MissionMenu_DownloadChecker : public engine::Component {
  public:
    void CheckDownload(int32_t chapter);
};
