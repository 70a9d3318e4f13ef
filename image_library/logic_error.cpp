#include "image_library/logic_error.h"

namespace imgStd {

void throwEngineError(ErrorCode code, std::string_view suffix) {
    throw CLogicError{code, std::string{g_strErrMsg.at(code)}.append(suffix)};
}

void throwImageError(ErrorCode code, std::string_view suffix) {
    throw CLogicError{code, std::string{g_strImgErrMsg.at(code)}.append(suffix)};
}

}  // namespace imgStd
