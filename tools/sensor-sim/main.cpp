/*
 * Turns the command line into a SimConfig, exiting with status 2 on any bad or conflicting option,
 * then builds either the raw-socket FaultServer or the HttpSimulator and listens on 127.0.0.1. On
 * success it prints the port line and runs the event loop, where all serving happens; a failed
 * listen exits with status 1.
 */
#include "faultserver.h"
#include "httpsim.h"
#include "simconfig.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRandomGenerator>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace sensorsim;

namespace {

// Status 2 marks usage errors, apart from the 1 main returns when it cannot listen; noreturn lets
// callers go on without a value.
[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "sensor-sim: %s\n", qPrintable(message));
    std::exit(2);
}

// Both bounds are inclusive: "--port 70000" fails the upper bound and "12abc" fails conversion. A
// returned value always lies in [min, max], so the narrowing casts at the callers keep it intact.
qint64 integerOption(const QCommandLineParser& parser, const QCommandLineOption& option, qint64 min, qint64 max)
{
    const QString text = parser.value(option);
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < min || value > max) {
        fail(QStringLiteral("--%1 wants an integer from %2 to %3, not \"%4\"")
                 .arg(option.names().constFirst())
                 .arg(min)
                 .arg(max)
                 .arg(text));
    }
    return value;
}

// Every option is parsed and range-checked before the mutual-exclusion check, so a bad value is
// reported ahead of a conflict.
SimConfig parseArguments(const QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Simulates the CO2 sensor's HTTP interface on 127.0.0.1 for development and tests.\n"
        "GET / answers a JSON array of readings such as\n"
        "  [{\"co2\": \"612\", \"humidity\": \"45.3\", \"temperature\": \"22.5\", \"fahrenheit\": \"72.5\"}]\n"
        "whose CO2 drifts from about 420 to 1600 ppm and back over 180 requests (three minutes at one\n"
        "poll a second). Any other path answers 404. Once listening, one line\n"
        "\"listening on 127.0.0.1:PORT\" is printed on standard output.\n"
        "--status, --broken, --hang, --reset and --huge-mb exclude one another."));
    parser.addHelpOption();
    parser.addVersionOption();

    const QCommandLineOption portOption(QStringLiteral("port"),
        QStringLiteral("Port to listen on, on 127.0.0.1 only (default 8080; 0 picks a free port)."),
        QStringLiteral("N"), QStringLiteral("8080"));
    const QCommandLineOption readingsOption(QStringLiteral("readings"),
        QStringLiteral("Readings per answer (default 1, 0 gives an empty array)."), QStringLiteral("N"),
        QStringLiteral("1"));
    const QCommandLineOption seedOption(QStringLiteral("seed"),
        QStringLiteral("Seed of the reading noise; the same seed replays the same readings (default: random)."),
        QStringLiteral("N"));
    const QCommandLineOption statusOption(QStringLiteral("status"),
        QStringLiteral("Answer every request, on any path, with this HTTP status (200-599) and a short text body "
                       "instead of readings."),
        QStringLiteral("CODE"));
    const QCommandLineOption delayOption(QStringLiteral("delay"),
        QStringLiteral("Wait this many milliseconds before answering each request; other requests are served "
                       "meanwhile (default 0)."),
        QStringLiteral("MS"), QStringLiteral("0"));
    const QCommandLineOption brokenOption(QStringLiteral("broken"),
        QStringLiteral("Answer GET / with a body that breaks the format, one of: %1. not-json: text that is no "
                       "JSON; not-array: one reading object without the array; number-co2: co2 as a JSON number; "
                       "missing-fahrenheit: no fahrenheit member; fraction-co2: co2 like \"415.0\"; truncated: the "
                       "JSON cut in half, Content-Length matching the cut body; bad-utf8: invalid UTF-8 bytes in an "
                       "extra member under charset=utf-8; latin1: charset=iso-8859-1 and a Latin-1 byte in an extra "
                       "member, otherwise valid.")
            .arg(brokenModeNames().join(QStringLiteral(", "))),
        QStringLiteral("MODE"));
    const QCommandLineOption hangOption(
        QStringLiteral("hang"), QStringLiteral("Accept each connection, read the request and never answer."));
    const QCommandLineOption resetOption(QStringLiteral("reset"),
        QStringLiteral("Send the headers with Content-Length 65536, half of that body, then reset the connection "
                       "(TCP RST)."));
    const QCommandLineOption hugeOption(QStringLiteral("huge-mb"),
        QStringLiteral("Answer 200 with a JSON array of readings exactly N MiB long (1-4096), streamed."),
        QStringLiteral("N"));
    const QCommandLineOption co2Option(QStringLiteral("co2"),
        QStringLiteral("Answer this CO2 value (0-100000 ppm) in every reading instead of the drifting curve; "
                       "humidity and temperature drift as usual."),
        QStringLiteral("PPM"));
    const QCommandLineOption roomOption(QStringLiteral("room"),
        QStringLiteral("CO2 from a room model instead of the drifting curve: "
                       "volume=M3,people=N,ach=PER_HOUR[,outdoor=PPM][,start=PPM][,noise=PPM]."),
        QStringLiteral("MODEL"));
    const QCommandLineOption airingOption(QStringLiteral("airing"),
        QStringLiteral("With --room, windows open from START seconds for MINUTES at ACH air changes per hour, "
                       "with PEOPLE in the room (all by default): start=S,minutes=M,ach=N[,people=N]. Repeatable."),
        QStringLiteral("AIRING"));
    const QCommandLineOption sensorOption(QStringLiteral("sensor"),
        QStringLiteral("With --room, read the room through a realistic sensor instead of the room's uniform noise: "
                       "noise=SIGMA_PPM (Gaussian),update=SECONDS (each value held),lag=SECONDS (first-order "
                       "response)[,breaths=PER_HOUR (5 s bumps of +600 ppm)][,drift=PPM (outdoor level wandering)]; "
                       "\"realistic\" for noise=25,update=5,lag=45,breaths=3."),
        QStringLiteral("SENSOR"));
    const QCommandLineOption speedOption(QStringLiteral("speed"),
        QStringLiteral("With --room, room seconds per real second (1-3600)."), QStringLiteral("N"));
    const QCommandLineOption verboseOption(
        QStringLiteral("verbose"), QStringLiteral("Log the seed, then one line per request, on standard error."));

    parser.addOptions({ portOption, readingsOption, seedOption, statusOption, delayOption, brokenOption, hangOption,
        resetOption, hugeOption, co2Option, roomOption, airingOption, sensorOption, speedOption, verboseOption });
    // process handles --help, --version and unknown options itself and exits there.
    parser.process(app);

    // Stray positional arguments are rejected rather than ignored.
    if (!parser.positionalArguments().isEmpty())
        fail(QStringLiteral("unexpected argument \"%1\"; see --help").arg(parser.positionalArguments().constFirst()));

    SimConfig config;
    // Port 0 is allowed and means a free port is picked at listen time.
    config.port = quint16(integerOption(parser, portOption, 0, 65535));
    // 0 readings is valid and yields an empty JSON array.
    config.readings = int(integerOption(parser, readingsOption, 0, 10000));
    // At most an hour of delay, in milliseconds.
    config.delayMs = int(integerOption(parser, delayOption, 0, 3600 * 1000));
    config.verbose = parser.isSet(verboseOption);
    // Left empty unless given, so the drifting curve stays in use.
    if (parser.isSet(co2Option))
        config.co2 = int(integerOption(parser, co2Option, 0, 100000));

    // Airings are parsed into the same room after the room itself; each --airing may repeat, and
    // the first error aborts.
    if (parser.isSet(roomOption)) {
        RoomModel room;
        if (const QString error = room.parseRoom(parser.value(roomOption)); !error.isEmpty())
            fail(QStringLiteral("--room: %1").arg(error));
        for (const QString& airing : parser.values(airingOption)) {
            if (const QString error = room.parseAiring(airing); !error.isEmpty())
                fail(QStringLiteral("--airing: %1").arg(error));
        }
        config.room = room;
        if (parser.isSet(sensorOption)) {
            // The keyword "realistic" keeps the preset; any other text starts from a default
            // SensorModel that parse fills in.
            SensorModel sensor = SensorModel::realistic();
            if (parser.value(sensorOption) != QLatin1String("realistic")) {
                sensor = SensorModel {};
                if (const QString error = sensor.parse(parser.value(sensorOption)); !error.isEmpty())
                    fail(QStringLiteral("--sensor: %1").arg(error));
            }
            config.sensor = sensor;
        }
        // Without --speed the config's own default speed stays.
        if (parser.isSet(speedOption))
            config.speed = double(integerOption(parser, speedOption, 1, 3600));
    } else if (parser.isSet(airingOption) || parser.isSet(speedOption) || parser.isSet(sensorOption)) {
        // These options only shape the room model, so giving them without --room is an error.
        fail(QStringLiteral("--airing, --sensor and --speed need --room"));
    }
    // toULongLong accepts the full unsigned 64-bit range; without --seed a random seed is drawn,
    // and --verbose logs it so the run can be replayed.
    if (parser.isSet(seedOption)) {
        bool ok = false;
        config.seed = parser.value(seedOption).toULongLong(&ok);
        if (!ok)
            fail(QStringLiteral("--seed wants an unsigned integer, not \"%1\"").arg(parser.value(seedOption)));
    } else {
        config.seed = QRandomGenerator::global()->generate64();
    }

    // Counts the mutually exclusive faults: "--hang --reset" reaches 2 and fails.
    int modes = 0;
    if (parser.isSet(statusOption)) {
        config.status = int(integerOption(parser, statusOption, 200, 599));
        ++modes;
    }
    if (parser.isSet(brokenOption)) {
        // An unknown name gives an empty optional, reported with the list of valid names.
        config.broken = brokenModeFromName(parser.value(brokenOption));
        if (!config.broken) {
            fail(QStringLiteral("unknown --broken mode \"%1\"; one of: %2")
                     .arg(parser.value(brokenOption), brokenModeNames().join(QStringLiteral(", "))));
        }
        ++modes;
    }
    if (parser.isSet(hangOption)) {
        config.hang = true;
        ++modes;
    }
    if (parser.isSet(resetOption)) {
        config.reset = true;
        ++modes;
    }
    if (parser.isSet(hugeOption)) {
        // Up to 4096 MiB, i.e. 4 GiB, which the fault server turns into a byte count in qint64.
        config.hugeMb = int(integerOption(parser, hugeOption, 1, 4096));
        ++modes;
    }
    if (modes > 1)
        fail(QStringLiteral("--status, --broken, --hang, --reset and --huge-mb exclude one another"));

    return config;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sensor-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SENSOR_SIM_VERSION));

    const SimConfig config = parseArguments(app);

    // Only one of the two is ever built: they would compete for the port.
    std::unique_ptr<HttpSimulator> http;
    std::unique_ptr<FaultServer> faults;
    quint16 port = 0;
    // needsRawSocket picks the raw-socket fault server over the HTTP simulator for this config.
    if (config.needsRawSocket()) {
        faults = std::make_unique<FaultServer>(config);
        port = faults->listen(config.port);
    } else {
        http = std::make_unique<HttpSimulator>(config);
        port = http->listen(config.port);
    }
    // A successful listen on port 0 reports the picked port, so 0 here only means failure.
    if (port == 0) {
        // Reports the requested port, since no port was bound.
        std::fprintf(stderr, "sensor-sim: cannot listen on 127.0.0.1:%u\n", unsigned(config.port));
        return 1;
    }

    if (config.verbose)
        logLine(QStringLiteral("seed %1").arg(config.seed));

    // Tests parse this line to learn the port, so it goes out at once even
    // when stdout is a pipe.
    std::printf("listening on 127.0.0.1:%u\n", unsigned(port));
    std::fflush(stdout);

    return app.exec();
}
