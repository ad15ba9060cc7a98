/*
 * Remembers what the attribution service was told, in one state record that the setters, Start and
 * the getters share. Nothing is sent, and the keys can only be compared, not read back.
 */
#include "engine/platform/Attribution.h"

#include "engine/platform/PerWorld.h"

namespace engine {

namespace {
struct AttributionState {
    std::string key, appId, callbackObject, startKey;
    bool started = false;
};
AttributionState& State() { return PerWorld<AttributionState>(); }
}  // namespace

void Attribution::SetDeveloperKey(const std::string& key) { State().key = key; }
void Attribution::SetAppId(const std::string& appId) { State().appId = appId; }
void Attribution::Start(const std::string& developerKey, const std::string& callbackObject) {
    State().started = true;
    State().startKey = developerKey;
    State().callbackObject = callbackObject;
}
bool Attribution::Started() { return State().started; }
std::string Attribution::AppId() { return State().appId; }
std::string Attribution::CallbackObject() { return State().callbackObject; }
// Compares the keys at the time of the call, so SetDeveloperKey may come before or after Start,
// and changing the key later changes the answer.
bool Attribution::StartedWithSetKey() { return State().started && State().startKey == State().key; }
void Attribution::Reset() { State() = AttributionState{}; }

}  // namespace engine
