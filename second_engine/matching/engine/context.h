#pragma once

#include <memory>

#include "second_engine/common/tev_args.h"
#include "second_engine/extraction/extractor.h"
#include "second_engine/extraction/image_crop.h"
#include "second_engine/matching/matcher/ftr_match.h"

namespace tevKNL {

/// Each overwrites `args` with the defaults of tev_args.h.
void defaultExtractArgs(TevExtractArgs* args);
void defaultMatchArgs(TevMatchArgs* args);

struct ImageSize {
    size_t width = 0;
    size_t height = 0;
};

/// The arguments of an engine and the components that are built from them. A component keeps the arguments
/// that it was built with. Operations return 0.
class TevContext {
public:
    /// Stores the extraction, match and enrolment arguments, in that order, with the three operations below.
    /// The parts before one that is rejected stay stored.
    int32_t SetArgs(const TevArgs* args);

    /// Each throws imgStd::CLogicError 20, and stores nothing, when a value is out of its range.
    int32_t SetExtractArgs(const TevExtractArgs* args);
    int32_t SetEnrollArgs(const TevEnrollArgs* args);

    /// Also brings them into their stored form: the rotation goes from degrees to steps, a translation that
    /// spans the image becomes 32 less than its side, and the minutia limits come down to the extractor's.
    int32_t SetMatchArgs(const TevMatchArgs* args);

    /// Stores the defaults of tev_args.h, and builds nothing.
    int32_t SetDefaults();

    /// Builds a new extractor and a new matcher.
    int32_t CreateComponents();

    /// Deletes both.
    int32_t Release();

    /// Each builds one anew; the old one stays if memory runs out.
    void replaceExtractor();
    void replaceMatcher();

    [[nodiscard]] const TevArgs& args() const { return m_args; }
    [[nodiscard]] bool hasComponents() const { return m_pExtract && m_pMatch; }

    /// The size of the images that the extractor reads, which `args` may no longer state.
    [[nodiscard]] ImageSize imageSize() const { return m_imageSize; }

    CTevFtrExtract& extractor() { return *m_pExtract; }
    CFtrMatch& matcher() { return *m_pMatch; }

    /// Made on first use.
    CImgCrop& crop();

private:
    TevArgs m_args;
    ImageSize m_imageSize;
    std::unique_ptr<CTevFtrExtract> m_pExtract;
    std::unique_ptr<CFtrMatch> m_pMatch;
    std::unique_ptr<CImgCrop> m_pCrop;
};

/// Takes null too.
void deleteTevContext(TevContext* context);

}  // namespace tevKNL
