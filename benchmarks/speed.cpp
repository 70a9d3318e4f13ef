// Times the engines and the loaded adapter, on synthetic prints or on a folder of real ones.

#include <cstdio>
#include <functional>
#include <stdexcept>

#include <benchmark/benchmark.h>

#include "benchmarks/engine.h"
#include "host/biometric_unit.h"
#include "host/engine_library.h"
#include "host/synthetic_finger.h"
#include "second_engine/matching/engine/flat_operations.h"
#include "second_engine/matching/engine/session.h"

namespace measuring {
namespace {

using benchmark::State;
using common::Bytes;
using host::Print;
using Prints = std::vector<Print>;
using MakeEngine = std::unique_ptr<Engine> (*)();

Prints syntheticSet() { return host::syntheticPrints(10, 8, 388, 374); }

/// A print repeated until it fills the largest image that the primary engine takes.
Print tiled(const Print& tile) {
    constexpr int kSide = 2048;
    Print large{.name = tile.name, .width = kSide, .height = kSide, .pixels = {}};
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Evaluated from left to right, as (y % height) * width + x % width. With a tile 374
            // rows high, row 400 of the large image repeats row 26.
            large.pixels.push_back(tile.pixels[y % tile.height * tile.width + x % tile.width]);
        }
    }
    return large;
}

// The engine is made outside the timed loop, so its construction is not measured. The prints are
// taken in turn and must not be empty.
void extraction(State& state, MakeEngine make, const Prints& prints) {
    const auto engine = make();
    size_t next = 0;
    for ([[maybe_unused]] auto iteration : state) {
        benchmark::DoNotOptimize(engine->extract(prints[next++ % prints.size()]));
    }
    // The inverted rate is time per pixel. The pixel count comes from the first print alone, so
    // the figure assumes prints of one size.
    state.counters["per pixel"] = {
        static_cast<double>(prints[0].pixels.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert};
}

/// Each template against each other one in turn, so mostly strangers, and never against itself.
void comparison(State& state, MakeEngine make, const Prints& prints) {
    const auto engine = make();
    std::vector<Bytes> templates;
    for (const Print& print : prints) {
        // Templates are made before timing starts, and prints that give an empty one are left out.
        if (Bytes tpl = engine->extract(print).tpl; !tpl.empty()) templates.push_back(std::move(tpl));
    }
    // With a single template the remainder by count - 1 below would divide by zero.
    if (templates.size() < 2) return state.SkipWithError("this engine made fewer than two templates");

    const size_t count = templates.size();
    size_t next = 0;
    for ([[maybe_unused]] auto iteration : state) {
        const size_t first = next % count;
        // The offset stays within 1..count - 1, so a template never meets itself, and it grows
        // after each full round. Three templates give the pairs 0-1, 1-2, 2-0, then 0-2, 1-0, 2-1,
        // and then start again.
        const size_t offset = 1 + next / count % (count - 1);
        benchmark::DoNotOptimize(engine->score(templates[first], templates[(first + offset) % count]));
        ++next;
    }
}

/// The second engine's comparison of strangers, in a new session each time as TevMatch has it, or in one that
/// is kept. The difference is all that a session costs.
void flatComparison(State& state, bool keepSession) {
    std::vector<Bytes> templates;
    for (const Print& print : host::syntheticPrints(10, 1, 256, 360)) {
        tevKNL::TevExtract(0, 0, host::rowPointers(print).data(), templates.emplace_back(512).data());
    }
    size_t next = 0;
    float score = 0;
    for ([[maybe_unused]] auto iteration : state) {
        const Bytes& first = templates[next % templates.size()];
        // Advancing `next` here makes this template the first of the following pair: 0-1, 1-2 and
        // so on, wrapping at the end.
        const Bytes& second = templates[++next % templates.size()];
        tevKNL::getTevSession()->engine->Match(first.data(), second.data(), &score);
        // Released inside the timed loop, so that the next iteration pays for a new session.
        if (!keepSession) tevKNL::releaseTevSession();
    }
    // Ends the kept session, so that it does not carry over into a later benchmark.
    tevKNL::releaseTevSession();
}

/// The loaded adapter, attached to a sensor of the print's size.
struct Adapter {
    explicit Adapter(const Print& print) : unit{library.slots(), print.width, print.height} {
        if (unit.attach() != S_OK) throw std::runtime_error{"the adapter did not attach"};
    }

    /// False when the print is refused.
    bool enrol(const Print& print) {
        const Bytes sample = host::captureSample(print);
        unit.clearContext();
        unit.createEnrollment();
        // The same sample is offered again for as long as the enrolment asks for more. A refused
        // sample also ends the loop, and the commit below then decides the result.
        while (unit.acceptSample(sample).result == S_OK &&
               unit.updateEnrollment().result == WINBIO_I_MORE_DATA) {
        }
        const bool committed = unit.commitEnrollment(host::identityOf(host::fingerOf(print.name))) == S_OK;
        unit.clearContext();
        return committed;
    }

    // Must stay declared before `unit`, which is built from its slots: members are destroyed in
    // reverse order, so the library outlives the unit.
    host::EngineLibrary library;
    host::BiometricUnit unit;
};

void loadAndFirstSample(State& state, const Prints& prints) {
    const Bytes sample = host::captureSample(prints[0]);
    // The temporary adapter lives for one statement, so loading, attaching and tearing down are
    // all timed along with the sample.
    for ([[maybe_unused]] auto iteration : state) Adapter{prints[0]}.unit.acceptSample(sample);
}

void laterSample(State& state, const Prints& prints) {
    const Bytes sample = host::captureSample(prints[0]);
    Adapter adapter{prints[0]};
    for ([[maybe_unused]] auto iteration : state) adapter.unit.acceptSample(sample);
}

/// The longest search: a stranger among `state.range(0)` stored templates.
void identification(State& state, const Prints& prints) {
    const Print& stranger = prints[0];
    Adapter adapter{stranger};
    // A reference to the unit's own storage, so records added here are the ones that the search
    // goes through.
    std::vector<host::StoredFinger>& stored = adapter.unit.storage.records;
    constexpr size_t kDifferentTemplates = 10;
    for (const Print& print : prints) {
        // Leaving out the stranger's own finger keeps the search from ending early at a true
        // match.
        const bool someoneElse = host::fingerOf(print.name) != host::fingerOf(stranger.name);
        if (someoneElse && stored.size() < kDifferentTemplates) adapter.enrol(print);
    }
    // The sample is accepted only after the enrolments, because each of them clears the context
    // that identify() works from.
    if (stored.empty() || adapter.unit.acceptSample(host::captureSample(stranger)).result != S_OK) {
        return state.SkipWithError("this needs a good first print, and a good one of another finger");
    }
    // Fills up by copying from the front of the growing list. From 10 templates to 1000, i runs
    // from 0 to 989; record 10 copies record 0 and record 20 copies record 10, so the ten repeat
    // in turn.
    for (size_t i = 0; std::ssize(stored) < state.range(0); ++i) stored.push_back(stored[i]);

    for ([[maybe_unused]] auto iteration : state) benchmark::DoNotOptimize(adapter.unit.identify());
    state.SetComplexityN(state.range(0));
}

void runBenchmarks(const Prints& prints) {
    const auto add = [](const std::string& name, auto... functionAndArguments) {
        return benchmark::RegisterBenchmark(name.c_str(), functionAndArguments...)
            ->Unit(benchmark::kMillisecond);
    };
    const std::pair<std::string, MakeEngine> engines[] = {
        {"primary", makePrimaryEngine}, {"packed", makePackedEngine}, {"second", makeSecondEngine}};
    for (const auto& [name, make] : engines) {
        // Registration stores its arguments, and std::cref spares a copy of the whole set for each
        // benchmark. `prints` must therefore outlive the run at the end of this function.
        add(name + "/extraction", extraction, make, std::cref(prints));
        add(name + "/comparison", comparison, make, std::cref(prints));
    }
    add("second/comparison in a new session", flatComparison, false);
    add("second/comparison in a kept session", flatComparison, true);
    // Passed by value, since this temporary set would be gone before the benchmarks run.
    add("primary/extraction at 2048 x 2048", extraction, makePrimaryEngine, Prints{tiled(prints[0])});
    add("adapter/load and first sample", loadAndFirstSample, std::cref(prints));
    add("adapter/later sample", laterSample, std::cref(prints));
    add("adapter/identification", identification, std::cref(prints))
        ->RangeMultiplier(10)
        ->Range(10, 1000)
        ->Complexity(benchmark::oN);
    benchmark::RunSpecifiedBenchmarks();
}

int run(const std::vector<std::string>& args) {
    if (args.size() == 2 && args[0] == "write") {
        const std::filesystem::path folder = args[1];
        std::filesystem::create_directories(folder);
        for (const Print& print : syntheticSet()) host::writePgm(folder / (print.name + ".pgm"), print);
    } else if (args.size() <= 1) {
        // The temporary set lives until this call returns, which covers the references held by the
        // registered benchmarks.
        runBenchmarks(args.empty() ? syntheticSet() : host::readPrints(args[0]));
    } else {
        std::fputs(
            "usage: speed [DIR] [--benchmark_...]   times the work on DIR/*.pgm or on synthetic prints\n"
            "       speed write DIR                 writes the synthetic prints into DIR\n",
            stderr);
        return 2;
    }
    return 0;
}

}  // namespace
}  // namespace measuring

int main(int argc, char** argv) {
    try {
        // Removes the --benchmark_ options that it recognises from argc and argv, so it must come
        // before run() counts the arguments.
        benchmark::Initialize(&argc, argv);
        return measuring::run({argv + 1, argv + argc});
    } catch (const std::exception& error) {
        std::fprintf(stderr, "speed: %s\n", error.what());
        return 1;
    }
}
