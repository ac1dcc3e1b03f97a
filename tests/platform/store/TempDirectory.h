#pragma once
// A fresh directory under the system's temporary folder, removed with its contents at the end
// of the test. Also reads and writes whole files, for tests that look at the bytes.

#include <filesystem>
#include <string>

class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return path; }

    static std::string ReadFile(const std::filesystem::path& file);
    static void WriteFile(const std::filesystem::path& file, const std::string& bytes);

private:
    std::filesystem::path path;
};
