// Test helpers shared by the core tests.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// A fresh folder removed with everything in it when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

struct CommandResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// Runs a shell command line and collects its output.
CommandResult RunCommand(const std::string& commandLine);

// The openssl command-line program, quoted for a shell.
std::string OpenSslCli();

std::string ReadFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes);

// Quotes a text for a POSIX shell.
std::string ShellQuote(const std::string& text);

}  // namespace testsupport
