/*
 * Tests AssetBundleManager from the request down to the registered bundle: manifest, checksum,
 * cache, download, deciphering and lookup. A request works through its entries in order; for each
 * one the manifest's checksum decides whether cached copies are kept, then the bundle is loaded,
 * deciphered if it carries a marker, and entered in a table under its catalogue name. Results come
 * back through two callbacks, one with index and error, the other a completion action. Tests judge
 * them together with the server's request records, the event log and the stored preferences.
 * Restart() empties the loader but keeps the data folder, which is how a second start of the app
 * is played.
 */
#include <fstream>

#include "content/AESCryption.h"
#include "content/AssetBundleManager.h"
#include "engine/bundle/Bundle.h"
#include "engine/bundle/BundleCache.h"
#include "engine/bundle/Crc32.h"
#include "engine/crypto/Digest.h"
#include "engine/crypto/Rijndael.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/SceneManager.h"
#include "engine/storage/PreferenceStore.h"
#include "tests/content/ContentFixture.h"

namespace {

// Adds a one-call download and two checksum readers, whose results are decimal strings so that
// they can be compared directly.
class LoaderTest : public ContentFixture {
  protected:
    struct Run {
        std::vector<int> completed;                       // indices reported complete
        std::vector<std::pair<int, std::string>> errors;  // index, error
        int completions = 0;                              // runs of the completion action
    };

    // One download request of `entries` {name, Android folder}; steps until its completion ran n + 1 times
    // or, when `expectFailure`, until the first error and a few frames after it.
    Run Download(const std::vector<std::pair<std::string, int>>& entries, bool expectFailure = false) {
        // Called for each download, yet it only counts the first time after a reset, because the
        // loader keeps its first address.
        AssetBundleManager::Initialize(AndroidBase(), 1);
        std::vector<GameAssetBundleDataPtr> list;
        for (const auto& [name, folder] : entries)
            list.push_back(std::make_shared<GameAssetBundleData>(name, folder, 1));
        // Shared with both callbacks, which may be called again after this function has returned.
        auto run = std::make_shared<Run>();
        AssetBundleManager::DownloadAssetBundle(
            list,
            [run](float, int32_t i, bool complete, const std::string& error) {
                if (complete) run->completed.push_back(i);
                if (!error.empty()) run->errors.emplace_back(i, error);
            },
            [run] { ++run->completions; });
        const size_t n = entries.size();
        // A failed request never reaches n + 1 completions, so the wait is for the first error.
        // The frames after it let requests or completions that should not follow show up in the
        // counts.
        if (expectFailure) {
            EXPECT_TRUE(StepUntil([&] { return !run->errors.empty(); }));
            StepFrames(20);
        } else {
            EXPECT_TRUE(StepUntil([&] { return run->completions == static_cast<int>(n) + 1; }));
        }
        // A copy: a callback that runs later does not change what the test has received.
        return *run;
    }

    std::string StoredCrc(const std::string& name) {
        engine::PreferenceStore prefs((folder / "data").string());
        return prefs.GetString("km_assetbundleversioncache_" + name, "<none>");
    }

    // Reads the manifest from the server's folder with the loader's own parser, without adding a
    // request to the server's records.
    std::string ServerCrc(const std::string& platformFolder, const std::string& name) {
        std::ifstream in(serverRoot / "AssetBundles" / platformFolder / (name + ".manifest"));
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto crc = AssetBundleManager::ParseManifestCrc(text);
        return crc ? std::to_string(*crc) : "<none>";
    }
};

TEST_F(LoaderTest, ChecksumDecidesBetweenCacheAndNetwork) {
    // First start: each checksum is remembered, each bundle fetched into the cache.
    Run first = Download({{"chapter_1", 8}, {"pvp_0", 7}});
    EXPECT_EQ(first.completed, (std::vector<int>{0, 1}));
    EXPECT_EQ(first.completions, 3);  // after each bundle and once more at the end
    EXPECT_EQ(content->RequestCount("chapter_1"), 1);
    EXPECT_EQ(content->RequestCount("chapter_1.manifest"), 1);
    EXPECT_EQ(StoredCrc("chapter_1"), ServerCrc("Android/8", "chapter_1"));
    EXPECT_EQ(EventNames("bundle_downloaded"), (std::vector<std::string>{"chapter_1", "pvp_0"}));
    EXPECT_EQ(EventNames("bundle_loaded"), (std::vector<std::string>{"chapter_1", "pvp_0"}));
    EXPECT_EQ(AssetBundleManager::GetAllAssetBundleName(), (std::vector<std::string>{"chapter_1", "pvp_0"}));

    // Second start, same manifests: only the manifests are asked for; the bundles come from the cache.
    Restart();
    // The checksums still match the stored ones, so the cached copies stay valid and the bundles
    // are not fetched.
    Run second = Download({{"chapter_1", 8}, {"pvp_0", 7}});
    EXPECT_EQ(second.completions, 3);
    EXPECT_EQ(content->RequestCount("chapter_1"), 0);
    EXPECT_EQ(content->RequestCount("pvp_0"), 0);
    EXPECT_EQ(content->RequestCount("pvp_0.manifest"), 1);
    EXPECT_TRUE(EventNames("bundle_downloaded").empty());
    EXPECT_EQ(EventNames("bundle_loaded"), (std::vector<std::string>{"chapter_1", "pvp_0"}));

    // A new chapter_1 on the server: its copies are cleared and it alone is fetched again.
    Restart();
    const auto fresh = engine::Bundle::Pack("chapter_1", {{"chapter_1.txt", {'n', 'e', 'w'}}});
    // The manifest gets the checksum of the new bytes. It differs from the stored one, and that
    // difference is what makes the loader clear its cached copies.
    ReplaceOnServer("Android/8", "chapter_1", fresh, engine::Crc32(fresh));
    Run third = Download({{"chapter_1", 8}, {"pvp_0", 7}});
    EXPECT_EQ(third.completions, 3);
    EXPECT_EQ(content->RequestCount("chapter_1"), 1);
    EXPECT_EQ(content->RequestCount("pvp_0"), 0);
    EXPECT_EQ(StoredCrc("chapter_1"), std::to_string(engine::Crc32(fresh)));
    EXPECT_EQ(AssetBundleManager::GetAsset<TextAsset>("chapter_1", "chapter_1")->text(), "new");
    // The old copy is gone and not merely passed over: only the new version is left.
    EXPECT_EQ(AssetBundleManager::Cache().CachedVersionCount("chapter_1"), 1);
    EXPECT_EQ(EventNames("bundle_downloaded"), (std::vector<std::string>{"chapter_1"}));
}

TEST_F(LoaderTest, MissingManifestStillFetchesTheBundle) {
    // Without a manifest there is no checksum to compare or store, and the loader goes on to the
    // bundle instead of reporting an error.
    content->FailFile("pvp_0.manifest", 404);
    Run run = Download({{"pvp_0", 7}});
    EXPECT_EQ(run.completed, (std::vector<int>{0}));
    EXPECT_TRUE(run.errors.empty());
    EXPECT_EQ(StoredCrc("pvp_0"), "<none>");
    EXPECT_TRUE(AssetBundleManager::IsLoadAssetBundle("pvp_0"));
}

// The manifest's checksum drives the cache only: an intact bundle whose manifest names another checksum
// loads and the checksum is remembered (it was refused as "CRC Mismatch"); a bundle damaged on the way is
// refused by its own container checks and is not cached.
TEST_F(LoaderTest, ManifestChecksumDrivesTheCacheOnly) {
    std::ofstream(serverRoot / "AssetBundles/Android/7/pvp_0.manifest") << "ManifestFileVersion: 0\nCRC: 12345\n";
    Run intact = Download({{"pvp_0", 7}});
    EXPECT_TRUE(intact.errors.empty());
    EXPECT_EQ(intact.completed, (std::vector<int>{0}));
    EXPECT_TRUE(AssetBundleManager::IsLoadAssetBundle("pvp_0"));
    EXPECT_EQ(StoredCrc("pvp_0"), "12345");

    content->DamageFile("chapter_1");
    Run damaged = Download({{"chapter_1", 8}}, true);
    ASSERT_EQ(damaged.errors.size(), 1u);
    // The text found shows that the refusal came from opening the damaged bytes, not from the
    // transfer.
    EXPECT_NE(damaged.errors[0].second.find("no bundle"), std::string::npos) << damaged.errors[0].second;
    EXPECT_TRUE(damaged.completed.empty());
    EXPECT_EQ(damaged.completions, 0);
    EXPECT_FALSE(AssetBundleManager::IsLoadAssetBundle("chapter_1"));
    // Had the damaged bytes been cached, a later start could have read them again without asking
    // the server.
    EXPECT_EQ(AssetBundleManager::Cache().CachedVersionCount("chapter_1"), 0);
    EXPECT_EQ(EventNames("bundle_failed"), (std::vector<std::string>{"chapter_1"}));
}

// The bundles' memory budget at its edge, for a plain and an enciphered shipped bundle: where the room
// left is exactly the bundle's size it loads and fills the budget; one byte less and it is refused with
// the budget as the reason (the enciphered one was reported as "could not be deciphered").
TEST_F(LoaderTest, BundleThatExactlyFillsTheBudgetLoadsOneByteMoreIsRefused) {
    struct Row {
        const char* name;
        int folder;
    };
    for (const Row row : {Row{"pvp_0", 7}, Row{"l2xxieojdx", 1}}) {
        SCOPED_TRACE(row.name);
        Restart();
        // The budget set for the previous row would still apply here, and the bundle's size has to
        // be measured under the default one.
        engine::Settings::Erase(engine::Bundle::kBudgetSetting);
        const uint64_t before = engine::Bundle::LoadedBytes();
        Download({{row.name, row.folder}});
        // The size is taken as the budget counts it, by the change in LoadedBytes, and not from
        // the length of the file.
        const uint64_t size = engine::Bundle::LoadedBytes() - before;
        ASSERT_GT(size, 0u);
        // The setting is in whole mebibytes, so this takes the smallest number strictly above the
        // size. A size of 1,500,000 gives 1 + 1 = 2, a budget of 2,097,152 bytes.
        engine::Settings::Set(engine::Bundle::kBudgetSetting, std::to_string(size / (1 << 20) + 1));
        for (const uint64_t short_ : {0u, 1u}) {
            SCOPED_TRACE(short_ ? "one byte short" : "exactly the room");
            // Unloads the bundle measured above, or the one from the previous round; otherwise it
            // would count against the budget and already be in the table.
            Restart();
            // Stands for the bundles already loaded: it leaves size - short_ bytes of the budget.
            const uint64_t held = engine::Bundle::BudgetBytes() - engine::Bundle::LoadedBytes() - (size - short_);
            // With the size of 1,500,000 and nothing else loaded, the filler takes 597,152 bytes
            // for the exact fit and 597,153 for the round that is one byte short. It is kept in a
            // local because the sum only works while it stays loaded.
            const auto filler = engine::Bundle::LoadFromMemory(
                engine::Bundle::Pack("filler", {{"filler.bin", std::vector<uint8_t>(held, 0)}}), "filler");
            ASSERT_TRUE(filler);
            Run run = Download({{row.name, row.folder}}, short_ != 0);
            EXPECT_EQ(AssetBundleManager::IsLoadAssetBundle(row.name), short_ == 0);
            if (short_ == 0) {
                EXPECT_TRUE(run.errors.empty());
                // Equality also shows that the filler counts with its content alone; container
                // overhead would have pushed the sum over the budget.
                EXPECT_EQ(engine::Bundle::LoadedBytes(), engine::Bundle::BudgetBytes());
            } else {
                ASSERT_EQ(run.errors.size(), 1u);
                EXPECT_NE(run.errors[0].second.find("budget"), std::string::npos) << run.errors[0].second;
                EXPECT_EQ(EventNames("bundle_failed"), (std::vector<std::string>{row.name}));
            }
        }
    }
}

TEST_F(LoaderTest, FailedMiddleBundleEndsTheRequest) {
    content->FailFile("chapter_2", 500);
    Run run = Download({{"chapter_1", 8}, {"chapter_2", 8}, {"pvp_0", 7}}, true);
    EXPECT_EQ(run.completed, (std::vector<int>{0}));
    ASSERT_EQ(run.errors.size(), 1u);
    // The index is the position in the request, so 1 means chapter_2.
    EXPECT_EQ(run.errors[0].first, 1);
    EXPECT_EQ(run.completions, 1);  // after the first bundle only
    EXPECT_EQ(content->RequestCount("pvp_0"), 0);
    // Not even the manifest is asked for: the request ends at the failure instead of moving on to
    // the next entry. chapter_1, loaded before it, stays registered.
    EXPECT_EQ(content->RequestCount("pvp_0.manifest"), 0);
    EXPECT_EQ(EventNames("bundle_failed"), (std::vector<std::string>{"chapter_2"}));
    EXPECT_EQ(AssetBundleManager::GetAllAssetBundleName(), (std::vector<std::string>{"chapter_1"}));
}

TEST_F(LoaderTest, CacheBreakerAndAddresses) {
    // The breaker is the fixture's fixed time, 2026-12-26 10:00:00, written as fourteen digits. It
    // is joined with "?" here and with "&" below, where the address already has a query.
    EXPECT_EQ(AssetBundleManager::AppendCacheBreaker("http://h/AssetBundles/Android/8/x"),
              "http://h/AssetBundles/Android/8/x?t=20261226100000");
    EXPECT_EQ(AssetBundleManager::AppendCacheBreaker("http://h/get?f=x"),
              "http://h/get?f=x&t=20261226100000");

    Download({{"pvp_0", 7}});
    const auto requests = content->Requests();
    const auto queries = content->Queries();
    ASSERT_EQ(requests.size(), 2u);
    // The manifest has to come first, since its checksum decides what happens to the cached copy
    // before the bundle is requested.
    EXPECT_EQ(requests[0], "/AssetBundles/Android/7/pvp_0.manifest");
    EXPECT_EQ(requests[1], "/AssetBundles/Android/7/pvp_0");
    EXPECT_EQ(queries[0], "t=20261226100000");
    // Compares the date and the hour but not the minutes and seconds, because frames pass between
    // the two requests.
    EXPECT_EQ(queries[1].rfind("t=2026122610", 0), 0u);

    // The first address stays for the life of the loader.
    AssetBundleManager::Initialize("http://elsewhere/", 2);
    EXPECT_EQ(AssetBundleManager::AssetBundleDirectoryURL(), AndroidBase());
    EXPECT_EQ(AssetBundleManager::Version(), 1u);
}

TEST_F(LoaderTest, ManifestChecksumLine) {
    // 4294967295 is the largest 32-bit value; one more gives no checksum instead of wrapping to 0.
    // Spaces and a carriage return around the number are accepted, but letters after the digits
    // spoil the whole number.
    const std::vector<std::pair<std::string, std::optional<uint32_t>>> cases = {
        {"ManifestFileVersion: 0\nCRC: 3337378387\nAssets:\n", 3337378387u},
        {"CRC:   42  \r\nHashes:", 42u},
        {"CRC: 4294967295", 4294967295u},
        {"CRC: 4294967296\n", std::nullopt},
        {"CRC: \n", std::nullopt},
        {"CRC: 12ab\n", std::nullopt},
        {"no checksum here", std::nullopt},
    };
    for (const auto& [text, want] : cases)
        EXPECT_EQ(AssetBundleManager::ParseManifestCrc(text), want) << text;
}

TEST_F(LoaderTest, LookupsBeforeAndAfterLoading) {
    // Lookups made too early give an empty result, so callers can ask without first checking the
    // loader's state.
    EXPECT_FALSE(AssetBundleManager::GetAsset<Sprite>("sniperrifle_0", "GunImage"));  // not initialised
    EXPECT_FALSE(AssetBundleManager::IsLoadAssetBundle("sniperrifle_0"));
    AssetBundleManager::Initialize(AndroidBase(), 1);
    EXPECT_FALSE(AssetBundleManager::GetAsset<Sprite>("sniperrifle_0", "GunImage"));  // not loaded
    Download({{"sniperrifle_0", 8}});
    EXPECT_TRUE(AssetBundleManager::GetAsset<Sprite>("sniperrifle_0", "GunImage"));
    // The name exists in the bundle, but as a prefab. A lookup must match both name and type, as
    // the next one does.
    EXPECT_FALSE(
        AssetBundleManager::GetAsset<Sprite>("sniperrifle_0", "UI_SniperRifle_T0-0"));  // not an image
    auto prefab = AssetBundleManager::GetAsset<PrefabAsset>("sniperrifle_0", "UI_SniperRifle_T0-0");
    ASSERT_TRUE(prefab);
    engine::GameObject* go = prefab->Instantiate();
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->Name(), "UI_SniperRifle_T0-0");
}

// The same bundle asked for by two requests at once: the second cannot enter the table.
TEST_F(LoaderTest, SameBundleTwiceAtOnceFailsTheLaterRequest) {
    AssetBundleManager::Initialize(AndroidBase(), 1);
    auto entry = std::make_shared<GameAssetBundleData>("pvp_0", 7, 1);
    int complete = 0;
    std::vector<std::string> errors;
    // The handler writes to locals by reference, so the test has to wait for both answers before
    // it returns.
    auto handler = [&](float, int32_t, bool c, const std::string& e) {
        if (c) ++complete;
        if (!e.empty()) errors.push_back(e);
    };
    AssetBundleManager::DownloadAssetBundle(entry, handler);
    AssetBundleManager::DownloadAssetBundle(entry, handler);
    // Success and failure together make 2, whichever request is answered first. The wait would not
    // end if one of them went unanswered.
    ASSERT_TRUE(StepUntil([&] { return complete + errors.size() == 2; }));
    EXPECT_EQ(complete, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("already loaded"), std::string::npos);
}

TEST_F(LoaderTest, ScenesAndTemplatesOfLoadedBundlesAreDocumentSources) {
    // Turns document text into the byte vector that Pack takes.
    auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    const auto bundle = engine::Bundle::Pack(
        "chapter_9", {{"Mission_09_Normal_001.json",
                       text(R"({"name": "Mission_09_Normal_001", "objects": [{"name": "Mission_X"}]})")},
                      {"PopUpPools/UI_FromBundle.json", text(R"({"object": {"name": "UI_FromBundle"}})")}});
    ReplaceOnServer("Android/8", "chapter_9", bundle, engine::Crc32(bundle));
    // Checked before the download, so that finding the template afterwards can only be due to the
    // bundle.
    EXPECT_FALSE(engine::Resources::Exists("PopUpPools/UI_FromBundle"));
    Download({{"chapter_9", 8}});
    // Scenes and templates are asked for without ".json". The template keeps its folder as part of
    // its name, the scene stands at the top of the bundle.
    auto load = engine::SceneManager::LoadScene("Mission_09_Normal_001");
    ASSERT_TRUE(StepUntil([&] { return load->IsDone(); }));
    EXPECT_FALSE(load->HasError()) << load->Error();
    EXPECT_NE(engine::GameObject::Find("Mission_X"), nullptr);
    engine::GameObject* screen = engine::Resources::Instantiate("PopUpPools/UI_FromBundle");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Name(), "UI_FromBundle");
}

// A separate suite name for the enciphered bundles; the helpers are those of LoaderTest.
class DecipherTest : public LoaderTest {};

TEST_F(DecipherTest, MarkedBundleIsDecipheredBeforeItEntersTheTable) {
    Download({{"l2xxieojdx", 1}});
    auto bundle = AssetBundleManager::FindBundle("l2xxieojdx");
    ASSERT_TRUE(bundle);
    // The marker belongs to the outer container. Its absence shows that the table holds the
    // deciphered inner bundle.
    EXPECT_FALSE(bundle->Contains(std::string(AssetBundleManager::CRYPTO_SIGN) + "l2xxieojdx"));
    auto table = AssetBundleManager::GetAsset<TextAsset>("l2xxieojdx", "l2xxieojdx");
    ASSERT_TRUE(table);
    EXPECT_NE(table->text().find("Checking the latest game data..."), std::string::npos);
    EXPECT_EQ(EventNames("bundle_loaded"), (std::vector<std::string>{"l2xxieojdx"}));

    // An unmarked bundle with a text asset named like itself is registered as received.
    Download({{"chapter_1", 8}});
    EXPECT_EQ(AssetBundleManager::GetAsset<TextAsset>("chapter_1", "chapter_1")->text(),
              "Chapter 1 content\n");
}

TEST_F(DecipherTest, WrongPasswordRegistersNothing) {
    // Set before the download, as the password is needed while the bundle is being loaded. The
    // fixture's TearDown erases it again.
    engine::Settings::Set("content.cipherPassword", "not the shipped password");
    Run run = Download({{"l2xxieojdx", 1}}, true);
    ASSERT_EQ(run.errors.size(), 1u);
    EXPECT_TRUE(run.completed.empty());
    // The outer container arrived intact, but it must not be registered in place of the inner one
    // when deciphering fails.
    EXPECT_FALSE(AssetBundleManager::IsLoadAssetBundle("l2xxieojdx"));
    EXPECT_EQ(EventNames("bundle_failed"), (std::vector<std::string>{"l2xxieojdx"}));
}

// The marker is looked up by the bundle's own name; the table takes the catalogue's name.
TEST_F(DecipherTest, MarkerFollowsTheBundlesOwnName) {
    // The inner bundle has an asset the outer one lacks, so finding "inside" tells which of the
    // two was registered.
    const std::vector<uint8_t> inner = engine::Bundle::Pack("real", {{"inside.txt", {'o', 'k'}}});
    const auto payload = *AESCryption::Encryption(inner);
    struct Case {
        std::string file, ownName, marker;
        bool deciphered;
    };
    // In both cases the file name differs from the bundle's own name. For alias_a the marker names
    // "real" and the payload is opened; for alias_b it names the file, so the bundle is registered
    // as received.
    const std::vector<Case> cases = {
        {"alias_a", "real", "____cryptosign____real.txt", true},
        {"alias_b", "real", "____cryptosign____alias_b.txt", false},
    };
    for (const Case& c : cases) {
        // The marker's content is empty, since its name alone is the sign. The enciphered payload
        // is stored under the bundle's own name.
        const auto outer = engine::Bundle::Pack(c.ownName, {{c.marker, {}}, {c.ownName + ".bytes", payload}});
        ReplaceOnServer("Android/1", c.file, outer, engine::Crc32(outer));
        Download({{c.file, 1}});
        auto bundle = AssetBundleManager::FindBundle(c.file);
        ASSERT_TRUE(bundle) << c.file;
        EXPECT_EQ(bundle->Contains("inside"), c.deciphered) << c.file;
    }
}

TEST(AESCryptionTest, RoundTripAndKeyBeforeIv) {
    // 1000 bytes are 31 blocks of 32 and 8 bytes more, so the round trip also covers a last block
    // that is not full.
    std::vector<uint8_t> data(1000);
    // The cast keeps the low byte: for i = 9, 9 * 31 = 279 becomes 23.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 31);
    auto enc = AESCryption::Encryption(data);
    ASSERT_TRUE(enc);
    EXPECT_NE(*enc, data);
    EXPECT_EQ(*AESCryption::Decryption(*enc), data);

    // Enciphered with key and IV swapped: must not give the data back.
    auto config = *AESConfig::Load();
    // Derives 64 bytes in one run, enough for a 32-byte key followed by a 32-byte IV.
    const auto derived =
        engine::Digest::Pbkdf2HmacSha1(config.password, engine::Digest::Bytes(config.salt), 1000, 64);
    // The other way round on purpose: bytes 32 to 63 serve as the key and the first 32 as the IV.
    // A round trip alone would pass with either order, as long as both directions agreed.
    auto swapped = engine::Rijndael::Create(std::span(derived).subspan(32, 32), 32);
    const auto bad = engine::RijndaelCbc::Encrypt(*swapped, std::span(derived).first(32), data);
    auto back = AESCryption::Decryption(bad);
    // Deciphering with the wrong key may fail outright or give other bytes, and both are accepted.
    // The value is read only when there is one.
    EXPECT_TRUE(!back || *back != data);
}

}  // namespace
