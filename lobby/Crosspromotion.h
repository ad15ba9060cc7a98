#pragma once
// The cross-promotion banner: the first entry of the server's promotion list that is for this platform,
// may be shown in this application and fits a Korean player's language; its video, title and store page.
// The list is fetched until one successful reply has been applied.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/platform/VideoPlayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "net/DefineType.h"
#include "net/ProtocolRecords.h"

namespace engine {
template <class T>
class FieldSet;
}

class Crosspromotion : public engine::Component {
public:
    static void Describe(engine::FieldSet<Crosspromotion>& f);

    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::Image> videoImage;
    engine::Ref<engine::GameObject> viewBox;
    engine::Ref<engine::Text> gameTitle;
    bool isLoading = false;
    std::string storeURL;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ShowCrosspromotion();
    void PrepareCompleted(engine::VideoPlayer* player);
    void SetCrosspromotionData(const AdminCrosspromotion_v5& item);
    void Click_Button();
    void Protocol_Crosspromotion_Complete(DefineType::ResponseCode code, const std::string& reply);

    bool CheckPlatform(const AdminCrosspromotion_v5& item) const;
    // A list that is not a JSON array of integers fails the test.
    bool CheckGameID(const AdminCrosspromotion_v5& item) const;
    bool IsKoreanLanguage() const;
    bool CheckLocalization(const AdminCrosspromotion_v5& item) const;

private:
    void ShowPlayer();
};
