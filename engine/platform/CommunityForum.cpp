/*
 * Keeps the forum plug-in's settings and a count of home page openings in file-level variables.
 * Every access takes the same mutex, so calls may come from different threads.
 */
#include "engine/platform/CommunityForum.h"

#include <mutex>

namespace engine {
namespace {
std::mutex g_mutex;
std::string g_userId;
bool g_widgetOnUnload = true;
int g_homeOpened = 0;
}  // namespace

void CommunityForum::SetGameUserId(const std::string& id) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_userId = id;
}

std::string CommunityForum::GameUserId() {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Returned by value: the copy is made while the lock is held, so a later SetGameUserId cannot
    // change it under the caller.
    return g_userId;
}

void CommunityForum::SetWidgetShownOnUnload(bool shown) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_widgetOnUnload = shown;
}

bool CommunityForum::WidgetShownOnUnload() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_widgetOnUnload;
}

void CommunityForum::OpenHome() {
    std::lock_guard<std::mutex> lock(g_mutex);
    ++g_homeOpened;
}

int CommunityForum::HomeOpenCount() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_homeOpened;
}

void CommunityForum::Reset() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_userId.clear();
    // Back to the initial value, which is true rather than false.
    g_widgetOnUnload = true;
    g_homeOpened = 0;
}

}  // namespace engine
