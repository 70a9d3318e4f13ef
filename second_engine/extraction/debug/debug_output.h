#pragma once

#include <string>
#include <string_view>

#include "image_library/image_view.h"

/// What a developer can have the extractor write while it works. All of it is off, and the three functions
/// below do nothing, unless a DebugOutput exists: the images are people's fingerprints.
namespace tevKNL {

struct DebugPaths {
    std::string imagePrefix = R"(F:\testalg\small\)";
    std::string logFile = R"(d:\fpr_log.txt)";
};

/// Switches the debug output on for the whole process while it lives. There is at most one at a time, and
/// it outlives the extractions that it watches.
class DebugOutput {
public:
    explicit DebugOutput(DebugPaths paths = {});
    DebugOutput(const DebugOutput&) = delete;
    DebugOutput& operator=(const DebugOutput&) = delete;
    ~DebugOutput();

    [[nodiscard]] static bool isOn();

private:
    DebugPaths m_paths;
};

/// Writes the image as the BMP file PREFIX NUMBER _ NAME, where the number counts the debug images of all
/// threads. A null image is not counted; a file that cannot be created is skipped.
void dumpDebugBmp(imgStd::ConstImage image, std::string_view name);

/// Appends a line to the log file, if that can be opened.
void appendFprLog(const char* text);

/// Waits 5 milliseconds.
void debugPause();

}  // namespace tevKNL
