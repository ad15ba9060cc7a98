// The list of changes kept for upload against real kills: a child process plays rewards, currency writes and
// uploads on the stores and is killed at varied points; after each kill the files are read as the next start
// would read them. Every progress value on the disk must then be listed for upload, or an upload waiting in
// the request queue must carry it or a later value of its key (the later write itself was lost to the kill,
// as any write since the last commit is). The folder starts empty: the server holds nothing else.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/storage/JournaledFile.h"
#include "net/NetworkDataQueue.h"
#include "net/NetworkManager.h"
#include "net/ProtocolRecords.h"
#include "tests/core/data/StoresFixture.h"

namespace {

class UploadKillTest : public StoresFixture {
protected:
    void SetUp() override {
        withServer = false;  // no threads before the fork
        StoresFixture::SetUp();
        // Nothing listens there, and the child steps no frames: uploads wait in the queue, as after a kill
        // before their reply.
        engine::Settings::Set(NetworkManager::kUrlSetting, "http://127.0.0.1:9/Pellor_Protocol.aspx");
    }
    void TearDown() override {
        engine::Settings::Erase(NetworkManager::kUrlSetting);
        StoresFixture::TearDown();
    }

    // The child: starts the stores as a launch does, says so on `ready`, then plays until it is killed.
    [[noreturn]] void PlayUntilKilled(int ready, int round) {
        MakeCore(1, "English", [](engine::GameObject* go) {
            go->AddComponent<NetworkDataQueue>();
            go->AddComponent<NetworkManager>();
        });
        const char byte = 1;
        (void)!write(ready, &byte, 1);
        // Every value written is the step's number, later steps higher.
        for (int64_t step = round * 100000;; ++step) {
            const CurrencyAmount amount = CurrencyUtils::GetNumberStringToCurrency(std::to_string(step));
            {
                // A stage's reward and its clear, one commit.
                UserSecureDataManager::CommitGroup oneWrite(progress);
                progress->SetCoin(amount);
                progress->SetData("KillTestClear", step);
            }
            progress->SetData("KillTestCount", step);  // reaches the disk with the next commit
            if (step % 3 == 2) progress->CommitToServer();
            progress->SetDiamond(amount);
        }
    }

    // The step number a stored value holds: a number, or an amount's base-1000 groups.
    static int64_t Step(const std::string& value) {
        const nlohmann::json v = nlohmann::json::parse(value, nullptr, false);
        if (v.is_number_integer()) return v.get<int64_t>();
        int64_t n = 0;  // most significant group first; the steps stay far below the top groups
        if (v.is_array())
            for (auto group = v.rbegin(); group != v.rend(); ++group) n = n * 1000 + group->get<int64_t>();
        return n;
    }

    // Store key -> the latest step an upload waiting in the queue carries for it.
    std::map<std::string, int64_t> QueuedUploads() const {
        std::map<std::string, int64_t> uploads;
        const auto queue = engine::JournaledFile::Open(folder.string(), NetworkDataQueue::savePath);
        for (const auto& [slot, text] : queue.Image().Entries()) {
            NetworkData data;
            Protocol_Request_Root root;
            REQ_UserData request;
            if (!engine::json::Read(text, data) || data.ProtocolName.value_or("") != "Protocol_UserData") continue;
            EXPECT_TRUE(engine::json::Read(data.JSONString.value_or(""), root)) << slot;
            EXPECT_TRUE(engine::json::Read(root.JSONProtocol.value_or(""), request)) << slot;
            for (const auto& item : request.controlDataList) {
                int64_t& latest = uploads[item.userDataCategory.value_or("")];
                latest = std::max(latest, Step(item.userData.value_or("0")));
            }
        }
        return uploads;
    }
};

}  // namespace

TEST_F(UploadKillTest, AfterAKillAtAnyPointEveryChangeOnTheDiskIsListedOrUploaded) {
    int uploadedKeys = 0;
    for (int round = 1; round <= 16; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            PlayUntilKilled(ready[1], round);
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        // From the first write on, in steps of a few milliseconds (a write here is a flush to the disk).
        usleep(useconds_t((round - 1) * 6000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const auto disk = OnDisk(UserSecureDataManager::kSavePath);
        const auto settingsOnDisk = OnDisk(GameDataManager::kSavePath);
        std::set<std::string> listed;
        if (auto it = settingsOnDisk.find(UserSecureDataManager::kUpdateKeyListKey); it != settingsOnDisk.end())
            for (const auto& key : nlohmann::json::parse(it->second)) listed.insert(key.get<std::string>());
        const auto uploads = QueuedUploads();
        for (const auto& [fileKey, value] : disk) {
            const std::string key = fileKey.substr(std::string(UserSecureDataManager::kKeyPrefix).size());
            const auto up = uploads.find(key);
            const bool uploaded = up != uploads.end() && up->second >= Step(value);
            EXPECT_TRUE(listed.count(key) || uploaded)
                << key << " = " << value << "; listed: " << nlohmann::json(listed).dump();
        }
        uploadedKeys = int(uploads.size());
    }
    // The rounds reached the uploads, not only the first writes.
    EXPECT_GT(uploadedKeys, 0);
    EXPECT_TRUE(OnDisk(UserSecureDataManager::kSavePath).count("USD_KillTestClear"));
}
