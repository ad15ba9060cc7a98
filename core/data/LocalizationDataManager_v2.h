#pragma once
// The localization table: one entry (text, font size, font index) per language and text key, under
// "LocalizationData_" + language name + key in "L2xXieoJDX.es", filled from the shipped text asset
// "L2xXieoJDX" and replaced from the content bundle. Only Korean and English exist.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/ParsedRows.h"
#include "core/data/StoreFile.h"
#include "engine/data/Json.h"
#include "engine/object/Component.h"
#include "engine/ui/Text.h"

// One entry of the table.
class PData_LocalizationItem_v2 {
public:
    int32_t Version = 0;
    std::string Language;
    std::string Localization_Key;
    std::string Localization_Data;
    int32_t Localization_Size = 0;
    int32_t Localization_FontIndex = 0;
};
ENGINE_JSON_FIELDS(PData_LocalizationItem_v2, Version, Language, Localization_Key, Localization_Data,
                   Localization_Size, Localization_FontIndex)

class PData_Localization_v2_Version_KeyVerion {
public:
    std::string Language;
    std::string Localization_Key;
    int32_t Version = 0;
};
ENGINE_JSON_FIELDS(PData_Localization_v2_Version_KeyVerion, Language, Localization_Key, Version)

class PData_Localization_v2_Version {
public:
    std::vector<PData_Localization_v2_Version_KeyVerion> KeyVersionList;
};
ENGINE_JSON_FIELDS(PData_Localization_v2_Version, KeyVersionList)

// The device language as the game uses it: Korean stays Korean, every other language is English.
std::string LocalizationLanguageOf(const std::string& systemLanguage);

class LocalizationDataManager_v2 : public engine::Component {
public:
    static constexpr const char* kSavePath = "L2xXieoJDX.es";
    static constexpr const char* kKeyPrefix = "LocalizationData_";
    static constexpr const char* kMarkerKey = "DataLocalization";
    static constexpr const char* kVersionKey = "LocalizationData_v2_Version";
    static constexpr const char* kInitPreference = "InitDataLocalization_v2";
    static constexpr const char* kBundleName = "l2xxieojdx";

    LocalizationDataManager_v2();
    static void Describe(engine::FieldSet<LocalizationDataManager_v2>& f);

    // Fonts by Localization_FontIndex: of the UI text and bitmap-font back ends, and of the
    // signed-distance-field back end. Configured with the core object.
    std::vector<std::string> fonts = {"Font_Default"};
    std::vector<std::string> sdfFonts = {"Font_Default_SDF"};
    // "English" or "Korean"; empty until the store wakes.
    std::string language;
    const std::string& LanguageName() const { return language; }
    const std::string localizationTXTKey_v2 = "L2xXieoJDX";
    const std::string& savePath() const { return store_.savePath; }

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // The entry, parsed once per text of the entry (a lobby list asks for every weapon's name).
    std::optional<PData_LocalizationItem_v2> GetData(const std::string& lang, const std::string& key);
    std::optional<std::string> GetData(const std::string& key);
    // The text of weaponKey + "_Name" in the device language ("" when the entry is missing).
    std::string GetWeaponName(const std::string& weaponKey);
    void SetData(const std::string& key, const std::string& data);
    void SetData(const PData_LocalizationItem_v2& data);

    void LoadData();
    void SetAssetBundleData();
    void Commit();
    void Init();

    // Puts fonts[index] on the text; an index outside the list changes nothing.
    void SetFont_UIText(engine::Text* t, int index);
    // For Korean, the font of the downloaded package "font_kr" becomes fonts[0].
    void SetFonts();

    static std::string NumberToCommaNumber(double num);
    static std::string NumberToCommaNumber(const std::string& num);

    bool SetDatas_Fast(const std::vector<PData_LocalizationItem_v2>* data);
    void SetDatas_Low(const std::vector<PData_LocalizationItem_v2>* data);
    std::optional<PData_Localization_v2_Version> GetVersionForProtocolLogin();

    StoreFile& Store() { return store_; }

private:
    struct ParsedItem {
        std::optional<PData_LocalizationItem_v2> item;
        std::string error;
    };
    StoreFile store_;
    ParsedRows<ParsedItem> items_;
};
