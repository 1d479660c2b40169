// Feeds arbitrary answers to the sensor response decoder. The input's first
// line is the Content-Type header value, the rest is the body; an input with
// no line break is a body sent without a Content-Type.
//
// Rejecting an answer with a FormatError is the decoder's job; any other
// exception, a crash or a sanitizer report is a finding.

#include "common/error.h"
#include "sensor/sensorresponse.h"

#include <QByteArray>

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An owning copy, as a network reply hands over; raw data would lack the
    // terminating NUL that Qt's byte arrays otherwise always have.
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype newline = input.indexOf('\n');
    const QByteArray contentType = newline < 0 ? QByteArray() : input.left(newline);
    const QByteArray body = newline < 0 ? input : input.mid(newline + 1);

    try {
        const QList<WifiData> readings = SensorResponse::decode(body, contentType);
        // Each reading was an object with four named string members, which
        // takes well over 50 bytes in any charset: no reading comes from nothing.
        if (body.size() < readings.size() * 50)
            __builtin_trap();
        for (const WifiData& reading : readings) {
            if (!std::isfinite(reading.humi) || !std::isfinite(reading.temp) || !std::isfinite(reading.far))
                __builtin_trap();
        }
    } catch (const FormatError&) {
    }
    SensorResponse::charsetOf(contentType);
    return 0;
}
