#include "second_engine/extraction/debug/debug_output.h"

#include <atomic>
#include <cstdio>
#include <utility>

#include "platform/sleep.h"
#include "second_engine/extraction/debug/bmp_files.h"

namespace tevKNL {
namespace {

std::atomic<const DebugPaths*> g_activePaths{nullptr};
std::atomic<uint32_t> g_imageNumber{0};

}  // namespace

DebugOutput::DebugOutput(DebugPaths paths) : m_paths{std::move(paths)} { g_activePaths = &m_paths; }

DebugOutput::~DebugOutput() { g_activePaths = nullptr; }

bool DebugOutput::isOn() { return g_activePaths != nullptr; }

void dumpDebugBmp(imgStd::ConstImage image, std::string_view name) {
    const DebugPaths* paths = g_activePaths;
    if (!paths || !image) return;
    std::string path = paths->imagePrefix + std::to_string(g_imageNumber++);
    saveBmp(image, path.append("_").append(name).c_str());
}

void appendFprLog(const char* text) {
    const DebugPaths* paths = g_activePaths;
    if (!paths) return;
    if (std::FILE* log = std::fopen(paths->logFile.c_str(), "a+t")) {
        std::fprintf(log, "%s\r\n", text);
        std::fclose(log);
    }
}

void debugPause() {
    if (DebugOutput::isOn()) platform::sleep(5);
}

}  // namespace tevKNL
