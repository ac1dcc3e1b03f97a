#pragma once
// The notifications waiting for their time, as kept in the preference store under one key
// of the notification service's own: a JSON array, one object per notification. They outlive
// the game: whoever lists or clears them reads the store, not a running game.

#include "platform/sdk/NotificationTypes.h"

#include <string>
#include <vector>

class PreferenceStore;

namespace NotificationSchedule {

inline constexpr const char* Key = "NotificationService.Scheduled";

// The notifications in `text`, in saved order. An unreadable document gives none and an
// unreadable entry is skipped; either sets `problem` to one line saying what was wrong.
std::vector<ScheduledNotification> Parse(const std::string& text, std::string& problem);
std::string Format(const std::vector<ScheduledNotification>& scheduled);

// What `store` holds, as Parse reads it; nothing saved reads as none, without a problem.
std::vector<ScheduledNotification> Saved(const PreferenceStore& store, std::string& problem);

// One line for a listing: id, delivery time (UTC), channel, title and body, tab-separated;
// tabs and line breaks inside the texts become spaces.
std::string Line(const ScheduledNotification& notification);
// "2026-12-24T06:00:00Z".
std::string UtcText(NotificationTime time);

} // namespace NotificationSchedule
