// Start-up to the first painted home screen against the start-up of a bare
// Qt Widgets window, measured in the same run. Starts startup_home (the
// program's own start-up sequence) and startup_bare (one empty QWidget)
// alternately, each ending right after its first paint, and takes the time
// from just before the process is spawned to the moment it reports.
//
//   build/bench/bench/bench_startup [--runs N]
//
// Both run under the offscreen platform with a throwaway settings store whose
// sensor address is 127.0.0.1:9 (the discard port), so no real device is
// asked and your own settings are never read.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr double kRatioGoal = 1.3;
constexpr int kTimeoutMs = 30'000;

qint64 monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

// The environment of this process with the given variables replaced.
std::vector<std::string> childEnvironment(const std::vector<std::pair<std::string, std::string>>& overrides)
{
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        const bool replaced = std::any_of(overrides.begin(), overrides.end(),
            [&text](const auto& pair) { return text.rfind(pair.first + "=", 0) == 0; });
        if (!replaced)
            result.push_back(text);
    }
    for (const auto& [name, value] : overrides)
        result.push_back(name + "=" + value);
    return result;
}

// Milliseconds from spawning `program` to its first paint, or nothing when it
// did not report one; then its standard error is shown.
std::optional<double> startupMs(
    const std::string& program, const std::vector<std::string>& environment, const std::string& errorFile)
{
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv { const_cast<char*>(program.c_str()), nullptr };
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    const qint64 spawnedAt = monotonicNs();
    pid_t pid = 0;
    const int spawnError = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawnError != 0) {
        close(out[0]);
        std::fprintf(stderr, "bench_startup: cannot start %s\n", program.c_str());
        return std::nullopt;
    }

    std::string output;
    pollfd reader { out[0], POLLIN, 0 };
    const qint64 deadline = spawnedAt + qint64(kTimeoutMs) * 1'000'000;
    for (;;) {
        const int left = int(std::max<qint64>(0, (deadline - monotonicNs()) / 1'000'000));
        if (poll(&reader, 1, left) <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        char buffer[4096];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        output.append(buffer, std::size_t(got));
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);

    const std::string key = "first-paint-ns: ";
    const std::size_t at = output.find(key);
    if (at == std::string::npos) {
        std::fprintf(stderr, "bench_startup: %s reported no first paint; its standard error:\n", program.c_str());
        QFile errors(QString::fromStdString(errorFile));
        if (errors.open(QIODevice::ReadOnly))
            std::fprintf(stderr, "%s\n", errors.readAll().constData());
        return std::nullopt;
    }
    const qint64 paintedAt = std::stoll(output.substr(at + key.size()));
    return double(paintedAt - spawnedAt) / 1e6;
}

struct Figures {
    double median = 0.0;
    double min = 0.0;
    double mean = 0.0;
};

Figures figuresOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2.0;
    return { median, times.front(), std::accumulate(times.begin(), times.end(), 0.0) / double(n) };
}

int runsFrom(const QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--runs"));
    if (at < 0)
        return 20;
    bool ok = false;
    const int runs = at + 1 < arguments.size() ? arguments.at(at + 1).toInt(&ok) : 0;
    if (!ok || runs < 1 || runs > 1000) {
        std::fprintf(stderr, "usage: bench_startup [--runs 1..1000]\n");
        std::exit(2);
    }
    return runs;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const int runs = runsFrom(QCoreApplication::arguments());
    const QString here = QCoreApplication::applicationDirPath();
    const std::string home = (here + QStringLiteral("/startup_home")).toStdString();
    const std::string bare = (here + QStringLiteral("/startup_bare")).toStdString();

    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "bench_startup: no temporary directory\n");
        return 1;
    }
    const QString config = scratch.filePath(QStringLiteral("config"));
    const QString runtime = scratch.filePath(QStringLiteral("runtime"));
    QDir().mkpath(config + QStringLiteral("/verdalis"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile settings(config + QStringLiteral("/verdalis/co2-sensor.json"));
    if (!settings.open(QIODevice::WriteOnly) || settings.write("{\n    \"ipip\": \"127.0.0.1:9\"\n}\n") < 0) {
        std::fprintf(stderr, "bench_startup: cannot write the throwaway settings\n");
        return 1;
    }
    settings.close();
    const std::vector<std::string> environment = childEnvironment({
        { "QT_QPA_PLATFORM", "offscreen" },
        { "XDG_CONFIG_HOME", config.toStdString() },
        { "XDG_DATA_HOME", scratch.filePath(QStringLiteral("data")).toStdString() },
        { "XDG_RUNTIME_DIR", runtime.toStdString() },
    });
    const std::string errorFile = scratch.filePath(QStringLiteral("stderr.txt")).toStdString();

    // One start of each first, so that both find the libraries and fonts in
    // the page cache; then alternately, so that whatever else the machine
    // does meanwhile falls on both alike.
    if (!startupMs(bare, environment, errorFile) || !startupMs(home, environment, errorFile))
        return 1;
    std::vector<double> homeMs;
    std::vector<double> bareMs;
    for (int run = 0; run < runs; ++run) {
        const bool bareFirst = run % 2 == 0;
        for (const bool isBare : { bareFirst, !bareFirst }) {
            const std::optional<double> ms = startupMs(isBare ? bare : home, environment, errorFile);
            if (!ms)
                return 1;
            (isBare ? bareMs : homeMs).push_back(*ms);
        }
    }

    const Figures h = figuresOf(homeMs);
    const Figures b = figuresOf(bareMs);
    std::printf("\nSummary, start-up to the first paint, offscreen, %d runs each (alternating)\n", runs);
    std::printf("  home screen:        median %7.1f ms, fastest %7.1f ms, mean %7.1f ms\n", h.median, h.min, h.mean);
    std::printf("  bare QWidget:       median %7.1f ms, fastest %7.1f ms, mean %7.1f ms\n", b.median, b.min, b.mean);
    std::printf("  home / bare, medians:  %5.2f   goal: at most %.1f\n", h.median / b.median, kRatioGoal);
    std::printf("  home / bare, fastest:  %5.2f\n", h.min / b.min);
    return 0;
}
