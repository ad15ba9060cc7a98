#include "core/GameUtils.h"
#include "core/data/UserSecureDataManager.h"

void UserSecureDataManager::CommitToServer() {
    GameUtils::Log("CommitToServer () = " + std::to_string(updateKeyList ? updateKeyList->size() : 0));
    if (!updateKeyList || updateKeyList->empty()) return;
}

void UserSecureDataManager::OnUserDataReply(int, const std::optional<std::string>&) {}
