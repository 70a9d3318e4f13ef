// The input is two templates of 750 bytes, or less. They are decoded, compared, searched among, and verified
// as the packed halves of dual templates.

#include <algorithm>
#include <array>

#include "host/synthetic_finger.h"
#include "primary_engine/common/result_codes.h"
#include "primary_engine/matching/packed/identify_tagged.h"
#include "primary_engine/matching/packed/match_tagged.h"
#include "primary_engine/matching/verify.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/support/tagged_sets.h"

namespace {

using common::Bytes;
using common::ByteSpan;
using namespace primary;

// The first copy returns the position just behind `first`, which is where `second` starts.
Bytes joined(ByteSpan first, ByteSpan second) {
    Bytes both(first.size() + second.size());
    std::ranges::copy(second, std::ranges::copy(first, both.begin()).out);
    return both;
}

// Cuts `bytes` to `size`, or pads it with zeros when it is shorter.
Bytes resized(ByteSpan bytes, size_t size) {
    Bytes copy(size);
    std::copy_n(bytes.begin(), std::min(size, bytes.size()), copy.begin());
    return copy;
}

// Also checks the decoder on the way. The set is encoded again with the standard header length and
// decoded once more; only the minutiae must come back unchanged, whether or not the set is valid.
bool isValid(const Bytes& tpl) {
    const TaggedFtrSet set = decodeTaggedTpl(tpl);
    fuzz::require(set.grid.cellCount() <= TaggedGrid::kCapacity, "a decoded grid fits its cells");
    TaggedFtrSet rewritten = set;
    rewritten.headerLen = TaggedFtrSet::kHeaderLen;
    fuzz::require(std::ranges::equal(decodeTaggedTpl(support::taggedTplOf(rewritten)).minu, set.minu),
                  "decoded minutiae survive another round");
    return checkTaggedFtrSet(set);
}

void compare(const Bytes& first, const Bytes& second, int level) {
    const int score = matchTaggedTpl(first, second, level);
    fuzz::require(score == kNoMatch || score == kWeakMatchScore || score >= passThreshold(level),
                  "a documented score");
    // Both calls stand outside the condition below, so that the second template goes through its
    // round trip even when the first is invalid.
    const bool firstValid = isValid(first);
    const bool secondValid = isValid(second);
    fuzz::require((firstValid && secondValid) || score == kNoMatch, "an invalid template matches nothing");
}

// The gallery has two entries, `other` at index 0 and an all-zero one at index 1, so index 1 must
// never come back. The engine gets bare pointers, so both arguments must be `kTaggedTplSize` bytes
// long.
void identify(const Bytes& probe, const Bytes& other, int level) {
    const Bytes gallery = joined(other, Bytes(kTaggedTplSize));
    const int found = DevAlgIdentifyTagged(probe.data(), gallery.data(), 2, level);
    fuzz::require(found == 0 || found == kNotIdentified, "a blank entry is never found");
}

/// The bytes of `first` beyond the packed half are tried as its compact half, and so is a sound one.
void verifyAsDuals(const Bytes& first, const Bytes& second) {
    static const Bytes sound = support::dualTplOf({}, support::inventedSet(1, 12));
    const auto withSoundHalf = [](const Bytes& tpl) {
        return joined(resized(tpl, kDualCompactOffset), ByteSpan{sound}.subspan(kDualCompactOffset));
    };
    AlgContext* context = nullptr;
    DevAlgCreate(&context);
    const AlgContextPtr owner{context};

    const Bytes other = withSoundHalf(second);
    for (const Bytes& tpl : {first, withSoundHalf(first)}) {
        // `detectTplFormat` decides whether the pair goes to the dual comparison; a pair with any
        // other format ends the function without a check.
        if (detectTplFormat(tpl) != TplFormat::kDual || detectTplFormat(other) != TplFormat::kDual) return;
        fuzz::require(DevAlgVerify(tpl, other, context) <= 960, "dual templates score at most 960");
    }
}

}  // namespace

std::vector<Bytes> fuzz::seeds() {
    const TaggedFtrSet set = support::inventedSet(1, 12);
    std::vector<Bytes> seeds{
        joined(resized(support::dualTplOf(set, set), kTaggedTplSize), support::taggedTplOf(set))};
    // Each pair is two impressions of one finger, on square images from 200 pixels a side for
    // finger 1 to 400 for finger 6.
    for (int finger = 1; finger <= 6; ++finger) {
        const auto touch = [&](int impression) {
            return support::taggedTplOf(
                host::syntheticPrint(finger, impression, 160 + 40 * finger, 160 + 40 * finger));
        };
        seeds.push_back(joined(touch(1), touch(2)));
    }
    return seeds;
}

void fuzz::run(ByteSpan input) {
    // An input no longer than one template leaves `second` empty. `compare` gets the halves at
    // their true lengths, while `identify` needs them padded to full size.
    const size_t split = std::min(input.size(), kTaggedTplSize);
    const Bytes first = resized(input, split);
    const Bytes second = resized(input.subspan(split), input.size() - split);
    const int level = input.size() > 2 ? input[2] % 3 : 0;  // The image width, which no comparison reads.

    compare(first, second, level);
    identify(resized(first, kTaggedTplSize), resized(second, kTaggedTplSize), level);
    verifyAsDuals(first, second);
}
