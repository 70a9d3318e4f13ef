#include <new>
#include <stdexcept>

#include "benchmarks/engine.h"
#include "primary_engine/matching/verify.h"

namespace measuring {
namespace {

class PrimaryEngine : public Engine {
public:
    PrimaryEngine() {
        if (!m_context) throw std::bad_alloc{};
    }

    [[nodiscard]] std::string extension() const override { return ".tpl"; }

    Extraction extract(const host::Print& /*print*/) override {
        throw std::runtime_error{"this extractor is not built yet"};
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
