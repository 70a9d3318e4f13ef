#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/win32.h"

// As much of the Windows Biometric Framework's 64-bit interface as an engine adapter meets, under the
// framework's own names. winbio_layout.cpp pins every size and offset.

constexpr HRESULT WINBIO_I_MORE_DATA = 0x00090001;
constexpr HRESULT WINBIO_E_UNKNOWN_ID = static_cast<HRESULT>(0x80098003);
constexpr HRESULT WINBIO_E_CANCELED = static_cast<HRESULT>(0x80098004);
constexpr HRESULT WINBIO_E_NO_MATCH = static_cast<HRESULT>(0x80098005);
constexpr HRESULT WINBIO_E_ENROLLMENT_IN_PROGRESS = static_cast<HRESULT>(0x80098007);
constexpr HRESULT WINBIO_E_BAD_CAPTURE = static_cast<HRESULT>(0x80098008);
constexpr HRESULT WINBIO_E_INVALID_CONTROL_CODE = static_cast<HRESULT>(0x80098009);
constexpr HRESULT WINBIO_E_INVALID_DEVICE_STATE = static_cast<HRESULT>(0x8009800F);
constexpr HRESULT WINBIO_E_DATABASE_NO_RESULTS = static_cast<HRESULT>(0x8009801F);
constexpr HRESULT WINBIO_E_DATABASE_NO_MORE_RECORDS = static_cast<HRESULT>(0x80098020);
constexpr HRESULT WINBIO_E_DEVICE_FAILURE = static_cast<HRESULT>(0x80098036);

using WINBIO_REJECT_DETAIL = ULONG;
constexpr WINBIO_REJECT_DETAIL WINBIO_FP_POOR_QUALITY = 7;
constexpr WINBIO_REJECT_DETAIL WINBIO_FP_MERGE_FAILURE = 10;

/// Which finger.
using WINBIO_BIOMETRIC_SUBTYPE = UCHAR;
constexpr WINBIO_BIOMETRIC_SUBTYPE WINBIO_SUBTYPE_ANY = 0xFF;

using WINBIO_BIR_PURPOSE = UCHAR;
constexpr WINBIO_BIR_PURPOSE WINBIO_PURPOSE_VERIFY = 0x01;
constexpr WINBIO_BIR_PURPOSE WINBIO_PURPOSE_IDENTIFY = 0x02;
constexpr WINBIO_BIR_PURPOSE WINBIO_PURPOSE_ENROLL = 0x04;

using WINBIO_BIR_DATA_FLAGS = UCHAR;
constexpr WINBIO_BIR_DATA_FLAGS WINBIO_DATA_FLAG_RAW = 0x20;

constexpr ULONG WINBIO_TYPE_FINGERPRINT = 8;
constexpr ULONG WINBIO_ADAPTER_TYPE_ENGINE = 2;
constexpr ULONG WINBIO_ADAPTER_TYPE_STORAGE = 3;

struct WINBIO_IDENTITY {
    ULONG Type;
    std::array<UCHAR, 72> Value;

    bool operator==(const WINBIO_IDENTITY&) const = default;
};

// Biometric information records

struct WINBIO_REGISTERED_FORMAT {
    USHORT Owner;
    USHORT Type;

    bool operator==(const WINBIO_REGISTERED_FORMAT&) const = default;
};

/// An ANSI INCITS 381 finger image.
constexpr WINBIO_REGISTERED_FORMAT WINBIO_ANSI_381_FORMAT{.Owner = 0x001B, .Type = 0x0401};

/// Where a block lies, counted from the start of its WINBIO_BIR.
struct WINBIO_BIR_DATA {
    ULONG Size;
    ULONG Offset;

    bool operator==(const WINBIO_BIR_DATA&) const = default;
};

struct WINBIO_BIR {
    WINBIO_BIR_DATA HeaderBlock;
    WINBIO_BIR_DATA StandardDataBlock;
    WINBIO_BIR_DATA VendorDataBlock;
    WINBIO_BIR_DATA SignatureBlock;
};

struct WINBIO_BIR_HEADER {
    USHORT ValidFields;
    UCHAR HeaderVersion;
    UCHAR PatronHeaderVersion;
    WINBIO_BIR_DATA_FLAGS DataFlags;
    ULONG Type;
    WINBIO_BIOMETRIC_SUBTYPE Subtype;
    WINBIO_BIR_PURPOSE Purpose;
    int8_t DataQuality;
    int64_t CreationDate;
    std::array<int64_t, 2> ValidityPeriod;
    WINBIO_REGISTERED_FORMAT BiometricDataFormat;
    WINBIO_REGISTERED_FORMAT ProductId;
};

/// Opens the standard block of a finger image. The members left unnamed are not read.
struct WINBIO_ANSI_381_HEADER {
    std::array<UCHAR, 28> Before;
    USHORT HorizontalImageResolution;
    std::array<UCHAR, 10> After;
};

/// Follows the WINBIO_ANSI_381_HEADER, and is followed by the pixels.
struct WINBIO_ANSI_381_RECORD {
    ULONG BlockLength;
    USHORT HorizontalLineLength;
    USHORT VerticalLineLength;
    std::array<UCHAR, 8> After;
};

/// A record as this engine takes and gives it: the two heads, then one block of data.
constexpr WINBIO_BIR_DATA kBirHeaderBlock{.Size = sizeof(WINBIO_BIR_HEADER), .Offset = sizeof(WINBIO_BIR)};
constexpr ULONG kBirDataOffset = kBirHeaderBlock.Offset + kBirHeaderBlock.Size;

// The pipeline and its adapters

struct WINBIO_ENGINE_INTERFACE;
struct WINBIO_STORAGE_INTERFACE;

struct WINBIO_PIPELINE {
    HANDLE SensorHandle;
    HANDLE EngineHandle;
    HANDLE StorageHandle;
    const void* SensorInterface;
    const WINBIO_ENGINE_INTERFACE* EngineInterface;
    const WINBIO_STORAGE_INTERFACE* StorageInterface;
    void* SensorContext;
    void* EngineContext;
    void* StorageContext;
    const void* FrameworkInterface;
};

struct WINBIO_ADAPTER_INTERFACE_VERSION {
    USHORT MajorVersion;
    USHORT MinorVersion;
};

/// A slot that takes the pipeline alone, or whose further arguments nobody here reads. In 64-bit code the
/// caller takes its own arguments off the stack, so a slot need not know them.
using PipelineSlot = HRESULT (*)(WINBIO_PIPELINE* Pipeline);

struct WINBIO_STORAGE_RECORD {
    WINBIO_IDENTITY* Identity;
    WINBIO_BIOMETRIC_SUBTYPE SubFactor;
    ULONG* IndexVector;
    SIZE_T IndexElementCount;
    UCHAR* TemplateBlob;
    SIZE_T TemplateBlobSize;
    UCHAR* PayloadBlob;
    SIZE_T PayloadBlobSize;
};

/// The storage adapter's table, up to the last slot that an engine calls.
struct WINBIO_STORAGE_INTERFACE {
    WINBIO_ADAPTER_INTERFACE_VERSION Version;
    ULONG Type;
    SIZE_T Size;
    GUID AdapterId;

    PipelineSlot Attach;
    PipelineSlot Detach;
    PipelineSlot ClearContext;
    PipelineSlot CreateDatabase;
    PipelineSlot EraseDatabase;
    PipelineSlot OpenDatabase;
    PipelineSlot CloseDatabase;
    PipelineSlot GetDataFormat;
    PipelineSlot GetDatabaseSize;
    HRESULT (*AddRecord)(WINBIO_PIPELINE*, WINBIO_STORAGE_RECORD* RecordContents);
    PipelineSlot DeleteRecord;
    HRESULT (*QueryBySubject)(WINBIO_PIPELINE*, WINBIO_IDENTITY*, WINBIO_BIOMETRIC_SUBTYPE SubFactor);
    HRESULT(*QueryByContent)
    (WINBIO_PIPELINE*, WINBIO_BIOMETRIC_SUBTYPE SubFactor, ULONG* IndexVector, SIZE_T IndexElementCount);
    HRESULT (*GetRecordCount)(WINBIO_PIPELINE*, SIZE_T* RecordCount);
    PipelineSlot FirstRecord;
    PipelineSlot NextRecord;
    HRESULT (*GetCurrentRecord)(WINBIO_PIPELINE*, WINBIO_STORAGE_RECORD* RecordContents);
};

struct WINBIO_ENGINE_INTERFACE {
    WINBIO_ADAPTER_INTERFACE_VERSION Version;
    ULONG Type;
    SIZE_T Size;
    GUID AdapterId;

    PipelineSlot Attach;
    PipelineSlot Detach;
    PipelineSlot ClearContext;
    HRESULT(*QueryPreferredFormat)
    (WINBIO_PIPELINE*, WINBIO_REGISTERED_FORMAT* StandardFormat, GUID* VendorFormat);
    HRESULT (*QueryIndexVectorSize)(WINBIO_PIPELINE*, SIZE_T* IndexElementCount);
    PipelineSlot QueryHashAlgorithms;
    PipelineSlot SetHashAlgorithm;
    HRESULT (*QuerySampleHint)(WINBIO_PIPELINE*, SIZE_T* SampleHint);
    HRESULT(*AcceptSampleData)
    (WINBIO_PIPELINE*, WINBIO_BIR* SampleBuffer, SIZE_T SampleSize, WINBIO_BIR_PURPOSE,
     WINBIO_REJECT_DETAIL*);
    HRESULT(*ExportEngineData)
    (WINBIO_PIPELINE*, WINBIO_BIR_DATA_FLAGS, WINBIO_BIR** SampleBuffer, SIZE_T* SampleSize);
    HRESULT(*VerifyFeatureSet)
    (WINBIO_PIPELINE*, WINBIO_IDENTITY*, WINBIO_BIOMETRIC_SUBTYPE SubFactor, BOOLEAN* Match,
     UCHAR** PayloadBlob, SIZE_T* PayloadBlobSize, UCHAR** HashValue, SIZE_T* HashSize,
     WINBIO_REJECT_DETAIL*);
    HRESULT(*IdentifyFeatureSet)
    (WINBIO_PIPELINE*, WINBIO_IDENTITY*, WINBIO_BIOMETRIC_SUBTYPE* SubFactor, UCHAR** PayloadBlob,
     SIZE_T* PayloadBlobSize, UCHAR** HashValue, SIZE_T* HashSize, WINBIO_REJECT_DETAIL*);
    PipelineSlot CreateEnrollment;
    HRESULT (*UpdateEnrollment)(WINBIO_PIPELINE*, WINBIO_REJECT_DETAIL*);
    HRESULT (*GetEnrollmentStatus)(WINBIO_PIPELINE*, WINBIO_REJECT_DETAIL*);
    PipelineSlot GetEnrollmentHash;
    HRESULT(*CheckForDuplicate)
    (WINBIO_PIPELINE*, WINBIO_IDENTITY*, WINBIO_BIOMETRIC_SUBTYPE* SubFactor, BOOLEAN* Duplicate);
    HRESULT(*CommitEnrollment)
    (WINBIO_PIPELINE*, WINBIO_IDENTITY*, WINBIO_BIOMETRIC_SUBTYPE SubFactor, UCHAR* PayloadBlob,
     SIZE_T PayloadBlobSize);
    PipelineSlot DiscardEnrollment;
    HRESULT(*ControlUnit)
    (WINBIO_PIPELINE*, ULONG ControlCode, UCHAR* SendBuffer, SIZE_T SendBufferSize, UCHAR* ReceiveBuffer,
     SIZE_T ReceiveBufferSize, SIZE_T* ReceiveDataSize, ULONG* OperationStatus);
    PipelineSlot ControlUnitPrivileged;
    HRESULT (*NotifyPowerChange)(WINBIO_PIPELINE*, ULONG PowerEventType);
    PipelineSlot Reserved_1;
    PipelineSlot PipelineInit;
    PipelineSlot PipelineCleanup;
    PipelineSlot Activate;
    PipelineSlot Deactivate;
    PipelineSlot QueryExtendedInfo;
    PipelineSlot IdentifyAll;
    PipelineSlot SetEnrollmentSelector;
    PipelineSlot SetEnrollmentParameters;
    PipelineSlot QueryExtendedEnrollmentStatus;
    PipelineSlot RefreshCache;
    PipelineSlot SelectCalibrationFormat;
    PipelineSlot QueryCalibrationData;
    PipelineSlot SetAccountPolicy;
    PipelineSlot CreateKey;
    PipelineSlot IdentifyFeatureSetSecure;
    PipelineSlot AcceptPrivateSensorTypeInfo;
    std::array<PipelineSlot, 2> LaterSlots;
};

/// The one function that an engine adapter exports.
using WbioQueryEngineInterfaceFn = HRESULT(const WINBIO_ENGINE_INTERFACE** EngineInterface);
