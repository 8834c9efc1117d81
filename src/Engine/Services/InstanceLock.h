#pragma once
// One game per data folder: an exclusive flock on "velk.lock" in the folder, held for the life of
// the object. A second game started on the same folder fails to take it and must refuse to run;
// the lock goes away by itself when the holder exits or is killed.
#include <string>

namespace Engine {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;

    // Takes the lock on <folder>/velk.lock (the folder is created when missing). Returns false,
    // with a message in error() that says which process holds it, when another holder exists.
    bool Acquire(const std::string& folder);
    void Release();

    const std::string& error() const { return _error; }

    static constexpr const char* FileName = "velk.lock";

private:
    int _fd = -1;
    std::string _path;
    std::string _error;
};

} // namespace Engine
