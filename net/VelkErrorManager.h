#pragma once
// The error reporter: one fire-and-forget GET per reported failure to the error-log endpoint.
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Component.h"

class VelkErrorManager : public engine::Component {
public:
    enum class ErrorTitle : int {
        None = 0, LoginManager = 1, NetworkManager = 2, AdmobManager = 3, EasySave2 = 11,
    };
    static constexpr const char* kUrlSetting = "net.errorLogUrl";
    static constexpr const char* kShippedUrl = "http://127.0.0.1:8080/Utils/clientErrorlog.aspx";
    static constexpr const char* kPasswordSetting = "net.errorLogPassword";
    static constexpr const char* kShippedPassword = "k7q2m9x4v1c8z5n3b6wd";

    static VelkErrorManager* Instance();

    void Awake() override;
    void OnDestroy() override;

    // Sends one report; a report made before the reporter woke is dropped (logged). Never fails its caller.
    static void SendLog(ErrorTitle errorTitle, const std::string& errorLog,
                        const std::optional<std::vector<std::string>>& errorHint = std::nullopt);

    // The ten strings of a report, in order.
    std::vector<std::string> BuildRecord(ErrorTitle errorTitle, const std::string& errorLog,
                                         const std::vector<std::string>& hints) const;
    static std::string TitleName(ErrorTitle title);
    // What the reporter sent since it woke (the record's JSON text each).
    const std::vector<std::string>& SentRecords() const { return sent_; }

private:
    void Send(ErrorTitle errorTitle, const std::string& errorLog, const std::vector<std::string>& hints);
    std::vector<std::string> sent_;
};
