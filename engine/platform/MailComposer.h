#pragma once
// The phone's e-mail composer. Headless: records each message it is handed, for tests and the runner to
// read back, and can be told to fail the next compose as a phone without a mail account would.
#include <string>
#include <vector>

namespace engine {

struct MailMessage {
    std::vector<std::string> recipients;
    std::string subject;
    std::string annotation;
};

class MailComposer {
public:
    // Opens the composer with the message; false (nothing recorded, `error` set) when composing fails.
    static bool Compose(const MailMessage& message, std::string* error = nullptr);
    // Makes every later compose fail with `error` until cleared with an empty text.
    static void SetFailure(const std::string& error);
    static const std::vector<MailMessage>& Composed();
    static void Reset();
};

}  // namespace engine
