// Every shown text has a translation in every shipped language, and the
// German screens, the longest texts, fit at both window sizes.

#include "about/about.h"
#include "app/app.h"
#include "app/screenstack.h"
#include "archive/archivestate.h"
#include "charts/archivestatusline.h"
#include "charts/levelhours.h"
#include "charts/screen5.h"
#include "common/dateforms.h"
#include "history/chartscale.h"
#include "home/homepage.h"
#include "mqtt/mqttstatus.h"
#include "sensor/sensorstatus.h"
#include "settings/settings.h"
#include "shared/scaledtext.h"
#include "testmain.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTranslator>
#include <QVBoxLayout>
#include <QXmlStreamReader>

#include <functional>
#include <memory>

namespace {

struct Message {
    QString context;
    QString source;
    QString comment;
    bool numerus = false;
};

// What lupdate finds in the sources now, in a throwaway .ts file.
QList<Message> textsInSources()
{
    QTemporaryDir dir;
    const QString ts = dir.filePath("all.ts");
    QProcess lupdate;
    // The -silent option quiets lupdate, and "-locations none" leaves file and line references out
    // of the .ts file. Only contexts, sources, comments and the numerus flag are read back.
    lupdate.start(CO2_LUPDATE, { "-silent", "-locations", "none", CO2_SOURCES, "-ts", ts });
    // The run waits at most 60 seconds. A timeout or a nonzero exit ends the whole test run with
    // qFatal rather than failing one row, since no translation check means anything without this
    // list.
    if (!lupdate.waitForFinished(60000) || lupdate.exitCode() != 0)
        qFatal("lupdate failed: %s", lupdate.readAllStandardError().constData());
    QFile file(ts);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("lupdate wrote no file");
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    // The reader walks a flat stream of start elements and infers structure from order. A <name>
    // sets the context for the messages after it, <message> starts a fresh record, <source>
    // records it, and a <comment> patches the record just added. Elements other than these four
    // are skipped.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            // Source and comment are reset here, so a comment from the previous message cannot
            // carry over to one that has none. The numerus attribute is "yes" only for texts
            // counted with %n.
            message = Message { context, {}, {}, xml.attributes().value("numerus") == u"yes" };
        } else if (xml.name() == u"source") {
            message.source = xml.readElementText();
            // The message is appended when its source is read, not when the message ends. This is
            // why a later <comment> amends messages.last(), and it relies on lupdate writing
            // <source> before <comment> inside each message.
            messages.append(message);
        } else if (xml.name() == u"comment") {
            messages.last().comment = xml.readElementText();
        }
    }
    return messages;
}

QStringList languages()
{
    // The names are separated by spaces, so "de fr" gives {"de", "fr"}. SkipEmptyParts drops
    // doubled or trailing spaces, so no empty language row appears.
    return QString(CO2_LANGUAGES).split(' ', Qt::SkipEmptyParts);
}

// A window of `size` holding `screen` alone, shown.
std::unique_ptr<QWidget> shown(QWidget* screen, const QSize& size)
{
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // After setParent the window owns the screen, so destroying the returned window also deletes
    // the screen.
    screen->setParent(window.get());
    layout->addWidget(screen);
    window->resize(size);
    window->show();
    // A window that is not exposed only produces a warning, so the checks still run.
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
    // Pending layout and resize events are handled here, so the geometry measured afterwards is
    // the laid-out one.
    QCoreApplication::processEvents();
    return window;
}

QString textOf(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->wordWrap() || label->textFormat() == Qt::RichText ? QString() : label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    return {};
}

// Where a widget's text is cut: it needs more room than the widget has.
QStringList cutTexts(QWidget* root)
{
    QStringList cut;
    // findChildren searches recursively, so widgets nested inside layouts and sub-widgets are
    // checked too.
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        // A widget that is hidden itself, or that sits under a hidden ancestor below root, has no
        // visible text to cut.
        if (!widget->isVisibleTo(root))
            continue;
        const QString text = textOf(widget);
        if (text.isEmpty())
            continue;
        // Only width is compared, as the one-line advance against the contents rectangle. For
        // example, a label whose text needs 212 px inside a 200 px contents rect is reported as
        // "QLabel "…" needs 212 px, has 200".
        const int needed = widget->fontMetrics().horizontalAdvance(text);
        if (needed > widget->contentsRect().width())
            cut << QStringLiteral("%1 \"%2\" needs %3 px, has %4")
                       .arg(widget->metaObject()->className(), text)
                       .arg(needed)
                       .arg(widget->contentsRect().width());
    }
    return cut;
}

// Texts that lie over one another: two visible text widgets of the same
// parent whose rectangles meet.
QStringList overlappingTexts(QWidget* root)
{
    QStringList overlapping;
    QList<QWidget*> texts;
    // ScaledText and QLineEdit count here as well, although cutTexts cannot measure them because
    // textOf reads only labels and buttons.
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (widget->isVisibleTo(root)
            && (qobject_cast<ScaledText*>(widget) || qobject_cast<QLabel*>(widget)
                || qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget)))
            texts << widget;
    // Every pair is compared once. Only siblings are tested because geometry() is in parent
    // coordinates, so rectangles under different parents are not comparable. Pairs are named by
    // objectName, which may be empty.
    for (qsizetype i = 0; i < texts.size(); ++i)
        for (qsizetype j = i + 1; j < texts.size(); ++j)
            if (texts[i]->parentWidget() == texts[j]->parentWidget()
                && texts[i]->geometry().intersects(texts[j]->geometry()))
                overlapping << QStringLiteral("%1 and %2").arg(texts[i]->objectName(), texts[j]->objectName());
    return overlapping;
}

} // namespace

// The _data slots add one row per language, screen or size. Every test that installs a translator
// or changes the default locale undoes it with a scope guard, so later tests start from the plain
// application.
class TstTranslations : public QObject {
    Q_OBJECT

private slots:
    void everyShownTextIsTranslated_data()
    {
        QTest::addColumn<QString>("language");
        for (const QString& language : languages())
            QTest::newRow(qPrintable(language)) << language;
    }
    void everyShownTextIsTranslated()
    {
        QFETCH(QString, language);
        // The list is static, so lupdate runs once for all language rows. The size check stops an
        // empty or misread parse from passing every row.
        static const QList<Message> messages = textsInSources();
        QVERIFY(messages.size() > 50);
        QTranslator translator;
        QVERIFY(translator.load(":/i18n/co2-sensor_" + language + ".qm"));
        QStringList missing;
        for (const Message& message : messages) {
            const QByteArray context = message.context.toUtf8();
            const QByteArray source = message.source.toUtf8();
            const QByteArray comment = message.comment.toUtf8();
            // An empty comment is passed as null, the form used for texts with no comment. For
            // numerus texts, n = 2 asks for a plural form; -1 means the text is not counted.
            const QString translated = translator.translate(context.constData(), source.constData(),
                comment.isEmpty() ? nullptr : comment.constData(), message.numerus ? 2 : -1);
            // QTranslator returns an empty string when its .qm holds no translation for the key.
            if (translated.isEmpty())
                missing << message.context + ": " + message.source;
        }
        QVERIFY2(missing.isEmpty(),
            qPrintable(QStringLiteral("%1 texts without a %2 translation (run the update_translations target and "
                                      "translate them):\n  %3")
                           .arg(missing.size())
                           .arg(language, missing.join("\n  "))));
    }

    void theSystemLanguageChoosesTheTranslation_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("found");
        QTest::newRow("German") << "de" << true;
        // A locale with a country is expected to find a file as well, so the lookup does not
        // depend on an exact file name.
        QTest::newRow("Polish, Poland") << "pl_PL" << true;
        QTest::newRow("unknown") << "xx" << false;
        QTest::newRow("English") << "en_GB" << false;
    }
    void theSystemLanguageChoosesTheTranslation()
    {
        QFETCH(QString, language);
        QFETCH(bool, found);
        QTranslator translator;
        QCOMPARE(translator.load(QLocale(language), "co2-sensor", "_", ":/i18n"), found);
    }

    // The file dialog of the export speaks the user's language too: Qt's own
    // translations are loaded with the program's.
    void toolkitDialogsSpeakTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("lookIn");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("German") << "de_DE"
                                << "Suchen in:"
                                << "Abbrechen";
        QTest::newRow("Polish") << "pl_PL"
                                << "Szukaj w:"
                                << "Anuluj";
    }
    void toolkitDialogsSpeakTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, lookIn);
        QFETCH(QString, cancel);
        // The row checks that the locale returned has the language asked for, then looks up texts
        // in contexts of Qt itself.
        const QLocale chosen = App::installTranslation(*qApp, QLocale(language));
        // A translator taken out of the application when it goes.
        const auto restore = qScopeGuard([] { qDeleteAll(qApp->findChildren<QTranslator*>()); });
        QCOMPARE(chosen.language(), QLocale(language).language());
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), lookIn);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
        // For "&Save" the test only requires that some translation exists, not a particular one.
        QVERIFY(QCoreApplication::translate("QFileDialog", "&Save") != QStringLiteral("&Save"));
    }

    // Counted texts say "1 day", "7 days" in English too, whatever the
    // user's language: every text counted with %n has English forms.
    void englishCountsInPlurals()
    {
        App::installTranslation(*qApp, QLocale(QLocale::English, QLocale::UnitedStates));
        const auto restore = qScopeGuard([] { qDeleteAll(qApp->findChildren<QTranslator*>()); });
        LevelHours hours;
        const DailyLevels none(600, 1000);
        // The same levels are shown once with 7 and once with 1 as the last argument. The expected
        // endings show this value is the day count the total text counts.
        hours.setLevels(none, 600, 1000, QDate(2026, 12, 17), 7);
        QVERIFY2(hours.totalText().endsWith(" in 7 days"), qPrintable(hours.totalText()));
        hours.setLevels(none, 600, 1000, QDate(2026, 12, 17), 1);
        QVERIFY2(hours.totalText().endsWith(" in 1 day"), qPrintable(hours.totalText()));
        QStringList missing;
        // textsInSources runs lupdate again here, because the cached list is local to
        // everyShownTextIsTranslated.
        for (const Message& message : textsInSources()) {
            if (!message.numerus)
                continue;
            const QByteArray context = message.context.toUtf8();
            const QByteArray source = message.source.toUtf8();
            const QByteArray comment = message.comment.toUtf8();
            // QCoreApplication::translate replaces %n by n. Without an English form, "in %n
            // day(s)" comes back as "in 1 day(s)". This equals the source with %n and %Ln replaced
            // by 1, so the text is flagged.
            const QString one = QCoreApplication::translate(
                context.constData(), source.constData(), comment.isEmpty() ? nullptr : comment.constData(), 1);
            if (one == QString(message.source).replace("%n", "1").replace("%Ln", "1"))
                missing << message.context + ": " + message.source;
        }
        QVERIFY2(missing.isEmpty(),
            qPrintable(
                "counted texts without English forms in translations/co2-sensor_en.ts:\n  " + missing.join("\n  ")));
    }

    // Words people stumbled over, and the ones chosen instead.
    void termsReadAsMeant_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char* language, const char* context, const char* source, const char* expected) {
            // Rows are named like "de Last year". The expected text is read as UTF-8 because
            // several translations contain non-ASCII letters.
            QTest::addRow("%s %s", language, source) << language << context << source << QString::fromUtf8(expected);
        };
        row("de", "RangeChoice", "Last year", "Letzte 12 Monate");
        row("es", "RangeChoice", "Last year", "Últimos 12 meses");
        row("fr", "RangeChoice", "Last year", "12 derniers mois");
        row("de", "RangeChoice", "run", "seit Start");
        row("de", "RangeChoice", "This run", "Seit Programmstart");
        row("de", "MqttStatus", "the topic is empty", "das Topic ist leer");
        row("de", "HistoryChart", "Humidity", "Luftfeuchtigkeit");
        row("de", "HomePage", "Reset trace", "Kurve zurücksetzen");
        row("de", "Screen5", "Reset history", "Verlauf löschen");
        row("de", "HistoryChart", "%1 to %2, %3 air changes per hour, fit %4",
            "%1 bis %2, %3 Luftwechsel pro Stunde, Güte %4");
        row("fr", "Co2LevelsCard", "yellow from", "jaune à partir de");
        row("es", "Screen5State", "the archive is not available", "el histórico no está disponible");
        row("es", "Settings", "start at login", "abrir al iniciar sesión");
        row("es", "HomePage", "Reset trace", "Borrar la línea");
        row("pl", "AddressCheck", "waiting for a poll", "czekam na odpytanie");
        row("pl", "HistoryChart", "%1 to %2, %3 air changes per hour, fit %4",
            "od %1 do %2, %3 wymiany powietrza na godzinę, dopasowanie %4");
        row("de", "Screen5", "Carpet", "Heatmap");
        row("fr", "Screen5", "Carpet", "Carte thermique");
        row("es", "Screen5", "Carpet", "Mapa de calor");
        row("pl", "Screen5", "Carpet", "Mapa cieplna");
    }
    void termsReadAsMeant()
    {
        QFETCH(QString, language);
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QTranslator translator;
        QVERIFY(translator.load(":/i18n/co2-sensor_" + language + ".qm"));
        // No comment and no count are given, so every row must be a plain, uncounted text.
        QCOMPARE(translator.translate(context.toUtf8().constData(), source.toUtf8().constData()), expected);
    }

    void countedDaysInFrench()
    {
        QTranslator french;
        QVERIFY(french.load(":/i18n/co2-sensor_fr.qm"));
        const QString text
            = french.translate("LevelHours", "Above %1 ppm: %2 h · above %3 ppm: %4 h in %n day(s)", nullptr, 7);
        // QTranslator::translate returns the stored plural form with %n still in it, because only
        // QCoreApplication::translate substitutes the number. The ending is therefore checked with
        // "%n" as it stands.
        QVERIFY2(text.endsWith(" h sur %n jours"), qPrintable(text));
    }

    // Dates in the order German readers expect, on every screen that shows one.
    void germanDatesInGermanOrder()
    {
        const QLocale german(QLocale::German, QLocale::Germany);
        QCOMPARE(DateForms::text(QDate(2026, 12, 11), "d MMM", german), QStringLiteral("11. Dez."));
        QCOMPARE(DateForms::text(QDate(2026, 11, 18), "ddd d MMM", german), QStringLiteral("Mi., 18. Nov."));
        QCOMPARE(DateForms::text(QDateTime(QDate(2026, 11, 18), QTime(9, 5, 7)), "d MMM yyyy, HH:mm:ss", german),
            QStringLiteral("18. Nov. 2026, 09:05:07"));
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QCOMPARE(DateForms::text(QDate(2026, 12, 11), "d MMM", english), QStringLiteral("11 Dec"));
        // The chart's day ticks.
        const QLocale before;
        // The default locale is global. before holds the previous default, and the guard puts it
        // back even when a check below returns early.
        QLocale::setDefault(german);
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        const double to = double(QDateTime(QDate(2026, 12, 11), QTime(12, 0)).toMSecsSinceEpoch());
        // The range ends at noon and starts 7 × 86,400,000 ms, that is seven days, earlier. The
        // remaining two arguments are passed as they stand.
        const ChartScale::FrameTicks ticks = ChartScale::frameTicks(to - 7 * 86'400'000.0, to, 8, false);
        QVERIFY(!ticks.labels.isEmpty());
        // The pattern requires one or two digits, a period, a space and one word with no spaces.
        // "11. Dez." matches; "11 Dec" does not.
        static const QRegularExpression dayThenMonth(QStringLiteral("^\\d{1,2}\\. \\S+$"));
        for (const QString& label : ticks.labels)
            QVERIFY2(dayThenMonth.match(label).hasMatch(), qPrintable(label));
    }

    // Reasons kept in English for the console reach the screen in German;
    // words the program does not know (the system's) pass unchanged.
    void reasonsAreShownInTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("sensorLine");
        QTest::addColumn<QString>("mqttLine");
        QTest::newRow("address not found") << "address not found"
                                           << "Adresse nicht gefunden"
                                           << "MQTT: nicht verbunden: address not found";
        // The rows show that the sensor and MQTT lines translate different sets of reasons. This
        // reason passes through the sensor line in English but is translated on the MQTT line, the
        // reverse of the row above. An unknown reason passes through both unchanged.
        QTest::newRow("host name not found") << "host name not found"
                                             << "host name not found"
                                             << "MQTT: nicht verbunden: Hostname nicht gefunden";
        QTest::newRow("system's words") << "Connection reset by peer"
                                        << "Connection reset by peer"
                                        << "MQTT: nicht verbunden: Connection reset by peer";
    }
    void reasonsAreShownInTheUsersLanguage()
    {
        QFETCH(QString, reason);
        QFETCH(QString, sensorLine);
        QFETCH(QString, mqttLine);
        QTranslator german;
        QVERIFY(german.load(":/i18n/co2-sensor_de.qm"));
        QCoreApplication::installTranslator(&german);
        // A failing QCOMPARE returns from the slot. The guard then still removes the stack-held
        // translator before it is destroyed, so the application never keeps a pointer to it.
        const auto restore = qScopeGuard([&] { QCoreApplication::removeTranslator(&german); });
        SensorStatus::Outcome outcome;
        outcome.reason = reason;
        QCOMPARE(outcome.reasonText(), sensorLine);
        // Only the displayed text is translated; the stored reason stays in English for the
        // console.
        QCOMPARE(outcome.reason, reason);
        MqttStatus mqtt;
        mqtt.set(MqttStatus::State::NotConnected, reason);
        QCOMPARE(mqtt.text(), mqttLine);
        QCOMPARE(mqtt.reason(), reason);
    }

    void germanScreensFit_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QSize>("size");
        for (const char* screen : { "home", "settings", "about", "charts" })
            for (const QSize& size : { QSize(600, 900), QSize(1280, 800) })
                QTest::newRow(qPrintable(QStringLiteral("%1 %2x%3").arg(screen).arg(size.width()).arg(size.height())))
                    << QString(screen) << size;
    }
    void germanScreensFit()
    {
        QFETCH(QString, screen);
        QFETCH(QSize, size);
        QTranslator german;
        QVERIFY(german.load(":/i18n/co2-sensor_de.qm"));
        QCoreApplication::installTranslator(&german);
        const QLocale before;
        // The German default locale makes dates on these screens use German forms while their fit
        // is measured.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const auto restore = qScopeGuard([&] {
            QCoreApplication::removeTranslator(&german);
            QLocale::setDefault(before);
        });
        // The longest lines these screens can carry: a lost MQTT link and an
        // archive that cannot be written.
        MqttStatus mqtt;
        // mqtt is declared before window, so the window and the Settings screen it owns are
        // destroyed first, while the status they were given still exists.
        mqtt.set(MqttStatus::State::NotConnected, QStringLiteral("connection lost"));
        QWidget* widget = nullptr;
        QStringList germanWords;
        if (screen == "home") {
            auto* stack = new ScreenStack;
            stack->setRoot(new HomePage(stack, stack));
            widget = stack;
            germanWords = { "Kohlendioxid" };
        } else if (screen == "settings") {
            widget = new Settings(nullptr, &mqtt);
            germanWords = { "beim Anmelden starten", "MQTT: nicht verbunden: Verbindung verloren" };
        } else if (screen == "about") {
            widget = new About;
            germanWords = { "verdalis.eu Sensor" };
        } else {
            widget = new Screen5;
            // A failed archive with a reason, a fault and a waiting count is fed to every status
            // line on the screen, giving it the longest line it can show.
            ArchiveStatus failed;
            failed.state = ArchiveState::Failed;
            failed.reason = QStringLiteral("attempt to write a readonly database");
            failed.fault = ArchiveFault::NotPermitted;
            failed.waiting = 42;
            for (auto* line : widget->findChildren<ArchiveStatusLine*>())
                line->follow(failed);
            germanWords = { "Diagramme", "Archiv schreibgeschützt" };
        }
        const auto window = shown(widget, size);
        QStringList shownTexts;
        for (auto* text : window->findChildren<ScaledText*>())
            shownTexts << text->text();
        for (auto* label : window->findChildren<QLabel*>())
            shownTexts << label->text();
        for (const QString& germanWord : std::as_const(germanWords))
            QVERIFY2(shownTexts.join('|').contains(germanWord), qPrintable(shownTexts.join('|')));
        const QStringList cut = cutTexts(window.get());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
        const QStringList overlapping = overlappingTexts(window.get());
        // Both lists print their findings on failure, one widget or pair per line.
        QVERIFY2(overlapping.isEmpty(), qPrintable(overlapping.join('\n')));
    }
};

CO2_TEST_MAIN(TstTranslations)
#include "tst_translations.moc"
