#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace imgStd {

/// The codes that the library and the second engine raise or return.
enum ErrorCode : int {
    kOk = 0,
    kNoImage = 1,
    kBadArgument = 3,      ///< An argument, size or region that the library cannot work with.
    kTooDeep = 4,          ///< Only returned: a scanline fill reached its depth cap.
    kNothingSelected = 5,  ///< The histogram cuts cross, or a filter keeps no component.
    kHeaderAccepted = 13,  ///< Only returned: a template header passed its check.
    kVersionTooOld = 14,
    kBadTemplateHeader = 15,
    kCannotOpenFile = 19,
    kInvalidParameter = 20,  ///< An argument, size or format that the engine does not support.
    kNoUsableContent = 21,   ///< A wrong checksum, no finger edge or too few minutiae.
};

/// The message of each of the engine's codes. Only the code carries meaning.
inline constexpr std::array<std::string_view, 24> g_strErrMsg = {"A", "A", "A", "A", "A", "A", "A", "A",
                                                                 "A", "A", "A", "A", "A", "A", "A", "A",
                                                                 "A", "A", "A", "A", "A", "A", "A", ""};

/// The message of each of the library's own codes.
inline constexpr std::array<std::string_view, 6> g_strImgErrMsg = {"A", "A", "A", "A", "A", ""};

/// What the library and the second engine throw for every argument, size, region or record they reject.
class CLogicError : public std::logic_error {
public:
    CLogicError(int code, const std::string& message) : std::logic_error{message}, m_nErrorCode{code} {}

    [[nodiscard]] int GetErrorCode() const noexcept { return m_nErrorCode; }

private:
    int m_nErrorCode;
};

/// Throws `code` with its entry of `g_strErrMsg` followed by `suffix`.
[[noreturn]] void throwEngineError(ErrorCode code, std::string_view suffix = " !");

/// Throws `code` (at most 5) with its entry of `g_strImgErrMsg` followed by `suffix`.
[[noreturn]] void throwImageError(ErrorCode code, std::string_view suffix = " ");

/// Throws `kBadArgument` unless `condition` holds.
inline void requireArgument(bool condition) {
    if (!condition) throwImageError(kBadArgument);
}

}  // namespace imgStd
