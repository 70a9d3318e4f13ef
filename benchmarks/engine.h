#pragma once

#include <memory>
#include <optional>
#include <string>

#include "common/bytes.h"
#include "host/print.h"

namespace measuring {

struct Extraction {
    std::optional<int> quality;  ///< Only from an engine that rates a print before it extracts.
    int code = 0;
    common::Bytes tpl;  ///< Empty when the engine wrote none.
};

/// A recognition engine as the measuring tools drive it.
class Engine {
public:
    virtual ~Engine() = default;

    /// The ending of its template files, with the dot.
    [[nodiscard]] virtual std::string extension() const = 0;

    virtual Extraction extract(const host::Print& print) = 0;
    virtual double score(const common::Bytes& first, const common::Bytes& second) = 0;
};

/// The main extractor and DevAlgVerify.
std::unique_ptr<Engine> makePrimaryEngine();

/// The small-image extractor and the packed block matcher at level 1.
std::unique_ptr<Engine> makePackedEngine();

/// The second engine's ISO records and MatchIso.
std::unique_ptr<Engine> makeSecondEngine();

}  // namespace measuring
