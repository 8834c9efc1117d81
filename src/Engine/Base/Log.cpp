/*
 * Sends each line to standard error, the log file and the listeners, in that order, each of them
 * optional. They share one LogState, and LogCapture is simply a listener that stores what it gets.
 * Only lines in the file carry a time stamp, taken from Clock, so a frozen clock shows there.
 */
#include "Engine/Base/Log.h"

#include "Engine/Base/Clock.h"

#include <cstdio>
#include <map>

namespace Engine {
namespace {

struct LogState {
    FILE* file = nullptr;
    bool toStderr = true;
    int nextId = 1;
    std::map<int, Log::Listener> listeners;
    ~LogState() {
        if (file) std::fclose(file);
    }
};

LogState& State() {
    // Made on first use, so logging also works from static initialisers, whatever order they run
    // in.
    static LogState state;
    return state;
}

} // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
    case LogType::Info: return "info";
    case LogType::Warning: return "warning";
    case LogType::Error: return "error";
    }
    return "?";
}

void Log::Write(LogType type, std::string_view text) {
    LogState& s = State();
    if (s.toStderr) {
        // A string_view need not end in a zero byte, so its length goes along as the precision.
        std::fprintf(stderr, "[%s] %.*s\n", LogTypeName(type), static_cast<int>(text.size()), text.data());
    }
    if (s.file) {
        char stamp[40];
        CalendarDate d = Clock::LocalDate();
        std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year, d.month, d.day, d.hour,
                      d.minute, d.second, d.millisecond);
        std::fprintf(s.file, "%s [%s] %.*s\n", stamp, LogTypeName(type), static_cast<int>(text.size()), text.data());
        // Flushed at every line, so that a crash does not lose lines still held in the buffer.
        std::fflush(s.file);
    }
    if (!s.listeners.empty()) {
        LogLine line{type, std::string(text)};
        // A listener may remove itself while we go through them.
        auto copy = s.listeners;
        // A listener removed during this loop still gets the current line; one added gets the
        // next.
        for (auto& [id, fn] : copy) fn(line);
    }
}

bool Log::SetFile(const std::string& path) {
    LogState& s = State();
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    if (!s.file) {
        std::fprintf(stderr, "[error] cannot open log file %s\n", path.c_str());
        return false;
    }
    return true;
}

void Log::SetStderr(bool on) { State().toStderr = on; }

int Log::AddListener(Listener listener) {
    LogState& s = State();
    // Ids are not reused, so removing an old one again cannot hit a newer listener.
    int id = s.nextId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) { State().listeners.erase(id); }

LogCapture::LogCapture() {
    // The listener holds this object's address, so the destructor must remove it.
    _id = Log::AddListener([this](const LogLine& line) { _lines.push_back(line); });
}

LogCapture::~LogCapture() { Log::RemoveListener(_id); }

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& l : _lines)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogType type, std::string_view fragment) const {
    for (const auto& l : _lines)
        if (l.type == type && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace Engine
