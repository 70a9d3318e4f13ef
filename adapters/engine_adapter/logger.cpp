#include "adapters/engine_adapter/logger.h"

namespace adapter {

std::atomic<CPrintLogToFile*> g_pLogger{nullptr};

CPrintLogToFile& CPrintLogToFile::GetInstance() {
    static CPrintLogToFile instance;
    return instance;
}

CPrintLogToFile::~CPrintLogToFile() {
    g_pLogger = nullptr;
    Close();
}

void CPrintLogToFile::Close() {
    if (m_stream == nullptr) return;
    m_streamGuard.wait();
    std::fclose(m_stream);
    m_stream = nullptr;
    m_streamGuard.signal();
}

}  // namespace adapter
