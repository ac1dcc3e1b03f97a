// A writer process is killed at random moments while it saves as fast as it can. Every value
// it had reported as written must be there at the next open, the file must never be found
// corrupt, and a transaction of two writes is never found half saved.

#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/TempDirectory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct WriterRun {
    std::vector<int32_t> reported; // values the writer said it had committed, in order
    int status = 0;                // from waitpid
    std::string failure;           // set when the run itself went wrong
};

// Appends every whole value that has arrived; false once the pipe is closed.
bool ReadReports(int fd, std::string& pending, std::vector<int32_t>& reported) {
    char buffer[4096];
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return got < 0 && errno == EINTR;
    pending.append(buffer, static_cast<size_t>(got));
    size_t whole = pending.size() / sizeof(int32_t) * sizeof(int32_t);
    for (size_t at = 0; at < whole; at += sizeof(int32_t)) {
        int32_t value;
        std::memcpy(&value, pending.data() + at, sizeof value);
        reported.push_back(value);
    }
    pending.erase(0, whole);
    return true;
}

// Reads reports until `until`; false when the pipe closed first.
bool ReadUntil(int fd, Clock::time_point until, std::string& pending, std::vector<int32_t>& reported,
               size_t stopAtCount) {
    while (reported.size() < stopAtCount) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) return true;
        pollfd poller{fd, POLLIN, 0};
        if (poll(&poller, 1, static_cast<int>(left)) > 0 && !ReadReports(fd, pending, reported)) return false;
    }
    return true;
}

WriterRun RunWriterUntilKilled(const fs::path& dir, const char* mode, std::chrono::milliseconds writingTime) {
    WriterRun run;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        run.failure = "pipe failed";
        return run;
    }
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        execl(PR_STORE_WRITER_PATH, PR_STORE_WRITER_PATH, dir.c_str(), mode, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        run.failure = "fork failed";
        return run;
    }

    std::string pending;
    // The kill is timed from the first committed write, so that start-up does not eat the window.
    bool open = ReadUntil(fds[0], Clock::now() + std::chrono::seconds(10), pending, run.reported, 1);
    if (run.reported.empty())
        run.failure = "the writer reported nothing";
    else if (open)
        open = ReadUntil(fds[0], Clock::now() + writingTime, pending, run.reported, SIZE_MAX);
    if (open) kill(pid, SIGKILL);
    while (ReadReports(fds[0], pending, run.reported)) {
    }
    close(fds[0]);
    waitpid(pid, &run.status, 0);
    if (run.failure.empty() && !(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL))
        run.failure = "the writer stopped by itself, status " + std::to_string(run.status);
    return run;
}

// The writer's mode: single writes, or a pair of writes in one transaction.
class StoreDurability : public ::testing::TestWithParam<bool> {};

TEST_P(StoreDurability, AKilledWriterLosesNoCommittedValue) {
    const bool pair = GetParam();
    TempDirectory dir;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> writingMs(3, 100);

    int32_t saved = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        WriterRun run = RunWriterUntilKilled(dir.Path(), pair ? "pair" : nullptr,
                                             std::chrono::milliseconds(writingMs(random)));
        ASSERT_EQ(run.failure, "");
        // The writer carries on from what the last launch found.
        EXPECT_EQ(run.reported.front(), saved + 1);
        for (size_t i = 1; i < run.reported.size(); ++i)
            ASSERT_EQ(run.reported[i], run.reported[i - 1] + 1);

        Log::Capture log;
        PreferenceStore::OpenResult opened = PreferenceStore::Open(dir.Path());
        ASSERT_TRUE(opened.Ok()) << opened.error;
        EXPECT_EQ(log.ErrorText(), "");
        saved = opened.store->GetInt("Counter");
        // It may have committed one more value than it had time to report.
        EXPECT_GE(saved, run.reported.back());
        EXPECT_LE(saved, run.reported.back() + 1);
        if (pair) {
            ASSERT_EQ(opened.store->GetInt("Mirror"), -saved);
        }
    }
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Writes, StoreDurability, ::testing::Values(false, true), [](const auto& info) {
    return info.param ? "PairsInTransactions" : "SingleWrites";
});

} // namespace
