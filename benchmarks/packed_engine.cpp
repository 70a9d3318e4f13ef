/*
 * Adapts the tagged-template extractor and matcher to the Engine interface; the class keeps no
 * state of its own and leaves the quality of an extraction unset.
 */
#include "benchmarks/engine.h"
#include "primary_engine/extraction/small_image/extract_tagged.h"
#include "primary_engine/matching/packed/match_tagged.h"

namespace measuring {
namespace {

class PackedEngine : public Engine {
public:
    [[nodiscard]] std::string extension() const override { return ".tag"; }

    Extraction extract(const host::Print& print) override {
        common::Bytes pixels = print.pixels;
        common::Bytes tpl(primary::kTaggedTplSize);
        const int code = primary::DevAlgExtractTagged(pixels.data(), print.width, print.height, tpl.data());
        // The buffer already has its full size, so a failed extraction must empty it: the
        // comparison benchmark tells failure by an empty template.
        if (code < 0) tpl.clear();
        return {std::nullopt, code, std::move(tpl)};
    }

    double score(const common::Bytes& first, const common::Bytes& second) override {
        return primary::matchTaggedTpl(first, second, 1);
    }
};

}  // namespace

std::unique_ptr<Engine> makePackedEngine() { return std::make_unique<PackedEngine>(); }

}  // namespace measuring
