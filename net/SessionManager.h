#pragma once
// The login session (account kind and social id), kept in "VqQdAMziqy.es"; every read goes to the file.
#include <optional>
#include <string>

#include "engine/object/Component.h"
#include "engine/storage/SaveFile.h"

class SessionManager : public engine::Component {
public:
    static constexpr const char* savePath = "VqQdAMziqy.es";

    std::string GetSessionType();
    void SetSessionType(const std::string& type);
    std::string GetSessionID();
    void SetSessionID(const std::string& id);
    void Reset();

private:
    engine::SaveFile& File();
    void Sync();
    std::optional<engine::SaveFile> file_;
};
