#pragma once

#include "platform/winbio.h"

/// The slots that do the engine's work. The service calls those of one pipeline one at a time.
///
/// Each gives E_POINTER for a null pointer (a commit's payload may be null), and each that needs an attached
/// pipeline gives WINBIO_E_INVALID_DEVICE_STATE for one that is not. A failure of the storage adapter is
/// passed on.
namespace adapter {

// pipeline.cpp

/// Asks the sensor for its size, which may switch the whole process to the large-sensor mode, and makes the
/// pipeline's context. WINBIO_E_INVALID_DEVICE_STATE without a sensor that answers, or when attached
/// already; E_OUTOFMEMORY or E_HANDLE when memory runs out. A failure leaves nothing behind.
HRESULT EngineAdapterAttach(WINBIO_PIPELINE* pipeline);

/// Releases the context, if there is one.
HRESULT EngineAdapterDetach(WINBIO_PIPELINE* pipeline);

/// Forgets the current feature set, the open enrolment and the last match.
HRESULT EngineAdapterClearContext(WINBIO_PIPELINE* pipeline);

/// Samples in the ANSI INCITS 381 format; templates in the adapter's own vendor format.
HRESULT EngineAdapterQueryPreferredFormat(WINBIO_PIPELINE* pipeline, WINBIO_REGISTERED_FORMAT* standardFormat,
                                          GUID* vendorFormat);

/// Always 0: templates are not indexed.
HRESULT EngineAdapterQueryIndexVectorSize(WINBIO_PIPELINE* pipeline, SIZE_T* indexElementCount);

/// How many samples an enrolment takes.
HRESULT EngineAdapterQuerySampleHint(WINBIO_PIPELINE* pipeline, SIZE_T* sampleHint);

/// Changes nothing. E_INVALIDARG for an event that the engine does not know.
HRESULT EngineAdapterNotifyPowerChange(WINBIO_PIPELINE* pipeline, ULONG powerEventType);

// sample_intake.cpp

/// Makes a finger image the current feature set, reading no more than `sampleSize` bytes.
///
/// E_INVALIDARG for a malformed sample keeps the previous feature set. WINBIO_E_BAD_CAPTURE with
/// WINBIO_FP_POOR_QUALITY, and E_OUTOFMEMORY, leave the pipeline without one.
HRESULT EngineAdapterAcceptSampleData(WINBIO_PIPELINE* pipeline, WINBIO_BIR* sampleBuffer, SIZE_T sampleSize,
                                      WINBIO_BIR_PURPOSE purpose, WINBIO_REJECT_DETAIL* rejectDetail);

// sensor_control.cpp

/// Passes the sensor's private control code to its driver and waits for the reply. `operationStatus` gets
/// the driver's Win32 error code.
///
/// WINBIO_E_INVALID_CONTROL_CODE for any other code, E_INVALIDARG below 12 bytes to send,
/// E_NOT_SUFFICIENT_BUFFER below 20 to receive; WINBIO_E_CANCELED or WINBIO_E_DEVICE_FAILURE from the device.
HRESULT EngineAdapterControlUnit(WINBIO_PIPELINE* pipeline, ULONG controlCode, UCHAR* sendBuffer,
                                 SIZE_T sendBufferSize, UCHAR* receiveBuffer, SIZE_T receiveBufferSize,
                                 SIZE_T* receiveDataSize, ULONG* operationStatus);

// enrollment.cpp
//
// Without an open enrolment, the slots that work on one give WINBIO_E_INVALID_DEVICE_STATE. So they do for
// an enrolment that was begun before the sensor mode switched: that can only be discarded.

/// Opens an enrolment, or keeps the one that is open.
HRESULT EngineAdapterCreateEnrollment(WINBIO_PIPELINE* pipeline);

/// Moves the current feature set into the enrolment: WINBIO_I_MORE_DATA until that is complete, then S_OK.
/// In the large-sensor mode a sample that does not match all earlier ones gives WINBIO_E_BAD_CAPTURE.
HRESULT EngineAdapterUpdateEnrollment(WINBIO_PIPELINE* pipeline, WINBIO_REJECT_DETAIL* rejectDetail);

/// WINBIO_E_BAD_CAPTURE after a rejected update, else WINBIO_I_MORE_DATA or S_OK.
HRESULT EngineAdapterGetEnrollmentStatus(WINBIO_PIPELINE* pipeline, WINBIO_REJECT_DETAIL* rejectDetail);

/// Stores a complete enrolment and closes it. It stays open when the storage fails.
HRESULT EngineAdapterCommitEnrollment(WINBIO_PIPELINE* pipeline, WINBIO_IDENTITY* identity,
                                      WINBIO_BIOMETRIC_SUBTYPE subFactor, UCHAR* payloadBlob,
                                      SIZE_T payloadBlobSize);

/// Throws the open enrolment away, whichever mode it was begun under.
HRESULT EngineAdapterDiscardEnrollment(WINBIO_PIPELINE* pipeline);

// engine_data.cpp

/// The samples enrolled so far, as the vendor block of a record that the caller frees with HeapFree.
/// `flags` must be WINBIO_DATA_FLAG_RAW.
HRESULT EngineAdapterExportEngineData(WINBIO_PIPELINE* pipeline, WINBIO_BIR_DATA_FLAGS flags,
                                      WINBIO_BIR** sampleBuffer, SIZE_T* sampleSize);

// recognition.cpp
//
// Verification and identification give WINBIO_E_ENROLLMENT_IN_PROGRESS while an enrolment is open, and
// WINBIO_E_BAD_CAPTURE without a current feature set or, with WINBIO_FP_MERGE_FAILURE, at a damaged
// template. The payload they return belongs to the storage adapter. There is never a hash. All three slots
// give E_OUTOFMEMORY when a comparison could not be run.

/// Compares the current feature set with the subject's first stored template: S_OK or WINBIO_E_NO_MATCH.
HRESULT EngineAdapterVerifyFeatureSet(WINBIO_PIPELINE* pipeline, WINBIO_IDENTITY* identity,
                                      WINBIO_BIOMETRIC_SUBTYPE subFactor, BOOLEAN* match, UCHAR** payloadBlob,
                                      SIZE_T* payloadBlobSize, UCHAR** hashValue, SIZE_T* hashSize,
                                      WINBIO_REJECT_DETAIL* rejectDetail);

/// Names the first stored template that the current feature set matches: S_OK or WINBIO_E_UNKNOWN_ID.
HRESULT EngineAdapterIdentifyFeatureSet(WINBIO_PIPELINE* pipeline, WINBIO_IDENTITY* identity,
                                        WINBIO_BIOMETRIC_SUBTYPE* subFactor, UCHAR** payloadBlob,
                                        SIZE_T* payloadBlobSize, UCHAR** hashValue, SIZE_T* hashSize,
                                        WINBIO_REJECT_DETAIL* rejectDetail);

/// During an enrolment, looks for a stored template that matches the current feature set or, when there is
/// none, any sample of the enrolment. Damaged templates are passed over. S_OK either way.
HRESULT EngineAdapterCheckForDuplicate(WINBIO_PIPELINE* pipeline, WINBIO_IDENTITY* identity,
                                       WINBIO_BIOMETRIC_SUBTYPE* subFactor, BOOLEAN* duplicate);

}  // namespace adapter
