/*
 * Adapts the primary engine's extractor and verifier to the Engine interface. One algorithm
 * context is made per object and handed to both, while quality is measured by a separate call
 * before extraction.
 */
#include <new>

#include "benchmarks/engine.h"
#include "primary_engine/extraction/extract.h"
#include "primary_engine/extraction/quality.h"
#include "primary_engine/matching/verify.h"

namespace measuring {
namespace {

/// The size of the adapter's larger template record.
constexpr size_t kTemplateCapacity = 5120;

class PrimaryEngine : public Engine {
public:
    PrimaryEngine() {
        // The member initialiser has already run, so a failed creation stops here and the other
        // methods need no null check.
        if (!m_context) throw std::bad_alloc{};
    }

    [[nodiscard]] std::string extension() const override { return ".tpl"; }

    Extraction extract(const host::Print& print) override {
        common::Bytes pixels = print.pixels;
        Extraction result;
        result.quality = primary::QvxEx_GetQuality(print.width, print.height, pixels.data(), nullptr);
        result.tpl.resize(kTemplateCapacity);
        int32_t length = 0;
        result.code = primary::DevAlgExtract(print.width, print.height, pixels.data(), print.dpi,
                                             result.tpl.data(), &length, m_context.get());
        // Cuts the buffer to the reported length; if that stays 0, the template is empty.
        result.tpl.resize(length);
        return result;
    }

    double score(const common::Bytes& first, const common::Bytes& second) override {
        return primary::DevAlgVerify(first, second, m_context.get());
    }

private:
    primary::AlgContextPtr m_context{primary::createAlgContext()};
};

}  // namespace

std::unique_ptr<Engine> makePrimaryEngine() { return std::make_unique<PrimaryEngine>(); }

}  // namespace measuring
