#pragma once

#include "platform/winbio.h"

/// The calls to the pipeline's storage adapter. Each gives E_POINTER without one, E_NOTIMPL where its slot
/// is empty, and otherwise the slot's own result.
namespace adapter {

template <typename Slot, typename... Args>
HRESULT callStorage(WINBIO_PIPELINE* pipeline, Slot WINBIO_STORAGE_INTERFACE::*slot, Args... args) {
    if (pipeline == nullptr || pipeline->StorageInterface == nullptr) return E_POINTER;
    const Slot function = pipeline->StorageInterface->*slot;
    return function != nullptr ? function(pipeline, args...) : E_NOTIMPL;
}

inline HRESULT WbioStorageAddRecord(WINBIO_PIPELINE* pipeline, WINBIO_STORAGE_RECORD& record) {
    return callStorage(pipeline, &WINBIO_STORAGE_INTERFACE::AddRecord, &record);
}

inline HRESULT WbioStorageQueryBySubject(WINBIO_PIPELINE* pipeline, WINBIO_IDENTITY& identity,
                                         WINBIO_BIOMETRIC_SUBTYPE subFactor) {
    return callStorage(pipeline, &WINBIO_STORAGE_INTERFACE::QueryBySubject, &identity, subFactor);
}

/// Selects every record: any finger, and no index vector.
inline HRESULT WbioStorageQueryByContent(WINBIO_PIPELINE* pipeline) {
    return callStorage(pipeline, &WINBIO_STORAGE_INTERFACE::QueryByContent, WINBIO_SUBTYPE_ANY, nullptr,
                       SIZE_T{0});
}

inline HRESULT WbioStorageGetRecordCount(WINBIO_PIPELINE* pipeline, SIZE_T& count) {
    return callStorage(pipeline, &WINBIO_STORAGE_INTERFACE::GetRecordCount, &count);
}

inline HRESULT WbioStorageFirstRecord(WINBIO_PIPELINE* pipeline) {
    return callStorage(pipeline, &WINBIO_STORAGE_INTERFACE::FirstRecord);
}

inline HRESULT WbioStorageNextRecord(WINBIO_PIPELINE* pipeline) {
    return callStorage(pipeline, &WINBIO_STORAGE_INTERFACE::NextRecord);
}

inline HRESULT WbioStorageGetCurrentRecord(WINBIO_PIPELINE* pipeline, WINBIO_STORAGE_RECORD& record) {
    return callStorage(pipeline, &WINBIO_STORAGE_INTERFACE::GetCurrentRecord, &record);
}

}  // namespace adapter
