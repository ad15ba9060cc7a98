#pragma once
// The team-chat webhook on loopback: POST "/connect-api/webhook/<team>/<token>" records the message as it
// arrived and answers 200, unless told to fail. A token other than the expected one is refused with 401,
// as the chat service refuses it; the token is a secret, so records keep only whether it matched.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace httplib {
class Server;
}

namespace devserver {

class WebhookReceiver {
  public:
    struct Message {
        std::string team;
        std::string accept, contentType;
        std::string body;  // the bytes as received
        int status = 0;    // what was answered
    };

    // The next `times` posts (-1: until cleared) answer `status` with `body`.
    void Fail(int status, const std::string& body = "error", int times = -1);
    void ClearFaults();

    std::vector<Message> Messages() const;
    size_t RefusedCount() const;
    void ClearRecords();

    // Answers one post; the status and the reply body.
    int Receive(const std::string& team, const std::string& token, const std::string& accept,
                const std::string& contentType, const std::string& body, std::string* reply);

    std::string expectedToken;

  private:
    mutable std::mutex mutex_;
    int failStatus_ = 0;
    std::string failBody_;
    int failTimes_ = 0;
    std::vector<Message> messages_;
    size_t refused_ = 0;
};

// Mounts the webhook route on `server`; only posts carrying `token` are taken.
std::shared_ptr<WebhookReceiver> MountWebhook(httplib::Server& server, const std::string& token);

// The address a game posts to: base (ending in "/") + "connect-api/webhook/<team>/<token>".
std::string WebhookUrl(const std::string& baseUrl, int team, const std::string& token);

// 32 hexadecimal digits from the system's random source.
std::string MakeWebhookToken();

}  // namespace devserver
