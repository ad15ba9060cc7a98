/*
 * Sends the detail event and restarts its interval, measured in unscaled time so that slow motion
 * does not stretch it.
 */
#include "player/ThrottledEvent.h"

#include "engine/log/EventLog.h"
#include "engine/time/Time.h"

bool ThrottledEvent::Due() const { return engine::Time::UnscaledTime() - lastAt_ >= interval_; }

void ThrottledEvent::Emit(nlohmann::json fields, const std::string& line) {
    lastAt_ = engine::Time::UnscaledTime();
    engine::EventLog::EmitDetail(event_, std::move(fields), line);
}
