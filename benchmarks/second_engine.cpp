#include <stdexcept>

#include "benchmarks/engine.h"

namespace measuring {

std::unique_ptr<Engine> makeSecondEngine() { throw std::runtime_error{"this engine is not built yet"}; }

}  // namespace measuring
