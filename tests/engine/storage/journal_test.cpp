#include "engine/storage/JournaledFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "StorageFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::JournaledFile;
using engine::SaveFile;

class JournalTest : public StorageFixture {
  protected:
    // The queue's own shape of change: a slot and the position that follows it.
    static void Put(JournaledFile& f, int slot, const std::string& text) {
        f.Image().Save(std::to_string(slot), text);
        f.Image().Save("pos", std::to_string(slot + 1));
        ASSERT_TRUE(f.Append({std::to_string(slot), "pos"}));
    }
};

TEST_F(JournalTest, AppendsReachTheJournalAndReplayOverTheFile) {
    {
        JournaledFile f = JournaledFile::Open(dir, "q.es");
        f.Image().Save("pos", "0");
        ASSERT_TRUE(f.Fold());
        Put(f, 0, "first \"quoted\"\nline");
        Put(f, 1, "second");
    }
    // The file itself still holds the fold; the changes are in the journal only.
    EXPECT_EQ(SaveFile::Open(dir, "q.es").Load("pos"), "0");
    EXPECT_FALSE(Read("q.es.journal").empty());

    JournaledFile g = JournaledFile::Open(dir, "q.es");
    EXPECT_EQ(g.OpenError(), "");
    EXPECT_EQ(g.Image().Load("0"), "first \"quoted\"\nline");
    EXPECT_EQ(g.Image().Load("1"), "second");
    EXPECT_EQ(g.Image().Load("pos"), "2");
    // Opening twice replays the same records to the same image.
    EXPECT_EQ(JournaledFile::Open(dir, "q.es").Image().Entries(), g.Image().Entries());
}

TEST_F(JournalTest, ATornOrGarbledLastRecordIsDroppedAndCutOff) {
    struct Case {
        const char* name;
        std::string tail;
    } cases[] = {
        {"half a record", JournaledFile::Record({{"2", "third"}, {"pos", "3"}}).substr(0, 12)},
        {"a record without its newline",
         JournaledFile::Record({{"2", "third"}, {"pos", "3"}}).substr(0, 30)},
        {"a wrong checksum", "{\"2\":\"third\",\"pos\":\"3\"} 00000000\n"},
        {"zero bytes of a pre-allocated block", std::string(64, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            JournaledFile f = JournaledFile::Open(dir, "q.es");
            Put(f, 0, "first");
            Put(f, 1, "second");
        }
        const std::string whole = Read("q.es.journal");
        AppendBytes("q.es.journal", c.tail);

        JournaledFile g = JournaledFile::Open(dir, "q.es");
        EXPECT_EQ(g.OpenError(), "");
        EXPECT_EQ(g.Image().Load("pos"), "2");
        EXPECT_FALSE(g.Image().KeyExists("2"));
        EXPECT_EQ(Read("q.es.journal"), whole);
        // The next record follows the last whole one and replays.
        Put(g, 2, "third");
        EXPECT_EQ(JournaledFile::Open(dir, "q.es").Image().Load("pos"), "3");
    }
}

TEST_F(JournalTest, FoldsPastItsBoundAndOnRequest) {
    JournaledFile f = JournaledFile::Open(dir, "q.es");
    const std::string big(4096, 'x');
    int slot = 0;
    while (f.JournalBytes() < JournaledFile::kFoldBytes) Put(f, slot++, big);
    // The change past the bound folds: the file holds everything and the journal starts again.
    Put(f, slot++, "last");
    EXPECT_EQ(f.JournalBytes(), 0u);
    EXPECT_EQ(Read("q.es.journal"), "");
    SaveFile plain = SaveFile::Open(dir, "q.es");
    EXPECT_EQ(plain.Load("pos"), std::to_string(slot));
    EXPECT_EQ(plain.Load(std::to_string(slot - 1)), "last");

    Put(f, slot++, "after the fold");
    ASSERT_TRUE(f.Fold());
    EXPECT_EQ(Read("q.es.journal"), "");
    EXPECT_EQ(SaveFile::Open(dir, "q.es").Entries(), JournaledFile::Open(dir, "q.es").Image().Entries());
    EXPECT_EQ(SaveFile::Open(dir, "q.es").Load("pos"), std::to_string(slot));
}

TEST_F(JournalTest, AFileWrittenBeforeJournalsOpensUnchanged) {
    const std::string bytes = R"({"0":"{\"ProtocolName\":\"Protocol_Post\",\"JSONString\":\"{}\"}","NDQ_SavePoint":"1"})";
    ASSERT_TRUE(SaveFile::WriteBytes(dir, "q.es", bytes));
    JournaledFile f = JournaledFile::Open(dir, "q.es");
    EXPECT_EQ(f.OpenError(), "");
    EXPECT_EQ(f.Image().Entries(), SaveFile::Open(dir, "q.es").Entries());
    EXPECT_FALSE(fs::exists(dir + "/q.es.journal"));
    // Its first change goes to a new journal; the file's bytes stay as they were until a fold.
    Put(f, 1, "next");
    EXPECT_EQ(Read("q.es"), bytes);
    EXPECT_EQ(JournaledFile::Open(dir, "q.es").Image().Load("1"), "next");
}

TEST_F(JournalTest, AKillBetweenAppendAndFlushKeepsTheRecordWholeOrNotAtAll) {
    JournaledFile f = JournaledFile::Open(dir, "q.es");
    Put(f, 0, "first");
    // The process dies as the append is flushed: from there on nothing it does reaches the disk.
    bool dead = false;
    SaveFile::SetFaultHook([&](SaveFile::FaultPoint p, const std::string& path) {
        if (p == SaveFile::FaultPoint::Flush && path == dir + "/q.es.journal") dead = true;
        return dead;
    });
    f.Image().Save("1", "second");
    f.Image().Save("pos", "2");
    EXPECT_FALSE(f.Append({"1", "pos"}));
    SaveFile::SetFaultHook(nullptr);
    ASSERT_TRUE(dead);

    // The written bytes were in the page cache: the record replays whole, the slot with its position.
    JournaledFile g = JournaledFile::Open(dir, "q.es");
    EXPECT_EQ(g.Image().Load("1"), "second");
    EXPECT_EQ(g.Image().Load("pos"), "2");
}

TEST_F(JournalTest, DeletingTheFileDeletesItsJournal) {
    {
        JournaledFile f = JournaledFile::Open(dir, "q.es");
        ASSERT_TRUE(f.Fold());
        Put(f, 0, "first");
    }
    ASSERT_TRUE(SaveFile::DeleteFile(dir, "q.es"));
    EXPECT_FALSE(fs::exists(dir + "/q.es.journal"));
    EXPECT_TRUE(JournaledFile::Open(dir, "q.es").Image().Entries().empty());
}

TEST_F(JournalTest, AChangeAfterAFailedAppendRewritesTheWholeFile) {
    JournaledFile f = JournaledFile::Open(dir, "q.es");
    Put(f, 0, "first");
    SaveFile::SetFaultHook([](SaveFile::FaultPoint p, const std::string&) { return p == SaveFile::FaultPoint::Write; });
    f.Image().Save("1", "second");
    f.Image().Save("pos", "2");
    std::string error;
    EXPECT_FALSE(f.Append({"1", "pos"}, &error));
    EXPECT_NE(error.find("q.es.journal"), std::string::npos) << error;
    SaveFile::SetFaultHook(nullptr);
    // The lost record's slot is not in the next record: only a fold keeps it.
    f.Image().Save("other", "x");
    ASSERT_TRUE(f.Append({"other"}));
    JournaledFile g = JournaledFile::Open(dir, "q.es");
    EXPECT_EQ(g.Image().Load("1"), "second");
    EXPECT_EQ(g.Image().Load("pos"), "2");
    EXPECT_EQ(g.Image().Load("other"), "x");
}

}  // namespace
