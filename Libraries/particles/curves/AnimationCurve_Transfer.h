/*
 * Reads and writes a float key-frame curve in one template whose branch is picked at compile time
 * by the stream type. JSON holds an array of objects with each key under "data"; the binary form
 * is a 64-bit count followed by the keys. The two infinity fields come last in both, and the
 * binary reader and writer must keep that same order.
 */
#pragma once

// The stored forms of a key-frame curve; included at the end of AnimationCurve.h.

#include "particles/io/JsonRead.h"
#include "particles/io/JsonWrite.h"
#include "particles/io/StreamedBinaryRead.h"
#include "particles/io/StreamedBinaryWrite.h"

namespace KPS {

namespace detail {
// Four 4-byte floats: time, value, inSlope and outSlope.
inline constexpr size_t kStoredKeyBytes = 16;
}

template <class T>
template <class Stream>
void AnimationCurveTpl<T>::Transfer(Stream& stream) requires std::is_same_v<T, float> {
    if constexpr (std::is_same_v<Stream, JsonRead>) {
        const size_t count = stream.enterArray("m_Curve");
        m_Curve.resize_uninitialized(count);
        for (size_t i = 0; i < count; ++i) {
            // extraWord is not stored, so assigning a fresh Key is what sets it to 0.
            m_Curve[i] = Key();
            stream.enterElement(i);
            stream.TransferDeepData(m_Curve[i], "data");
            stream.leave();
        }
        stream.leave();
    } else if constexpr (std::is_same_v<Stream, JsonWrite>) {
        stream.key("m_Curve");
        stream.beginArray();
        for (Key& key : m_Curve) {
            stream.beginObject();
            stream.Transfer(key, "data");
            stream.endObject();
        }
        stream.endArray();
    } else if constexpr (std::is_same_v<Stream, StreamedBinaryRead>) {
        uint64_t count = 0;
        stream.Transfer(count);
        // The count is trusted only as far as the bytes behind it can hold that many keys.
        if (count > stream.remaining() / detail::kStoredKeyBytes) {
            // Dividing the bytes left avoids the overflow count * 16 could have: 40 bytes hold 2
            // keys, so a count of 3 fails and loads none.
            stream.fail();
            count = 0;
        }
        m_Curve.resize_uninitialized(static_cast<size_t>(count));
        for (Key& key : m_Curve) {
            key = Key();
            stream.Transfer(key);
        }
    } else {
        uint64_t count = m_Curve.size();
        stream.Transfer(count);
        for (Key& key : m_Curve) stream.Transfer(key);
    }
    stream.Transfer(m_PreInfinity, "m_PreInfinity");
    stream.Transfer(m_PostInfinity, "m_PostInfinity");
    // The keys were written in place, so whatever was cached for the old ones no longer applies.
    if constexpr (Stream::kReading) InvalidateCache();
}

}  // namespace KPS
