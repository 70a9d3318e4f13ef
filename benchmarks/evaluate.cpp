// Measures the engines on a folder of prints. It is a tool, not part of the product.

#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "benchmarks/engine.h"
#include "benchmarks/scores.h"
#include "host/files.h"

namespace measuring {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = R"(usage: evaluate ENGINE extract DIR OUT   templates of DIR/*.pgm into OUT/
       evaluate ENGINE scores DIR EXT    FIRST SECOND SCORE for every pair of DIR/*.EXT
       evaluate rates                    error rates of such lines on standard input
ENGINE is primary, packed or second.
)";

std::unique_ptr<Engine> makeEngine(const std::string& name) {
    if (name == "primary") return makePrimaryEngine();
    if (name == "packed") return makePackedEngine();
    if (name == "second") return makeSecondEngine();
    throw std::runtime_error{"there is no engine '" + name + "': use primary, packed or second"};
}

void extract(Engine& engine, const fs::path& folder, const fs::path& out) {
    const std::vector<host::Print> prints = host::readPrints(folder);
    fs::create_directories(out);
    for (const host::Print& print : prints) {
        const Extraction result = engine.extract(print);
        if (!result.tpl.empty()) host::writeFile(out / (print.name + engine.extension()), result.tpl);
        std::printf("%s ", print.name.c_str());
        if (result.quality) std::printf("%d ", *result.quality);
        std::printf("%d\n", result.code);
    }
}

void scores(Engine& engine, const fs::path& folder, const std::string& extension) {
    std::vector<std::string> names;
    std::vector<common::Bytes> templates;
    for (const fs::path& file : host::listFiles(folder, "." + extension)) {
        names.push_back(file.stem().string());
        templates.push_back(host::readFile(file));
    }
    for (size_t i = 0; i < names.size(); ++i) {
        for (size_t j = i + 1; j < names.size(); ++j) {
            const double score = engine.score(templates[i], templates[j]);
            std::printf("%s %s %.8g\n", names[i].c_str(), names[j].c_str(), score);
        }
    }
}

void rates() {
    const ErrorRates rates = errorRates(readScores(std::cin));
    std::printf("%zu genuine and %zu impostor pairs\n", rates.genuinePairs, rates.impostorPairs);
    std::printf("equal error rate: %.2f %%\n", rates.equalErrorRate);
    std::printf("false non-match rate at zero false matches: %.2f %% (top impostor %g)\n",
                rates.falseNonMatchRateAtZeroFalseMatches, rates.topImpostorScore);
}

int run(const std::vector<std::string>& args) {
    if (args.size() == 1 && args[0] == "rates") {
        rates();
    } else if (args.size() == 4 && args[1] == "extract") {
        extract(*makeEngine(args[0]), args[2], args[3]);
    } else if (args.size() == 4 && args[1] == "scores") {
        scores(*makeEngine(args[0]), args[2], args[3]);
    } else {
        std::fputs(kUsage, stderr);
        return 2;
    }
    return 0;
}

}  // namespace
}  // namespace measuring

int main(int argc, char** argv) {
    try {
        return measuring::run({argv + 1, argv + argc});
    } catch (const std::exception& error) {
        std::fprintf(stderr, "evaluate: %s\n", error.what());
        return 1;
    }
}
