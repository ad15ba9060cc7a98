#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/http/HttpClient.h"

namespace {

// A one-connection-at-a-time loopback server with canned answers by path.
class TinyServer {
public:
    TinyServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        listen(fd_, 16);
        thread_ = std::thread([this] { Loop(); });
    }
    ~TinyServer() {
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::string LastRequest() {
        std::lock_guard<std::mutex> lock(m_);
        return last_;
    }

private:
    void Loop() {
        while (!stop_) {
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            std::string req;
            char buf[4096];
            size_t need = std::string::npos;
            while (true) {
                ssize_t n = recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                req.append(buf, size_t(n));
                auto end = req.find("\r\n\r\n");
                if (end != std::string::npos && need == std::string::npos) {
                    auto cl = req.find("Content-Length: ");
                    size_t body = cl == std::string::npos ? 0 : std::stoul(req.substr(cl + 16));
                    need = end + 4 + body;
                }
                if (need != std::string::npos && req.size() >= need) break;
            }
            {
                std::lock_guard<std::mutex> lock(m_);
                last_ = req;
            }
            const std::string path = req.substr(req.find(' ') + 1, req.find(' ', req.find(' ') + 1) - req.find(' ') - 1);
            std::string status = "200 OK", body;
            if (path == "/echo") body = req.substr(req.find("\r\n\r\n") + 4);
            else if (path == "/fail") { status = "500 Internal Server Error"; body = "boom"; }
            else if (path == "/slow") std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            else body = "file:" + path;
            std::string resp = "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
                               "\r\nConnection: close\r\n\r\n" + body;
            send(c, resp.data(), resp.size(), MSG_NOSIGNAL);
            close(c);
        }
    }
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex m_;
    std::string last_;
};

// Stands in for the main thread: outcomes wait here until the test drains them.
struct Frames {
    std::mutex m;
    std::vector<std::function<void()>> posted;
    engine::HttpClient::Poster Poster() {
        return [this](std::function<void()> fn) {
            std::lock_guard<std::mutex> lock(m);
            posted.push_back(std::move(fn));
        };
    }
    size_t Waiting() {
        std::lock_guard<std::mutex> lock(m);
        return posted.size();
    }
    // Real time passes, nothing is drained: for outcomes that must wait for the main thread.
    bool WaitPosted(size_t n) {
        for (int i = 0; i < 400 && Waiting() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Waiting() >= n;
    }
    void Drain() {
        std::vector<std::function<void()>> now;
        {
            std::lock_guard<std::mutex> lock(m);
            now.swap(posted);
        }
        for (auto& fn : now) fn();
    }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 400) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Drain();
        }
        return done();
    }
};

TEST(HttpClientTest, PostEchoesBodyAndHeadersOnlyInsideAFrame) {
    TinyServer server;
    Frames frames;
    engine::HttpClient client(frames.Poster());
    auto req = engine::HttpRequest::Create("POST", server.Url("/echo"));
    req->SetBody("QUJD");
    req->AddHeader("Content-Type", "application/json;charset=UTF-8");
    int called = 0;
    req->OnFinished([&](engine::HttpRequest&) { ++called; });
    req->Send(&client);
    EXPECT_EQ(req->State(), engine::HttpState::Processing);
    // The outcome never lands outside a drain of the main thread: it is known, and waits for one.
    ASSERT_TRUE(frames.WaitPosted(1));
    EXPECT_FALSE(req->IsDone());
    EXPECT_EQ(called, 0);
    ASSERT_TRUE(frames.StepUntil([&] { return req->IsDone(); }));
    EXPECT_EQ(req->State(), engine::HttpState::Finished);
    EXPECT_TRUE(req->IsSuccessStatus());
    EXPECT_EQ(req->StatusCode(), 200);
    EXPECT_EQ(req->Text(), "QUJD");
    EXPECT_EQ(called, 1);
    const std::string seen = server.LastRequest();
    EXPECT_NE(seen.find("POST /echo HTTP/1.1"), std::string::npos);
    EXPECT_NE(seen.find("Content-Type: application/json;charset=UTF-8"), std::string::npos);
    EXPECT_NE(seen.find("Content-Length: 4"), std::string::npos);
}

TEST(HttpClientTest, Outcomes) {
    TinyServer server;
    Frames frames;
    engine::HttpClient client(frames.Poster());

    auto fail = engine::HttpRequest::Create("POST", server.Url("/fail"));
    fail->Send(&client);
    auto slow = engine::HttpRequest::Create("GET", server.Url("/slow"));
    slow->SetTimeout(0.3);
    slow->Send(&client);
    // Nothing listens on port 1 of loopback.
    auto refused = engine::HttpRequest::Create("GET", "http://127.0.0.1:1/x");
    refused->Send(&client);
    ASSERT_TRUE(frames.StepUntil([&] { return fail->IsDone() && slow->IsDone() && refused->IsDone(); }));

    EXPECT_EQ(fail->State(), engine::HttpState::Finished);
    EXPECT_EQ(fail->StatusCode(), 500);
    EXPECT_EQ(fail->StatusMessage(), "Internal Server Error");
    EXPECT_FALSE(fail->IsSuccessStatus());
    EXPECT_EQ(fail->Text(), "boom");
    EXPECT_EQ(slow->State(), engine::HttpState::TimedOut);
    EXPECT_EQ(refused->State(), engine::HttpState::Error);
    EXPECT_FALSE(refused->ErrorText().empty());
}

TEST(HttpClientTest, GetHelperAbortAndShutdown) {
    TinyServer server;
    Frames frames;
    std::string got;
    std::shared_ptr<engine::HttpRequest> left;
    int leftCalled = 0;
    {
        engine::HttpClient client(frames.Poster());
        auto req = engine::HttpClient::Get(server.Url("/bundles/a.manifest"),
                                           [&](engine::HttpRequest& r) { got = r.Text(); }, 5, &client);
        ASSERT_TRUE(frames.StepUntil([&] { return req->IsDone(); }));
        EXPECT_EQ(got, "file:/bundles/a.manifest");

        auto slow = engine::HttpRequest::Create("GET", server.Url("/slow"));
        slow->Send(&client);
        slow->Abort();
        ASSERT_TRUE(frames.StepUntil([&] { return slow->IsDone(); }));
        EXPECT_EQ(slow->State(), engine::HttpState::Aborted);

        left = engine::HttpRequest::Create("GET", server.Url("/slow"));
        left->OnFinished([&](engine::HttpRequest&) { ++leftCalled; });
        left->Send(&client);
        // The client goes away with a transfer running: it ends as Aborted, delivered like any outcome.
    }
    EXPECT_FALSE(left->IsDone());
    frames.Drain();
    EXPECT_EQ(left->State(), engine::HttpState::Aborted);
    EXPECT_EQ(leftCalled, 1);
    EXPECT_EQ(engine::HttpClient::EscapeQueryValue("[\"a b\",\"\xC3\xA9\"]"), "%5B%22a%20b%22%2C%22%C3%A9%22%5D");
}

}  // namespace
