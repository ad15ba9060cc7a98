/*
 * Compose either refuses with the scripted failure text or appends the message to a per-world list
 * and logs an event.
 */
#include "engine/platform/MailComposer.h"

#include "engine/log/EventLog.h"
#include "engine/platform/PerWorld.h"

namespace engine {
namespace {
struct MailState {
    std::vector<MailMessage> composed;
    std::string failure;
};
MailState& S() { return PerWorld<MailState>(); }
}  // namespace

bool MailComposer::Compose(const MailMessage& message, std::string* error) {
    if (!S().failure.empty()) {
        if (error) *error = S().failure;
        return false;
    }
    S().composed.push_back(message);
    EventLog::Emit("mail_composed",
                   {{"recipients", message.recipients}, {"subject", message.subject}, {"annotation", message.annotation}},
                   "mail composer: " + message.subject);
    return true;
}

void MailComposer::SetFailure(const std::string& error) { S().failure = error; }

// This refers to the live list: a later Compose may invalidate iterators into it and Reset empties
// it, so copy it to keep a snapshot.
const std::vector<MailMessage>& MailComposer::Composed() { return S().composed; }

void MailComposer::Reset() { S() = MailState{}; }

}  // namespace engine
