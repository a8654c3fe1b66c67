/*
 * Answers the free-space question through the machine's file system unless a ScopedFileSystem has
 * installed a fake; CurrentFileSystem returns that fake until its scope ends and the previous one
 * comes back.
 */
#include "platform/FileSystem.h"

namespace platform {
namespace {

const FileSystem*& Installed() {
    static const FileSystem* installed = nullptr;
    return installed;
}

}  // namespace

std::optional<std::uint64_t> SystemFileSystem::AvailableBytes(
    const std::filesystem::path& folder) const {
    std::error_code error;
    const std::filesystem::space_info info = std::filesystem::space(folder, error);
    // std::filesystem::space reports a value it cannot determine as all bits set, so that value is
    // treated like a failed query.
    if (error || info.available == static_cast<std::uintmax_t>(-1)) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(info.available);
}

const FileSystem& CurrentFileSystem() {
    static const SystemFileSystem system;
    const FileSystem* installed = Installed();
    return installed != nullptr ? *installed : system;
}

ScopedFileSystem::ScopedFileSystem(const FileSystem& fileSystem) : previous_(Installed()) {
    Installed() = &fileSystem;
}

ScopedFileSystem::~ScopedFileSystem() {
    Installed() = previous_;
}

}  // namespace platform
