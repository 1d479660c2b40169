// Feeds arbitrary runs of decoded readings through everything that shows
// them: the home state's unit, log and trace ticks on its class-level values,
// the maximum line's number, the sparkline's geometry and per-column
// reduction, the Charts curves with their reduction and axis scales, the log
// entries, and the archive's minute and hour summaries with the CSV rows an
// export writes of them. A reading holds any 64-bit CO2 value and any finite reals, as
// the decoder lets through; its time is any 64-bit count, repeated, stepping
// back or jumping, as a clock set by hand may give.
//
// Beyond crashes and sanitizer reports, what is drawn must stay drawable:
// sparkline points inside their canvas, finite axis ranges and spans, tick
// labels that read as finite numbers, a maximum line that reads as the
// trace's greatest value, and CSV integers that read back as the least and
// greatest CO2 value of their minute (clamped to 64 bits, never converted
// out of range).

#include "archive/archivestore.h"
#include "common/numbers.h"
#include "export/csvrows.h"
#include "history/chartscale.h"
#include "history/chartseries.h"
#include "sensor/homepagestate.h"
#include "sensor/logentry.h"
#include "settings/settingsstate.h"
#include "sparkline/blocksummary.h"
#include "sparkline/coverage.h"
#include "sparkline/sparklinegeometry.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The same as the screens: the sparkline's line width and dot size, the
// Charts screen's value intervals and each curve's narrowest span.
constexpr double lineWidth = 4.0;
constexpr double pointSize = 7.0;
constexpr int valueIntervals = 5;
constexpr std::array<double, 3> minimumSpans { 50.0, 5.0, 2.0 };

double finiteReal(FuzzedDataProvider& input)
{
    const double value = input.ConsumeFloatingPoint<double>();
    return std::isfinite(value) ? value : 0.0;
}

// A time moved by a step, saturated at the ends of the 64-bit range.
qint64 moved(qint64 time, qint64 step)
{
    constexpr qint64 latest = std::numeric_limits<qint64>::max();
    constexpr qint64 earliest = std::numeric_limits<qint64>::min();
    if (step > 0)
        return time > latest - step ? latest : time + step;
    return time < earliest - step ? earliest : time + step;
}

qint64 nextTime(FuzzedDataProvider& input, qint64 time)
{
    switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0:
        return time; // the same instant again
    case 1:
        return moved(time, 1'000'000); // a second on, as the sensor answers
    case 2:
        return moved(time, input.ConsumeIntegral<std::int32_t>()); // a step either way
    default:
        return input.ConsumeIntegral<qint64>(); // a clock set anywhere
    }
}

// The tick labels must read back as finite numbers.
void checkLabels(const ChartScale::ValueScale& scale)
{
    for (const QString& label : ChartScale::tickLabels(scale)) {
        bool ok = false;
        const double value = label.toDouble(&ok);
        check(ok && std::isfinite(value));
    }
}

void checkValueScale(double low, double high, double minSpan)
{
    const ChartScale::ValueScale scale = ChartScale::valueScale(low, high, valueIntervals, minSpan);
    check(std::isfinite(scale.from) && std::isfinite(scale.to) && scale.from < scale.to);
    check(std::isfinite(scale.step) && scale.step > 0);
    // Qt Charts places tick i at from + i * (to - from) / intervals, in the
    // axis's units, and maps values by the same span.
    const double axisSpan = scale.axisTo() - scale.axisFrom();
    check(std::isfinite(axisSpan * valueIntervals) && axisSpan > 0);
    // The range holds the values, but for the last thousandth of a decade
    // that a range across nearly all reals gives up.
    const double slack = scale.power == 0 ? 0.0 : std::pow(10.0, scale.power) / 1000.0;
    check(scale.from <= low + slack && scale.to >= high - slack);
    checkLabels(scale);
}

// Every point the sparkline draws lies on its canvas, inside the line's inset.
bool inBand(const QPointF& point, const QSizeF& canvas)
{
    constexpr double tolerance = 1e-6;
    const double inset = lineWidth / 2;
    return point.x() >= inset - tolerance && point.x() <= canvas.width() - inset + tolerance
        && point.y() >= inset - tolerance && point.y() <= canvas.height() - inset + tolerance;
}

void checkSparkline(const RealListPtr& values, FuzzedDataProvider& input)
{
    if (values->empty())
        return;
    const QSizeF canvas(input.ConsumeIntegralInRange(5, 320), input.ConsumeIntegralInRange(5, 80));
    const double scale = input.PickValueInArray({ 1.0, 1.25, 2.0 });
    SparklineGeometry::BlockSummary summary;
    summary.update(values);
    const SparklineGeometry::Extent extent = summary.extent();
    const SparklineGeometry::Extent folded = SparklineGeometry::foldExtent(*values);
    check(extent.min == folded.min && extent.max == folded.max);

    const SparklineGeometry::Frame frame(canvas, values->size(), extent, lineWidth);
    const bool differ = extent.max > extent.min;
    check(frame.hasFinitePositions() == (values->size() > 1 && differ));
    if (!frame.hasFinitePositions())
        return;
    for (const QPointF& point : SparklineGeometry::points(*values, frame))
        check(SparklineGeometry::isFinite(point) && inBand(point, canvas));

    const SparklineGeometry::Reduction reduction = SparklineGeometry::reduceToColumns(summary, frame, scale, pointSize);
    check(!reduction.columns.empty());
    check(reduction.columns.front().first == 0 && reduction.columns.back().last == values->size() - 1);
    for (const QPointF& point : SparklineGeometry::columnPolyline(reduction.columns, frame))
        check(SparklineGeometry::isFinite(point) && inBand(point, canvas));
    std::vector<SparklineGeometry::Capsule> strokes;
    for (const QLineF& segment : SparklineGeometry::lineSegmentsBesideDots(reduction, frame)) {
        check(inBand(segment.p1(), canvas) && inBand(segment.p2(), canvas));
        strokes.push_back({ segment.p1() * scale, segment.p2() * scale, lineWidth / 2 * scale });
    }
    for (const QLineF& segment : SparklineGeometry::dotSegments(reduction.dotStretches, frame)) {
        check(inBand(segment.p1(), canvas) && inBand(segment.p2(), canvas));
        strokes.push_back({ segment.p1() * scale, segment.p2() * scale, pointSize / 2 * scale });
    }
    const QSize grid(int(std::ceil(canvas.width() * scale)), int(std::ceil(canvas.height() * scale)));
    SparklineGeometry::coverage(strokes, grid);
}

void checkCharts(qint64 stride)
{
    const ReadingList& readings = HomePageState::wwifidata;
    const ChartSeries::ChartLines lines = ChartSeries::createLines(readings, stride);
    check(ChartSeries::createLineC(readings, stride) == lines[0]);
    check(ChartSeries::createLineH(readings, stride) == lines[1]);
    check(ChartSeries::createLineT(readings, stride) == lines[2]);

    double first = std::numeric_limits<double>::infinity();
    double last = -first;
    for (const LocalTime& key : lines[0].keys) {
        first = std::min(first, double(key.microsecondsSinceEpoch()) / 1000.0);
        last = std::max(last, double(key.microsecondsSinceEpoch()) / 1000.0);
    }
    if (lines[0].isEmpty())
        return;
    const ChartScale::TimeScale time = ChartScale::timeScale(first, last, 6, 3'600'000);
    check(std::isfinite(time.from) && std::isfinite(time.to) && time.from <= first && time.to >= last);
    check(time.step > 0 && time.tickCount >= 2);

    constexpr int columns = 700;
    ChartSeries::CurveReducer reducer;
    // Half the curves first, as an earlier refresh saw them, then all of
    // them: the reducer takes over what it can and must end where a
    // reduction of the whole ends.
    ChartSeries::ChartLines half = lines;
    for (ChartLine& line : half) {
        line.keys.resize(line.keys.size() / 2);
        line.values.resize(line.values.size() / 2);
    }
    reducer.reduce(half, 0, stride, time.from, time.to, columns);
    const ChartSeries::ReducedCurves& grown
        = reducer.reduce(lines, half[0].size(), stride, time.from, time.to, columns);
    const ChartSeries::ReducedCurves whole = ChartSeries::reducedPieces(lines, stride, time.from, time.to, columns);
    check(grown == whole);

    for (std::size_t q = 0; q < lines.size(); ++q) {
        double low = std::numeric_limits<double>::infinity();
        double high = -low;
        for (const QList<QPointF>& piece : whole[q]) {
            for (const QPointF& point : piece) {
                check(std::isfinite(point.x()) && std::isfinite(point.y()));
                low = std::min(low, point.y());
                high = std::max(high, point.y());
            }
        }
        if (low <= high)
            checkValueScale(low, high, minimumSpans[q]);
    }
}

void checkLogEntries()
{
    static const QString head = QStringLiteral("{\"DataTimeUTC\": \"");
    for (const QString& entry : HomePageState::dzejson)
        check(entry.startsWith(head) && entry.endsWith(QLatin1Char('}')));
}

// The fields of one CSV record, its CR LF cut off.
QStringList csvFields(const QString& record)
{
    check(record.endsWith(QStringLiteral("\r\n")));
    return record.chopped(2).split(QLatin1Char(','));
}

void checkSummaryRow(CsvRows& csv, const ArchiveMinute& summary, qint64 least, qint64 greatest)
{
    QString record;
    csv.appendRow(record, summary);
    const QStringList fields = csvFields(record);
    check(fields.size() == 13);
    const std::optional<qint64> low = Numbers::parseDecimalInteger(fields[1]);
    const std::optional<qint64> high = Numbers::parseDecimalInteger(fields[3]);
    check(low && high && *low <= *high);
    // The integer a real made of the reading gives: the reading itself, or
    // the 64-bit end it was rounded past.
    check(*low == Numbers::clampedInteger(double(least)) && *high == Numbers::clampedInteger(double(greatest)));
}

// The readings as the archive keeps them (in time order) through its
// summaries, and the CSV rows of both. Times are held to what a wall clock
// gives, a thousand years either side of 1970: the archive's time arithmetic
// is not for the ends of the 64-bit range.
void checkArchiveRows(const ReadingList& readings)
{
    constexpr qint64 clockLimit = qint64(1) << 55;
    std::vector<ArchiveRow> rows;
    rows.reserve(readings.size());
    for (const WifiData& r : readings)
        rows.push_back(
            { std::clamp(r.czas.microsecondsSinceEpoch(), -clockLimit, clockLimit), r.co2, r.humi, r.temp, r.far });
    std::stable_sort(
        rows.begin(), rows.end(), [](const ArchiveRow& a, const ArchiveRow& b) { return a.timeUs < b.timeUs; });

    CsvRows csv;
    for (const ArchiveRow& row : rows) {
        QString record;
        csv.appendRow(record, row);
        const QStringList fields = csvFields(record);
        check(fields.size() == 5 && fields[1] == QString::number(row.co2));
    }

    const std::vector<ArchiveMinute> minutes = ArchiveStore::summarise(rows);
    auto row = rows.cbegin();
    for (const ArchiveMinute& minute : minutes) {
        qint64 least = std::numeric_limits<qint64>::max();
        qint64 greatest = std::numeric_limits<qint64>::min();
        for (qint64 n = 0; n < minute.count; ++n, ++row) {
            check(row != rows.cend() && ArchiveStore::minuteStart(row->timeUs) == minute.minuteUs);
            least = std::min(least, row->co2);
            greatest = std::max(greatest, row->co2);
        }
        checkSummaryRow(csv, minute, least, greatest);
    }
    check(row == rows.cend());

    // Hours joined from the minutes keep the least and greatest of them.
    std::size_t next = 0;
    for (const ArchiveMinute& hour : ArchiveStore::merge(minutes, ArchiveStore::hourUs)) {
        double least = std::numeric_limits<double>::infinity();
        double greatest = -least;
        qint64 count = 0;
        for (; next < minutes.size() && count < hour.count; ++next) {
            least = std::min(least, minutes[next].co2.min);
            greatest = std::max(greatest, minutes[next].co2.max);
            count += minutes[next].count;
        }
        check(count == hour.count && hour.co2.min == least && hour.co2.max == greatest);
        QString record;
        csv.appendRow(record, hour);
        const QStringList fields = csvFields(record);
        check(fields.size() == 13);
        check(Numbers::parseDecimalInteger(fields[1]) == Numbers::clampedInteger(least));
        check(Numbers::parseDecimalInteger(fields[3]) == Numbers::clampedInteger(greatest));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    HomePageState::resetSharedValuesForTesting();
    SettingsState::enabletemperature = input.ConsumeBool();
    HomePageState state;
    qint64 time = input.ConsumeIntegral<qint64>();
    HomePageState::wwifidata.push_back(WifiData { 400, 0.0, 0.0, 0.0, LocalTime(time) });
    // Humidity and temperature too, as a sparkline of any reals would get them.
    auto reals = std::make_shared<RealList>();

    for (int step = 0; step < 200 && input.remaining_bytes() > 0; ++step) {
        switch (input.ConsumeIntegralInRange(0, 7)) {
        case 0:
        case 1: {
            time = nextTime(input, time);
            const WifiData reading { input.ConsumeIntegral<qint64>(), finiteReal(input), finiteReal(input),
                finiteReal(input), LocalTime(time) };
            HomePageState::wwifidata.push_back(reading);
            reals->push_back(reading.humi);
            reals->push_back(reading.temp);
            break;
        }
        case 2: { // a sensor that sends the same again for a while
            const int count = input.ConsumeIntegralInRange(1, 1200);
            for (int i = 0; i < count; ++i) {
                WifiData again = HomePageState::wwifidata.back();
                again.czas = LocalTime(time = nextTime(input, time));
                HomePageState::wwifidata.push_back(again);
            }
            break;
        }
        case 3:
            state.getTemperatur(nullptr);
            check(HomePageState::celsjusz
                == (SettingsState::enabletemperature ? HomePageState::wwifidata.back().far
                                                     : HomePageState::wwifidata.back().temp));
            break;
        case 4: {
            state.getCharts(nullptr);
            check(HomePageState::dzejson.back() == logEntry(HomePageState::wwifidata.back()));
            const QString co2 = QString::number(HomePageState::wwifidata.back().co2);
            check(HomePageState::dzejson.back().endsWith(QStringLiteral("\"CO2\": ") + co2 + QLatin1Char('}')));
            break;
        }
        case 5:
        case 6: {
            const int ticks = input.ConsumeIntegralInRange(1, 64);
            for (int i = 0; i < ticks; ++i)
                state.getTraceDust(nullptr);
            check(HomePageState::colorForCo2(HomePageState::wwifidata.back().co2) == state.sparklineColor);
            break;
        }
        default:
            // The trace reset control before any trace timer runs: only the
            // trace starts again.
            state.resetTrace();
            break;
        }
    }

    // The maximum line: the trace's greatest value cut to an integer that
    // reads back, clamped to the 64-bit range it came from.
    const RealList& trace = *HomePageState::traceDustt;
    check(!trace.empty());
    const double greatest = SparklineGeometry::foldExtent(trace).max;
    const QString maximum = Numbers::truncatedIntegerText(greatest);
    bool ok = false;
    const qint64 shown = maximum.toLongLong(&ok);
    check(ok);
    check(greatest >= 0x1p63 ? shown == std::numeric_limits<qint64>::max() : shown == qint64(std::trunc(greatest)));
    for (const double value : trace)
        check(Numbers::parseDecimalInteger(Numbers::truncatedIntegerText(value)).has_value());

    checkSparkline(HomePageState::traceDustt, input);
    checkSparkline(reals, input);
    checkCharts(HomePageState::sekundyCharts);
    checkCharts(input.ConsumeIntegralInRange<qint64>(1, 60));
    checkLogEntries();
    checkArchiveRows(HomePageState::wwifidata);
    return 0;
}
