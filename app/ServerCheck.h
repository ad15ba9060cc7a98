#pragma once
// Before the first frame: which of the servers the game will talk to can be reached at all, so a run with
// loopback down or a mistyped address says so first, naming each server by its settings key, instead of
// failing a minute on at a screen that never comes.
#include <string>
#include <vector>

struct ServerAddress {
    std::string key;      // "net.protocolUrl"
    std::string address;  // "http://127.0.0.1:8080/Pellor_Protocol.aspx", or "host:port"
};

struct UnreachableServer {
    ServerAddress server;
    std::string why;  // "Connection refused"
};

// Tries a connection to each address's host and port (each distinct one once, up to a second each);
// returns those that take none. An address that names no host and port is unreachable too.
std::vector<UnreachableServer> FindUnreachableServers(const std::vector<ServerAddress>& servers);

// "net.protocolUrl (http://127.0.0.1:8080/...: Connection refused), content.serverUrl (...)".
std::string DescribeUnreachable(const std::vector<UnreachableServer>& servers);
