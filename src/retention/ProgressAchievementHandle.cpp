/*
 * Forwards achievement progress to the package that AchievementsManager supplies. The overloads
 * taking an achievement or a header add the stored countProgress, while those taking an id add 1
 * or the count passed in.
 */
#include "retention/ProgressAchievementHandle.h"

#include "platform/sdk/AchievementsSdk.h"
#include "retention/AchievementsManager.h"

PR_DESCRIBE(ProgressAchievementHandle) {
    // The casts pick one overload each, since the bare member name is ambiguous. The two id forms
    // share a name and differ in parameter count; the header form has a name of its own.
    type.Operation("AddProgress", static_cast<void (ProgressAchievementHandle::*)(int32_t)>(
                                      &ProgressAchievementHandle::AddProgress));
    type.Operation("AddProgress", static_cast<void (ProgressAchievementHandle::*)(int32_t, int32_t)>(
                                      &ProgressAchievementHandle::AddProgress));
    type.Operation("AddProgressByHeader",
                   static_cast<void (ProgressAchievementHandle::*)(const std::string&)>(
                       &ProgressAchievementHandle::AddProgress));
    type.Property("countProgress", &ProgressAchievementHandle::CountProgress);
}

void ProgressAchievementHandle::AddProgress(const AchievementInfo& achievement) {
    AchievementsManager::Package().AddProgress(achievement, countProgress);
}

void ProgressAchievementHandle::AddProgress(const std::string& header) {
    AchievementsManager::Package().AddProgress(std::string_view(header), countProgress);
}

void ProgressAchievementHandle::AddProgress(int32_t id) {
    // This changes later calls too: with countProgress at 5, a header call adds 5, but after this
    // one it adds 1.
    countProgress = 1;
    AchievementsManager::Package().AddProgress(id, 1);
}

void ProgressAchievementHandle::AddProgress(int32_t id, int32_t count) {
    AchievementsManager::Package().AddProgress(id, count);
}
