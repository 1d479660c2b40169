/*
 * Checks how SensorResponse::decode turns an HTTP body and its Content-Type into a list of
 * WifiData readings, how WifiData::fromJson reports the first faulty member, and how
 * SensorResponse::charsetOf picks the charset out of a header. Each data function builds bodies
 * from small JSON helpers and pairs them with the expected outcome. The matching test then either
 * requires a FormatError or compares the decoded co2 values in order. The reading test pins the
 * local clock with LocalTime::setClockForTesting, and cleanup clears it after every test function.
 */
#include "testmain.h"

#include "common/error.h"
#include "common/localtime.h"
#include "sensor/sensorresponse.h"
#include "sensor/wifidata.h"

#include <QJsonDocument>
#include <QStringEncoder>

#include <limits>

namespace {

// Builds one reading object in which every number is sent as JSON text; `extra` is pasted just
// before the closing brace, so it must begin with a comma. readingJson(500) gives {"co2": "500",
// "humidity": "45.3", "temperature": "22.5", "fahrenheit": "72.5"}.
QByteArray readingJson(qint64 co2, const QByteArray& extra = {})
{
    return R"({"co2": ")" + QByteArray::number(co2)
        + R"(", "humidity": "45.3", "temperature": "22.5", "fahrenheit": "72.5")" + extra + "}";
}

// Joins ready-made element texts with ", " inside brackets; an empty list gives "[]".
QByteArray arrayOf(const QList<QByteArray>& elements)
{
    return "[" + elements.join(", ") + "]";
}

// A valid answer of exactly `size` bytes: one reading, then white space.
QByteArray paddedAnswer(qint64 size)
{
    // The padding is the wanted size minus the length of this one-reading array, so only sizes at
    // least that long are used; the body stays valid JSON, and its length alone decides
    // acceptance.
    QByteArray body = arrayOf({ readingJson(612) });
    body.append(QByteArray(size - body.size(), ' '));
    return body;
}

// Reduces decoded readings to their co2 values, so a row can state its expectation as a short list
// in array order.
QList<qint64> co2Values(const QList<WifiData>& readings)
{
    QList<qint64> values;
    for (const WifiData& reading : readings)
        values.append(reading.co2);
    return values;
}

} // namespace

class TestSensorResponse : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void decodingAcceptsOnlyWholeValidAnswers_data();
    void decodingAcceptsOnlyWholeValidAnswers();
    void readingTakesItsValuesFromTextsAndItsTimeFromTheLocalClock();
    void readingFailsOnFirstFaultyMember_data();
    void readingFailsOnFirstFaultyMember();
    void charsetIsTakenFromContentType_data();
    void charsetIsTakenFromContentType();
};

// Runs after every test function, so the clock pinned by the reading test is cleared even when
// that test stops halfway.
void TestSensorResponse::cleanup()
{
    LocalTime::setClockForTesting(nullptr);
}

void TestSensorResponse::decodingAcceptsOnlyWholeValidAnswers_data()
{
    // Columns: the raw body, the Content-Type it arrives with, whether decode must succeed, and
    // the co2 values expected in order when it does.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QList<qint64>>("co2");

    const QByteArray json = "application/json";
    const QByteArray utf8 = "application/json; charset=utf-8";
    // An extra member whose value holds a single byte above 0x7F that is not valid UTF-8 on its
    // own. The rows below accept it when the charset is absent, missing or unknown, and refuse it
    // when the header names UTF-8.
    const QByteArray latin1Byte = ", \"place\": \"caf\xE9\"";

    QTest::newRow("empty array") << QByteArray("[]") << json << true << QList<qint64> {};
    QTest::newRow("three objects in array order") << arrayOf({ readingJson(500), readingJson(600), readingJson(700) })
                                                  << json << true << QList<qint64> { 500, 600, 700 };
    QTest::newRow("extra members and any member order") << arrayOf(
        { R"({"time": "12:00", "fahrenheit": "72.5", "temperature": "22.5", "humidity": "45", "co2": "415"})" })
                                                        << json << true << QList<qint64> { 415 };
    // The largest qint64 still decodes, while the row for one more (9223372036854775808) must
    // fail: the co2 text has to fit in 64 bits exactly.
    QTest::newRow("largest 64-bit co2") << arrayOf(
        { R"({"co2": "9223372036854775807", "humidity": "1", "temperature": "1", "fahrenheit": "1"})" })
                                        << json << true << QList<qint64> { std::numeric_limits<qint64>::max() };

    // Members must be JSON strings that hold numbers; a real JSON number is refused even when its
    // value is fine.
    QTest::newRow("co2 as JSON number") << arrayOf(
        { R"({"co2": 415, "humidity": "45", "temperature": "22.5", "fahrenheit": "72.5"})" })
                                        << json << false << QList<qint64> {};
    QTest::newRow("humidity as JSON number")
        << arrayOf({ R"({"co2": "415", "humidity": 45, "temperature": "22.5", "fahrenheit": "72.5"})" }) << json
        << false << QList<qint64> {};
    // Two good readings come first, yet the whole answer is refused: one bad element leaves no
    // partial list.
    QTest::newRow("missing fahrenheit after complete objects")
        << arrayOf({ readingJson(500), readingJson(600), R"({"co2": "700", "humidity": "45", "temperature": "22.5"})" })
        << json << false << QList<qint64> {};
    QTest::newRow("co2 with fraction part")
        << arrayOf({ R"({"co2": "415.0", "humidity": "45", "temperature": "22.5", "fahrenheit": "72.5"})" }) << json
        << false << QList<qint64> {};
    QTest::newRow("co2 past 64 bits") << arrayOf(
        { R"({"co2": "9223372036854775808", "humidity": "45", "temperature": "22.5", "fahrenheit": "72.5"})" })
                                      << json << false << QList<qint64> {};
    QTest::newRow("temperature no number")
        << arrayOf({ R"({"co2": "415", "humidity": "45", "temperature": "warm", "fahrenheit": "72.5"})" }) << json
        << false << QList<qint64> {};
    QTest::newRow("top-level object") << readingJson(415) << json << false << QList<qint64> {};
    QTest::newRow("element not an object")
        << arrayOf({ readingJson(500), "\"600\"" }) << json << false << QList<qint64> {};
    QTest::newRow("null element") << arrayOf({ "null" }) << json << false << QList<qint64> {};
    QTest::newRow("not JSON") << QByteArray("co2=415") << json << false << QList<qint64> {};
    // chopped(5) drops the trailing .5"}] and leaves the last string open, so the body ends inside
    // a value.
    QTest::newRow("JSON cut short") << arrayOf({ readingJson(500) }).chopped(5) << json << false << QList<qint64> {};
    QTest::newRow("empty body") << QByteArray() << json << false << QList<qint64> {};

    QTest::newRow("Latin-1 when no charset")
        << arrayOf({ readingJson(500, latin1Byte) }) << json << true << QList<qint64> { 500 };
    QTest::newRow("Latin-1 when no Content-Type")
        << arrayOf({ readingJson(500, latin1Byte) }) << QByteArray() << true << QList<qint64> { 500 };
    QTest::newRow("Latin-1 when charset unknown")
        << arrayOf({ readingJson(500, latin1Byte) }) << QByteArray("application/json; charset=x-unknown") << true
        << QList<qint64> { 500 };
    QTest::newRow("malformed UTF-8 under charset=utf-8")
        << arrayOf({ readingJson(500, latin1Byte) }) << utf8 << false << QList<qint64> {};
    QTest::newRow("valid UTF-8 under charset=utf-8")
        << arrayOf({ readingJson(500, ", \"place\": \"caf\xC3\xA9\"") }) << utf8 << true << QList<qint64> { 500 };
    // The parameter name is matched regardless of case and its quotes are stripped, so the Latin-1
    // byte is judged as UTF-8 and refused.
    QTest::newRow("quoted charset in capitals still honoured")
        << arrayOf({ readingJson(500, latin1Byte) }) << QByteArray("application/json; Charset=\"UTF-8\"") << false
        << QList<qint64> {};

    // WriteBom puts a byte order mark in front of the UTF-16 text of two readings, 500 and 501.
    QStringEncoder utf16(QStringConverter::Utf16, QStringConverter::Flag::WriteBom);
    const QByteArray utf16Body = utf16.encode(QString::fromUtf8(arrayOf({ readingJson(500), readingJson(501) })));
    QTest::newRow("UTF-16 under charset=utf-16")
        << utf16Body << QByteArray("application/json; charset=utf-16") << true << QList<qint64> { 500, 501 };
    // The same UTF-16 bytes under plain application/json are read as Latin-1, and the zero bytes
    // between characters keep them from parsing.
    QTest::newRow("UTF-16 read as Latin-1 is no JSON") << utf16Body << json << false << QList<qint64> {};

    // The first of the two rows has exactly maxBodySize bytes and is accepted; the second is one
    // byte longer and must throw.
    QTest::newRow("exactly 1 MiB") << paddedAnswer(SensorResponse::maxBodySize) << json << true
                                   << QList<qint64> { 612 };
    QTest::newRow("over 1 MiB") << paddedAnswer(SensorResponse::maxBodySize + 1) << json << false << QList<qint64> {};
}

void TestSensorResponse::decodingAcceptsOnlyWholeValidAnswers()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(bool, accepted);
    QFETCH(QList<qint64>, co2);

    // A refused body counts only if decode throws FormatError; QVERIFY_THROWS_EXCEPTION fails the
    // row if decode returns normally or throws another type.
    if (!accepted) {
        QVERIFY_THROWS_EXCEPTION(FormatError, SensorResponse::decode(body, contentType));
        return;
    }
    const QList<WifiData> readings = SensorResponse::decode(body, contentType);
    // Comparing whole lists checks both the number of readings and that they keep array order.
    QCOMPARE(co2Values(readings), co2);
}

void TestSensorResponse::readingTakesItsValuesFromTextsAndItsTimeFromTheLocalClock()
{
    // A fixed local time with a microsecond part, so the final comparison holds only if nothing
    // rounds the time to milliseconds.
    const LocalTime clock = LocalTime::fromLocal(2024, 3, 5, 14, 7, 9, 123456);
    // The lambda captures the time by value, so every call decode makes gets the same instant.
    LocalTime::setClockForTesting([clock] { return clock.microsecondsSinceEpoch(); });

    // The sensor's own time stamp is an extra member: it must not become the reading's time.
    const QByteArray body = R"([{"co2": "415", "humidity": "45", "temperature": "22.5", "fahrenheit": "72.5",
                                 "czas": "1999-01-01 00:00:00.000"}])";
    const QList<WifiData> readings = SensorResponse::decode(body, "application/json");

    QCOMPARE(readings.size(), 1);
    const WifiData& reading = readings.first();
    QCOMPARE(reading.co2, qint64(415));
    QCOMPARE(reading.humi, 45.0);
    QCOMPARE(reading.temp, 22.5);
    QCOMPARE(reading.far, 72.5);
    // The reading's time equals the pinned clock to the microsecond, not the stamp sent inside the
    // object.
    QCOMPARE(reading.czas.microsecondsSinceEpoch(), clock.microsecondsSinceEpoch());
}

void TestSensorResponse::readingFailsOnFirstFaultyMember_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<QString>("namedKey");

    // Both members are faulty here: co2 is missing and humidity is a JSON number. Naming co2
    // therefore shows that co2 is checked before humidity, and the next row shows the same for
    // humidity before temperature.
    QTest::newRow("co2 missing before a bad humidity") << QByteArray(R"({"humidity": 45})") << "co2";
    QTest::newRow("humidity before temperature")
        << QByteArray(R"({"co2": "415", "humidity": "wet", "temperature": 1})") << "humidity";
    QTest::newRow("fahrenheit last") << QByteArray(R"({"co2": "415", "humidity": "45", "temperature": "22.5"})")
                                     << "fahrenheit";
}

void TestSensorResponse::readingFailsOnFirstFaultyMember()
{
    QFETCH(QByteArray, object);
    QFETCH(QString, namedKey);

    try {
        // fromJson must throw; if it returns a reading at all, QFAIL ends the row.
        WifiData::fromJson(QJsonDocument::fromJson(object).object());
        QFAIL("a faulty object made a reading");
    } catch (const FormatError& error) {
        // The key must appear in quotes, so "co2" cannot match as part of another word of the
        // message; the message is printed when the check fails.
        QVERIFY2(error.text().contains(QLatin1Char('"') + namedKey + QLatin1Char('"')), qPrintable(error.text()));
    }
}

void TestSensorResponse::charsetIsTakenFromContentType_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("charset");

    // With no charset parameter the result is an empty QByteArray.
    QTest::newRow("none") << QByteArray("application/json") << QByteArray();
    QTest::newRow("plain") << QByteArray("application/json; charset=utf-8") << QByteArray("utf-8");
    // Quotes around the value are removed, and the value keeps the case it was sent in.
    QTest::newRow("quoted") << QByteArray("text/plain; charset=\"ISO-8859-1\"") << QByteArray("ISO-8859-1");
    // The charset is found after another parameter, even with no space after the semicolon.
    QTest::newRow("after another parameter")
        << QByteArray("text/plain; format=flowed;charset=utf-16") << QByteArray("utf-16");
    QTest::newRow("parameter name in capitals") << QByteArray("text/plain; CHARSET=utf-8") << QByteArray("utf-8");
}

void TestSensorResponse::charsetIsTakenFromContentType()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, charset);

    // charsetOf is called directly, so header parsing is checked apart from decoding.
    QCOMPARE(SensorResponse::charsetOf(contentType), charset);
}

CO2_TEST_MAIN(TestSensorResponse)
#include "tst_sensorresponse.moc"
