/*
 * Exercises a table of texts that is held as an image in memory and reaches the disk only when
 * Sync replaces the whole file. The tests change an image, sync it and open the file again, since
 * a second opening shows what is really on disk. A static fault hook, asked at each step of a
 * write, makes a chosen step fail or records the order of steps. It stays set until it is cleared,
 * so it also acts on files opened in between.
 */
#include "engine/storage/SaveFile.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include "StorageFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::SaveFile;

using SaveFileTest = StorageFixture;

TEST_F(SaveFileTest, RoundTripsEveryTextThroughTheDisk) {
    // The length 16 counts every byte: the quote, backslash, slash, newline, tab and control byte,
    // one three-byte character, and FF FE, which is not valid UTF-8. The text serves as both value
    // and key, so both must be escaped.
    const std::string awkward = std::string("q\"b\\s/\n\t\x01 \xED\x95\x9C \xFF\xFE", 16);  // raw bytes too
    {
        SaveFile f = SaveFile::Open(dir, "progress.es");
        EXPECT_EQ(f.OpenError(), "");
        EXPECT_FALSE(f.KeyExists("USD_UserCoin"));
        EXPECT_EQ(f.Load("USD_UserCoin"), std::nullopt);
        f.Save("USD_UserCoin", "120");
        f.Save("USD_Empty", "");
        f.Save("odd", awkward);
        f.Save(awkward, "key too");
        f.Save("gone", "x");
        EXPECT_TRUE(f.DeleteKey("gone"));
        // The result tells whether the key was there, so deleting it a second time gives false.
        EXPECT_FALSE(f.DeleteKey("gone"));
        std::string error;
        ASSERT_TRUE(f.Sync(&error)) << error;
    }
    SaveFile g = SaveFile::Open(dir, "progress.es");
    EXPECT_EQ(g.OpenError(), "");
    // Five keys were saved and one deleted, which leaves four.
    EXPECT_EQ(g.Count(), 4u);
    EXPECT_EQ(g.Load("USD_UserCoin"), "120");
    EXPECT_EQ(g.Load("USD_Empty"), "");
    EXPECT_EQ(g.Load("odd"), awkward);
    EXPECT_EQ(g.Load(awkward), "key too");
    EXPECT_FALSE(g.KeyExists("gone"));
    EXPECT_FALSE(fs::exists(dir + "/progress.es.tmp"));
}

TEST_F(SaveFileTest, TwoOpeningsAreIndependentImages) {
    SaveFile a = SaveFile::Open(dir, "t.es");
    SaveFile b = SaveFile::Open(dir, "t.es");
    a.Save("k", "a");
    EXPECT_FALSE(b.KeyExists("k"));
    ASSERT_TRUE(a.Sync());
    EXPECT_FALSE(b.KeyExists("k"));  // b still holds what was on disk when it opened
    b.Save("other", "b");
    ASSERT_TRUE(b.Sync());  // the whole image replaces the file
    SaveFile c = SaveFile::Open(dir, "t.es");
    // Nothing is merged: b never held "k", so its sync drops what a wrote. Of two images of one
    // file, the last to sync wins.
    EXPECT_FALSE(c.KeyExists("k"));
    EXPECT_EQ(c.Load("other"), "b");
}

TEST_F(SaveFileTest, BulkWriteAndDelete) {
    SaveFile f = SaveFile::Open(dir, "table.es");
    f.Save("keep", "1");
    f.Save("DataBalance_A", "old");
    // SaveAll merges into the image: it overwrites DataBalance_A, adds DataBalance_B and leaves
    // "keep" alone.
    f.SaveAll(SaveFile::Table{{"DataBalance_A", "[\"1\"]"}, {"DataBalance_B", "{}"}});
    ASSERT_TRUE(f.Sync());
    SaveFile g = SaveFile::Open(dir, "table.es");
    EXPECT_EQ(g.Load("keep"), "1");
    EXPECT_EQ(g.Load("DataBalance_A"), "[\"1\"]");
    EXPECT_EQ(g.Load("DataBalance_B"), "{}");

    EXPECT_TRUE(SaveFile::FileExists(dir, "table.es"));
    EXPECT_TRUE(SaveFile::DeleteFile(dir, "table.es"));
    EXPECT_FALSE(SaveFile::FileExists(dir, "table.es"));
    EXPECT_TRUE(SaveFile::DeleteFile(dir, "table.es"));  // already gone is fine
    EXPECT_EQ(SaveFile::Open(dir, "table.es").Count(), 0u);
    EXPECT_EQ(g.Load("keep"), "1");  // an open image outlives its file
}

TEST_F(SaveFileTest, AFailedWriteLeavesTheOldFileWhole) {
    SaveFile f = SaveFile::Open(dir, "p.es");
    f.Save("coin", "100");
    ASSERT_TRUE(f.Sync());
    const std::string before = Read("p.es");

    // These are the steps up to the replacement, so a failure at any of them must leave the old
    // bytes in place. FlushFolder is not among them because by then the new file already has its
    // name.
    for (auto point :
         {SaveFile::FaultPoint::Write, SaveFile::FaultPoint::Flush, SaveFile::FaultPoint::Rename}) {
        SaveFile::SetFaultHook([point](SaveFile::FaultPoint p, const std::string&) { return p == point; });
        f.Save("coin", "999");
        std::string error;
        EXPECT_FALSE(f.Sync(&error));
        EXPECT_NE(error.find(dir + "/p.es"), std::string::npos) << error;
        EXPECT_EQ(Read("p.es"), before);
        // A failed sync also removes its temporary file, so nothing half written stays in the
        // folder.
        EXPECT_FALSE(fs::exists(dir + "/p.es.tmp"));
        EXPECT_EQ(SaveFile::Open(dir, "p.es").Load("coin"), "100");
    }
    SaveFile::SetFaultHook(nullptr);
    EXPECT_TRUE(f.Sync());  // the image kept the new value
    EXPECT_EQ(SaveFile::Open(dir, "p.es").Load("coin"), "999");
}

TEST_F(SaveFileTest, ASyncFlushesTheFileBeforeTheRenameAndTheFolderAfterIt) {
    SaveFile f = SaveFile::Open(dir, "p.es");
    f.Save("coin", "100");
    // Flush points are asked from inside the flush step, so they show that the flush ran, and where.
    std::vector<std::pair<SaveFile::FaultPoint, std::string>> seen;
    // Returning false lets every step go on, so this hook only records.
    SaveFile::SetFaultHook([&](SaveFile::FaultPoint p, const std::string& path) {
        seen.emplace_back(p, path);
        return false;
    });
    ASSERT_TRUE(f.Sync());
    using FP = SaveFile::FaultPoint;
    // The order matters. Flushing before the rename keeps the final name from pointing at bytes
    // that a crash could lose, and flushing the folder afterwards makes the rename itself last.
    // The hook is given the final path, not that of the temporary file.
    const std::vector<std::pair<FP, std::string>> want = {
        {FP::Write, dir + "/p.es"}, {FP::Flush, dir + "/p.es"}, {FP::Rename, dir + "/p.es"}, {FP::FlushFolder, dir}};
    EXPECT_EQ(seen, want);

    // A folder that cannot be flushed fails the sync, saying that the file itself was replaced.
    SaveFile::SetFaultHook([](FP p, const std::string&) { return p == FP::FlushFolder; });
    f.Save("coin", "200");
    std::string error;
    // False here does not mean that the old file still stands: the disk already holds 200, and the
    // error text is what tells the two cases apart.
    EXPECT_FALSE(f.Sync(&error));
    EXPECT_NE(error.find("replaced"), std::string::npos) << error;
    EXPECT_EQ(SaveFile::Open(dir, "p.es").Load("coin"), "200");
}

TEST_F(SaveFileTest, ADamagedFileIsReportedReadAsEmptyAndKeptAside) {
    const std::string damaged = "{\"USD_UserCoin\":\"12";  // cut short by a crash of an older writer
    Write("p.es", damaged);
    SaveFile f = SaveFile::Open(dir, "p.es");
    EXPECT_NE(f.OpenError().find("damaged"), std::string::npos) << f.OpenError();
    EXPECT_EQ(f.Count(), 0u);
    EXPECT_EQ(Read("p.es.damaged"), damaged);

    f.Save("USD_UserCoin", "0");
    ASSERT_TRUE(f.Sync());
    EXPECT_EQ(Read("p.es.damaged"), damaged);
    EXPECT_EQ(SaveFile::Open(dir, "p.es").OpenError(), "");
}

TEST_F(SaveFileTest, NothingIsWrittenWhileDamagedBytesCannotBeKept) {
    const std::string damaged = "not json at all";
    Write("p.es", damaged);
    // The hook must be in place before Open, because opening is what first tries to set the
    // damaged file aside.
    SaveFile::SetFaultHook(
        [](SaveFile::FaultPoint p, const std::string&) { return p == SaveFile::FaultPoint::SetAside; });
    SaveFile f = SaveFile::Open(dir, "p.es");
    EXPECT_FALSE(f.OpenError().empty());
    f.Save("k", "v");
    std::string error;
    // Sync refuses here because replacing p.es would destroy the only copy of the damaged bytes.
    EXPECT_FALSE(f.Sync(&error));
    EXPECT_NE(error.find("aside"), std::string::npos) << error;
    EXPECT_EQ(Read("p.es"), damaged);

    SaveFile::SetFaultHook(nullptr);
    // The same object recovers: this sync first sets the damaged bytes aside, then writes the
    // image, which still holds "k".
    ASSERT_TRUE(f.Sync());
    EXPECT_EQ(Read("p.es.damaged"), damaged);
    EXPECT_EQ(SaveFile::Open(dir, "p.es").Load("k"), "v");
}

TEST_F(SaveFileTest, ReadsTablesWrittenByOtherToolsAndRejectsBadNames) {
    Write("shipped.es",
          "{ \"n\": 5, \"flag\": true, \"s\": \"t\\u00e9\\ud83d\\ude00\", \"o\": {\"a\": [1]} }");
    SaveFile f = SaveFile::Open(dir, "shipped.es");
    EXPECT_EQ(f.OpenError(), "");
    // Values that are not strings load as their JSON text, so the number 5 gives "5". The object
    // below comes back in compact form, without the space after its colon.
    EXPECT_EQ(f.Load("n"), "5");
    EXPECT_EQ(f.Load("flag"), "true");
    EXPECT_EQ(f.Load("s"), "t\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(f.Load("o"), "{\"a\":[1]}");

    // A name must stay inside the folder: one with a slash or ".." is refused by opening, syncing
    // and deleting alike.
    for (const char* bad : {"../escape.es", "a/b.es", "", ".."}) {
        SaveFile g = SaveFile::Open(dir, bad);
        EXPECT_FALSE(g.OpenError().empty()) << bad;
        EXPECT_FALSE(g.Sync()) << bad;
        EXPECT_FALSE(SaveFile::DeleteFile(dir, bad)) << bad;
    }
    EXPECT_FALSE(fs::exists(fs::path(dir).parent_path() / "escape.es"));
}

TEST_F(SaveFileTest, WritesRawBytesSafelyAndCreatesTheFolder) {
    const std::string sub = dir + "/nested/data";
    // Both missing levels, "nested" and "data", are created by the write.
    ASSERT_TRUE(SaveFile::WriteBytes(sub, "B2.es", "{\"DataBalance\":\"Loaded\"}"));
    EXPECT_EQ(SaveFile::ReadBytes(sub, "B2.es"), "{\"DataBalance\":\"Loaded\"}");
    EXPECT_EQ(SaveFile::Open(sub, "B2.es").Load("DataBalance"), "Loaded");
    EXPECT_EQ(SaveFile::ReadBytes(sub, "missing.es"), std::nullopt);
}

}  // namespace
