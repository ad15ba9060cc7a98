// The localization table's language, fallback and key scheme, and the text component on a screen.
#include "content/GameAssetBundleManager.h"
#include "core/data/LocalizationItem.h"
#include "engine/ui/Text.h"
#include "tests/core/data/StoresFixture.h"

// The tests put entries into the localization store, then wake a LocalizationItem that looks its
// key up there and writes to whichever text component shares its object. The store pointers come
// from MakeCore or RestartCore, so one of them has to run before Entry or TextObject is used.
class LocalizationTest : public StoresFixture {
protected:
    // An entry written into the table for this run.
    void Entry(const std::string& key, const std::string& text, int size, int fontIndex) {
        // The entry is filed under the store's current language, which is the one a
        // LocalizationItem's text is looked up in. The remaining fields come straight from the
        // arguments.
        PData_LocalizationItem_v2 item;
        item.Version = 1;
        item.Language = texts->language;
        item.Localization_Key = key;
        item.Localization_Data = text;
        item.Localization_Size = size;
        item.Localization_FontIndex = fontIndex;
        texts->SetData(item);
    }

    // The fold adds one component for each type in Backends, in the order given, before the
    // LocalizationItem joins them.
    template <class... Backends>
    LocalizationItem* TextObject(const std::string& key) {
        engine::GameObject* go = engine::GameObject::Create("Label");
        // The object stays inactive until the key is set, so the item wakes with its key and its
        // text components already in place.
        go->SetActive(false);
        (go->AddComponent<Backends>(), ...);
        auto* item = go->AddComponent<LocalizationItem>();
        item->key = key;
        go->SetActive(true);
        return item;
    }
};

TEST_F(LocalizationTest, KoreanStaysKoreanAndEveryOtherLanguageIsEnglish) {
    struct Case {
        const char* device;
        const char* language;
    };
    for (const Case c : {Case{"Korean", "Korean"}, Case{"English", "English"}, Case{"Japanese", "English"},
                         Case{"French", "English"}}) {
        SCOPED_TRACE(c.device);
        // MakeCore sets the device language before it builds the stores, so each case needs a new
        // core.
        RestartCore(1, c.device);
        EXPECT_EQ(texts->language, c.language);
        EXPECT_EQ(oldTexts->language, c.language);
        auto entry = texts->GetData(texts->language, "LoadingDataCheck_1");
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->Language, c.language);
        EXPECT_FALSE(entry->Localization_Data.empty());
    }
    // Both languages are held in the same table and can be asked for by name, whatever language
    // the last case left active.
    EXPECT_NE(texts->GetData("Korean", "Key_SniperRifle_T0-1_Name")->Localization_Data,
              texts->GetData("English", "Key_SniperRifle_T0-1_Name")->Localization_Data);
}

TEST_F(LocalizationTest, EntriesLieUnderLanguageAndKeyAndAbsentKeysGiveNone) {
    MakeCore();
    // The table is on the disk after the first frame. Its keys are "LocalizationData_", the
    // language and the entry key, with no separator between the last two.
    engine::SaveFile::Table onDisk = OnDisk("L2xXieoJDX.es");
    ASSERT_TRUE(onDisk.contains("LocalizationData_EnglishKey_SniperRifle_T0-1_Name"));
    EXPECT_EQ(texts->GetWeaponName("Key_SniperRifle_T0-1"),
              texts->GetData("English", "Key_SniperRifle_T0-1_Name")->Localization_Data);
    // Asked twice so that a first miss which left an entry behind would show up in the second
    // answer.
    EXPECT_FALSE(texts->GetData("English", "NoSuchText"));
    EXPECT_FALSE(texts->GetData("English", "NoSuchText"));
    // Commas are set every three digits from the right; text that is not a number comes back as it
    // was.
    EXPECT_EQ(LocalizationDataManager_v2::NumberToCommaNumber("1234567"), "1,234,567");
    EXPECT_EQ(LocalizationDataManager_v2::NumberToCommaNumber("12x"), "12x");
}

TEST_F(LocalizationTest, TheTextComponentAppliesTextSizeAndFont) {
    MakeCore();
    // One font index serves both lists: index 1 picks "Font1" for a UI text and "Sdf1" for an SDF
    // text.
    texts->fonts = {"Font0", "Font1"};
    texts->sdfFonts = {"Sdf0", "Sdf1"};
    // The entries must exist before the objects below are made, because the text is applied when
    // the object is activated.
    Entry("Greeting", "Hello", 40, 1);
    Entry("Score", "Score {0} of {1}", 32, 0);

    auto* ui = TextObject<engine::Text>("Greet ing");  // blanks in the key are dropped
    auto* text = ui->GetComponent<engine::Text>();
    EXPECT_EQ(ui->key, "Greeting");
    EXPECT_EQ(text->GetText(), "Hello");
    EXPECT_EQ(text->FontSize(), 40);
    EXPECT_EQ(text->font, "Font1");
    EXPECT_EQ(ui->fontIndex, 1);

    // Both a UI text and a mesh: only the UI text gets it.
    auto* both = TextObject<engine::Text, engine::TextMesh>("Greeting");
    EXPECT_EQ(both->GetComponent<engine::Text>()->GetText(), "Hello");
    EXPECT_EQ(both->GetComponent<engine::TextMesh>()->GetText(), "");

    auto* sdf = TextObject<engine::SdfText>("Greeting");
    EXPECT_EQ(sdf->GetComponent<engine::SdfText>()->GetText(), "Hello");
    EXPECT_EQ(sdf->GetComponent<engine::SdfText>()->font, "Sdf1");
    EXPECT_FLOAT_EQ(sdf->GetComponent<engine::SdfText>()->fontSize, 40.0f);

    // A placeholder text waits for its screen, even when the component applies texts by itself.
    auto* score = TextObject<engine::Text>("Score");
    EXPECT_EQ(score->GetComponent<engine::Text>()->GetText(), "");
    // A missing key changes nothing.
    auto* missing = TextObject<engine::Text>("NoSuchText");
    EXPECT_EQ(missing->GetComponent<engine::Text>()->GetText(), "");
}

TEST_F(LocalizationTest, PlaceholdersAreFilledByTheOwningScreen) {
    MakeCore();
    texts->fonts = {"Font0"};
    Entry("Score", "Score {0} of {1}, {0} again", 32, 0);
    Entry("Rate", "{0} per second", 30, 0);
    Entry("Three", "{0}-{1}-{2}", 30, 0);
    auto* item = TextObject<engine::Text>("Score");
    auto* text = item->GetComponent<engine::Text>();

    // Every occurrence of a placeholder is filled, so 3 lands in both {0} positions. The same call
    // also applies the entry's size.
    item->SetText_UIText(3, 7);
    EXPECT_EQ(text->GetText(), "Score 3 of 7, 3 again");
    EXPECT_EQ(text->FontSize(), 32);
    // The second value also fills a placeholder brought in by the first.
    item->SetText_UIText(std::string("{1}"), std::string("x"));
    EXPECT_EQ(text->GetText(), "Score x of x, x again");
    // The entry is looked up at each call, so changing the key is enough to switch texts. A float
    // is shown with two decimals.
    item->key = "Rate";
    item->SetText_UIText(1.5f);
    EXPECT_EQ(text->GetText(), "1.50 per second");
    item->key = "Three";
    item->SetText_UIText(int64_t{1}, int64_t{2}, int64_t{3});
    EXPECT_EQ(text->GetText(), "1-2-3");
}

TEST_F(LocalizationTest, AKoreanDeviceAddsTheFontPackageOnce) {
    // Japanese falls back to English, so it stands for the devices that need no font package.
    for (const char* device : {"Korean", "Japanese"}) {
        SCOPED_TRACE(device);
        GameAssetBundleManager* bundles = nullptr;
        // The bundle manager has to be on the object before it wakes. The callback runs inside
        // RestartCore, so the pointer is set when the call returns.
        RestartCore(1, device, [&](engine::GameObject* go) { bundles = go->AddComponent<GameAssetBundleManager>(); });
        // Counted after the start, so only what the two checks below add is measured.
        const size_t before = bundles->startAssetBundles.size();
        const size_t doneBefore = bundles->downloadCompleteList.size();
        oldTexts->CheckLocalizationDownload();
        // The second call must find the package already added: a Korean device ends at before + 1,
        // not before + 2.
        oldTexts->CheckLocalizationDownload();
        const bool korean = std::string(device) == "Korean";
        EXPECT_EQ(bundles->startAssetBundles.size(), before + (korean ? 1 : 0));
        EXPECT_EQ(bundles->downloadCompleteList.size(), doneBefore + (korean ? 1 : 0));
        if (korean) {
            EXPECT_EQ(bundles->startAssetBundles.back()->AssetBundleName, "font_kr");
        }
    }
}
