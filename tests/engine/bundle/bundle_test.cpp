#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include "engine/bundle/Bundle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/bundle/BundleCache.h"
#include "engine/bundle/BundleRequest.h"
#include "engine/bundle/Crc32.h"
#include "engine/config/Settings.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

std::vector<uint8_t> B(const std::string& s) { return {s.begin(), s.end()}; }

std::string TempDir(const std::string& name) { return testsupport::FreshTestFolder("kestrane_bundle_", name).string(); }

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Makes the first entry of an archive state `size` expanded bytes (the central directory's record, offset 24).
bool StateSize(std::vector<uint8_t>& archive, uint32_t size) {
    const std::vector<uint8_t> sig = {0x50, 0x4b, 0x01, 0x02};
    auto at = std::search(archive.begin(), archive.end(), sig.begin(), sig.end());
    if (archive.end() - at < 28) return false;
    for (int i = 0; i < 4; ++i) at[24 + i] = static_cast<uint8_t>(size >> (8 * i));
    return true;
}

}  // namespace

TEST(Bundle, PacksAndLoadsAssetsByNameAndKind) {
    const auto bytes = Bundle::Pack("weapon_x", {{"UI_Gun.json", B("{\"object\":{\"name\":\"UI_Gun\"}}")},
                                                 {"GunImage.png", B("\x89PNG")},
                                                 {"PopUpPools/UI_Thing.json", B("{}")},
                                                 {"weapon_x.bytes", B("payload")}});
    ASSERT_FALSE(bytes.empty());
    std::string error;
    auto bundle = Bundle::LoadFromMemory(bytes, "fallback", &error);
    ASSERT_TRUE(bundle) << error;
    EXPECT_EQ(bundle->Name(), "weapon_x");
    EXPECT_EQ(bundle->AssetCount(), 4u);
    EXPECT_TRUE(bundle->Contains("gunimage", AssetKind::Image));
    EXPECT_FALSE(bundle->Contains("GunImage", AssetKind::Document));
    EXPECT_TRUE(bundle->Contains("UI_Thing", AssetKind::Document));
    EXPECT_TRUE(bundle->Contains("PopUpPools/UI_Thing", AssetKind::Document));
    EXPECT_EQ(bundle->Find("WEAPON_X", AssetKind::Text)->Text(), "payload");
    EXPECT_FALSE(bundle->Find("missing"));

    auto taken = bundle->Find("UI_Gun", AssetKind::Document);
    bundle->Unload();
    EXPECT_FALSE(bundle->Contains("UI_Gun"));
    ASSERT_TRUE(taken);
    EXPECT_NE(taken->Text().find("UI_Gun"), std::string::npos);  // taken assets outlive the unload
}

TEST(Bundle, RefusesDamagedDataAndEntriesOutsideTheBundle) {
    std::string error;
    EXPECT_FALSE(Bundle::LoadFromMemory(B("not a zip at all"), "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Bundle::LoadFromMemory({}, "x"));

    const auto bytes =
        Bundle::Pack("", {{"../escape.txt", B("x")}, {"/abs.txt", B("y")}, {"ok.txt", B("z")}});
    auto bundle = Bundle::LoadFromMemory(bytes, "fallback");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->Name(), "fallback");  // no comment: the caller's name
    EXPECT_EQ(bundle->AssetNames(), std::vector<std::string>{"ok"});
}

TEST(BundleCache, KeepsVersionsPerBundleAndClears) {
    BundleCache cache(TempDir("cache"));
    const std::string a1 = "http://h/AssetBundles/Android/1/alpha?t=1",
                      a2 = "http://h/AssetBundles/Android/2/alpha";
    ASSERT_TRUE(cache.Write("alpha", a1, 1, B("one")));
    ASSERT_TRUE(cache.Write("alpha", a2, 1, B("two")));
    ASSERT_TRUE(cache.Write("beta", "http://h/1/beta", 1, B("b")));
    // The query (the cache breaker) does not change the cached address.
    EXPECT_EQ(*cache.Read("alpha", "http://h/AssetBundles/Android/1/alpha?t=2", 1), B("one"));
    EXPECT_FALSE(cache.Read("alpha", a1, 2));
    EXPECT_EQ(cache.CachedVersionCount("alpha"), 2);
    EXPECT_TRUE(cache.ClearAllCachedVersions("alpha"));
    EXPECT_EQ(cache.CachedVersionCount("alpha"), 0);
    EXPECT_TRUE(cache.IsCached("beta", "http://h/1/beta", 1));
    EXPECT_TRUE(cache.ClearCache());
    EXPECT_FALSE(cache.IsCached("beta", "http://h/1/beta", 1));

    for (const std::string bad : {"", "..", "a/b", "..\\x"}) {
        EXPECT_FALSE(cache.Write(bad, "http://h/x", 1, B("x"))) << bad;
        EXPECT_FALSE(cache.ClearAllCachedVersions(bad)) << bad;
    }
    EXPECT_EQ(BundleCache::NameFromUrl("http://h/AssetBundles/Android/8/sniperrifle_1?t=20260101000000"),
              "sniperrifle_1");
}

TEST(BundleRequest, LocalFetchChecksChecksumAndFillsTheCache) {
    const std::string root = TempDir("req");
    const auto bytes = Bundle::Pack("gamma", {{"gamma.txt", B("hello")}});
    WriteFile(root + "/app/assets/AssetBundles/Android/1/gamma", bytes);
    auto cache = std::make_shared<BundleCache>(root + "/cache");
    const std::string url = "jar:file://" + root + "/app!/assets/AssetBundles/Android/1/gamma?t=1";

    auto bad = BundleRequest::GetCached(cache, url, 1, Crc32(bytes) ^ 1);
    bad->Send();
    ASSERT_TRUE(bad->IsDone());
    EXPECT_NE(bad->Error().find("CRC Mismatch"), std::string::npos);
    EXPECT_FALSE(bad->GetBundle());
    EXPECT_EQ(cache->CachedVersionCount("gamma"), 0);  // a mismatching file is never kept

    auto good = BundleRequest::GetCached(cache, url, 1, Crc32(bytes));
    good->Send();
    ASSERT_TRUE(good->IsDone());
    ASSERT_EQ(good->Error(), "");
    EXPECT_FALSE(good->FromCache());
    EXPECT_EQ(good->GetBundle()->Find("gamma")->Text(), "hello");

    fs::remove_all(root + "/app");
    auto again = BundleRequest::GetCached(cache, url, 1, 0);
    again->Send();
    EXPECT_TRUE(again->FromCache());
    EXPECT_EQ(again->Error(), "");

    auto missing = BundleRequest::Get("file://" + root + "/nothing.manifest");
    missing->Send();
    EXPECT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->Error().empty());
    EXPECT_EQ(missing->DownloadProgress(), 1.0f);
}

// Archives whose directory states sizes the file cannot hold: each is a damaged bundle, refused before
// anything of the stated size is allocated.
TEST(Bundle, RefusesEntriesWhoseStatedSizesCannotBeTrue) {
    struct Row {
        const char* name;
        const char* file;  // in the bundle reader's fuzz corpus
    };
    const Row rows[] = {
        {"a 109-byte archive stating an entry of 0xfffffff0 bytes", "huge_entry.zip"},
        {"a zip64 record stating 2^62 bytes", "zip64_claim.zip"},
    };
    const std::string corpus = std::string(KESTRANE_SOURCE_DIR) + "/tests/fuzz/corpus/bundle/";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::ifstream in(corpus + row.file, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        ASSERT_FALSE(bytes.empty());
        std::string error;
        EXPECT_FALSE(Bundle::LoadFromMemory(bytes, "x", &error));
        EXPECT_NE(error.find("damaged entry x.txt"), std::string::npos) << error;

        // Fetched, it is a failed download that leaves nothing in the cache.
        const std::string root = TempDir("claim");
        WriteFile(root + "/claim", bytes);
        auto cache = std::make_shared<BundleCache>(root + "/cache");
        auto request = BundleRequest::GetCached(cache, "file://" + root + "/claim", 1, 0);
        request->Send();
        ASSERT_TRUE(request->IsDone());
        EXPECT_NE(request->Error().find("no bundle"), std::string::npos) << request->Error();
        EXPECT_FALSE(request->GetBundle());
        EXPECT_EQ(cache->CachedVersionCount("claim"), 0);
    }
}

TEST(Bundle, RefusesADeflatedEntryStatingMoreThanItCanInflateTo) {
    auto bytes = Bundle::Pack("d", {{"big.txt", std::vector<uint8_t>(4096, 'a')}});
    ASSERT_FALSE(bytes.empty());
    // Raise the stated size to 200 MB.
    ASSERT_TRUE(StateSize(bytes, 200u << 20));
    std::string error;
    EXPECT_FALSE(Bundle::LoadFromMemory(bytes, "d", &error));
    EXPECT_NE(error.find("compressed data"), std::string::npos) << error;
}

// The expanded bytes of every loaded bundle share one budget: a bundle of well-compressed zeros that would
// pass it is refused before it is expanded, as a failed download that leaves the cache and the bundles
// already loaded as they were. (It used to be expanded and kept, whatever its size.)
TEST(Bundle, LoadedBundlesShareOneMemoryBudget) {
    Settings::Set(Bundle::kBudgetSetting, "1");  // MB
    const uint64_t base = Bundle::LoadedBytes();
    const auto small = Bundle::Pack("small", {{"small.txt", std::vector<uint8_t>(600 << 10, 0)}});
    const auto zeros = Bundle::Pack("zeros", {{"a.txt", std::vector<uint8_t>(300 << 10, 0)},
                                              {"b.txt", std::vector<uint8_t>(300 << 10, 0)}});
    ASSERT_LT(zeros.size(), 8u << 10);

    std::string error;
    auto held = Bundle::LoadFromMemory(small, "small", &error);
    ASSERT_TRUE(held) << error;
    EXPECT_EQ(Bundle::LoadedBytes(), base + (600 << 10));

    bool overBudget = false;
    EXPECT_FALSE(Bundle::LoadFromMemory(zeros, "zeros", &error, &overBudget));
    EXPECT_TRUE(overBudget);
    EXPECT_NE(error.find("budget"), std::string::npos) << error;
    EXPECT_EQ(Bundle::LoadedBytes(), base + (600 << 10));

    // Through the loader's request, fetched or cached: a failed download; the cached copy stays.
    const std::string root = TempDir("budget");
    WriteFile(root + "/AssetBundles/Android/1/zeros", zeros);
    const std::string url = "file://" + root + "/AssetBundles/Android/1/zeros";
    auto cache = std::make_shared<BundleCache>(root + "/cache");
    auto fetched = BundleRequest::GetCached(cache, url, 1, Crc32(zeros));
    fetched->Send();
    ASSERT_TRUE(fetched->IsDone());
    EXPECT_NE(fetched->Error().find("budget"), std::string::npos) << fetched->Error();
    EXPECT_FALSE(fetched->GetBundle());
    EXPECT_EQ(cache->CachedVersionCount("zeros"), 0);
    ASSERT_TRUE(cache->Write("zeros", url, 1, zeros));
    auto cached = BundleRequest::GetCached(cache, url, 1, Crc32(zeros));
    cached->Send();
    ASSERT_TRUE(cached->IsDone());
    EXPECT_NE(cached->Error().find("budget"), std::string::npos) << cached->Error();
    EXPECT_EQ(cache->CachedVersionCount("zeros"), 1);
    EXPECT_TRUE(held->Contains("small"));
    EXPECT_EQ(Bundle::LoadedBytes(), base + (600 << 10));

    // Unloading gives its share back.
    held->Unload();
    EXPECT_EQ(Bundle::LoadedBytes(), base);
    auto now = Bundle::LoadFromMemory(zeros, "zeros", &error);
    ASSERT_TRUE(now) << error;
    EXPECT_EQ(Bundle::LoadedBytes(), base + (600 << 10));
    now.reset();
    EXPECT_EQ(Bundle::LoadedBytes(), base);
    Settings::Erase(Bundle::kBudgetSetting);
}

// An entry that inflates to more than its stated size is damaged: nothing past the stated size is expanded.
TEST(Bundle, RefusesAnEntryLongerThanItsStatedSize) {
    auto bytes = Bundle::Pack("d", {{"big.txt", std::vector<uint8_t>(4096, 'a')}});
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(StateSize(bytes, 100));
    std::string error;
    EXPECT_FALSE(Bundle::LoadFromMemory(bytes, "d", &error));
    EXPECT_NE(error.find("damaged entry big.txt"), std::string::npos) << error;
}

// The check value of the zip checksum, and long buffers (folded 64 bytes at a time) against the same bytes
// run on from a short head (which the table takes): any split gives the same sum.
TEST(Crc32, CheckValueAndLongBuffersAgreeWithTheTable) {
    EXPECT_EQ(Crc32(B("123456789")), 0xCBF43926u);
    EXPECT_EQ(Crc32({}), 0u);
    std::vector<uint8_t> bytes(5000);
    uint32_t x = 7;
    for (auto& b : bytes) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 16);
    for (size_t length : {64u, 65u, 79u, 80u, 127u, 128u, 200u, 1000u, 4999u}) {
        for (size_t head : {1u, 7u, 15u, 63u}) {
            const std::span<const uint8_t> all(bytes.data(), length);
            const uint32_t split = Crc32(all.subspan(head), Crc32(all.first(head)));
            uint32_t bytewise = 0;
            for (uint8_t b : all) bytewise = Crc32(std::span(&b, 1), bytewise);
            EXPECT_EQ(Crc32(all), split) << length << " bytes after " << head;
            EXPECT_EQ(Crc32(all), bytewise) << length << " bytes";
        }
    }
    // Summed while moved down over themselves, as a large entry is moved to the front of its archive.
    for (size_t length : {0u, 40u, 64u, 1000u, 4001u}) {
        for (size_t shift : {1u, 15u, 16u, 100u}) {
            std::vector<uint8_t> buffer(bytes.begin(),
                                        bytes.begin() + static_cast<std::ptrdiff_t>(length + shift));
            const std::vector<uint8_t> moved(buffer.begin() + static_cast<std::ptrdiff_t>(shift),
                                             buffer.end());
            EXPECT_EQ(Crc32Moving(buffer.data(), buffer.data() + shift, length), Crc32(moved)) << length;
            EXPECT_TRUE(std::equal(moved.begin(), moved.end(), buffer.begin()))
                << length << " after " << shift;
        }
    }
}

// A deciphered bundle is handed over: its one large stored entry keeps the archive's buffer, the others are
// read as from any bundle, and a damaged byte anywhere in a stored entry's data still refuses the bundle.
TEST(Bundle, HandedOverBytesLoadAsTheSameAssetsAndDamageIsStillRefused) {
    std::vector<uint8_t> big(300000);
    uint32_t x = 11;
    for (auto& b : big) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 16);  // stays stored
    const std::vector<uint8_t> noise(big.rbegin(), big.rbegin() + 3000);
    const auto archive = Bundle::Pack(
        "owned", {{"model.bytes", big}, {"small.bytes", noise}, {"scene.json", B("{\"object\":{}}")}});
    ASSERT_FALSE(archive.empty());
    std::string error;
    auto copied = Bundle::LoadFromMemory(archive, "x", &error);
    ASSERT_TRUE(copied) << error;
    auto owned = Bundle::LoadFromOwnedMemory(std::vector<uint8_t>(archive), "x", &error);
    ASSERT_TRUE(owned) << error;
    EXPECT_EQ(owned->Name(), "owned");
    EXPECT_EQ(owned->AssetNames(), copied->AssetNames());
    for (const std::string& name : copied->AssetNames()) {
        EXPECT_EQ(*owned->Find(name)->bytes, *copied->Find(name)->bytes) << name;
    }
    EXPECT_EQ(*owned->Find("model")->bytes, big);

    auto at = [&](const std::vector<uint8_t>& what) {
        return static_cast<size_t>(std::search(archive.begin(), archive.end(), what.begin(), what.end()) -
                                   archive.begin());
    };
    struct Row {
        const char* name;
        size_t offset;
    };
    const Row rows[] = {
        {"the middle of the large entry",
         at(std::vector<uint8_t>(big.begin() + 150000, big.begin() + 150064))},
        {"the last byte of the large entry", at(std::vector<uint8_t>(big.end() - 64, big.end())) + 63},
        {"the small stored entry", at(noise) + 1500},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_LT(row.offset, archive.size());
        std::vector<uint8_t> damaged = archive;
        damaged[row.offset] ^= 0x20;
        EXPECT_FALSE(Bundle::LoadFromMemory(damaged, "x"));
        EXPECT_FALSE(Bundle::LoadFromOwnedMemory(std::move(damaged), "x", &error));
        EXPECT_NE(error.find("damaged entry"), std::string::npos) << error;
    }
}

// Taking an asset's bytes out of a bundle moves them when the bundle held them alone; an asset taken before
// keeps its own bytes, so they are copied instead.
TEST(Bundle, TakenAssetBytesLeaveEarlierCopiesIntact) {
    const auto archive = Bundle::Pack("t", {{"one.txt", B("first")}, {"two.txt", B("second")}});
    auto bundle = Bundle::LoadFromMemory(archive, "t");
    ASSERT_TRUE(bundle);
    const auto earlier = bundle->Find("two");
    EXPECT_EQ(bundle->TakeAssetBytes("one"), B("first"));
    EXPECT_EQ(bundle->TakeAssetBytes("two"), B("second"));
    EXPECT_EQ(earlier->Text(), "second");
    EXPECT_EQ(bundle->AssetCount(), 0u);
    EXPECT_FALSE(bundle->TakeAssetBytes("one"));
}

// An entry whose bytes do not give the checksum its record states is damaged, packed or stored, copied or
// handed over. (A packed one used to load: the checksum failure came on the read past the end, which only
// looked for more bytes.)
TEST(Bundle, RefusesAnEntryWhoseChecksumDoesNotMatch) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + "\n";
    std::vector<uint8_t> noise(5000);
    uint32_t x = 5;
    for (auto& b : noise) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 16);
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Row rows[] = {{"a deflated entry", B(text)}, {"a stored entry", noise}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto archive = Bundle::Pack("c", {{"entry.bytes", row.bytes}});
        ASSERT_TRUE(Bundle::LoadFromMemory(archive, "c"));
        // The central record's checksum, offset 16.
        const std::vector<uint8_t> sig = {0x50, 0x4b, 0x01, 0x02};
        auto at = std::search(archive.begin(), archive.end(), sig.begin(), sig.end());
        ASSERT_GT(archive.end() - at, 20);
        at[16] ^= 0x01;
        std::string error;
        EXPECT_FALSE(Bundle::LoadFromMemory(archive, "c", &error));
        EXPECT_NE(error.find("damaged entry entry.bytes"), std::string::npos) << error;
        error.clear();
        EXPECT_FALSE(Bundle::LoadFromOwnedMemory(std::vector<uint8_t>(archive), "c", &error));
        EXPECT_NE(error.find("damaged entry entry.bytes"), std::string::npos) << error;
    }
}
