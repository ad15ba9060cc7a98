/*
 * Keeps the login kind and id as two keys of a save file. Getters and setters go through File(),
 * which reopens the file; a change is then written by Sync(), which logs a failure and returns
 * nothing to the caller.
 */
#include "net/SessionManager.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Paths.h"
#include "net/VelkErrorManager.h"

ENGINE_REGISTER_COMPONENT(SessionManager)

engine::SaveFile& SessionManager::File() {
    // Reopened on every access: the file is the only truth.
    file_ = engine::SaveFile::Open(engine::Paths::PersistentDataPath(), savePath);
    if (!file_->OpenError().empty())
        VelkErrorManager::SendLog(VelkErrorManager::ErrorTitle::EasySave2, file_->OpenError());
    return *file_;
}

// Needs file_ to be open, so File() must have run first.
void SessionManager::Sync() {
    std::string error;
    if (!file_->Sync(&error)) VelkErrorManager::SendLog(VelkErrorManager::ErrorTitle::EasySave2, error);
}

std::string SessionManager::GetSessionType() { return File().Load("SessionType").value_or("Guest"); }

void SessionManager::SetSessionType(const std::string& type) {
    File().Save("SessionType", type);
    Sync();
}

std::string SessionManager::GetSessionID() { return File().Load("SessionID").value_or(""); }

void SessionManager::SetSessionID(const std::string& id) {
    File().Save("SessionID", id);
    Sync();
}

void SessionManager::Reset() {
    File().DeleteKey("SessionType");
    // Stays on file_: File() would replace the object that holds the first, still unsynced
    // deletion.
    file_->DeleteKey("SessionID");
    Sync();
}
