#include "reportcommand.h"

#include "archive/archive.h"
#include "cli/commandline.h"
#include "common/async.h"
#include "reportdocument.h"
#include "settings/settingsloading.h"
#include "settings/settingsstate.h"
#include "settings/settingsstore.h"

#include <QCoroTask>
#include <QDate>
#include <QFileInfo>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

// A setting that cannot be read keeps its default and is named on standard
// error, as at the window's start; the report goes on.
QCoro::Task<> load(QCoro::Task<> loader, const char* name)
{
    return SettingsLoading::orReport(std::move(loader), name);
}

QCoro::Task<> loadSettings()
{
    co_await load(SettingsState::loadDataIP(), "ipip");
    co_await load(SettingsState::loadDataCo2Levels(), "co2Yellow/co2Red");
    co_await load(SettingsState::loadDataCo2Outdoor(), "co2Outdoor");
    co_await load(SettingsState::loadDataOccupiedHours(), "occupiedHours");
    co_await load(SettingsState::loadDataVentilationType(), "ventilationType");
}

// The figures, or why they cannot be had. QCoro::waitFor never returns
// from a task that throws, so the failure comes back as a value.
struct Outcome {
    std::optional<ReportData> data;
    QString error;
};

QCoro::Task<Outcome> readReport(Archive* archive, ReportSettings settings, ReportPeriod period)
{
    Outcome outcome;
    try {
        if (!archive)
            outcome.data.emplace(
                ReportData { ReportFigures::compute(settings, period, {}, {}), {}, 10, SettingsState::ip });
        else
            outcome.data.emplace(co_await ReportReader::read(*archive, std::move(settings), period));
    } catch (...) {
        outcome.error = Async::describe(std::current_exception());
    }
    co_return outcome;
}

int fail(const QString& text)
{
    std::fputs((QStringLiteral("co2-sensor: ") + text + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    return 1;
}

} // namespace

namespace ReportCommand {

int run(const CommandLine& options)
{
    if (!options.settingsFile.isEmpty())
        SettingsStore::setFilePath(options.settingsFile);
    SettingsState::sensorForThisRun = options.sensor;
    QCoro::waitFor(loadSettings());

    const ReportPeriod::Kind kind
        = options.report == QLatin1String("month") ? ReportPeriod::Kind::Month : ReportPeriod::Kind::Week;
    const ReportPeriod period = options.reportPeriod.isEmpty()
        ? ReportPeriod::containing(kind, QDate::currentDate())
        : ReportPeriod::parse(kind, options.reportPeriod)
              .value_or(ReportPeriod::containing(kind, QDate::currentDate()));

    // No archive yet is an empty period, said so in the report; the report
    // does not create one.
    const QString archivePath = options.archivePath(Archive::defaultPath(), SettingsStore::defaultFilePath());
    std::unique_ptr<Archive> archive;
    if (QFileInfo::exists(archivePath)) {
        archive = std::make_unique<Archive>();
        archive->open(archivePath);
    }
    const Outcome outcome = QCoro::waitFor(readReport(archive.get(), ReportReader::currentSettings(), period));
    if (!outcome.data)
        return fail(QStringLiteral("the report cannot be made: ") + outcome.error);
    const QString error = ReportDocument(*outcome.data).writePdf(options.reportFile);
    if (!error.isEmpty())
        return fail(QStringLiteral("the report cannot be written to %1: %2").arg(options.reportFile, error));
    return 0;
}

} // namespace ReportCommand
