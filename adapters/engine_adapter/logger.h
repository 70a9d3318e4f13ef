#pragma once

#include <array>
#include <atomic>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/event.h"

namespace adapter {

enum class LogLevel : uint32_t { Error = 1, Warning = 2, Information = 3, Trace = 4 };

/// The log files of the driver, the engine adapter, the driver's setup and the sensor adapter.
constexpr std::array<std::string_view, 4> kLogPaths{
    R"(D:\QvxWbfLogs\WbdiDriverLog.log)",
    R"(D:\QvxWbfLogs\EngineAdapterLog.log)",
    R"(D:\QvxWbfLogs\DriverSetupLog.log)",
    R"(D:\QvxWbfLogs\SensorAdapterLog.log)",
};
constexpr std::string_view kEngineAdapterLogPath = kLogPaths[1];

/// The process-wide logger. Every slot reports to it, but it opens no file and writes nothing.
class CPrintLogToFile {
public:
    /// Constructed on first use, safely between threads, and destroyed when the library is unloaded.
    static CPrintLogToFile& GetInstance();

    virtual ~CPrintLogToFile();

    void SetPath(std::string_view path) { m_path = path; }
    /// Back to Trace, the level that the logger starts with.
    void SetLevel() { m_level = LogLevel::Trace; }
    void Open() {}
    void Close();

    /// `format` and what follows it are as for printf.
    void Log(LogLevel /*level*/, const char* /*function*/, int /*line*/, const char* /*format*/, ...) {}

private:
    CPrintLogToFile() = default;

    std::string m_path{kLogPaths[0]};
    std::FILE* m_stream = nullptr;
    LogLevel m_level = LogLevel::Trace;
    platform::Event m_streamGuard = platform::Event::autoResetSignalled();
};

/// Set by the library's entry routine; null before that and once the logger is gone.
extern std::atomic<CPrintLogToFile*> g_pLogger;

/// A printf format that knows the function and the line where it was written.
struct LogText {
    LogText(const char* text, const char* caller = __builtin_FUNCTION(), int callerLine = __builtin_LINE())
        : format{text}, function{caller}, line{callerLine} {}

    const char* format;
    const char* function;
    int line;
};

template <typename... Args>
void log(LogLevel level, const LogText& text, Args... args) {
    if (CPrintLogToFile* logger = g_pLogger)
        logger->Log(level, text.function, text.line, text.format, args...);
}

/// Logs why a call fails, and gives back its result.
template <typename... Args>
HRESULT fail(HRESULT result, const LogText& why, Args... args) {
    log(LogLevel::Error, why, args...);
    return result;
}

/// Logs the entry into a function now, and the exit from it at the end of the scope.
class CallTrace {
public:
    CallTrace(const LogText& entry, const LogText& exit) : m_exit{exit} { log(LogLevel::Trace, entry); }
    CallTrace(const CallTrace&) = delete;
    CallTrace& operator=(const CallTrace&) = delete;
    ~CallTrace() { log(LogLevel::Trace, m_exit); }

private:
    LogText m_exit;
};

}  // namespace adapter
