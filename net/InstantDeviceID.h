#pragma once
// Who the player is towards the game server: the game's own device id, the OS device id, the server
// user id and the nickname, kept in "wviWxztIio.es".
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/object/Component.h"
#include "engine/storage/SaveFile.h"

class InstantDeviceID : public engine::Component {
public:
    static constexpr const char* savePath = "wviWxztIio.es";

    std::string deviceID;
    std::string realDeviceID;
    int32_t temporaryUniqueID = -1;
    std::map<std::string, std::string> bufferData;

    void Awake() override;

    void Init();
    std::string GetDeviceID();
    void SetDeviceID();
    std::string GetRealDeviceID();
    std::string GetNickName();
    void SetNickName(const std::string& nickName);
    int32_t GetUniqueID();
    void SetUniqueID(int32_t uniqueID);

private:
    engine::SaveFile& File();
    std::optional<std::string> Read(const char* key);
    void Write(const char* key, const std::string& value);
    std::optional<engine::SaveFile> file_;
};
