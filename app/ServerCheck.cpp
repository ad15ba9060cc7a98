/*
 * Probes each server address with a bare TCP connect and reports the ones that take none.
 * FindUnreachableServers cuts host and port out of an address, looks the pair up among the results
 * so far and connects only for a pair not tried yet; DescribeUnreachable joins the failures into
 * one line of text. The calls block until they have an answer. Nothing is sent: a connection that
 * opens is closed at once and counts as reached.
 */
#include "app/ServerCheck.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

namespace {
// Limits the wait for one resolved address, not for a whole server: a name with two silent
// addresses can take 2 seconds. The name lookup is not covered by it.
constexpr int kConnectMillis = 1000;

// Host and port of "scheme://host:port/path" or "host:port"; false when there is neither.
bool HostAndPort(const std::string& address, std::string& host, std::string& port) {
    std::string rest = address;
    std::string scheme;
    if (const size_t at = rest.find("://"); at != std::string::npos) {
        scheme = rest.substr(0, at);
        rest = rest.substr(at + 3);
    }
    // The path goes first, so an '@' or ':' inside a path or query is not taken for part of the
    // host.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const size_t user = rest.rfind('@'); user != std::string::npos) rest = rest.substr(user + 1);
    // An IPv6 literal has colons of its own, so its port is looked for only behind the bracket:
    // "[::1]:8080" gives "::1" and "8080".
    if (!rest.empty() && rest[0] == '[') {
        const size_t close = rest.find(']');
        if (close == std::string::npos) return false;
        host = rest.substr(1, close - 1);
        rest = rest.substr(close + 1);
        port = !rest.empty() && rest[0] == ':' ? rest.substr(1) : "";
    } else {
        const size_t colon = rest.rfind(':');
        // Without a colon this is substr(0, npos), the whole text.
        host = rest.substr(0, colon);
        port = colon == std::string::npos ? "" : rest.substr(colon + 1);
    }
    if (port.empty()) port = scheme == "https" ? "443" : scheme == "http" ? "80" : "";
    return !host.empty() && !port.empty();
}

// Empty when a connection was made; else why none was.
std::string TryConnect(const std::string& host, const std::string& port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // getaddrinfo returns its own codes, which strerror would misread.
    if (const int rc = getaddrinfo(host.c_str(), port.c_str(), &hints, &found); rc != 0) return gai_strerror(rc);
    std::string why = "no address";
    for (addrinfo* a = found; a; a = a->ai_next) {
        // Non-blocking, so connect returns at once with EINPROGRESS and poll keeps the time limit.
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            why = std::strerror(errno);
            continue;
        }
        int error = 0;
        if (connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            error = errno;
            if (error == EINPROGRESS) {
                pollfd p{fd, POLLOUT, 0};
                const int ready = poll(&p, 1, kConnectMillis);
                socklen_t len = sizeof error;
                if (ready <= 0) error = ETIMEDOUT;
                else if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0) error = errno;
            }
        }
        close(fd);
        if (error == 0) {
            freeaddrinfo(found);
            return "";
        }
        why = std::strerror(error);
    }
    freeaddrinfo(found);
    return why;
}
}  // namespace

std::vector<UnreachableServer> FindUnreachableServers(const std::vector<ServerAddress>& servers) {
    std::map<std::string, std::string> tried;  // "host port" -> why, empty when reached
    std::vector<UnreachableServer> out;
    for (const ServerAddress& s : servers) {
        std::string host, port;
        if (!HostAndPort(s.address, host, port)) {
            out.push_back({s, "no host and port in it"});
            continue;
        }
        const std::string at = host + " " + port;
        auto it = tried.find(at);
        // Failures are kept as well as successes, so two keys with one dead server cost one wait
        // but are both reported.
        if (it == tried.end()) it = tried.emplace(at, TryConnect(host, port)).first;
        if (!it->second.empty()) out.push_back({s, it->second});
    }
    return out;
}

std::string DescribeUnreachable(const std::vector<UnreachableServer>& servers) {
    std::string text;
    for (const UnreachableServer& u : servers)
        text += (text.empty() ? "" : ", ") + u.server.key + " (" + u.server.address + ": " + u.why + ")";
    return text;
}
