#pragma once
// Root of the data-loader scene: fetches the start-up bundles, asks the server for three balance
// values and moves on to the title scene.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
template <class T>
class FieldSet;
}

class DownloadProgressBar;

class DataLoader : public engine::Component {
public:
    engine::Ref<DownloadProgressBar> downloadProgressBar;

    // The balance values asked of the server, in the order their reply entries are read.
    static constexpr const char* kServerBalanceKeys[3] = {"ArmoryMenuSaleGun", "ArmoryMenuSalePercentage",
                                                          "Daily_AD_Video_CountLimit"};

    void Start() override;
    void ManagedStart();
    void OnCompletedDownloadFiles();
    void GetServerBalanceDatas();
    void MoveNextScene();
    void OnFailedDownload();
    void OnNotConnectedNetwork();

    // The reply to the balance-values request.
    void OnServerBalanceData(int responseCode, const std::string& json);

    static void Describe(engine::FieldSet<DataLoader>& f);
};
