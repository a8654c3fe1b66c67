/*
 * Gives tests a scratch folder that mkdtemp creates and the destructor removes even when a test
 * left read-only entries. It also runs shell commands through popen, reads and writes whole files
 * as raw bytes, and quotes text for a POSIX shell so paths can be spliced into command lines.
 */
#include "support/TempDir.h"

#include <unistd.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir() {
    // mkdtemp replaces the XXXXXX in place, so pattern holds the created folder's name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "varnoke-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overloads report failure in ec instead of throwing, which keeps the
    // destructor from throwing.
    std::error_code ec;
    // Restore write permission in case a test took it away.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    // Owner permissions are restored on each entry so remove_all can enter and empty read-only
    // subfolders.
    for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ec)) {
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(path_, ec);
}

CommandResult RunCommand(const std::string& commandLine) {
    CommandResult result;
    // stderr is redirected into the pipe, so output holds both streams interleaved.
    const std::string full = commandLine + " 2>&1";
    FILE* pipe = popen(full.c_str(), "r");
    if (pipe == nullptr) {
        // If popen fails, the result keeps exitCode -1 and an empty output.
        return result;
    }
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.output.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    // A command ended by a signal reports -1 rather than a status.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string OpenSslCli() {
    return ShellQuote(VARNOKE_OPENSSL_CLI);
}

std::string ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ShellQuote(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'') {
            // Each quote closes the quoted run, adds an escaped quote and reopens, so it's becomes
            // 'it'\''s'.
            out += "'\\''";
        } else {
            out.push_back(c);
        }
    }
    out += "'";
    return out;
}

}  // namespace testsupport
