#pragma once

#include <algorithm>

#include "adapters/engine_adapter/engine_interface.h"
#include "common/byte_reader.h"
#include "common/crc8.h"
#include "host/biometric_unit.h"
#include "host/synthetic_finger.h"
#include "platform/process_heap.h"
#include "tests/fuzz/fuzz_target.h"

namespace fuzz {

/// Reads an input as a list of calls to the adapter's slots, with samples and stored templates of its own
/// making in between. The sensor mode is one for the whole process, so each mode has its own target.
///
/// The storage starts with the owner's template. However that is damaged, the stranger must stay out.
class AdapterCalls {
public:
    enum Call : uint8_t {
        kAttach,
        kDetach,
        kClear,
        kOwnerTouches,
        kStrangerTouches,
        kTouchWithChangedHeads,  ///< u8 offset, u8 value
        kAnySample,              ///< u16 size, bytes
        kCreate,
        kUpdate,
        kStatus,
        kDuplicate,
        kCommit,
        kDiscard,
        kExport,
        kVerify,
        kIdentify,
        kDamageTemplate,  ///< u16 offset, u8 value
        kForgePayload,    ///< u16 size, bytes
        kResizeTemplate,  ///< u16 size
        kFailStorage,     ///< u8 calls before
        kSensorError,     ///< u16 error
        kCallCount,
    };

    explicit AdapterCalls(int side) : m_side{side} {
        for (const int finger : {1, 2}) {
            m_touches.push_back(host::captureSample(host::syntheticPrint(finger, 4, side, side)));
        }
        host::BiometricUnit unit{adapter::kEngineInterface, side, side};
        unit.attach();
        unit.createEnrollment();
        for (int i = 0; i < static_cast<int>(unit.sampleHint()); ++i) {
            unit.acceptSample(host::captureSample(host::syntheticPrint(1, 1 + i % 3, side, side)));
            unit.updateEnrollment();
        }
        require(unit.commitEnrollment(kOwner) == S_OK, "the owner enrols");
        m_enrolled = unit.storage.records.front();
        m_recordSize = m_enrolled.templateBlob.size() / unit.sampleHint();
    }

    [[nodiscard]] std::vector<common::Bytes> seeds() const {
        const auto carrying = [](Call call, common::ByteSpan data, common::Bytes then) {
            then.insert(then.begin(), data.begin(), data.end());
            then.insert(then.begin(),
                        {call, static_cast<uint8_t>(data.size()), static_cast<uint8_t>(data.size() >> 8)});
            return then;
        };
        common::Bytes enrolment{kCreate};
        for (size_t i = 0; i < m_enrolled.templateBlob.size(); i += m_recordSize) {
            enrolment.insert(enrolment.end(), {kOwnerTouches, kUpdate});
        }
        enrolment.insert(enrolment.end(), {kStatus, kExport, kDuplicate, kCommit});
        return {enrolment,
                {kOwnerTouches, kVerify, kFailStorage, 2, kIdentify, kClear, kDetach, kAttach},
                {kStrangerTouches, kDamageTemplate, 48, 0, 9, kVerify, kDamageTemplate, 60, 0, 1, kIdentify},
                {kTouchWithChangedHeads, 108, 200, kCreate, kUpdate, kDiscard},
                carrying(kForgePayload, std::span{m_enrolled.templateBlob}.subspan(43, 468),
                         {kOwnerTouches, kVerify}),
                carrying(kAnySample, host::captureSample(host::syntheticPrint(3, 1, 48, 48)), {kIdentify})};
    }

    void run(common::ByteSpan input) const {
        Run run{*this, common::ByteReader{input}};
        // A long input would only repeat itself, slowly.
        for (int calls = 0; calls < 32 && run.in.has(1); ++calls) run.next();
    }

private:
    static inline const WINBIO_IDENTITY kOwner = host::identityOf("owner");

    struct Run {
        Run(const AdapterCalls& calls, common::ByteReader input) : setup{calls}, in{input} {
            unit.storage.records = {setup.m_enrolled};
            unit.attach();
        }

        void next() {
            switch (in.u8() % kCallCount) {
                case kAttach: unit.attach(); break;
                case kDetach: unit.detach(); break;
                case kClear: unit.clearContext(); break;
                case kOwnerTouches: touch(setup.m_touches[0], false); break;
                case kStrangerTouches: touch(setup.m_touches[1], true); break;
                case kTouchWithChangedHeads: touchWithChangedHeads(); break;
                case kAnySample: touch(takeBytes(), false); break;
                case kCreate: unit.createEnrollment(); break;
                case kUpdate: unit.updateEnrollment(); break;
                case kStatus: unit.enrollmentStatus(); break;
                case kDuplicate: unit.checkForDuplicate(); break;
                case kCommit: unit.commitEnrollment(host::identityOf("newcomer")); break;
                case kDiscard: unit.discardEnrollment(); break;
                case kExport: exportData(); break;
                case kVerify: judge(unit.verify(kOwner), kOwner); break;
                case kIdentify: identify(); break;
                case kDamageTemplate: damageTemplate(); break;
                case kForgePayload: forgePayload(); break;
                case kResizeTemplate: stored() = resized(stored(), in.u16le()); break;
                case kFailStorage: unit.storage.plannedFailure = {in.u8() % 8, E_FAIL}; break;
                case kSensorError: unit.sensor.behaviour.error = in.u16le(); break;
            }
        }

        common::Bytes& stored() { return unit.storage.records.front().templateBlob; }

        /// A block of exactly that size, so that the sanitizer sees a read beyond it.
        static common::Bytes resized(common::ByteSpan bytes, size_t size) {
            common::Bytes copy(size);
            std::ranges::copy(bytes.first(std::min(size, bytes.size())), copy.begin());
            return copy;
        }

        common::Bytes takeBytes() {
            const size_t size = in.u16le();
            return resized(in.bytes(std::min(size, in.remaining())), size);
        }

        void touch(const common::Bytes& sample, bool stranger) {
            if (unit.acceptSample(sample).result == S_OK) strangerAtTheDoor = stranger;
        }

        void touchWithChangedHeads() {
            common::Bytes sample = setup.m_touches[0];
            uint8_t& byte = sample[in.u8() % 136];
            byte = in.u8();
            touch(sample, false);
        }

        void exportData() {
            WINBIO_BIR* bir = nullptr;
            SIZE_T size = 0;
            unit.engine.ExportEngineData(&unit.pipeline, WINBIO_DATA_FLAG_RAW, &bir, &size);
            platform::heapFree(bir);
        }

        void identify() {
            const host::Answer answer = unit.identify();
            judge(answer, answer.identity);
        }

        void judge(const host::Answer& answer, const WINBIO_IDENTITY& as) const {
            require(answer.found == (answer.result == S_OK), "a match and S_OK go together");
            require(!(answer.found && as == kOwner && strangerAtTheDoor && !forged),
                    "the stranger stays out");
        }

        void damageTemplate() {
            const size_t offset = in.u16le();
            const uint8_t value = in.u8();
            if (offset < stored().size()) stored()[offset] = value;
            repairChecksums();
        }

        /// Whoever can write a whole template can enrol any finger, so after this nobody is a stranger.
        void forgePayload() {
            const common::Bytes payload = takeBytes();
            if (stored().size() < 43 + payload.size()) return;
            std::ranges::copy(payload, stored().begin() + 43);
            repairChecksums();
            forged = true;
        }

        void repairChecksums() {
            const size_t size = setup.m_recordSize;
            for (auto rest = std::span{stored()}; rest.size() >= size; rest = rest.subspan(size)) {
                rest[size - 1] = common::crc8(rest.first(size - 1));
            }
        }

        const AdapterCalls& setup;
        common::ByteReader in;
        host::BiometricUnit unit{adapter::kEngineInterface, setup.m_side, setup.m_side};
        bool strangerAtTheDoor = false;
        bool forged = false;
    };

    int m_side;
    std::vector<common::Bytes> m_touches;  ///< The owner's and the stranger's.
    host::StoredFinger m_enrolled;
    size_t m_recordSize;
};

}  // namespace fuzz
