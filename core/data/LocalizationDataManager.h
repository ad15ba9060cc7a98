#pragma once
// The older localization side: it holds no texts that are read any more, but supplies the device language
// to the error reporter and the title scene and adds the Korean font package to the start-up downloads.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/ComponentRegistry.h"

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
};
