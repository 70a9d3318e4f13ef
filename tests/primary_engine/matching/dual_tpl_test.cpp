/*
 * Checks the comparison of templates made of a packed and a compact half. The score comes from the
 * packed halves, and a mismatch of the compact halves brings it to 0. The tests build templates
 * from invented feature sets and compare them within one context per test.
 */
#include "primary_engine/matching/dual_tpl.h"

#include <gmock/gmock.h>

#include "primary_engine/matching/packed/match_tagged.h"
#include "primary_engine/matching/verify.h"
#include "tests/support/tagged_sets.h"

namespace primary {
namespace {

using common::Bytes;
using support::dualTplOf;
using support::inventedSet;

class DualTpl : public testing::Test {
protected:
    void SetUp() override {
        AlgContext* context = nullptr;
        ASSERT_EQ(DevAlgCreate(&context), kContextCreated);
        m_context.reset(context);
    }

    int verify(const Bytes& first, const Bytes& second) {
        const int score = DevAlgVerify(first, second, m_context.get());
        // The pointer form gets no lengths, so this helper is for uncut templates.
        EXPECT_EQ(DevAlgVerify(first.data(), second.data(), m_context.get()), score);
        return score;
    }

    AlgContextPtr m_context;
};

TEST_F(DualTpl, ThePackedHalvesScoreAndTheCompactHalvesGate) {
    const TaggedFtrSet own = inventedSet(1);
    const TaggedFtrSet stranger = inventedSet(2);
    TaggedFtrSet withCore = own;
    withCore.singular.append(support::taggedCore(128, 128));

    EXPECT_EQ(verify(dualTplOf(withCore, own), dualTplOf(withCore, own)), 1000 - 40);
    EXPECT_EQ(verify(dualTplOf(own, own), dualTplOf(own, own)), 100 - 40);
    // The packed halves agree here, yet the differing compact halves veto the match.
    EXPECT_EQ(verify(dualTplOf(withCore, own), dualTplOf(withCore, stranger)), 0);
    EXPECT_EQ(verify(dualTplOf(own, own), dualTplOf(stranger, own)), 0);
}

TEST_F(DualTpl, ThePackedHalfEndsWhereTheCompactHalfBegins) {
    // Two unknown blocks reach over the compact half, and the minutiae follow them.
    TaggedFtrSet set = inventedSet(1, 20);
    set.singular.append(support::taggedCore(128, 128));
    Bytes tpl = dualTplOf(set, set);
    tpl.resize(kTaggedTplSize);
    const auto minutiae = tpl.begin() + 159;
    ASSERT_EQ(minutiae[0], 'E');
    // The minutiae must be copied before their old place is overwritten. Two blocks of 2 + 225 =
    // 227 bytes then fill the gap of 454.
    std::copy_n(minutiae, 103, minutiae + 2 * 227);
    minutiae[0] = minutiae[227] = 'Z';
    minutiae[1] = minutiae[228] = 225;

    // Read as one tagged template, the minutiae behind the blocks are still found.
    ASSERT_EQ(matchTaggedTpl(tpl, tpl, 1), kSureMatchScore);
    EXPECT_EQ(verify(tpl, tpl), 0);
}

TEST_F(DualTpl, ACutTemplateNeverMatches) {
    const Bytes tpl = dualTplOf(inventedSet(1), inventedSet(1));
    for (size_t length = 1; length < tpl.size(); ++length) {
        // A copy of exactly this length leaves no template bytes behind the cut.
        const Bytes cut(tpl.data(), tpl.data() + length);
        EXPECT_LE(DevAlgVerify(cut, tpl, m_context.get()), 0) << length;
        EXPECT_EQ(compareDualTpl(tpl, cut, *m_context), 0) << length;
    }
}

}  // namespace

}  // namespace primary
