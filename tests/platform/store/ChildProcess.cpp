/*
 * Runs a test body in a forked child under a restriction that the test process itself must not
 * keep: no file growth, or no root rights. The child takes on the limit, runs the body and passes
 * the outcome back as its exit status, because failures recorded in its memory never reach the
 * parent.
 */
#include "platform/store/ChildProcess.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

// The "nobody" user and group of Debian.
constexpr uid_t UnprivilegedUser = 65534;
constexpr gid_t UnprivilegedGroup = 65534;
// Must differ from 0 and 1, which the child uses for passed and failed.
constexpr int CannotPrepare = 77;

// The child's exit status: 0 when its part passed, CannotPrepare when it could not take on the
// limit, anything else when it failed.
int RunInChild(const std::function<bool()>& prepare, const std::function<void()>& body) {
    // Text still buffered at the fork would be copied into the child and printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid < 0) {
        ADD_FAILURE() << "fork failed";
        return -1;
    }
    if (pid == 0) {
        if (!prepare()) _exit(CannotPrepare);
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        // _exit skips the parent's exit handlers and flushes nothing, hence the flushes above.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
        ADD_FAILURE() << "waitpid failed";
        return -1;
    }
    if (!WIFEXITED(status)) {
        ADD_FAILURE() << "the child ended with status " << status;
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace

void RunWithFullDisk(const std::function<void()>& body) {
    int status = RunInChild(
        [] {
            // Without this, a write past the limit kills the process instead of failing.
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{0, 0};
            return setrlimit(RLIMIT_FSIZE, &limit) == 0;
        },
        body);
    EXPECT_EQ(status, 0) << "the child's failures are printed above";
}

bool RunUnprivileged(const std::filesystem::path& directory, const std::function<void()>& body) {
    if (geteuid() != 0) {
        body();
        return true;
    }
    std::error_code error;
    if (lchown(directory.c_str(), UnprivilegedUser, UnprivilegedGroup) != 0) return false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory, error))
        if (lchown(entry.path().c_str(), UnprivilegedUser, UnprivilegedGroup) != 0) return false;
    int status = RunInChild(
        [] {
            // Groups go first: after setuid the process may no longer change them.
            return setgroups(0, nullptr) == 0 && setgid(UnprivilegedGroup) == 0 &&
                   setuid(UnprivilegedUser) == 0 && geteuid() == UnprivilegedUser;
        },
        body);
    if (status == CannotPrepare) return false;
    EXPECT_EQ(status, 0) << "the child's failures are printed above";
    return true;
}
