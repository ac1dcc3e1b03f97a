#pragma once
// Opening web and store links outside the game: the desktop's opener (xdg-open) shows them in
// the browser or the store app, started without a shell and detached from the game, which
// never waits for it.
//
// Only http, https and market links are opened (the scheme in any case, no control characters
// anywhere); anything else is named in the error log and dropped. Who opens an accepted link
// is a slot of the running engine: by default xdg-open in a window and a line in the plain log
// when headless or when PEDAL_RUSH_NO_BROWSER is set (to anything but 0): a headless run never
// starts a browser, and a run in a window can be kept from it. Tests put their own launcher there.

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace Application {
inline constexpr const char* NoBrowserVariable = "PEDAL_RUSH_NO_BROWSER";
// Hands `url` to the launcher when it is a link the game opens; false (logged) otherwise, or
// when the launcher could not start.
bool OpenUrl(const std::string& url);
// Whether OpenUrl would hand `url` on.
bool IsOpenableUrl(std::string_view url);

// Opens an accepted link; returns whether it started.
using UrlLauncher = std::function<bool(const std::string& url)>;
// Replaces the running engine's launcher; an empty one puts the default back.
void SetUrlLauncher(UrlLauncher launcher);

// Starts `argv[0]` (looked up on PATH) with exactly these arguments, no shell, in a session of
// its own with standard input and output on /dev/null. A thread of the game's reaps it when it
// ends, so it never stays a zombie. The child's id, or -1 with the reason in `why`.
pid_t SpawnDetached(const std::vector<std::string>& argv, std::string& why);
} // namespace Application
