#include "engine/platform/CommunityForum.h"

#include <mutex>

namespace engine {
namespace {
std::mutex g_mutex;
std::string g_userId;
}  // namespace

void CommunityForum::SetGameUserId(const std::string& id) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_userId = id;
}

std::string CommunityForum::GameUserId() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_userId;
}

void CommunityForum::Reset() { SetGameUserId(""); }

}  // namespace engine
