#pragma once
// A runner's servers for a match against a peer the test plays itself: a devserver, its room relay, and a
// first run played in the test's data folder, whose settings point the runner at both.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "devserver/DevServer.h"
#include "devserver/RoomRelay.h"
#include "tests/app/RunKestrane.h"

class RelayRunnerFixture : public ::testing::Test {
protected:
    // `name` names the test's folder.
    void StartServersAndFirstRun(const std::string& name) {
        dir = TempDir(name);
        devserver::DevServerOptions options;
        options.contentRoot = KESTRANE_BUILD_DIR "/content-server";
        server = std::make_unique<devserver::DevServer>(options);
        ASSERT_TRUE(server->Start());
        ASSERT_TRUE(relay.Start());
        const fs::path settings = dir / "settings.json";
        std::ofstream(settings) << nlohmann::json{{"net.protocolUrl", server->ProtocolUrl()},
                                                  {"net.timeUrl", server->TimeUrl()},
                                                  {"net.errorLogUrl", server->ErrorLogUrl()},
                                                  {"content.serverUrl", server->BaseUrl()},
                                                  {"rooms.address", relay.Address()}}
                                       .dump();
        common = "--settings " + Quote(settings) + " --data-dir " + Quote(dir / "data");
        ASSERT_EQ(RunKestrane(common, dir / "first").exitCode, 0);
    }

    fs::path dir;
    std::unique_ptr<devserver::DevServer> server;
    devserver::RoomRelay relay;
    std::string common;
};
