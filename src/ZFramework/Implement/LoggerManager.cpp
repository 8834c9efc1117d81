/*
 * Each level method tests its own switch, builds the line with FormatLine and passes it to the
 * engine log; failed assertions go out as errors. All four switches start off, so nothing is
 * written until one is enabled. The shorter A overloads end in the one with four parameters, which
 * makes the decision.
 */
#include "ZFramework/Implement/LoggerManager.h"

#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"

#include <cstdio>

namespace ZFramework::Implement {

std::string LoggerManager::FormatLine(std::string_view prefix, std::string_view type, std::string_view message,
                                      const std::vector<FormatArg>& args) const {
    std::tm tm{};
    if (_clock) {
        tm = _clock();
    } else {
        Engine::CalendarDate d = Engine::Clock::LocalDate();
        // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
        tm.tm_year = d.year - 1900;
        tm.tm_mon = d.month - 1;
        tm.tm_mday = d.day;
        tm.tm_hour = d.hour;
        tm.tm_min = d.minute;
        tm.tm_sec = d.second;
    }
    char stamp[48];
    // This undoes the std::tm offsets: month 2 prints as 03 and year 124 % 100 as 24. The hour is
    // not padded, giving for example 03/05/24 9:07:02.
    std::snprintf(stamp, sizeof stamp, "%02d/%02d/%02d %d:%02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    std::string text;
    text.reserve(prefix.size() + 40 + message.size());
    text.append(prefix).append(stamp).append(" [ZFrameLogger] ").append(type).append(": ").append(message);
    return FormatComposite(text, args);
}

void LoggerManager::I(std::string_view message, const std::vector<FormatArg>& args) {
    // Testing the switch first spares a disabled level the clock read and the formatting.
    if (!_enableLogInfo) return;
    Engine::Log::Info(FormatLine("", "INFO ", message, args));
}

void LoggerManager::W(std::string_view message, const std::vector<FormatArg>& args) {
    if (!_enableLogWarning) return;
    Engine::Log::Warning(FormatLine("!!! ", "WARNING", message, args));
}

void LoggerManager::E(std::string_view message, const std::vector<FormatArg>& args) {
    if (!_enableLogError) return;
    Engine::Log::Error(FormatLine("***", "ERROR", message, args));
}

// A ready-made vector selects the non-template overload, which wins over the variadic one that
// would wrap the vector in a FormatArg.
void LoggerManager::A(bool condition) { A(condition, false, "FAIL", std::vector<FormatArg>{}); }

void LoggerManager::A(bool condition, std::string_view failString, const std::vector<FormatArg>& args) {
    A(condition, false, failString, args);
}

void LoggerManager::A(bool condition, bool /*pauseOnFail*/, std::string_view failString,
                      const std::vector<FormatArg>& args) {
    if (!_enableLogAssert || condition) return;
    // Pausing on a failed assertion is an editor facility; the desktop build only writes the line.
    Engine::Log::Error(FormatLine("*** ", "ASSERT", failString, args));
}

} // namespace ZFramework::Implement
