#pragma once
// The engine's diagnostic log: info, warning and error lines to standard error and to a log file
// in the data folder. Tests capture lines instead of (or besides) writing them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogType { Info, Warning, Error };

const char* LogTypeName(LogType type);

struct LogLine {
    LogType type;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogType::Info, text); }
    static void Warning(std::string_view text) { Write(LogType::Warning, text); }
    static void Error(std::string_view text) { Write(LogType::Error, text); }
    static void Write(LogType type, std::string_view text);

    // Appends every line to this file too (created if missing); empty path closes it.
    // Returns false (and logs to standard error) when the file cannot be opened.
    static bool SetFile(const std::string& path);
    static void SetStderr(bool on);

    // Every line also goes to the listener; returns an id for RemoveListener.
    using Listener = std::function<void(const LogLine&)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

// Collects lines for the lifetime of the object (tests); stderr output stays as configured.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return _lines; }
    bool Contains(std::string_view fragment) const;
    bool Contains(LogType type, std::string_view fragment) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<LogLine> _lines;
    int _id;
};

} // namespace Engine
