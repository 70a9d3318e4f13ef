// Stops the build when a structure no longer lies in memory the way the biometric service expects.

#include "platform/winbio.h"

static_assert(sizeof(HANDLE) == 8 && sizeof(SIZE_T) == 8 && sizeof(PipelineSlot) == 8);
static_assert(sizeof(HRESULT) == 4 && sizeof(ULONG) == 4 && sizeof(DWORD) == 4);
static_assert(sizeof(BOOLEAN) == 1 && sizeof(GUID) == 16 && sizeof(OVERLAPPED) == 32);
static_assert(sizeof(WINBIO_BIOMETRIC_SUBTYPE) == 1 && sizeof(WINBIO_BIR_PURPOSE) == 1 &&
              sizeof(WINBIO_BIR_DATA_FLAGS) == 1 && sizeof(WINBIO_REJECT_DETAIL) == 4);

static_assert(sizeof(WINBIO_PIPELINE) == 80);
static_assert(offsetof(WINBIO_PIPELINE, SensorHandle) == 0);
static_assert(offsetof(WINBIO_PIPELINE, EngineHandle) == 8);
static_assert(offsetof(WINBIO_PIPELINE, StorageHandle) == 16);
static_assert(offsetof(WINBIO_PIPELINE, SensorInterface) == 24);
static_assert(offsetof(WINBIO_PIPELINE, EngineInterface) == 32);
static_assert(offsetof(WINBIO_PIPELINE, StorageInterface) == 40);
static_assert(offsetof(WINBIO_PIPELINE, SensorContext) == 48);
static_assert(offsetof(WINBIO_PIPELINE, EngineContext) == 56);
static_assert(offsetof(WINBIO_PIPELINE, StorageContext) == 64);
static_assert(offsetof(WINBIO_PIPELINE, FrameworkInterface) == 72);

static_assert(sizeof(WINBIO_IDENTITY) == 76);
static_assert(offsetof(WINBIO_IDENTITY, Value) == 4);

static_assert(sizeof(WINBIO_STORAGE_RECORD) == 64);
static_assert(offsetof(WINBIO_STORAGE_RECORD, Identity) == 0);
static_assert(offsetof(WINBIO_STORAGE_RECORD, SubFactor) == 8);
static_assert(offsetof(WINBIO_STORAGE_RECORD, IndexVector) == 16);
static_assert(offsetof(WINBIO_STORAGE_RECORD, IndexElementCount) == 24);
static_assert(offsetof(WINBIO_STORAGE_RECORD, TemplateBlob) == 32);
static_assert(offsetof(WINBIO_STORAGE_RECORD, TemplateBlobSize) == 40);
static_assert(offsetof(WINBIO_STORAGE_RECORD, PayloadBlob) == 48);
static_assert(offsetof(WINBIO_STORAGE_RECORD, PayloadBlobSize) == 56);

static_assert(sizeof(WINBIO_BIR_DATA) == 8);
static_assert(offsetof(WINBIO_BIR_DATA, Offset) == 4);

static_assert(sizeof(WINBIO_BIR) == 32);
static_assert(offsetof(WINBIO_BIR, HeaderBlock) == 0);
static_assert(offsetof(WINBIO_BIR, StandardDataBlock) == 8);
static_assert(offsetof(WINBIO_BIR, VendorDataBlock) == 16);
static_assert(offsetof(WINBIO_BIR, SignatureBlock) == 24);

static_assert(sizeof(WINBIO_BIR_HEADER) == 48);
static_assert(offsetof(WINBIO_BIR_HEADER, ValidFields) == 0);
static_assert(offsetof(WINBIO_BIR_HEADER, HeaderVersion) == 2);
static_assert(offsetof(WINBIO_BIR_HEADER, PatronHeaderVersion) == 3);
static_assert(offsetof(WINBIO_BIR_HEADER, DataFlags) == 4);
static_assert(offsetof(WINBIO_BIR_HEADER, Type) == 8);
static_assert(offsetof(WINBIO_BIR_HEADER, Subtype) == 12);
static_assert(offsetof(WINBIO_BIR_HEADER, Purpose) == 13);
static_assert(offsetof(WINBIO_BIR_HEADER, DataQuality) == 14);
static_assert(offsetof(WINBIO_BIR_HEADER, CreationDate) == 16);
static_assert(offsetof(WINBIO_BIR_HEADER, ValidityPeriod) == 24);
static_assert(offsetof(WINBIO_BIR_HEADER, BiometricDataFormat) == 40);
static_assert(offsetof(WINBIO_BIR_HEADER, ProductId) == 44);

static_assert(sizeof(WINBIO_REGISTERED_FORMAT) == 4);
static_assert(offsetof(WINBIO_REGISTERED_FORMAT, Type) == 2);

static_assert(sizeof(WINBIO_ANSI_381_HEADER) == 40);
static_assert(offsetof(WINBIO_ANSI_381_HEADER, HorizontalImageResolution) == 28);

static_assert(sizeof(WINBIO_ANSI_381_RECORD) == 16);
static_assert(offsetof(WINBIO_ANSI_381_RECORD, HorizontalLineLength) == 4);
static_assert(offsetof(WINBIO_ANSI_381_RECORD, VerticalLineLength) == 6);

namespace {

template <typename Table>
constexpr bool kHasTableHead = offsetof(Table, Version) == 0 && offsetof(Table, Type) == 4 &&
                               offsetof(Table, Size) == 8 && offsetof(Table, AdapterId) == 16;

/// The offset of slot `number`, counted from 1.
constexpr size_t slot(size_t number) { return 24 + 8 * number; }

}  // namespace

static_assert(kHasTableHead<WINBIO_STORAGE_INTERFACE>);
static_assert(offsetof(WINBIO_STORAGE_INTERFACE, Attach) == slot(1));
static_assert(offsetof(WINBIO_STORAGE_INTERFACE, AddRecord) == slot(10));
static_assert(offsetof(WINBIO_STORAGE_INTERFACE, QueryBySubject) == slot(12));
static_assert(offsetof(WINBIO_STORAGE_INTERFACE, QueryByContent) == slot(13));
static_assert(offsetof(WINBIO_STORAGE_INTERFACE, GetRecordCount) == slot(14));
static_assert(offsetof(WINBIO_STORAGE_INTERFACE, FirstRecord) == slot(15));
static_assert(offsetof(WINBIO_STORAGE_INTERFACE, NextRecord) == slot(16));
static_assert(offsetof(WINBIO_STORAGE_INTERFACE, GetCurrentRecord) == slot(17));

static_assert(kHasTableHead<WINBIO_ENGINE_INTERFACE>);
static_assert(sizeof(WINBIO_ENGINE_INTERFACE) == 360);
static_assert(offsetof(WINBIO_ENGINE_INTERFACE, Attach) == slot(1));
static_assert(offsetof(WINBIO_ENGINE_INTERFACE, Detach) == slot(2));
static_assert(offsetof(WINBIO_ENGINE_INTERFACE, ClearContext) == slot(3));
static_assert(offsetof(WINBIO_ENGINE_INTERFACE, QueryPreferredFormat) == slot(4));
static_assert(offsetof(WINBIO_ENGINE_INTERFACE, QueryIndexVectorSize) == slot(5));
static_assert(offsetof(WINBIO_ENGINE_INTERFACE, QuerySampleHint) == slot(8));
static_assert(offsetof(WINBIO_ENGINE_INTERFACE, AcceptSampleData) == slot(9));
static_assert(offsetof(WINBIO_ENGINE_INTERFACE, ExportEngineData) == slot(10));
static_assert(offsetof(WINBIO_ENGINE_INTERFACE, VerifyFeatureSet) == slot(11));
static_assert(offsetof(WINBIO_ENGINE_INTERFACE, IdentifyFeatureSet) == slot(12));
static_assert(offsetof(WINBIO_ENGINE_INTERFACE, CreateEnrollment) == slot(13));
static_assert(offsetof(WINBIO_ENGINE_INTERFACE, UpdateEnrollment) == slot(14));
static_assert(offsetof(WINBIO_ENGINE_INTERFACE, GetEnrollmentStatus) == slot(15));
static_assert(offsetof(WINBIO_ENGINE_INTERFACE, CheckForDuplicate) == slot(17));
static_assert(offsetof(WINBIO_ENGINE_INTERFACE, CommitEnrollment) == slot(18));
static_assert(offsetof(WINBIO_ENGINE_INTERFACE, DiscardEnrollment) == slot(19));
static_assert(offsetof(WINBIO_ENGINE_INTERFACE, ControlUnit) == slot(20));
static_assert(offsetof(WINBIO_ENGINE_INTERFACE, NotifyPowerChange) == slot(22));
static_assert(offsetof(WINBIO_ENGINE_INTERFACE, PipelineInit) == slot(24));
static_assert(offsetof(WINBIO_ENGINE_INTERFACE, AcceptPrivateSensorTypeInfo) == slot(39));
static_assert(offsetof(WINBIO_ENGINE_INTERFACE, LaterSlots) == slot(40));
