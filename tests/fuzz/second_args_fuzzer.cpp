// The second engine's argument files in both forms, followed by a comparison under the arguments they give.

#include <sstream>

#include "second_engine/matching/engine/args_file.h"
#include "second_engine/matching/engine/engine.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/support/second_engine.h"

namespace fuzz {
namespace {

using common::Bytes;
using namespace tevKNL;

// Pairs a writer with the reader of the same form, so that one loop can test both.
struct Form {
    void (*write)(const TevArgs&, std::ostream&);
    TevArgs (*read)(std::istream&);
};

constexpr std::array<Form, 2> kForms = {{{writeArgsBin, readArgsBin}, {writeArgsText, readArgsText}}};

// Arguments that the engine refuses end the check here; `codeThrownBy` gives 0 when nothing was
// thrown. `Match` then runs unguarded, so an exception from it escapes and ends the run, whereas
// merging may fail.
void compareUnder(const TevArgs& args) {
    CTevEngine engine;
    if (support::codeThrownBy([&] { engine.ApplyArgs(&args); }) != 0) return;

    // Built once and reused, so that only the arguments change between runs. The template is
    // matched with itself and merged with itself.
    static const Bytes tpl = support::packed(support::recordWith({{40, 50, 10},
                                                                  {90, 60, 70},
                                                                  {60, 120, 130},
                                                                  {130, 110, 200},
                                                                  {100, 170, 40},
                                                                  {170, 60, 90},
                                                                  {30, 190, 160}}),
                                             kFormatPS);
    float score = 0;
    engine.Match(tpl.data(), tpl.data(), &score);
    require(score >= 0 && score <= 9999, "a score lies in 0..9999");
    const uint8_t* samples[] = {tpl.data(), tpl.data()};
    Bytes merged(7950);
    support::codeThrownBy([&] { engine.EnrollTpl(samples, 2, merged.data(), nullptr, &score); });
}

}  // namespace

// Gives one file of default arguments in each form.
std::vector<Bytes> seeds() {
    std::vector<Bytes> inputs;
    for (const Form& form : kForms) {
        std::ostringstream file;
        form.write({}, file);
        const std::string content = file.str();
        inputs.emplace_back(content.begin(), content.end());
    }
    return inputs;
}

// Each input is read in both forms. A form that refuses it is skipped with `continue`, so the
// other still gets its turn. Accepted arguments must survive being written and read again before a
// comparison uses them.
void run(common::ByteSpan input) {
    for (const Form& form : kForms) {
        std::istringstream file{std::string{input.begin(), input.end()}};
        TevArgs args;
        if (support::codeThrownBy([&] { args = form.read(file); }) != 0) continue;

        std::stringstream copy;
        form.write(args, copy);
        require(form.read(copy) == args, "what is written reads back");
        compareUnder(args);
    }
}

}  // namespace fuzz
