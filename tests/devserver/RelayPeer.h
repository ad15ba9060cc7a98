#pragma once
// A bare client of the room relay's framing for tests that must say what the game's own client never
// would: any message, in any order, and a socket that stops reading. Blocking, one thread.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/rooms/RoomFrame.h"

class RelayPeer {
public:
    RelayPeer() = default;
    RelayPeer(const RelayPeer&) = delete;
    RelayPeer& operator=(const RelayPeer&) = delete;
    ~RelayPeer() { Close(); }

    // `receiveBuffer` > 0 shrinks the socket's receive buffer first, so a peer that stops reading fills up soon.
    bool Connect(int port, int receiveBuffer = 0) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ < 0) return false;
        if (receiveBuffer > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
        return connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    void Close() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }
    // False once the relay has closed the connection.
    bool Send(const nlohmann::json& message) { return SendBytes(engine::rooms::EncodeFrame(message)); }
    // Frames already encoded, many at once (a flood).
    bool SendBytes(const std::string& bytes) {
        for (size_t sent = 0; sent < bytes.size();) {
            const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }
    // Reads and drops whatever has come, without waiting, so that the relay never finds this peer not reading.
    void Drain() {
        char buf[65536];
        while (fd_ >= 0) {
            const ssize_t n = recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
            if (n > 0) {
                in_.append(buf, static_cast<size_t>(n));
                continue;
            }
            if (n == 0) Close();
            break;
        }
        size_t offset = 0;
        nlohmann::json message;
        while (engine::rooms::DecodeFrameAt(in_, offset, message) == engine::rooms::FrameRead::Frame) {}
        in_.erase(0, offset);
    }
    bool Call(const std::string& target, const std::string& name, const nlohmann::json& args) {
        return Send({{"op", "call"}, {"target", target}, {"name", name}, {"args", args}});
    }
    // The next notice, or none within `seconds` (or once the relay has closed the connection).
    std::optional<nlohmann::json> Next(double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (true) {
            nlohmann::json message;
            if (engine::rooms::DecodeFrame(in_, message) == engine::rooms::FrameRead::Frame) return message;
            const auto now = std::chrono::steady_clock::now();
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
            if (left.count() <= 0 || fd_ < 0) return std::nullopt;
            // The relay drops a client it has not heard from for 5 s.
            if (pings && now - lastPing_ > std::chrono::seconds(1)) {
                lastPing_ = now;
                if (!Send({{"op", "ping"}})) return std::nullopt;
            }
            pollfd p{fd_, POLLIN, 0};
            const int wait = static_cast<int>(std::min<int64_t>(left.count(), pings ? 250 : left.count()));
            const int ready = poll(&p, 1, wait);
            if (ready < 0) return std::nullopt;
            if (ready == 0) continue;
            char buf[65536];
            const ssize_t n = recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) {
                Close();
                return std::nullopt;
            }
            in_.append(buf, static_cast<size_t>(n));
        }
    }
    // Reads notices until one holds `match` (returned) or `seconds` pass; `seen` sees every notice read.
    std::optional<nlohmann::json> WaitFor(const std::function<bool(const nlohmann::json&)>& match, double seconds,
                                          const std::function<void(const nlohmann::json&)>& seen = {}) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            const double left = std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count();
            auto m = Next(left);
            if (!m) return std::nullopt;
            if (seen) seen(*m);
            if (match(*m)) return m;
        }
        return std::nullopt;
    }
    std::optional<nlohmann::json> WaitForEvent(const std::string& ev, double seconds) {
        return WaitFor([&](const nlohmann::json& m) { return m.value("ev", "") == ev; }, seconds);
    }
    bool Open() const { return fd_ >= 0; }
    // Reads (and drops) notices for `seconds`.
    void Idle(double seconds) { WaitFor([](const nlohmann::json&) { return false; }, seconds); }

    bool pings = false;  // ping the relay every second while reading

private:
    std::chrono::steady_clock::time_point lastPing_{};
    int fd_ = -1;
    std::string in_;
};
