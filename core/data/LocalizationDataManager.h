#pragma once
// The older localization side: it holds no texts that are read any more, but supplies the device language
// to the error reporter and the title scene and adds the Korean font package to the start-up downloads.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/ComponentRegistry.h"
#include "net/PDataRecords.h"

class LocalizationDataManager : public engine::Component {
public:
    static constexpr const char* kSavePath = "NzmmCsQIFz.es";

    static void Describe(engine::FieldSet<LocalizationDataManager>& f);

    std::vector<std::string> fonts;
    std::vector<std::string> sdfFonts;
    // "English" or "Korean"; empty until the component wakes.
    std::string language;
    const std::string savePath = kSavePath;
    std::unordered_map<std::string, std::string> bufferData;

    void Awake() override;

    // On a Korean device, adds the font package "font_kr" to the start-up downloads once.
    void CheckLocalizationDownload();
    static std::string NumberToCommaNumber(const std::string& num);

    // The older table, read and written straight through its save file under "LocalizationData_" + key;
    // nothing in the game calls these. A key found absent is remembered as "": the first read gives none,
    // later reads "". Failures of the save file are reported under EasySave2.
    static constexpr const char* kKeyPrefix = "LocalizationData_";
    static constexpr const char* kVersionKey = "LocalizationData_Version";
    std::optional<std::string> GetData(const std::string& key);
    void SetData(const std::string& key, const std::string& data);
    // Entries under Language + Localization_Key, as the field serializer writes them.
    void SetData(const PData_LocalizationItem& data);
    std::optional<PData_LocalizationItem> GetData(const std::string& lang, const std::string& key);
    // The table's version under kVersionKey, then every entry with one bulk write. False when it failed.
    bool SetDatas(const PData_Localization& data);
    // Takes the stored version into StaticSet::LocalizationDataVersion (0 when absent or not a number).
    void LoadLocalizationDataVersion();
};
