#pragma once

#include <optional>
#include <vector>

#include "common/bytes.h"
#include "platform/winbio.h"

namespace host {

struct StoredFinger {
    WINBIO_IDENTITY identity;
    WINBIO_BIOMETRIC_SUBTYPE subFactor;
    common::Bytes templateBlob;
    common::Bytes payload;
};

/// A storage adapter that keeps its records in memory. A pipeline that uses kInterface has the storage as
/// its StorageContext.
class MemoryStorage {
public:
    static const WINBIO_STORAGE_INTERFACE kInterface;

    std::vector<StoredFinger> records;

    /// Makes one call fail: the next if `callsBefore` is 0, else that many calls later.
    struct Failure {
        int callsBefore;
        HRESULT result;
    };
    std::optional<Failure> plannedFailure;

private:
    template <auto method, typename... Args>
    static HRESULT slot(WINBIO_PIPELINE* pipeline, Args... args);

    HRESULT addRecord(const WINBIO_STORAGE_RECORD* record);
    HRESULT queryBySubject(const WINBIO_IDENTITY* identity, WINBIO_BIOMETRIC_SUBTYPE subFactor);
    HRESULT queryByContent(WINBIO_BIOMETRIC_SUBTYPE subFactor, const ULONG* indexVector, SIZE_T indexSize);
    HRESULT getRecordCount(SIZE_T* count) const;
    HRESULT firstRecord();
    HRESULT nextRecord();
    HRESULT getCurrentRecord(WINBIO_STORAGE_RECORD* record);

    std::vector<size_t> m_selected;  ///< The last query's result, as indices of `records`.
    size_t m_cursor = 0;
};

}  // namespace host
