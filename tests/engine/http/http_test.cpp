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

// A listening socket on a free loopback port.
int ListenLoopback(int* port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    *port = ntohs(addr.sin_port);
    listen(fd, 16);
    return fd;
}

// A one-connection-at-a-time loopback server with canned answers by path.
class TinyServer {
public:
    TinyServer() {
        fd_ = ListenLoopback(&port_);
        thread_ = std::thread([this] { Loop(); });
    }
    ~TinyServer() {
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int Port() const { return port_; }
    std::string LastRequest() {
        std::lock_guard<std::mutex> lock(m_);
        return last_;
    }
    // Requests received, every path together.
    int Received() {
        std::lock_guard<std::mutex> lock(m_);
        return received_;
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
                ++received_;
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
    int received_ = 0;
};

// Reads one HTTP request (head and Content-Length body) from `fd`; false when the peer closed first.
bool ReadRequest(int fd, std::string* out) {
    std::string req;
    char buf[4096];
    size_t need = std::string::npos;
    while (need == std::string::npos || req.size() < need) {
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        req.append(buf, size_t(n));
        const auto end = req.find("\r\n\r\n");
        if (end != std::string::npos && need == std::string::npos) {
            const auto cl = req.find("Content-Length: ");
            need = end + 4 + (cl == std::string::npos ? 0 : std::stoul(req.substr(cl + 16)));
        }
    }
    *out = req;
    return true;
}

int ConnectLoopback(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(uint16_t(port));
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Sits between the client and a TinyServer, keeping the client's connection alive: it forwards each request
// and passes the reply back, except the `dropAt`-th request, which it forwards and then answers by closing
// the connection: a server that went away after handling it.
class DroppingProxy {
public:
    DroppingProxy(int upstreamPort, int dropAt) : upstream_(upstreamPort), dropAt_(dropAt) {
        fd_ = ListenLoopback(&port_);
        thread_ = std::thread([this] { Loop(); });
    }
    ~DroppingProxy() {
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
        for (auto& t : connections_) t.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Whether the dropped request came on a connection that had carried one before.
    bool DroppedOnAKeptConnection() const { return droppedOnKept_.load(); }

private:
    void Loop() {
        for (;;) {
            const int c = accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            connections_.emplace_back([this, c] { Serve(c); });
        }
    }
    void Serve(int c) {
        std::string req;
        for (int onThisConnection = 1; ReadRequest(c, &req); ++onThisConnection) {
            const int number = ++seen_;
            std::string reply;
            const int up = ConnectLoopback(upstream_);
            if (up >= 0) {
                send(up, req.data(), req.size(), MSG_NOSIGNAL);
                char buf[4096];
                for (ssize_t n; (n = recv(up, buf, sizeof buf, 0)) > 0;) reply.append(buf, size_t(n));
                close(up);
            }
            if (number == dropAt_) {
                droppedOnKept_ = onThisConnection > 1;
                break;
            }
            // The server's own "Connection: close" would end the reuse this proxy is here to offer.
            const auto head = reply.find("\r\n\r\n");
            const std::string body = head == std::string::npos ? "" : reply.substr(head + 4);
            const std::string status = reply.substr(0, reply.find("\r\n"));
            const std::string out = status + "\r\nContent-Length: " + std::to_string(body.size()) +
                                    "\r\nConnection: keep-alive\r\n\r\n" + body;
            send(c, out.data(), out.size(), MSG_NOSIGNAL);
        }
        close(c);
    }
    int upstream_;
    int dropAt_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> droppedOnKept_{false};
    std::atomic<int> seen_{0};
    std::thread thread_;
    std::vector<std::thread> connections_;  // joined after the listener, which alone adds to it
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

// A kept-alive connection that dies after its request went out: libcurl would send the POST again on a
// fresh connection without telling anyone, and the server would apply it twice. It reaches the server
// once and the caller sees the failure.
TEST(HttpClientTest, APostIsNeverSentTwiceByTheClientItself) {
    TinyServer server;
    DroppingProxy proxy(server.Port(), 2);
    Frames frames;
    engine::HttpClient client(frames.Poster());

    auto first = engine::HttpRequest::Create("POST", proxy.Url("/echo"));
    first->SetBody("first");
    first->Send(&client);
    ASSERT_TRUE(frames.StepUntil([&] { return first->IsDone(); }));
    ASSERT_EQ(first->Text(), "first");

    auto second = engine::HttpRequest::Create("POST", proxy.Url("/echo"));
    second->SetBody("second");
    second->Send(&client);
    ASSERT_TRUE(frames.StepUntil([&] { return second->IsDone(); }));
    // It went out on the kept-alive connection, so this is the case that used to be sent again.
    EXPECT_TRUE(proxy.DroppedOnAKeptConnection());
    EXPECT_EQ(server.Received(), 2);
    EXPECT_EQ(second->State(), engine::HttpState::Error);
    EXPECT_NE(server.LastRequest().find("second"), std::string::npos);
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
