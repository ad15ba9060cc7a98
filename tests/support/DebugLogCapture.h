#pragma once
// Turns the game's gated debug log on and catches what it writes (stderr) until Take; the log's switch
// and level go back as they were when it ends.
#include <gtest/gtest.h>

#include <string>

#include "core/StaticSet.h"
#include "engine/log/Log.h"

namespace testsupport {

class DebugLogCapture {
public:
    DebugLogCapture() : wasLogging_(StaticSet::IsLog), level_(engine::Log::GetLevel()) {
        StaticSet::IsLog = true;
        engine::Log::SetLevel(engine::Log::Level::Info);
        testing::internal::CaptureStderr();
    }
    ~DebugLogCapture() {
        if (!taken_) Take();
    }
    // What was written since the capture began; ends it.
    std::string Take() {
        taken_ = true;
        std::string out = testing::internal::GetCapturedStderr();
        StaticSet::IsLog = wasLogging_;
        engine::Log::SetLevel(level_);
        return out;
    }

private:
    bool wasLogging_;
    engine::Log::Level level_;
    bool taken_ = false;
};

}  // namespace testsupport
