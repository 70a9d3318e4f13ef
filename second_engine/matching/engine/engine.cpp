// The engine's life and its arguments. Its work is in engine_operations.cpp.

#include "second_engine/matching/engine/engine.h"

#include <fstream>

#include "image_library/logic_error.h"
#include "second_engine/matching/engine/args_file.h"
#include "second_engine/matching/engine/context.h"

namespace tevKNL {
namespace {

constexpr std::ios::openmode kText{};

void requireFile(bool condition) {
    if (!condition) imgStd::throwEngineError(imgStd::kCannotOpenFile, " ");
}

int32_t save(const TevArgs& args, const char* path, std::ios::openmode mode,
             void (*write)(const TevArgs&, std::ostream&)) {
    requireFile(path != nullptr);
    std::ofstream file{path, mode};
    write(args, file);
    file.close();  // a full disk shows only here
    requireFile(file.good());
    return imgStd::kOk;
}

int32_t load(TevContext& context, const char* path, std::ios::openmode mode, TevArgs (*read)(std::istream&)) {
    requireFile(path != nullptr);
    std::ifstream file{path, mode};
    file.peek();  // some systems open a folder and only refuse to read it
    requireFile(file.is_open() && !file.bad());
    const TevArgs args = read(file);
    requireFile(!file.bad());
    return context.SetArgs(&args);
}

}  // namespace

CTevEngine::CTevEngine() : m_pCtx{new TevContext} {}

void CTevEngine::Destroy() { m_pCtx.reset(); }

int32_t CTevEngine::GetArgs(TevArgs* out) const {
    *out = context().args();
    return imgStd::kOk;
}

int32_t CTevEngine::ApplyArgs(const TevArgs* args) {
    context().SetArgs(args);
    return context().CreateComponents();
}

int32_t CTevEngine::SaveArgsBin(const char* path) const {
    return save(context().args(), path, std::ios::binary, writeArgsBin);
}

int32_t CTevEngine::LoadArgsBin(const char* path) {
    return load(context(), path, std::ios::binary, readArgsBin);
}

int32_t CTevEngine::SaveArgsText(const char* path) const {
    return save(context().args(), path, kText, writeArgsText);
}

int32_t CTevEngine::LoadArgsText(const char* path) { return load(context(), path, kText, readArgsText); }

void CTevEngine::ContextDeleter::operator()(TevContext* context) const { deleteTevContext(context); }

TevContext& CTevEngine::context() const {
    if (!m_pCtx) imgStd::throwEngineError(imgStd::kInvalidParameter);
    return *m_pCtx;
}

TevContext* CTevEngine::configured() const {
    return m_pCtx && m_pCtx->hasComponents() ? m_pCtx.get() : nullptr;
}

}  // namespace tevKNL
