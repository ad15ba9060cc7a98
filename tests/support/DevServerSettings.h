#pragma once
// Points the game's network settings at a devserver on loopback, and forgets them again. Header-only, so
// the benchmarks can use it too.
#include "devserver/DevServer.h"
#include "engine/config/Settings.h"

namespace testsupport {

inline constexpr const char* kDevServerUrlKeys[] = {"net.protocolUrl", "net.timeUrl", "net.errorLogUrl"};

inline void UseDevServerUrls(const devserver::DevServer& server) {
    engine::Settings::Set("net.protocolUrl", server.ProtocolUrl());
    engine::Settings::Set("net.timeUrl", server.TimeUrl());
    engine::Settings::Set("net.errorLogUrl", server.ErrorLogUrl());
}

inline void ForgetDevServerUrls() {
    for (const char* key : kDevServerUrlKeys) engine::Settings::Erase(key);
}

}  // namespace testsupport
