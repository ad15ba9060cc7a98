#include "NetFixture.h"
#include "engine/core/Application.h"
#include "engine/data/Json.h"

#include <filesystem>

namespace {

class QueueTest : public NetFixture {
protected:
    // Positions as a stored file would hold them; the queue reads the file afresh.
    void SetPositions(int save, int saveLap, int load, int loadLap) {
        auto file = engine::JournaledFile::Open(folder.string(), NetworkDataQueue::savePath);
        file.Image().Save("NDQ_SavePoint", std::to_string(save));
        file.Image().Save("NDQ_SavePoint_Rewind", std::to_string(saveLap));
        file.Image().Save("NDQ_LoadPoint", std::to_string(load));
        file.Image().Save("NDQ_LoadPoint_Rewind", std::to_string(loadLap));
        ASSERT_TRUE(file.Fold());
        Queue().Reload();
    }
    static NetworkData Item(const std::string& name) { return NetworkData{name, std::string("{}")}; }
};

TEST_F(QueueTest, PositionsWrapWithLapCounters) {
    struct Case {
        int save, saveLap, load, loadLap;
        bool put, next;
        int expSave, expSaveLap, expLoad, expLoadLap;
    } cases[] = {
        // writing at 1000 wraps the write position
        {1000, 0, 1000, 0, true, false, 0, 1, 1000, 0},
        {1000, 4, 1000, 4, true, false, 0, 5, 1000, 4},
        // reading at 1000 with the writer a lap ahead wraps the read position
        {3, 1, 1000, 0, false, true, 3, 1, 0, 1},
        // reading at 1000 with the writer also at 1000: the slot is emptied, the position stays
        {1000, 0, 1000, 0, false, true, 1000, 0, 1000, 0},
        // an empty queue from the second lap on: consuming the empty record leaves the read position
        {7, 2, 7, 2, false, true, 7, 2, 7, 2},
        // consuming the only waiting item brings the read position up to the write position
        {4, 0, 3, 0, false, true, 4, 0, 4, 0},
        {0, 3, 1000, 2, false, true, 0, 3, 0, 3},
    };
    for (const auto& c : cases) {
        SetPositions(c.save, c.saveLap, c.load, c.loadLap);
        if (c.put) {
            ASSERT_TRUE(Queue().Put(Item("Protocol_ServerTime")));
        }
        if (c.next) Queue().Next();
        auto file = QueueFile();
        EXPECT_EQ(file["NDQ_SavePoint"], std::to_string(c.expSave));
        EXPECT_EQ(file["NDQ_SavePoint_Rewind"], std::to_string(c.expSaveLap));
        EXPECT_EQ(file["NDQ_LoadPoint"], std::to_string(c.expLoad));
        EXPECT_EQ(file["NDQ_LoadPoint_Rewind"], std::to_string(c.expLoadLap));
        if (c.put) {
            EXPECT_EQ(file.count(std::to_string(c.save)), 1u);
        }
        if (c.next) {
            EXPECT_EQ(file[std::to_string(c.load)], R"({"ProtocolName":"","JSONString":""})");
        }
    }
}

TEST_F(QueueTest, AFullRingRefusesInsteadOfOverwritingAnUnsentRequest) {
    SetPositions(5, 3, 5, 3);
    for (int i = 0; i < NetworkDataQueue::kSlotCount; ++i) ASSERT_TRUE(Queue().Put(Item("P" + std::to_string(i))));
    EXPECT_EQ(Queue().WaitingCount(), 1001);
    EXPECT_FALSE(Queue().Put(Item("one too many")));
    // The oldest waiting request is still there, at the read position.
    EXPECT_EQ(Queue().Get()->ProtocolName, "P0");
    ASSERT_TRUE(StepUntil([&] { return !server->ErrorReports().empty(); }));
    EXPECT_EQ(server->ErrorReports()[0].fields[7], "NetworkDataQueue / Put / queue full");
    // Once one is consumed there is room again.
    Queue().Next();
    EXPECT_TRUE(Queue().Put(Item("fits")));
}

TEST_F(QueueTest, ExsistScansFromTheReadPosition) {
    Queue().Put(Item("Protocol_ServerCheck"));
    Queue().Put(Item("Protocol_RegistNickName"));
    EXPECT_TRUE(Queue().Exsist("Protocol_RegistNickName"));
    EXPECT_FALSE(Queue().Exsist("Protocol_Post"));
    Queue().Next();
    Queue().Next();
    // Consumed slots answer false at once.
    EXPECT_FALSE(Queue().Exsist("Protocol_RegistNickName"));
}

TEST_F(QueueTest, WaitingRequestsOutliveARestartAndTheQuitFoldsTheJournal) {
    ASSERT_TRUE(Queue().Put(Item("Protocol_ServerCheck")));
    ASSERT_TRUE(Queue().Put(Item("Protocol_Post")));
    Queue().Next();
    Queue().Reload();
    EXPECT_EQ(Queue().Get()->ProtocolName, "Protocol_Post");
    EXPECT_EQ(Queue().WaitingCount(), 1);

    engine::Application::Quit();
    // The plain file alone now holds the queue, as a game from before the journal would read it.
    const auto plain = engine::SaveFile::Open(folder.string(), NetworkDataQueue::savePath).Entries();
    EXPECT_EQ(plain, QueueFile());
    EXPECT_EQ(plain.at("NDQ_LoadPoint"), "1");
    EXPECT_EQ(plain.at("NDQ_SavePoint"), "2");
    EXPECT_EQ(std::filesystem::file_size(folder / (std::string(NetworkDataQueue::savePath) + ".journal")), 0u);
}

TEST_F(QueueTest, ADamagedQueueFileIsReportedAndReadsEmpty) {
    engine::Engine::Reset();
    ASSERT_TRUE(engine::SaveFile::WriteBytes(folder.string(), NetworkDataQueue::savePath, "{not json"));
    Boot();
    EXPECT_FALSE(Queue().Get().has_value());
    EXPECT_EQ(Queue().GetSavePoint(), 0);
    ASSERT_TRUE(StepUntil([&] { return !server->ErrorReports().empty(); }));
    EXPECT_EQ(server->ErrorReports()[0].fields[5], "53_EasySave2");
}

}  // namespace
