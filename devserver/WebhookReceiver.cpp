/*
 * Records the chat messages posted to a webhook route and answers them, with failures on request.
 * The route passes the address parts, two headers and the body to Receive, which checks the token,
 * applies a pending failure and stores the message. A mutex guards the records and the failure
 * settings, and the getters return copies or plain counts.
 */
#include "devserver/WebhookReceiver.h"

#include <random>

#include <httplib.h>

namespace devserver {

void WebhookReceiver::Fail(int status, const std::string& body, int times) {
    std::lock_guard<std::mutex> lock(mutex_);
    failStatus_ = status;
    failBody_ = body;
    failTimes_ = times;
}

void WebhookReceiver::ClearFaults() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Status and body stay behind, but are not used while the count is 0.
    failTimes_ = 0;
}

std::vector<WebhookReceiver::Message> WebhookReceiver::Messages() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
}

size_t WebhookReceiver::RefusedCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return refused_;
}

void WebhookReceiver::ClearRecords() {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.clear();
    refused_ = 0;
}

int WebhookReceiver::Receive(const std::string& team, const std::string& token, const std::string& accept,
                             const std::string& contentType, const std::string& body, std::string* reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Checked before the failure settings, so a refused post is only counted: it uses up no
    // failure and leaves no message.
    if (token != expectedToken) {
        ++refused_;
        *reply = "unknown webhook";
        return 401;
    }
    int status = 200;
    *reply = "{}";
    if (failTimes_ != 0) {
        status = failStatus_;
        *reply = failBody_;
        // A negative count never drops, so -1 fails until cleared, while 2 fails two posts and
        // then stops at 0.
        if (failTimes_ > 0) --failTimes_;
    }
    // Failed posts are recorded too, with the status they were given.
    messages_.push_back({team, accept, contentType, body, status});
    return status;
}

std::shared_ptr<WebhookReceiver> MountWebhook(httplib::Server& server, const std::string& token) {
    auto receiver = std::make_shared<WebhookReceiver>();
    // Set before the route exists, so no post can be compared with an empty token.
    receiver->expectedToken = token;
    // The pattern takes digits for the team and only letters and digits for the token; a token
    // with other characters would not reach the receiver.
    server.Post(R"(/connect-api/webhook/([0-9]+)/([0-9A-Za-z]+))",
                [receiver](const httplib::Request& req, httplib::Response& res) {
                    std::string reply;
                    res.status = receiver->Receive(req.matches[1], req.matches[2], req.get_header_value("Accept"),
                                                   req.get_header_value("Content-Type"), req.body, &reply);
                    res.set_content(reply, "application/json");
                });
    return receiver;
}

std::string WebhookUrl(const std::string& baseUrl, int team, const std::string& token) {
    return baseUrl + "connect-api/webhook/" + std::to_string(team) + "/" + token;
}

std::string MakeWebhookToken() {
    std::random_device device;
    static const char* digits = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 32; ++i) token += digits[device() % 16];
    return token;
}

}  // namespace devserver
