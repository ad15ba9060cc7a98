#pragma once
// The devserver's team-chat webhook on a loopback port of its own, for tests whose devserver is already
// running. Header-only.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <httplib.h>

#include "devserver/WebhookReceiver.h"

namespace testsupport {

class WebhookServer {
public:
    explicit WebhookServer(std::string token = "0123456789abcdef0123456789abcdef") : token_(std::move(token)) {
        receiver = devserver::MountWebhook(http_, token_);
        // One request per connection, so stopping does not wait for an idle keep-alive.
        http_.set_keep_alive_max_count(1);
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        while (!http_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~WebhookServer() {
        http_.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string Url() const {
        return devserver::WebhookUrl("http://127.0.0.1:" + std::to_string(port_) + "/", 7, token_);
    }
    const std::string& Token() const { return token_; }

    std::shared_ptr<devserver::WebhookReceiver> receiver;

private:
    std::string token_;
    httplib::Server http_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace testsupport
