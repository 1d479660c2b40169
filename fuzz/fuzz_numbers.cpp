// Feeds arbitrary text to the number readers: the settings screen's integer
// fields (parseFieldInteger) and the sensor format's integers and reals. The
// input is read once as UTF-8 and, when its length is even, once more as
// UTF-16, so characters outside Latin-1 reach the parsers too.
//
// Beyond crashes and sanitizer reports, every number that is read must come
// back unchanged through the program's own way of writing it.

#include "common/numbers.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void readAll(QStringView text)
{
    if (const auto value = Numbers::parseFieldInteger(text)) {
        // The settings screen shows an integer as decimal text and reads it back.
        check(Numbers::parseFieldInteger(QString::number(*value)) == value);
    }
    if (const auto value = Numbers::parseDecimalInteger(text)) {
        check(Numbers::parseDecimalInteger(QString::number(*value)) == value);
        // Every decimal integer is also a field integer of the same value.
        check(Numbers::parseFieldInteger(text) == value);
    }
    if (const auto value = Numbers::parseDecimalReal(text)) {
        check(std::isfinite(*value));
        const auto again = Numbers::parseDecimalReal(Numbers::realText(*value));
        check(again && *again == *value);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    readAll(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (size % 2 == 0) {
        // Copied, not cast: the input need not be aligned for QChar.
        QString utf16(qsizetype(size / 2), Qt::Uninitialized);
        std::memcpy(utf16.data(), data, size);
        readAll(utf16);
    }
    return 0;
}
