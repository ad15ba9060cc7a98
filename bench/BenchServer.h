#pragma once
// The loopback game and content server the benchmarks boot against, started once per program, with the
// game's settings pointed at it.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <memory>

#include "devserver/DevServer.h"
#include "engine/config/Settings.h"

struct BenchServer {
    BenchServer() {
        devserver::DevServerOptions options;
        options.contentRoot = KESTRANE_BUILD_DIR "/content-server";
        dev = std::make_unique<devserver::DevServer>(options);
        if (!dev->Start()) return;
        engine::Settings::Set("content.serverUrl", dev->BaseUrl());
        engine::Settings::Set("net.protocolUrl", dev->ProtocolUrl());
        engine::Settings::Set("net.timeUrl", dev->TimeUrl());
        engine::Settings::Set("net.errorLogUrl", dev->ErrorLogUrl());
    }
    std::unique_ptr<devserver::DevServer> dev;
};

inline BenchServer& TheServer() {
    static BenchServer server;
    return server;
}
