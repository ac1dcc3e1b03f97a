#pragma once
// Runs part of a test in a forked child that works under a limit the test process must not
// take on itself: no file may grow (a full disk), or no power over file permissions (root's
// tests of read-only files and folders). The child's failed expectations are printed by the
// child and fail the calling test.

#include <filesystem>
#include <functional>

// Every write that would make a file grow fails (RLIMIT_FSIZE of 0), as on a full disk.
void RunWithFullDisk(const std::function<void()>& body);

// Runs `body` as a user bound by file permissions: in a child that gives up root, after handing
// `directory` (and everything in it) to that user; without root, in this process. False when
// root could not give up its powers, so the caller skips.
bool RunUnprivileged(const std::filesystem::path& directory, const std::function<void()>& body);
