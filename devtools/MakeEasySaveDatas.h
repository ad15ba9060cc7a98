#pragma once
// The development tool that rebuilds the shipped balance and localization tables: placed in the tool scene
// "Tool_MakeEasySaveDatas", it downloads both tables from the data server, writes them into the two stores'
// save files with their bulk writers and copies those files out as the shipped text assets. Nothing in the
// running game uses it.
//
// Settings: "tools.dataServerUrl" (the data server), "net.errorLogPassword" (the data password), and
// "tools.tableOutputFolder", the folder that stands for the project's asset folder (default: "TableBuild"
// in the persistent data folder, never the shipped data). A reply that does not decipher or parse, or
// whose array is empty or holds an entry without its key and value texts or a key twice, changes nothing
// and the log says why; each table's files are replaced only once its whole array has been read and checked. Each written table is
// logged as `table_written` {table, path, entries}. The query holds the password: it is never logged.
#include <memory>
#include <optional>
#include <string>

#include "engine/object/Component.h"
#include "engine/time/Routine.h"

class BalanceDataManager_v2;
class LocalizationDataManager_v2;

class MakeEasySaveDatas : public engine::Component {
  public:
    static constexpr const char* kDataServerSetting = "tools.dataServerUrl";
    static constexpr const char* kOutputFolderSetting = "tools.tableOutputFolder";
    // Whole-request limit of the downloads, in seconds.
    static constexpr const char* kTimeoutSetting = "tools.tableTimeoutSeconds";
    static constexpr int kAppId = 53;

    void Start() override;

    // Both tables' jobs have ended, each written or refused (the runner then ends the tool's run).
    bool Done() const { return jobs_->ended >= 2; }
    // Both tables were written.
    bool AllWritten() const { return jobs_->written >= 2; }
    struct Jobs {
        int ended = 0;
        int written = 0;
    };

    engine::Routine HttpGet_Balance_v2();
    engine::Routine HttpGet_Localization_v2();

    // The request's address for `type` ("balance_v2", "localization_v2"); empty without a data server.
    static std::string RequestUrl(const std::string& type);
    // Where the shipped asset `fileName` is copied.
    static std::string OutputPath(const std::string& fileName);

  private:
    // The stores of the core when it is up, else those beside the tool in its scene.
    BalanceDataManager_v2* Balance();
    LocalizationDataManager_v2* Localization();
    // Shared with the download routines, which may outlive the component.
    std::shared_ptr<Jobs> jobs_ = std::make_shared<Jobs>();
};
