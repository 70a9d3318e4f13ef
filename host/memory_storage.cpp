#include "host/memory_storage.h"

#include <new>
#include <utility>

namespace host {

template <auto method, typename... Args>
HRESULT MemoryStorage::slot(WINBIO_PIPELINE* pipeline, Args... args) {
    auto& storage = *static_cast<MemoryStorage*>(pipeline->StorageContext);
    if (storage.plannedFailure && storage.plannedFailure->callsBefore-- == 0) {
        return std::exchange(storage.plannedFailure, std::nullopt)->result;
    }
    try {
        return (storage.*method)(args...);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

constinit const WINBIO_STORAGE_INTERFACE MemoryStorage::kInterface = [] {
    WINBIO_STORAGE_INTERFACE table{};
    table.Type = WINBIO_ADAPTER_TYPE_STORAGE;
    table.Size = sizeof table;
    table.AddRecord = slot<&MemoryStorage::addRecord>;
    table.QueryBySubject = slot<&MemoryStorage::queryBySubject>;
    table.QueryByContent = slot<&MemoryStorage::queryByContent>;
    table.GetRecordCount = slot<&MemoryStorage::getRecordCount>;
    table.FirstRecord = slot<&MemoryStorage::firstRecord>;
    table.NextRecord = slot<&MemoryStorage::nextRecord>;
    table.GetCurrentRecord = slot<&MemoryStorage::getCurrentRecord>;
    return table;
}();

HRESULT MemoryStorage::addRecord(const WINBIO_STORAGE_RECORD* record) {
    StoredFinger finger{*record->Identity, record->SubFactor, {}, {}};
    finger.templateBlob.assign(record->TemplateBlob, record->TemplateBlob + record->TemplateBlobSize);
    finger.payload.assign(record->PayloadBlob, record->PayloadBlob + record->PayloadBlobSize);
    records.push_back(std::move(finger));
    return S_OK;
}

/// Without an identity, this selects the fingers of every subject.
HRESULT MemoryStorage::queryBySubject(const WINBIO_IDENTITY* identity, WINBIO_BIOMETRIC_SUBTYPE subFactor) {
    m_selected.clear();
    for (size_t i = 0; i < records.size(); ++i) {
        if (identity != nullptr && records[i].identity != *identity) continue;
        if (subFactor == WINBIO_SUBTYPE_ANY || records[i].subFactor == subFactor) m_selected.push_back(i);
    }
    return firstRecord();
}

HRESULT MemoryStorage::queryByContent(WINBIO_BIOMETRIC_SUBTYPE subFactor, const ULONG* indexVector,
                                      SIZE_T indexSize) {
    if (indexVector != nullptr || indexSize != 0) return E_INVALIDARG;
    return queryBySubject(nullptr, subFactor);
}

HRESULT MemoryStorage::getRecordCount(SIZE_T* count) const {
    *count = m_selected.size();
    return S_OK;
}

HRESULT MemoryStorage::firstRecord() {
    m_cursor = 0;
    return m_selected.empty() ? WINBIO_E_DATABASE_NO_RESULTS : S_OK;
}

HRESULT MemoryStorage::nextRecord() {
    if (m_cursor + 1 >= m_selected.size()) return WINBIO_E_DATABASE_NO_MORE_RECORDS;
    ++m_cursor;
    return S_OK;
}

HRESULT MemoryStorage::getCurrentRecord(WINBIO_STORAGE_RECORD* record) {
    if (m_selected.empty()) return WINBIO_E_DATABASE_NO_RESULTS;
    StoredFinger& finger = records[m_selected[m_cursor]];
    *record = {.Identity = &finger.identity,
               .SubFactor = finger.subFactor,
               .IndexVector = nullptr,
               .IndexElementCount = 0,
               .TemplateBlob = finger.templateBlob.data(),
               .TemplateBlobSize = finger.templateBlob.size(),
               .PayloadBlob = finger.payload.data(),
               .PayloadBlobSize = finger.payload.size()};
    return S_OK;
}

}  // namespace host
