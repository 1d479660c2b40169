/*
 * Data-driven Qt Test cases for turning numbers and times into text and back: clamping reals to
 * 64-bit integers, shortest real text, parsing integers and reals, time text with optional
 * microseconds, log entry text, floor division, and keeping units on their numbers. Every test
 * slot has a matching _data slot that declares typed columns and adds named rows, and QTest runs
 * the test once per row. Each test reads its row with QFETCH, using the same type and name as the
 * column. Several tests also parse what they produced, so the formatters and parsers must agree on
 * the text.
 */
#include "testmain.h"

#include "common/localtime.h"
#include "common/numbers.h"
#include "common/unittext.h"
#include "sensor/logentry.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

// Expected values for the rows that parse the largest and smallest 64-bit integers.
constexpr qint64 int64Max = std::numeric_limits<qint64>::max();
constexpr qint64 int64Min = std::numeric_limits<qint64>::min();

} // namespace

// The number and time texts the program shows, logs and reads back.
class TestNumbers : public QObject {
    Q_OBJECT

private slots:
    // QTest runs each slot ending in _data first, then runs the slot of the same name without the
    // suffix once per row it added. Slots run in the order they are declared.
    void clampedIntegerNeverLeavesThe64BitRange_data();
    void clampedIntegerNeverLeavesThe64BitRange();
    void realTextIsShortestWithOneDigitAfterThePoint_data();
    void realTextIsShortestWithOneDigitAfterThePoint();
    void fieldIntegerAcceptsDecimalAndHexadecimal_data();
    void fieldIntegerAcceptsDecimalAndHexadecimal();
    void sensorIntegerIsDecimalOnly_data();
    void sensorIntegerIsDecimalOnly();
    void sensorRealIsFiniteDecimal_data();
    void sensorRealIsFiniteDecimal();
    void timeTextShowsMicrosecondsOnlyWhenNotZero_data();
    void timeTextShowsMicrosecondsOnlyWhenNotZero();
    void logEntryIsFixedConcatenation_data();
    void logEntryIsFixedConcatenation();
    void floorDivisionRoundsTowardMinusInfinity_data();
    void floorDivisionRoundsTowardMinusInfinity();
    void unitsStayOnTheirNumbers_data();
    void unitsStayOnTheirNumbers();
};

// Rows cover rounding, both ends of the range, infinities and NaN; out-of-range reals clamp to the
// nearest limit, and NaN gives 0.
void TestNumbers::clampedIntegerNeverLeavesThe64BitRange_data()
{
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    constexpr qint64 least = std::numeric_limits<qint64>::min();
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("integer");
    QTest::newRow("whole") << 612.0 << qint64(612);
    // Halves round away from zero, so -2.5 becomes -3, not -2.
    QTest::newRow("half rounds away from zero") << -2.5 << qint64(-3);
    // largest - 511 is 2^63 - 512, exactly halfway between the doubles 2^63 - 1024 and 2^63;
    // round-to-even picks 2^63, which is past the range, so the result clamps to largest.
    QTest::newRow("2^63 - 512 as a real is 2^63") << double(largest - 511) << largest;
    QTest::newRow("largest as a real") << double(largest) << largest;
    QTest::newRow("far beyond") << 1e300 << largest;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << largest;
    // -2^63 is a power of two, so the double is exact and needs no clamping.
    QTest::newRow("-2^63 is exact") << double(least) << least;
    QTest::newRow("below -2^63") << -1e19 << least;
    QTest::newRow("-infinity") << -std::numeric_limits<double>::infinity() << least;
    // Doubles in [2^62, 2^63) are 1024 apart, so the next real below 2^63 is 2^63 - 1024 =
    // 0x7FFFFFFFFFFFFC00. It converts exactly, without clamping.
    QTest::newRow("the last real below 2^63") << std::nextafter(0x1p63, 0.0) << qint64(0x7FFFFFFFFFFFFC00);
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
}

void TestNumbers::clampedIntegerNeverLeavesThe64BitRange()
{
    QFETCH(double, value);
    QFETCH(qint64, integer);
    QCOMPARE(Numbers::clampedInteger(value), integer);
}

// Expected text uses the fewest digits that read back to the same double, always has a digit after
// the point, and never uses an exponent.
void TestNumbers::realTextIsShortestWithOneDigitAfterThePoint_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("whole humidity gets .0") << 45.0 << "45.0";
    QTest::newRow("half degree") << 22.5 << "22.5";
    QTest::newRow("no binary noise") << 0.1 << "0.1";
    QTest::newRow("zero") << 0.0 << "0.0";
    QTest::newRow("negative whole") << -3.0 << "-3.0";
    // The sum 0.1 + 0.2 is a different double from 0.3, so seventeen significant digits are the
    // shortest text that reads back to it.
    QTest::newRow("sum with binary noise") << 0.1 + 0.2 << "0.30000000000000004";
    // Plain decimal however large or small: never an exponent.
    QTest::newRow("hundred thousand") << 100000.0 << "100000.0";
    QTest::newRow("one ten-thousandth") << 0.0001 << "0.0001";
    // 1e21 is written out with all 22 digits plus ".0" instead of an exponent.
    QTest::newRow("1e21") << 1e21 << "1000000000000000000000.0";
    QTest::newRow("negative small") << -0.00015 << "-0.00015";
    QTest::newRow("large with a fraction") << 123456.789 << "123456.789";
    QTest::newRow("one ten-millionth") << 1e-7 << "0.0000001";
}

void TestNumbers::realTextIsShortestWithOneDigitAfterThePoint()
{
    QFETCH(double, value);
    QFETCH(QString, text);

    // The parse check that follows needs the text to be plain decimal, because parseDecimalReal
    // rejects infinity, NaN and hexadecimal forms.
    QCOMPARE(Numbers::realText(value), text);
    // Shortest, yet the same value when read back.
    QCOMPARE(Numbers::parseDecimalReal(text), std::optional<double>(value));
}

// Field integers are decimal, or hexadecimal with a 0x or 0X prefix, with one optional sign and
// white space allowed only around the text.
void TestNumbers::fieldIntegerAcceptsDecimalAndHexadecimal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("value");

    QTest::newRow("1") << "1" << true << qint64(1);
    QTest::newRow("15") << "15" << true << qint64(15);
    QTest::newRow("0") << "0" << true << qint64(0);
    QTest::newRow("255") << "255" << true << qint64(255);
    QTest::newRow("0xff") << "0xff" << true << qint64(255);
    QTest::newRow("0XFF") << "0XFF" << true << qint64(255);
    // Parses to 4284513675. It fits because the parse is into a signed 64-bit value, not 32 bits.
    QTest::newRow("default colour") << "0xff607d8b" << true << qint64(0xFF607D8B);
    QTest::newRow("-5") << "-5" << true << qint64(-5);
    QTest::newRow("+7") << "+7" << true << qint64(7);
    QTest::newRow("white space around") << " 42 " << true << qint64(42);
    QTest::newRow("largest") << "9223372036854775807" << true << int64Max;
    QTest::newRow("smallest") << "-9223372036854775808" << true << int64Min;
    // The sign applies to the magnitude, so a hexadecimal magnitude of 2^63 is valid when negated.
    // The same magnitude without a sign is rejected below as an overflow.
    QTest::newRow("smallest in hexadecimal") << "-0x8000000000000000" << true << int64Min;

    // In the rows from here on, the value column is a placeholder that the test never reads,
    // because it compares the value only when the row is valid.
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("only white space") << "   " << false << qint64(0);
    QTest::newRow("letters") << "abc" << false << qint64(0);
    // Hexadecimal digits count only after the prefix, so "ff" alone is rejected rather than read
    // as 255.
    QTest::newRow("hexadecimal digits without prefix") << "ff" << false << qint64(0);
    QTest::newRow("decimal overflow") << "9223372036854775808" << false << qint64(0);
    QTest::newRow("negative overflow") << "-9223372036854775809" << false << qint64(0);
    QTest::newRow("hexadecimal overflow") << "0x8000000000000000" << false << qint64(0);
    QTest::newRow("past 64 bits") << "0x10000000000000000" << false << qint64(0);
    QTest::newRow("prefix alone") << "0x" << false << qint64(0);
    QTest::newRow("fraction") << "1.5" << false << qint64(0);
    QTest::newRow("two signs") << "--5" << false << qint64(0);
    QTest::newRow("sign after prefix") << "0x-5" << false << qint64(0);
    QTest::newRow("space inside") << "4 2" << false << qint64(0);
}

void TestNumbers::fieldIntegerAcceptsDecimalAndHexadecimal()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, value);

    const std::optional<qint64> parsed = Numbers::parseFieldInteger(text);
    // Checking has_value first keeps the dereference below from running on an empty optional.
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, value);
}

// Unlike field integers, sensor integers are decimal only: a zero fraction, a 0x prefix and an
// exponent are all rejected.
void TestNumbers::sensorIntegerIsDecimalOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("value");

    QTest::newRow("415") << "415" << true << qint64(415);
    QTest::newRow("negative") << "-12" << true << qint64(-12);
    QTest::newRow("largest") << "9223372036854775807" << true << int64Max;
    QTest::newRow("smallest") << "-9223372036854775808" << true << int64Min;
    QTest::newRow("fraction part") << "415.0" << false << qint64(0);
    QTest::newRow("overflow") << "9223372036854775808" << false << qint64(0);
    QTest::newRow("hexadecimal") << "0x19f" << false << qint64(0);
    QTest::newRow("exponent") << "4e2" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
}

void TestNumbers::sensorIntegerIsDecimalOnly()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, value);

    const std::optional<qint64> parsed = Numbers::parseDecimalInteger(text);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, value);
}

// Sensor reals accept a decimal exponent. They reject infinity, NaN, hexadecimal floats, a decimal
// comma and values beyond the double range; 1e400 is past the largest double, about 1.8e308.
void TestNumbers::sensorRealIsFiniteDecimal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");

    QTest::newRow("whole") << "45" << true << 45.0;
    QTest::newRow("fraction") << "22.5" << true << 22.5;
    QTest::newRow("negative") << "-4.25" << true << -4.25;
    QTest::newRow("exponent") << "1.5e2" << true << 150.0;
    QTest::newRow("infinity") << "inf" << false << 0.0;
    QTest::newRow("not a number") << "nan" << false << 0.0;
    QTest::newRow("too large for a double") << "1e400" << false << 0.0;
    QTest::newRow("decimal comma") << "22,5" << false << 0.0;
    QTest::newRow("hexadecimal") << "0x1p3" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("sign alone") << "-" << false << 0.0;
}

void TestNumbers::sensorRealIsFiniteDecimal()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);

    const std::optional<double> parsed = Numbers::parseDecimalReal(text);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, value);
}

// The fraction shows three digits when the microseconds are a whole number of milliseconds, and
// six otherwise. 7040 µs shows as .007040, while 7000 µs shows as .007.
void TestNumbers::timeTextShowsMicrosecondsOnlyWhenNotZero_data()
{
    QTest::addColumn<int>("microsecond");
    QTest::addColumn<QString>("text");

    QTest::newRow("7 ms 40 us") << 7040 << "2024-03-05 09:05:03.007040";
    QTest::newRow("7 ms exactly") << 7000 << "2024-03-05 09:05:03.007";
    QTest::newRow("1 us") << 1 << "2024-03-05 09:05:03.000001";
    // A whole second still shows ".000", so the milliseconds are always present.
    QTest::newRow("whole second") << 0 << "2024-03-05 09:05:03.000";
    QTest::newRow("last microsecond") << 999999 << "2024-03-05 09:05:03.999999";
}

void TestNumbers::timeTextShowsMicrosecondsOnlyWhenNotZero()
{
    QFETCH(int, microsecond);
    QFETCH(QString, text);

    const LocalTime time = LocalTime::fromLocal(2024, 3, 5, 9, 5, 3, microsecond);
    const QString shown = time.timeText();
    QCOMPARE(shown, text);
    // "YYYY-MM-DD HH:MM:SS.mmm" is 10 + 1 + 8 + 1 + 3 = 23 characters, and three more fraction
    // digits make 26.
    QCOMPARE(int(shown.size()), microsecond % 1000 == 0 ? 23 : 26);
    // The log file of earlier runs is read back from this text.
    const std::optional<LocalTime> readBack = LocalTime::fromTimeText(shown);
    // Parsing must succeed before readBack is dereferenced on the next line.
    QVERIFY(readBack);
    QCOMPARE(readBack->microsecondsSinceEpoch(), time.microsecondsSinceEpoch());
}

// The length column pins the exact layout. With microseconds and CO2 612 it is 17 characters for
// the opening up to the time quote, 26 for the time, 10 for the separator up to the number, 3
// digits and a closing brace, giving 57.
void TestNumbers::logEntryIsFixedConcatenation_data()
{
    QTest::addColumn<int>("microsecond");
    QTest::addColumn<qint64>("co2");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("length");

    QTest::newRow("with microseconds") << 123456 << qint64(612)
                                       << R"({"DataTimeUTC": "2024-03-05 14:07:09.123456", "CO2": 612})" << 57;
    QTest::newRow("whole millisecond") << 123000 << qint64(400)
                                       << R"({"DataTimeUTC": "2024-03-05 14:07:09.123", "CO2": 400})" << 54;
    QTest::newRow("negative value") << 123456 << qint64(-5)
                                    << R"({"DataTimeUTC": "2024-03-05 14:07:09.123456", "CO2": -5})" << 56;
}

void TestNumbers::logEntryIsFixedConcatenation()
{
    QFETCH(int, microsecond);
    QFETCH(qint64, co2);
    QFETCH(QString, entry);
    QFETCH(int, length);

    // Only the CO2 value and the time appear in the expected entry; the other three numbers in the
    // reading do not show up in the text.
    const WifiData reading { co2, 45.0, 22.5, 72.5, LocalTime::fromLocal(2024, 3, 5, 14, 7, 9, microsecond) };
    const QString made = logEntry(reading);
    QCOMPARE(made, entry);
    QCOMPARE(int(made.size()), length);
}

// Quotients round down, not toward zero. So -121 / 60 = -2.02 gives -3 where C++ division gives
// -2, 7 / -2 gives -4, and -7 / -2 gives 3.
void TestNumbers::floorDivisionRoundsTowardMinusInfinity_data()
{
    QTest::addColumn<qint64>("a");
    QTest::addColumn<qint64>("b");
    QTest::addColumn<qint64>("quotient");
    QTest::newRow("positive") << qint64(119) << qint64(60) << qint64(1);
    QTest::newRow("exact") << qint64(120) << qint64(60) << qint64(2);
    QTest::newRow("just below zero") << qint64(-1) << qint64(60) << qint64(-1);
    QTest::newRow("exact below zero") << qint64(-120) << qint64(60) << qint64(-2);
    QTest::newRow("below zero, not exact") << qint64(-121) << qint64(60) << qint64(-3);
    QTest::newRow("negative divisor") << qint64(7) << qint64(-2) << qint64(-4);
    QTest::newRow("both negative") << qint64(-7) << qint64(-2) << qint64(3);
}

void TestNumbers::floorDivisionRoundsTowardMinusInfinity()
{
    QFETCH(qint64, a);
    QFETCH(qint64, b);
    QFETCH(qint64, quotient);
    QCOMPARE(Numbers::floorDiv(a, b), quotient);
    // floorTo is checked only for positive divisors, where it must equal the floored quotient
    // times b; for example, -1 with 60 gives -60.
    if (b > 0)
        QCOMPARE(Numbers::floorTo(a, b), quotient * b);
}

// A non-breaking space replaces the ordinary space between a number and a unit that follows it.
// Whole words that merely begin like a unit, units with no number before them, and other spaces
// stay unchanged.
void TestNumbers::unitsStayOnTheirNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString nbsp(QChar(0x00A0));
    QTest::newRow("ppm") << "maximum 812 ppm"
                         << "maximum 812" + nbsp + "ppm";
    // Only the spaces after 600 and after 43,7 change. The space before the colon stays, and "7
    // jours" keeps its space because jours is not a unit here.
    QTest::newRow("French hours") << "Au-dessus de 600 ppm : 43,7 h sur 7 jours"
                                  << "Au-dessus de 600" + nbsp + "ppm : 43,7" + nbsp + "h sur 7 jours";
    // Numbers written with a decimal comma or a decimal point both get the unit attached.
    QTest::newRow("degrees and per cent") << "21,3 °C, 45.0 %"
                                          << "21,3" + nbsp + "°C, 45.0" + nbsp + "%";
    QTest::newRow("minutes and seconds") << "red in about 7 min; within 5 s."
                                         << "red in about 7" + nbsp + "min; within 5" + nbsp + "s.";
    // Words that only begin like a unit, and counts, keep their space.
    QTest::newRow("words") << "in 7 days, 5 seconds, 3 hours, 2 sensors"
                           << "in 7 days, 5 seconds, 3 hours, 2 sensors";
    // Units with no number before them keep their ordinary space.
    QTest::newRow("no number") << "ppm h"
                               << "ppm h";
}

void TestNumbers::unitsStayOnTheirNumbers()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(UnitText::attached(text), shown);
}

CO2_TEST_MAIN(TestNumbers)
#include "tst_numbers.moc"
