#pragma once

#include <QByteArray>
#include <QtGlobal>

// A recording cut short, as a copy broken off half way leaves it: a 16 kHz mono 16-bit AIFF file
// whose header states `statedSeconds` of sound while it holds `heldSeconds` of a quiet square
// wave. FFmpeg gives an AIFF file the length its header states.
inline QByteArray cutAiffRecording(double statedSeconds, double heldSeconds)
{
    const auto stated = static_cast<quint32>(statedSeconds * 16000);
    const auto held = static_cast<quint32>(heldSeconds * 16000);
    QByteArray bytes;
    const auto append = [&bytes](quint32 value, int size) {
        for (int i = size - 1; i >= 0; --i) {
            bytes.append(static_cast<char>((value >> (8 * i)) & 0xff));
        }
    };
    bytes.append("FORM");
    append(4 + 26 + 16 + 2 * stated, 4);
    bytes.append("AIFFCOMM");
    append(18, 4);
    append(1, 2); // mono
    append(stated, 4);
    append(16, 2);
    bytes.append(QByteArray::fromHex("400CFA00000000000000")); // 16000 as an 80-bit float
    bytes.append("SSND");
    append(8 + 2 * stated, 4);
    append(0, 4);
    append(0, 4);
    for (quint32 i = 0; i < held; ++i) {
        append(static_cast<quint16>(i % 40 < 20 ? 800 : -800), 2);
    }
    return bytes;
}
