#include "Engine/Services/InstanceLock.h"

#include "Engine/Base/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace Engine {

InstanceLock::~InstanceLock() { Release(); }

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : _fd(other._fd), _path(std::move(other._path)), _error(std::move(other._error)) {
    other._fd = -1;
}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        Release();
        _fd = other._fd;
        _path = std::move(other._path);
        _error = std::move(other._error);
        other._fd = -1;
    }
    return *this;
}

bool InstanceLock::Acquire(const std::string& folder) {
    Release();
    _error.clear();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    _path = folder + "/" + FileName;
    int fd = ::open(_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        _error = "Cannot open the lock file " + _path + ": " + std::strerror(errno);
        Log::Error(_error);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        char buf[32] = {};
        const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
        std::string holder = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
        while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
        ::close(fd);
        if (err == EWOULDBLOCK) {
            _error = "Another game is already running on the data folder " + folder +
                     (holder.empty() ? std::string() : " (process " + holder + ")") +
                     "; close it first or start with another --data-dir.";
        } else {
            _error = "Cannot lock " + _path + ": " + std::strerror(err);
        }
        Log::Error(_error);
        return false;
    }
    // Our pid in the file only tells a second game who holds the lock; the flock is the lock.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] ssize_t w = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    _fd = fd;
    return true;
}

void InstanceLock::Release() {
    if (_fd >= 0) {
        // Closing is enough to release it; an explicit unlock would also drop the lock of a
        // parent process that shares this descriptor after a fork.
        ::close(_fd);
        _fd = -1;
    }
}

} // namespace Engine
