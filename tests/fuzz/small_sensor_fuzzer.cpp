// The four operations of the small-sensor library: templates of images of any size, and comparisons of those
// and of any bytes.
//
// An input is an Operation byte, the width and the height, and data: the pixels, repeated to fill the image,
// or two templates.

#include <algorithm>

#include "host/synthetic_finger.h"
#include "platform/small_sensor_imports.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/image_input.h"

namespace fuzz {
namespace {

using common::Bytes;
using common::ByteSpan;

enum Operation : uint8_t { kExtract, kMatch, kOperations };

/// A handle that is destroyed at the end.
struct Handle {
    Handle() { require(QvxMiniCreate(&value) == 0 && value, "a handle is made"); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { QvxMiniDestroy(value); }
    void* value = nullptr;
};

int match(void* handle, const Bytes& first, const Bytes& second) {
    int score = 0;
    requireQuick([&] { score = QvxMiniMatch(handle, first.data(), 0, second.data(), 0); });
    return score;
}

/// A template of the owner's finger, for comparisons with what the images give.
const Bytes& ownerTpl() {
    static const Bytes tpl = [] {
        const host::Print print = host::syntheticPrint(1, 1, 160, 160);
        const Handle handle;
        Bytes bytes(kQvxMiniMaxTplSize);
        int32_t length = 0;
        QvxMiniExtract(handle.value, print.pixels.data(), 160, 160, bytes.data(), &length, 0);
        return bytes;
    }();
    return tpl;
}

void extract(int width, int height, ByteSpan pixels) {
    const Bytes image = repeated(pixels, static_cast<size_t>(std::max(width * height, 1)));
    const Handle handle;
    Bytes tpl(kQvxMiniMaxTplSize);
    int32_t length = -1;
    if (QvxMiniExtract(handle.value, image.data(), width, height, tpl.data(), &length, 0) != 0) return;
    require(width >= 16 && height >= 16 && width <= 2048 && height <= 2048,
            "a side outside 16..2048 is refused");
    require(length > 0 && static_cast<size_t>(length) <= tpl.size() && tpl[0] == 'O',
            "a template starts with 'O' and fits its buffer");
    require(match(handle.value, tpl, tpl) >= 0, "a written template can be compared");
    match(handle.value, tpl, ownerTpl());
}

void compare(ByteSpan data) {
    const size_t half = data.size() / 2;
    Bytes first(kQvxMiniMaxTplSize);
    Bytes second(kQvxMiniMaxTplSize);
    std::copy_n(data.begin(), std::min(half, first.size()), first.begin());
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(half), std::min(data.size() - half, second.size()),
                second.begin());
    const Handle handle;
    match(handle.value, first, second);
    match(handle.value, first, ownerTpl());
}

}  // namespace

std::vector<Bytes> seeds() {
    std::vector<Bytes> inputs;
    int finger = 0;
    for (const auto& [width, height] : {std::pair{16, 16}, {64, 80}, {112, 112}, {160, 160}, {192, 256}}) {
        const host::Print print = host::syntheticPrint(++finger, 2, width, height);
        inputs.push_back(imageInput(kExtract, width, height, print.pixels));
    }
    Bytes pair = ownerTpl();
    const host::Print other = host::syntheticPrint(1, 2, 160, 160);
    const Handle handle;
    Bytes tpl(kQvxMiniMaxTplSize);
    int32_t length = 0;
    QvxMiniExtract(handle.value, other.pixels.data(), 160, 160, tpl.data(), &length, 0);
    pair.insert(pair.end(), tpl.begin(), tpl.end());
    inputs.push_back(imageInput(kMatch, 0, 0, pair));
    return inputs;
}

void run(ByteSpan bytes) {
    const ImageInput input = readImageInput(bytes, 260);
    if (input.operation % kOperations == kExtract) return extract(input.width, input.height, input.data);
    compare(input.data);
}

}  // namespace fuzz
