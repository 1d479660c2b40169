// Every shown text has a translation in every shipped language, and the
// German screens, the longest texts, fit at both window sizes.

#include "about/about.h"
#include "app/screenstack.h"
#include "archive/archivestate.h"
#include "charts/archivestatusline.h"
#include "charts/screen5.h"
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
    lupdate.start(CO2_LUPDATE, { "-silent", "-locations", "none", CO2_SOURCES, "-ts", ts });
    if (!lupdate.waitForFinished(60000) || lupdate.exitCode() != 0)
        qFatal("lupdate failed: %s", lupdate.readAllStandardError().constData());
    QFile file(ts);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("lupdate wrote no file");
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            message = Message { context, {}, {}, xml.attributes().value("numerus") == u"yes" };
        } else if (xml.name() == u"source") {
            message.source = xml.readElementText();
            messages.append(message);
        } else if (xml.name() == u"comment") {
            messages.last().comment = xml.readElementText();
        }
    }
    return messages;
}

QStringList languages()
{
    return QString(CO2_LANGUAGES).split(' ', Qt::SkipEmptyParts);
}

// A window of `size` holding `screen` alone, shown.
std::unique_ptr<QWidget> shown(QWidget* screen, const QSize& size)
{
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    screen->setParent(window.get());
    layout->addWidget(screen);
    window->resize(size);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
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
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(root))
            continue;
        const QString text = textOf(widget);
        if (text.isEmpty())
            continue;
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
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (widget->isVisibleTo(root)
            && (qobject_cast<ScaledText*>(widget) || qobject_cast<QLabel*>(widget)
                || qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget)))
            texts << widget;
    for (qsizetype i = 0; i < texts.size(); ++i)
        for (qsizetype j = i + 1; j < texts.size(); ++j)
            if (texts[i]->parentWidget() == texts[j]->parentWidget()
                && texts[i]->geometry().intersects(texts[j]->geometry()))
                overlapping << QStringLiteral("%1 and %2").arg(texts[i]->objectName(), texts[j]->objectName());
    return overlapping;
}

} // namespace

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
        static const QList<Message> messages = textsInSources();
        QVERIFY(messages.size() > 50);
        QTranslator translator;
        QVERIFY(translator.load(":/i18n/co2-sensor_" + language + ".qm"));
        QStringList missing;
        for (const Message& message : messages) {
            const QByteArray context = message.context.toUtf8();
            const QByteArray source = message.source.toUtf8();
            const QByteArray comment = message.comment.toUtf8();
            const QString translated = translator.translate(context.constData(), source.constData(),
                comment.isEmpty() ? nullptr : comment.constData(), message.numerus ? 2 : -1);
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
        const auto restore = qScopeGuard([&] { QCoreApplication::removeTranslator(&german); });
        SensorStatus::Outcome outcome;
        outcome.reason = reason;
        QCOMPARE(outcome.reasonText(), sensorLine);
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
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const auto restore = qScopeGuard([&] {
            QCoreApplication::removeTranslator(&german);
            QLocale::setDefault(before);
        });
        // The longest lines these screens can carry: a lost MQTT link and an
        // archive that cannot be written.
        MqttStatus mqtt;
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
            ArchiveStatus failed;
            failed.state = ArchiveState::Failed;
            failed.reason = QStringLiteral("attempt to write a readonly database");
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
        QVERIFY2(overlapping.isEmpty(), qPrintable(overlapping.join('\n')));
    }
};

CO2_TEST_MAIN(TstTranslations)
#include "tst_translations.moc"
