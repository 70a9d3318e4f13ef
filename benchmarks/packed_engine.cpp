#include <stdexcept>

#include "benchmarks/engine.h"
#include "primary_engine/matching/packed/match_tagged.h"

namespace measuring {
namespace {

class PackedEngine : public Engine {
public:
    [[nodiscard]] std::string extension() const override { return ".tag"; }

    Extraction extract(const host::Print&) override {
        throw std::runtime_error{"this extractor is not built yet"};
    }

    double score(const common::Bytes& first, const common::Bytes& second) override {
        return primary::matchTaggedTpl(first, second, 1);
    }
};

}  // namespace

std::unique_ptr<Engine> makePackedEngine() { return std::make_unique<PackedEngine>(); }

}  // namespace measuring
