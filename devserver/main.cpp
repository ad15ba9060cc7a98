// kestrane-devserver: the game server stand-in on loopback, until interrupted.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include <thread>

#include "devserver/ContentServer.h"
#include "devserver/DevServer.h"
#include "devserver/RoomRelay.h"
#include "devserver/TableDataServer.h"
#include "devserver/WebhookReceiver.h"

namespace {
// This is the type the language lets a signal handler write, and `volatile` makes the waiting loop
// read it afresh each time.
volatile std::sig_atomic_t g_stop = 0;
// Only sets the flag, since little else is allowed inside a handler; the stopping itself is done
// by main.
void OnSignal(int) { g_stop = 1; }

void Usage() {
    std::puts(
        "kestrane-devserver [--port N] [--data FOLDER] [--key HEX32] [--password TEXT]\n"
        "                   [--latest-version N] [--min-version N] [--content-root FOLDER]\n"
        "                   [--ban USERID=COMMENT]... [--rooms-port N] [--webhook-token HEX32]\n"
        "                   [--tables FOLDER] [--spoil-replies N | --fail-replies N]\n"
        "                   [--damage-bundle NAME[:N]]...\n"
        "Serves the game protocol, the time endpoint and the error log on 127.0.0.1.\n"
        "Without --port a free port is chosen; without --data everything stays in memory.\n"
        "--spoil-replies answers the next N protocol requests with a body that is no Base64;\n"
        "--fail-replies answers them with status 500.\n"
        "--damage-bundle serves that bundle file of --content-root damaged N times (default 1).\n"
        "--rooms-port also serves the room relay (0: a free port).\n"
        "--webhook-token opens the team-chat webhook under that token (never printed).\n"
        "--tables serves the table sources (data/tables) to the table build tool.");
}
}  // namespace

// Reads the options, mounts the extra routes, binds the ports, prints the addresses, then waits
// for a signal and stops the servers. The exit code is 2 for a bad command line, 1 when a port
// cannot be opened and 0 after a normal stop or --help.
int main(int argc, char** argv) {
    devserver::DevServerOptions options;
    // Collected while parsing and applied once the server has started.
    std::vector<std::pair<int, std::string>> bans;
    int roomsPort = -1;  // no relay unless asked for
    std::string webhookToken;
    std::string tablesRoot;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves `i` on to the value, so the loop does not take that value for an option. It ends
        // the program when the option is the last argument.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "missing value after %s\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        auto number = [&]() {
            std::string v = next();
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            // Parsing must reach the end of the text, so "80x" is refused. Empty text needs its
            // own test, because there the parser also stops at the end.
            if (v.empty() || *end) {
                std::fprintf(stderr, "%s needs a number, got \"%s\"\n", a.c_str(), v.c_str());
                std::exit(2);
            }
            return int(n);
        };
        if (a == "--port") options.port = number();
        else if (a == "--data") options.dataFolder = next();
        else if (a == "--key") options.cipherKeyHex = next();
        else if (a == "--password") options.errorLogPassword = next();
        else if (a == "--latest-version") options.latestAppVersion = number();
        else if (a == "--min-version") options.minimumAppVersion = number();
        else if (a == "--content-root") options.contentRoot = next();
        else if (a == "--rooms-port") roomsPort = number();
        else if (a == "--webhook-token") webhookToken = next();
        else if (a == "--tables") tablesRoot = next();
        else if (a == "--spoil-replies") options.spoilReplies = number();
        else if (a == "--fail-replies") options.failReplies = number();
        else if (a == "--damage-bundle") {
            std::string name, why;
            int times = 0;
            // The parser splits off the optional count and gives the reason in `why` when the text
            // is malformed.
            if (!devserver::ParseDamagedBundle(next(), &name, &times, &why)) {
                std::fprintf(stderr, "--damage-bundle: %s\n", why.c_str());
                return 2;
            }
            // Naming the same bundle twice keeps the later count.
            options.damagedBundles[name] = times;
        }
        else if (a == "--ban") {
            // A stored account the server check turns away, with the comment its ban screen shows.
            const std::string v = next();
            // The first "=" splits the text, so "12=a=b" bans user 12 with the comment "a=b". The
            // comment may be empty, the id may not.
            const size_t eq = v.find('=');
            char* end = nullptr;
            const long id = std::strtol(v.substr(0, eq).c_str(), &end, 10);
            // Without "=", substr takes the whole text, so "12" alone would parse as a number; the
            // npos test is what refuses it.
            if (eq == std::string::npos || eq == 0 || *end || id <= 0) {
                std::fprintf(stderr, "--ban needs USERID=COMMENT, got \"%s\"\n", v.c_str());
                return 2;
            }
            bans.emplace_back(int(id), v.substr(eq + 1));
        }
        else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            Usage();
            return 2;
        }
    }
    devserver::DevServer server(options);
    // Without a token the team-chat webhook listens under a fresh one that nobody is told, so takes nothing.
    const bool webhookGiven = !webhookToken.empty();
    if (!webhookGiven) webhookToken = devserver::MakeWebhookToken();
    // Routes are added before Start, so they are in place when the first request arrives.
    devserver::MountWebhook(server.Http(), webhookToken);
    if (!tablesRoot.empty())
        devserver::MountTableData(server.Http(), {tablesRoot, options.cipherKeyHex, options.errorLogPassword});
    // Everything binds before the first line: a port in use ends the run before "listening" is printed.
    std::string error;
    if (!server.Start(&error)) {
        std::fprintf(stderr, "kestrane-devserver: %s%s\n", error.c_str(),
                     options.port > 0 ? " (--port; is another server on it?)" : "");
        return 1;
    }
    devserver::RoomRelayOptions roomOptions;
    roomOptions.port = roomsPort;
    devserver::RoomRelay relay(roomOptions);
    // The relay object always exists but starts only when a port was given; 0 counts as given and
    // picks a free one.
    if (roomsPort >= 0 && !relay.Start(&error)) {
        std::fprintf(stderr, "kestrane-devserver: --rooms-port %d: %s\n", roomsPort, error.c_str());
        // The game server is already running at this point and has to be stopped before leaving.
        server.Stop();
        return 1;
    }
    for (const auto& [id, comment] : bans) server.Ban(id, comment);
    std::printf("kestrane-devserver listening on %s\n", server.BaseUrl().c_str());
    // Printed after Start, when a port chosen by the system is known.
    if (roomsPort >= 0) std::printf("rooms on %s\n", relay.Address().c_str());
    // The value the table build tool's setting takes, not the route it asks under it.
    if (!tablesRoot.empty()) std::printf("table data (tools.dataServerUrl): %s\n", server.BaseUrl().c_str());
    // The address ends in the webhook's access token: it stays with whoever gave it, out of the log.
    if (webhookGiven)
        std::printf("team-chat webhook: %s (then the --webhook-token value)\n",
                    devserver::WebhookUrl(server.BaseUrl(), 1, "").c_str());
    else
        std::printf("team-chat webhook: off (--webhook-token HEX32 opens it)\n");
    // Output to a pipe or file is buffered in blocks; without the flush, a program waiting for the
    // "listening" line might not see it while the server runs.
    std::fflush(stdout);
    // Up to here a signal ends the process in the default way. From now on it sets the flag, which
    // the loop below looks at every 100 ms.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Also called when the relay was never started.
    relay.Stop();
    server.Stop();
    return 0;
}
