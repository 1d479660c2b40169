/*
 * Tests the settings screen end to end by building it in a bare window, driving its fields and
 * switches with simulated keys, mouse clicks and accessibility actions, and then checking three
 * things: the shared SettingsState values, the JSON store file on disk, and what was printed to
 * stdout or stderr. Each test starts from defaults because init() resets the shared state, the
 * store, the write status and the home page values, and installs a recording wake lock. cleanup()
 * flushes pending writes and drops that lock. Store writes land asynchronously, so checks of the
 * file go through stored(), usually inside QTRY_COMPARE.
 */
#include "testmain.h"

#include "app/app.h"
#include "app/screenstack.h"
#include "common/numbers.h"
#include "home/homepage.h"
#include "sensor/homepagestate.h"
#include "settings/addressmark.h"
#include "settings/co2levelsactions.h"
#include "settings/co2levelscard.h"
#include "settings/roundedfield.h"
#include "settings/savenotice.h"
#include "settings/settings.h"
#include "settings/settingsactions.h"
#include "settings/settingsstate.h"
#include "settings/settingsstore.h"
#include "settings/settingswritestatus.h"
#include "settings/wakelock.h"
#include "shared/card.h"
#include "shared/ratiogrid.h"
#include "shared/scaledtext.h"
#include "shared/titlebar.h"
#include "shared/toggleswitch.h"

#include <QAccessible>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>
#include <limits>
#include <memory>

#ifdef Q_OS_WIN
#include <io.h>
// The Windows C runtime spells the POSIX descriptor calls with a leading underscore, so these
// aliases let captured() use one spelling on every platform.
#define dup _dup
#define dup2 _dup2
#define fileno _fileno
#define close _close
#else
#include <unistd.h>
#endif

namespace {

// Counts what the settings screen asks of the wake lock, instead of asking
// the desktop.
class RecordingWakeLock final : public WakeLock {
public:
    // Nothing is asked of the system; each call only bumps a counter and flips the flag, so a test
    // can check how often the screen engaged or released the lock.
    void engage() override
    {
        ++engages;
        engaged = true;
    }
    void release() override
    {
        ++releases;
        engaged = false;
    }
    bool isEngaged() const override { return engaged; }

    // Public so tests read the counts directly through the pointer that installRecordingWakeLock()
    // returns.
    int engages = 0;
    int releases = 0;
    bool engaged = false;
};

// What the program wrote to one of its standard streams while `action` ran.
QString captured(FILE* stream, const std::function<void()>& action)
{
    // A file that cannot be opened returns a marker text, so an exact comparison fails instead of
    // the output going nowhere.
    QTemporaryFile file;
    if (!file.open())
        return QStringLiteral("<cannot capture>");
    // Flushing first keeps text that was buffered before the redirect out of the captured file.
    std::fflush(stream);
    const int fd = fileno(stream);
    // Keeps a second descriptor for the real stream so it can be put back after the action.
    const int saved = dup(fd);
    // Points the stream's descriptor at the temporary file, so both stdio writes and direct
    // descriptor writes made during the action go there.
    dup2(file.handle(), fd);
    action();
    // Flushes again before restoring, otherwise text still buffered from the action would be
    // written to the real stream after the redirect ends.
    std::fflush(stream);
    dup2(saved, fd);
    // The saved duplicate is closed once it has been copied back, so each call leaves no extra
    // descriptor open.
    close(saved);
    // Writes went through the shared descriptor and moved its offset to the end, so the read has
    // to start again from the beginning.
    file.seek(0);
    return QString::fromUtf8(file.readAll());
}

// What the store file holds under a key, as QSettings writes it: integers come
// back as qlonglong, booleans as bool, texts as QString.
QVariant stored(const QString& key)
{
    // Pending writes are pushed to disk first, so the read sees every change made so far.
    SettingsStore::syncNow();
    // Blocks until the store singleton is ready and then asks it for the path of its file.
    SettingsStore* store = QCoro::waitFor(SettingsStore::obtain());
    QFile file(store->fileName());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Parses the file as a JSON object. A missing file, unparsable text or absent key gives an
    // invalid QVariant, which compares unequal to any stored value.
    return QJsonDocument::fromJson(file.readAll()).object().value(key).toVariant();
}

// Writes a value through the store and syncs it, so the file already holds it before a screen is
// built.
void seed(const QString& key, const QVariant& value)
{
    SettingsStore* store = QCoro::waitFor(SettingsStore::obtain());
    store->set(key, value);
    SettingsStore::syncNow();
}

// Replaces a field's whole text the way a paste over a selection does: one
// change, with the whole new text.
bool replaceText(QLineEdit* field, const QString& text)
{
    // textEdited is emitted for user edits only, so the spy counts exactly the changes a typing
    // user would cause.
    QSignalSpy edited(field, &QLineEdit::textEdited);
    // With everything selected, the insert or Backspace below replaces the whole text as a single
    // edit.
    field->selectAll();
    // Inserting nothing would not count as a user deletion, so an empty target is reached with one
    // Backspace over the selection.
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        field->insert(text);
    // True only if exactly one edit happened, that edit carried the whole new text, and the field
    // ends up holding it. Replacing "1" with "15", for example, must emit textEdited("15") once
    // and not "1" and then "5".
    return edited.size() == 1 && edited.at(0).at(0).toString() == text && field->text() == text;
}

// The window owns the screen through the layout, so destroying the window through unique_ptr also
// deletes the screen, and screen must not be used after that.
struct ShownSettings {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    Settings* screen = nullptr;
};

// The default 1280x800 is wider than tall, which gives the two-column grid.
ShownSettings showSettings(const QSize& size = { 1280, 800 })
{
    ShownSettings shown;
    // Zero margins let the screen fill the window, which one test relies on when it compares the
    // grid's width with the window's width.
    auto* layout = new QVBoxLayout(shown.window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    shown.screen = new Settings;
    layout->addWidget(shown.screen);
    shown.window->resize(size);
    shown.window->show();
    // An unexposed window only raises a warning, so the calling test goes on and fails on its own
    // checks.
    if (!QTest::qWaitForWindowExposed(shown.window.get()))
        qWarning("settings window not exposed");
    return shown;
}

// Whether the widget paints some pixels in exactly this colour (the inside
// of bold glyphs is not blended with the background).
bool drawsIn(QWidget* widget, QRgb color)
{
    // grab() renders the widget off screen, and the conversion gives pixel() values with alpha
    // that can be compared with an exact QRgb.
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Scans row by row and stops at the first exact match. An empty image, or one that only blends
    // the colour at edges, gives false.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == color)
                return true;
    return false;
}

// Tests index this list by position, so they depend on findChildren returning the texts in the
// card's own order.
QList<ScaledText*> texts(const Card* card)
{
    return card->findChildren<ScaledText*>();
}

QRect cellOnScreen(const GridGeometry& grid, int index, int width)
{
    // Rounded by edges, as the grid layout places its cells.
    const QRectF cell = grid.cell(index, width);
    // Left and right edges are rounded separately and one is subtracted because QRect's right()
    // and bottom() are inclusive. A cell spanning 10.4 to 110.6 becomes left 10 and right 110,
    // which is 101 pixels wide.
    return { QPoint(qRound(cell.left()), qRound(cell.top())),
        QPoint(qRound(cell.right()) - 1, qRound(cell.bottom()) - 1) };
}

RecordingWakeLock* installRecordingWakeLock()
{
    // The recorder is handed to WakeLock, and the raw pointer returned here stays valid only until
    // another instance replaces it or cleanup() clears it.
    auto lock = std::make_unique<RecordingWakeLock>();
    RecordingWakeLock* recorder = lock.get();
    WakeLock::setInstanceForTesting(std::move(lock));
    return recorder;
}

// Both values differ from the defaults a fresh state starts with ("1" for the interval, 0xff607d8b
// for the colour), so a test can tell that an invalid entry left the old value in place rather
// than resetting it.
constexpr qint64 sekundyBefore = 7;
constexpr qint64 colorBefore = 0xFF112233;

} // namespace

// QtTest runs each private slot as one test, with init() before it and cleanup() after it. A slot
// ending in _data supplies the rows for the slot of the same name, which then runs once per row.
class TestSettingsScreen : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fieldsStartWithTheCurrentValues();
    void colorFieldStartsWithLowercaseHex_data();
    void colorFieldStartsWithLowercaseHex();
    void switchesStartInTheirValuesPosition();

    void intervalFieldReadsTheFieldIntegerRule_data();
    void intervalFieldReadsTheFieldIntegerRule();
    void colorFieldReadsTheFieldIntegerRuleAndRecoloursTheTitleBar_data();
    void colorFieldReadsTheFieldIntegerRuleAndRecoloursTheTitleBar();
    void typingIntoTheIntervalFieldAppliesEveryKeystroke();
    void mouseDragInAFieldSelectsTextInsteadOfScrolling();
    void ipFieldTakesAnyTextAsItIs();
    void typedAddressIsAppliedOnlyWhenTypingSettles_data();
    void typedAddressIsAppliedOnlyWhenTypingSettles();
    void noticeShowsWhileChangesCannotBeSaved();
    void noticeTellsOfADamagedSettingsFile();

    void unitSwitchPrintsTrueAndFalse();
    void wakeLockSwitchPrintsOnlyWhenTurnedOnAndDrivesTheLock();
    void switchesFlipWithSpaceAndTheAccessiblePressAction();

    void gridColumnsFollowTheWindowOrientation_data();
    void gridColumnsFollowTheWindowOrientation();
    void cardsCarryTheirTextsColoursAndRows();
    void fieldsAreWhiteWithAWhiteBorderUntilFocused();
    void controlsHaveNamesToolTipsAndTabOrder();

    void returningHomeReloadsSettingsAndRestartsTheTraceTimer();

    void co2LevelFieldsStartWithTheLevelsInForce();
    void co2LevelFieldsStoreOnlyValidPairs_data();
    void co2LevelFieldsStoreOnlyValidPairs();
    void typingANewPairPassesThroughAnInvalidOneAndKeepsTheOld();
    void occupiedHoursFieldStoresOnlyReadableHours();
    void alertsSwitchWritesTheSetting();

    void rendersAtCommonWindowSizes_data();
    void rendersAtCommonWindowSizes();
    void cardWordsKeepClearOfTheBorder_data();
    void cardWordsKeepClearOfTheBorder();
};

void TestSettingsScreen::init()
{
    SettingsState::resetForTesting();
    SettingsStore::resetForTesting();
    SettingsWriteStatus::instance().resetForTesting();
    HomePageState::resetSharedValuesForTesting();
    // Every test gets a recording lock, so no switch click ever reaches the desktop's real wake
    // lock.
    installRecordingWakeLock();
}

void TestSettingsScreen::cleanup()
{
    // Flushes writes still pending from the test, so they cannot reach disk after the next init()
    // has reset the store.
    SettingsStore::syncNow();
    // Clears the installed recorder, so the pointer a test kept cannot be used by later code.
    WakeLock::setInstanceForTesting(nullptr);
}

// The first screen shows the defaults set by init(). The second shows that the fields copy
// SettingsState as it is when the screen is built.
void TestSettingsScreen::fieldsStartWithTheCurrentValues()
{
    ShownSettings shown = showSettings();
    QCOMPARE(shown.screen->title(), QStringLiteral("settings"));
    QCOMPARE(shown.screen->ipField()->text(), QStringLiteral("192.168.1.11"));
    QCOMPARE(shown.screen->intervalField()->text(), QStringLiteral("1"));
    QCOMPARE(shown.screen->colorField()->text(), QStringLiteral("0xff607d8b"));
    QCOMPARE(shown.screen->titleBar()->color(), QColor::fromRgba(0xFF607D8B));
    QVERIFY(!shown.screen->unitSwitch()->isChecked());
    QVERIFY(!shown.screen->wakeLockSwitch()->isChecked());

    // The address keeps its surrounding spaces and the negative interval is shown unchanged,
    // because the fields display the state raw and do not normalise it.
    SettingsState::ip = QStringLiteral("  10.0.0.2 ");
    SettingsState::sekundy = -3;
    ShownSettings again = showSettings();
    QCOMPARE(again.screen->ipField()->text(), QStringLiteral("  10.0.0.2 "));
    QCOMPARE(again.screen->intervalField()->text(), QStringLiteral("-3"));
}

// The rows span the whole qint64 range. A negative value is written as a minus sign followed by
// the hex of its magnitude, including the smallest one, whose magnitude no positive qint64 can
// hold.
void TestSettingsScreen::colorFieldStartsWithLowercaseHex_data()
{
    QTest::addColumn<qint64>("toolbarcolor");
    QTest::addColumn<QString>("text");
    QTest::newRow("default") << qint64(0xFF607D8B) << QStringLiteral("0xff607d8b");
    QTest::newRow("255") << qint64(255) << QStringLiteral("0xff");
    QTest::newRow("zero") << qint64(0) << QStringLiteral("0x0");
    QTest::newRow("above 32 bits") << qint64(0x1FF607D8B) << QStringLiteral("0x1ff607d8b");
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << QStringLiteral("0x7fffffffffffffff");
    QTest::newRow("negative") << qint64(-5) << QStringLiteral("-0x5");
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << QStringLiteral("-0x8000000000000000");
}

// The second check proves a round trip: parsing the shown text gives back the exact value, so
// leaving the field untouched changes nothing.
void TestSettingsScreen::colorFieldStartsWithLowercaseHex()
{
    QFETCH(qint64, toolbarcolor);
    QFETCH(QString, text);
    SettingsState::toolbarcolor = toolbarcolor;
    ShownSettings shown = showSettings();
    QCOMPARE(shown.screen->colorField()->text(), text);
    // Leaving the text as it was would set the same value again.
    QCOMPARE(Numbers::parseFieldInteger(text), std::optional<qint64>(toolbarcolor));
}

// The checks also require the thumb to sit at 1.0 straight after construction, with no animation
// still running toward it.
void TestSettingsScreen::switchesStartInTheirValuesPosition()
{
    SettingsState::enabletemperature = true;
    SettingsState::isWakeEnable = true;
    ShownSettings shown = showSettings();
    QVERIFY(shown.screen->unitSwitch()->isChecked());
    QVERIFY(shown.screen->wakeLockSwitch()->isChecked());
    // A starting position is shown as it is, not slid into.
    QCOMPARE(shown.screen->unitSwitch()->thumbPosition(), 1.0);
}

namespace {

// One table serves both integer fields. The value column is read only when valid is true. It
// covers trimming, the 0x and 0X prefixes, signs, the exact qint64 limits and the first values
// past them, and a bare "0x" with no digits.
void addFieldRuleRows()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("value");
    QTest::newRow("1") << QStringLiteral("1") << true << qint64(1);
    QTest::newRow("15") << QStringLiteral("15") << true << qint64(15);
    QTest::newRow("empty") << QString() << false << qint64(0);
    QTest::newRow("letters") << QStringLiteral("abc") << false << qint64(0);
    QTest::newRow("digits then letters") << QStringLiteral("12ab") << false << qint64(0);
    QTest::newRow("255") << QStringLiteral("255") << true << qint64(255);
    QTest::newRow("0xff") << QStringLiteral("0xff") << true << qint64(255);
    QTest::newRow("0XFF") << QStringLiteral("0XFF") << true << qint64(255);
    QTest::newRow("0x alone") << QStringLiteral("0x") << false << qint64(0);
    QTest::newRow("-5") << QStringLiteral("-5") << true << qint64(-5);
    QTest::newRow("+7") << QStringLiteral("+7") << true << qint64(7);
    QTest::newRow("0") << QStringLiteral("0") << true << qint64(0);
    QTest::newRow("\" 42 \"") << QStringLiteral(" 42 ") << true << qint64(42);
    QTest::newRow("real") << QStringLiteral("1.5") << false << qint64(0);
    QTest::newRow("largest") << QStringLiteral("9223372036854775807") << true << std::numeric_limits<qint64>::max();
    QTest::newRow("smallest") << QStringLiteral("-9223372036854775808") << true << std::numeric_limits<qint64>::min();
    QTest::newRow("overflow") << QStringLiteral("9223372036854775808") << false << qint64(0);
    QTest::newRow("hex overflow") << QStringLiteral("0x10000000000000000") << false << qint64(0);
    QTest::newRow("underflow") << QStringLiteral("-9223372036854775809") << false << qint64(0);
}

} // namespace

void TestSettingsScreen::intervalFieldReadsTheFieldIntegerRule_data()
{
    addFieldRuleRows();
}

// State and store are both seeded with sekundyBefore, so an invalid row can be seen to leave both
// at 7 rather than at a default.
void TestSettingsScreen::intervalFieldReadsTheFieldIntegerRule()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, value);
    seed(QStringLiteral("sekundy"), sekundyBefore);
    SettingsState::sekundy = sekundyBefore;
    ShownSettings shown = showSettings();
    // Counting the top-level widgets first lets the test prove that a bad entry opens no dialog.
    const int windows = int(QApplication::topLevelWidgets().size());

    bool replaced = false;
    // stderr is captured while the text is replaced, so the error report for an invalid row can be
    // checked and kept out of the test log.
    const QString errors = captured(stderr, [&] { replaced = replaceText(shown.screen->intervalField(), text); });
    QVERIFY(replaced);
    const qint64 expected = valid ? value : sekundyBefore;
    QCOMPARE(SettingsState::sekundy, expected);
    // The store write is asynchronous, so the file is polled until it matches. The next line then
    // requires an integer to be stored as a 64-bit integer and not as a double or text.
    QTRY_COMPARE(stored(QStringLiteral("sekundy")), QVariant(expected));
    QCOMPARE(stored(QStringLiteral("sekundy")).typeId(), QMetaType::LongLong);
    // A failure is reported on the console as unhandled, never on the screen.
    QCOMPARE(errors.contains(QStringLiteral("Unhandled error")), !valid);
    QCOMPARE(int(QApplication::topLevelWidgets().size()), windows);
    // The field keeps exactly what was typed, even when it is no number.
    QCOMPARE(shown.screen->intervalField()->text(), text);
}

void TestSettingsScreen::colorFieldReadsTheFieldIntegerRuleAndRecoloursTheTitleBar_data()
{
    addFieldRuleRows();
}

// The same rule table as the interval, applied to the colour field, which also has to recolour the
// title bar.
void TestSettingsScreen::colorFieldReadsTheFieldIntegerRuleAndRecoloursTheTitleBar()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, value);
    seed(QStringLiteral("toolbarC"), colorBefore);
    SettingsState::toolbarcolor = colorBefore;
    ShownSettings shown = showSettings();
    QCOMPARE(shown.screen->titleBar()->color(), QColor::fromRgba(QRgb(colorBefore)));
    // The redraw count taken before the edit lets the test wait for the repaint that follows it.
    const int redraws = shown.screen->redrawCount();

    bool replaced = false;
    const QString errors = captured(stderr, [&] { replaced = replaceText(shown.screen->colorField(), text); });
    QVERIFY(replaced);
    const qint64 expected = valid ? value : colorBefore;
    QCOMPARE(SettingsState::toolbarcolor, expected);
    QTRY_COMPARE(stored(QStringLiteral("toolbarC")), QVariant(expected));
    QCOMPARE(errors.contains(QStringLiteral("Unhandled error")), !valid);
    // The title bar follows as the user types: the low 32 bits as 0xAARRGGBB.
    QTRY_VERIFY(shown.screen->redrawCount() > redraws);
    QCOMPARE(shown.screen->titleBar()->color(), toolbarColor(expected));
    // Only the low 32 bits reach the colour: 0x1ff607d8b shows as 0xFF607D8B, and -5, which is
    // 0xFFFFFFFFFFFFFFFB as unsigned, shows as 0xFFFFFFFB.
    QCOMPARE(shown.screen->titleBar()->color().rgba(), QRgb(quint32(quint64(expected) & 0xFFFFFFFFu)));
}

void TestSettingsScreen::typingIntoTheIntervalFieldAppliesEveryKeystroke()
{
    seed(QStringLiteral("sekundy"), sekundyBefore);
    SettingsState::sekundy = sekundyBefore;
    ShownSettings shown = showSettings();
    QLineEdit* field = shown.screen->intervalField();
    // The spy counts the four edits made below: Backspace, 1, 5 and a.
    QSignalSpy edited(field, &QLineEdit::textEdited);

    // Clearing it: the empty text is no number and changes nothing.
    field->selectAll();
    // The failure report for the empty text goes into the capture, so it does not clutter the test
    // output.
    captured(stderr, [&] { QTest::keyClick(field, Qt::Key_Backspace); });
    QCOMPARE(field->text(), QString());
    QCOMPARE(SettingsState::sekundy, sekundyBefore);
    // No QTRY here: nothing valid was applied, so the seeded value must still be on disk.
    QCOMPARE(stored(QStringLiteral("sekundy")), QVariant(sekundyBefore));

    QTest::keyClick(field, Qt::Key_1);
    QCOMPARE(SettingsState::sekundy, qint64(1));
    QTRY_COMPARE(stored(QStringLiteral("sekundy")), QVariant(qint64(1)));

    // Each keystroke applies the whole text, so after "1" and then "5" the value is 15 and not 5.
    QTest::keyClick(field, Qt::Key_5);
    QCOMPARE(SettingsState::sekundy, qint64(15));
    QTRY_COMPARE(stored(QStringLiteral("sekundy")), QVariant(qint64(15)));

    // A letter after it: the text keeps it, the value stays 15.
    captured(stderr, [&] { QTest::keyClick(field, Qt::Key_A); });
    QCOMPARE(field->text(), QStringLiteral("15a"));
    QCOMPARE(SettingsState::sekundy, qint64(15));
    QCOMPARE(edited.size(), 4);
}

void TestSettingsScreen::mouseDragInAFieldSelectsTextInsteadOfScrolling()
{
    // A height of 600 leaves too little room for all cards, so the grid can scroll, which the next
    // check confirms.
    ShownSettings shown = showSettings(QSize(1280, 600));
    QLineEdit* field = shown.screen->ipField();
    RatioGrid* grid = shown.screen->grid();
    QVERIFY(grid->verticalScrollBar()->maximum() > 0);
    const int scrolled = grid->verticalScrollBar()->value();
    // The drag runs along the middle of the field, from 2 pixels inside its left edge to 2 pixels
    // inside its right edge.
    const QPoint start(2, field->height() / 2);
    const QPoint end(field->width() - 2, field->height() / 2);
    QTest::mousePress(field, Qt::LeftButton, {}, start);
    // At once, not after a press delay: the field has the focus already.
    QVERIFY(field->hasFocus());
    // Ten move events are sent directly, each with the left button held, at tenths of the way.
    // Step 5 lands halfway between start and end.
    for (int step = 1; step <= 10; ++step) {
        QMouseEvent move(QEvent::MouseMove, QPointF(start + (end - start) * step / 10),
            field->mapToGlobal(QPointF(start + (end - start) * step / 10)), Qt::NoButton, Qt::LeftButton,
            Qt::NoModifier);
        QApplication::sendEvent(field, &move);
    }
    QTest::mouseRelease(field, Qt::LeftButton, {}, end);
    // The whole text is selected, and the unchanged scroll position below shows the grid did not
    // take the drag as a scroll.
    QCOMPARE(field->selectedText(), field->text());
    QCOMPARE(grid->verticalScrollBar()->value(), scrolled);
}

void TestSettingsScreen::noticeShowsWhileChangesCannotBeSaved()
{
    // A regular file where the settings folder belongs: no user, root
    // included, can make the folder.
    const QString folder = QFileInfo(SettingsStore::filePath()).path();
    // Removes whatever an earlier run left in the settings folder, so a plain file can take its
    // place.
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The guard removes the blocking file even when a check returns early, so later tests can
    // write settings again.
    const auto unblock = qScopeGuard([&] { QFile::remove(folder); });

    ShownSettings shown = showSettings(QSize(600, 900));
    SaveNotice* notice = shown.screen->saveNotice();
    // Nothing has been written yet, so no failure is known.
    QVERIFY(notice->isHidden());
    QLineEdit* ip = shown.screen->ipField();
    ip->setFocus();
    const QString errors = captured(stderr, [&] {
        QTest::keyClick(ip, Qt::Key_0);
        QTest::keyClick(ip, Qt::Key_Return);
        QTRY_VERIFY(notice->isVisible());
        // Tried again at every change, said only once.
        QTest::keyClick(ip, Qt::Key_1);
        QTest::keyClick(ip, Qt::Key_Return);
        // Waiting on the store lets any store work still pending finish inside the capture, so all
        // its output is counted.
        QCoro::waitFor(SettingsStore::obtain());
    });
    const QString reason = SettingsWriteStatus::instance().reason();
    QVERIFY(reason.contains(folder));
    // Two failed writes happened, yet stderr holds exactly one line, naming the file and the
    // reason.
    QCOMPARE(errors, QStringLiteral("Settings cannot be saved to %1: %2\n").arg(SettingsStore::filePath(), reason));
    // The visible text is rich text with a bold prefix, so the reason is HTML-escaped there.
    // Screen readers get the raw reason as the description.
    QCOMPARE(notice->text(), QStringLiteral("<b>changes cannot be saved</b>: ") + reason.toHtmlEscaped());
    QCOMPARE(notice->accessibleName(), QStringLiteral("changes cannot be saved"));
    QCOMPARE(notice->accessibleDescription(), reason);
    // The notice sits above the cards and keeps the grid's width.
    QVERIFY(notice->geometry().bottom() < shown.screen->grid()->geometry().top());
    QCOMPARE(shown.screen->grid()->width(), shown.window->width());
    // The failed write does not undo the change in memory: the second edit made the address
    // "192.168.1.1101".
    QCOMPARE(SettingsState::ip, QStringLiteral("192.168.1.1101"));

    // A screen opened meanwhile shows it too.
    ShownSettings again = showSettings(QSize(600, 900));
    QVERIFY(again.screen->saveNotice()->isVisible());
    // CO2_SCREENSHOT_DIR=<folder> keeps the picture, for the README.
    const QString pictures = qEnvironmentVariable("CO2_SCREENSHOT_DIR");
    if (!pictures.isEmpty())
        QVERIFY(again.window->grab().save(pictures + QStringLiteral("/settings-cannot-save-600x900.png")));

    // The next change that is written clears it everywhere, without a word.
    QVERIFY(QFile::remove(folder));
    const QString quiet = captured(stderr, [&] {
        QTest::keyClick(ip, Qt::Key_Backspace);
        QTest::keyClick(ip, Qt::Key_Return);
        QTRY_VERIFY(notice->isHidden());
    });
    QCOMPARE(quiet, QString());
    // The second screen's notice hides too, not only the one whose field was edited.
    QVERIFY(again.screen->saveNotice()->isHidden());
    QCOMPARE(stored(QStringLiteral("ipip")), QVariant(QStringLiteral("192.168.1.110")));
}

void TestSettingsScreen::ipFieldTakesAnyTextAsItIs()
{
    ShownSettings shown = showSettings();
    QLineEdit* field = shown.screen->ipField();
    // The field sits inside a RoundedField outline, which carries the invalid state checked below.
    auto* outline = qobject_cast<RoundedField*>(field->parentWidget());
    QVERIFY(outline);

    // As pasted from a browser: stored trimmed and without "http://".
    QVERIFY(replaceText(field, QStringLiteral(" http://10.0.0.7:8080 ")));
    shown.screen->actions()->applyIp();
    QCOMPARE(SettingsState::ip, QStringLiteral("10.0.0.7:8080"));
    QTRY_COMPARE(stored(QStringLiteral("ipip")), QVariant(QStringLiteral("10.0.0.7:8080")));
    QVERIFY(!outline->isInvalid());

    // https:// is refused at once, red, and the address in force stays.
    QVERIFY(replaceText(field, QStringLiteral("https://10.0.0.8")));
    // The outline turns invalid as soon as the text changes, before any apply.
    QVERIFY(outline->isInvalid());
    const QString errors = captured(stderr, [&] { shown.screen->actions()->applyIp(); });
    QCOMPARE(SettingsState::ip, QStringLiteral("10.0.0.7:8080"));
    QCOMPARE(errors, QStringLiteral("Settings: address https://10.0.0.8: the sensor link is plain HTTP.\n"));
    QVERIFY(outline->isInvalid());

    // Clearing the field clears the invalid mark, and an empty address is accepted. It is stored
    // as an empty string, which the type check below requires.
    QVERIFY(replaceText(field, QString()));
    QVERIFY(!outline->isInvalid());
    shown.screen->actions()->applyIp();
    QCOMPARE(SettingsState::ip, QString());
    QTRY_COMPARE(stored(QStringLiteral("ipip")), QVariant(QString()));
    QCOMPARE(stored(QStringLiteral("ipip")).typeId(), QMetaType::QString);

    // keyClicks goes into the now empty field character by character, and then the address is
    // applied explicitly.
    QTest::keyClicks(field, QStringLiteral("sensor.local"));
    shown.screen->actions()->applyIp();
    QCOMPARE(SettingsState::ip, QStringLiteral("sensor.local"));
    QTRY_COMPARE(stored(QStringLiteral("ipip")), QVariant(QStringLiteral("sensor.local")));
}

void TestSettingsScreen::typedAddressIsAppliedOnlyWhenTypingSettles_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("a pause in typing") << "pause";
    QTest::newRow("Enter") << "enter";
    QTest::newRow("leaving the field") << "leave";
    QTest::newRow("leaving the screen") << "close";
}

// Each row ends the same typing in a different way, and each must apply the address exactly once.
void TestSettingsScreen::typedAddressIsAppliedOnlyWhenTypingSettles()
{
    QFETCH(QString, how);
    seed(QStringLiteral("ipip"), QStringLiteral("10.0.0.2"));
    SettingsState::ip = QStringLiteral("10.0.0.2");
    ShownSettings shown = showSettings();
    QLineEdit* field = shown.screen->ipField();
    SettingsActions* actions = shown.screen->actions();
    // The spy counts every apply, so a repeated apply would show up in the count.
    QSignalSpy applied(actions, &SettingsActions::ipApplied);
    // An active window is needed for focus to move, which the "leave" row depends on.
    shown.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shown.window.get()));
    field->setFocus();
    field->selectAll();

    // Each partial address on the way ("192.168.1.1" is often a router) is
    // neither polled nor written.
    QTest::keyClicks(field, QStringLiteral("192.168.1.11"));
    QCOMPARE(SettingsState::ip, QStringLiteral("10.0.0.2"));
    QCOMPARE(stored(QStringLiteral("ipip")), QVariant(QStringLiteral("10.0.0.2")));
    // The one-second settle timer is running and the address mark reports that the address is
    // waiting, so nothing has been applied yet.
    QVERIFY(actions->ipSettleTimer()->isActive());
    QCOMPARE(actions->ipSettleTimer()->intervalAsDuration(), std::chrono::milliseconds(1000));
    QCOMPARE(shown.screen->addressMark()->accessibleDescription(), QStringLiteral("waiting for a poll"));

    if (how == QLatin1String("pause")) {
        actions->applyIp(); // what the settle timer runs
    } else if (how == QLatin1String("enter")) {
        QTest::keyClick(field, Qt::Key_Return);
    } else if (how == QLatin1String("leave")) {
        // Moving focus to another field ends editing of the address, which applies it.
        shown.screen->intervalField()->setFocus();
    } else {
        // Destroying the window also destroys the screen and its actions, which must apply the
        // pending address. The test returns early because the actions pointer would now be
        // dangling.
        shown.window.reset();
        QCOMPARE(SettingsState::ip, QStringLiteral("192.168.1.11"));
        QTRY_COMPARE(stored(QStringLiteral("ipip")), QVariant(QStringLiteral("192.168.1.11")));
        return;
    }
    QCOMPARE(SettingsState::ip, QStringLiteral("192.168.1.11"));
    QTRY_COMPARE(stored(QStringLiteral("ipip")), QVariant(QStringLiteral("192.168.1.11")));
    // Exactly one apply for this address, and the settle timer has stopped.
    QCOMPARE(applied.size(), 1);
    QVERIFY(!actions->ipSettleTimer()->isActive());
    // Applied once: the timer, Enter and leaving the field do not repeat it.
    actions->applyIp();
    actions->ipEditingFinished();
    QCOMPARE(applied.size(), 1);
}

void TestSettingsScreen::noticeTellsOfADamagedSettingsFile()
{
    // Resetting again makes the next obtain() read the damaged file, not a store already loaded by
    // init().
    SettingsStore::resetForTesting();
    const QString path = SettingsStore::filePath();
    QDir().mkpath(QFileInfo(path).path());
    // A copy left by an earlier run is removed, so the existence check below proves that this load
    // made it.
    QFile::remove(path + QStringLiteral(".damaged"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One byte that is no UTF-8, inside an otherwise sound file.
        file.write("{\"ipip\": \"10.0.0.\xff\"}\n");
    }
    // Loading must find the bad text, move the file aside and report it on stderr.
    const QString errors = captured(stderr, [&] { QCoro::waitFor(SettingsStore::obtain()); });
    const QString kept = path + QStringLiteral(".damaged");
    QVERIFY(QFileInfo::exists(kept));
    // The report must name the encoding problem and not a failed JSON-shape check.
    QVERIFY2(errors.contains(QStringLiteral("not UTF-8 text")), qPrintable(errors));
    QVERIFY2(!errors.contains(QStringLiteral("not a JSON object")), qPrintable(errors));
    // The write status records where the file was moved, which the notice then shows.
    QCOMPARE(SettingsWriteStatus::instance().movedAside(), kept);

    ShownSettings shown = showSettings(QSize(600, 900));
    SaveNotice* notice = shown.screen->saveNotice();
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(),
        QStringLiteral("<b>settings file damaged</b>: moved aside to %1; defaults in use").arg(kept.toHtmlEscaped()));
    QCOMPARE(notice->accessibleName(), QStringLiteral("settings file damaged"));
    QCOMPARE(notice->accessibleDescription(), QStringLiteral("moved aside to %1; defaults in use").arg(kept));
    const QString pictures = qEnvironmentVariable("CO2_SCREENSHOT_DIR");
    if (!pictures.isEmpty())
        QVERIFY(shown.window->grab().save(pictures + QStringLiteral("/settings-file-damaged-600x900.png")));
    // The moved-aside copy is deleted so that later runs start clean.
    QFile::remove(kept);
}

void TestSettingsScreen::unitSwitchPrintsTrueAndFalse()
{
    ShownSettings shown = showSettings();
    ToggleSwitch* unit = shown.screen->unitSwitch();
    // The click targets the centre of the drawn switch box. The widget is a whole row, and much of
    // it is empty space.
    const QPoint centre = unit->switchGeometry().box.center().toPoint();

    // Turning the unit switch on prints "true" on stdout, and turning it off prints "false". Both
    // are stored as JSON booleans.
    QString out = captured(stdout, [&] { QTest::mouseClick(unit, Qt::LeftButton, {}, centre); });
    QCOMPARE(out, QStringLiteral("true\n"));
    QVERIFY(unit->isChecked());
    QCOMPARE(SettingsState::enabletemperature, true);
    QTRY_COMPARE(stored(QStringLiteral("swicz")), QVariant(true));
    QCOMPARE(stored(QStringLiteral("swicz")).typeId(), QMetaType::Bool);

    out = captured(stdout, [&] { QTest::mouseClick(unit, Qt::LeftButton, {}, centre); });
    QCOMPARE(out, QStringLiteral("false\n"));
    QCOMPARE(SettingsState::enabletemperature, false);
    QTRY_COMPARE(stored(QStringLiteral("swicz")), QVariant(false));

    // Beside the switch, in the empty part of its row, a click flips nothing.
    out = captured(stdout, [&] { QTest::mouseClick(unit, Qt::LeftButton, {}, QPoint(1, 1)); });
    QCOMPARE(out, QString());
    QVERIFY(!unit->isChecked());
}

void TestSettingsScreen::wakeLockSwitchPrintsOnlyWhenTurnedOnAndDrivesTheLock()
{
    // Replaces the recorder installed by init() and keeps the pointer, so the counts can be read.
    RecordingWakeLock* lock = installRecordingWakeLock();
    ShownSettings shown = showSettings();
    ToggleSwitch* wake = shown.screen->wakeLockSwitch();
    const QPoint centre = wake->switchGeometry().box.center().toPoint();

    // Turning the switch on prints "true", engages the lock once and stores true.
    QString out = captured(stdout, [&] { QTest::mouseClick(wake, Qt::LeftButton, {}, centre); });
    QCOMPARE(out, QStringLiteral("true\n"));
    QCOMPARE(SettingsState::isWakeEnable, true);
    QCOMPARE(lock->engages, 1);
    QVERIFY(lock->engaged);
    QTRY_COMPARE(stored(QStringLiteral("WakeLock")), QVariant(true));
    QCOMPARE(stored(QStringLiteral("WakeLock")).typeId(), QMetaType::Bool);

    out = captured(stdout, [&] { QTest::mouseClick(wake, Qt::LeftButton, {}, centre); });
    // Turning it off prints nothing, yet it still releases the lock and stores false.
    QCOMPARE(out, QString());
    QCOMPARE(SettingsState::isWakeEnable, false);
    QCOMPARE(lock->releases, 1);
    QVERIFY(!lock->engaged);
    QTRY_COMPARE(stored(QStringLiteral("WakeLock")), QVariant(false));
}

void TestSettingsScreen::switchesFlipWithSpaceAndTheAccessiblePressAction()
{
    ShownSettings shown = showSettings();
    ToggleSwitch* unit = shown.screen->unitSwitch();
    // TabFocusReason gives keyboard focus as tabbing would, so Space reaches the switch.
    unit->setFocus(Qt::TabFocusReason);

    QString out = captured(stdout, [&] { QTest::keyClick(unit, Qt::Key_Space); });
    QCOMPARE(out, QStringLiteral("true\n"));
    QVERIFY(unit->isChecked());

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(unit);
    QVERIFY(accessible);
    // The accessible state must show the switch as checkable and checked after Space, and a press
    // action must be offered.
    QVERIFY(accessible->state().checkable);
    QVERIFY(accessible->state().checked);
    QVERIFY(accessible->actionInterface());
    // The press action clicks the way a mouse does: pressed now, released shortly after.
    QSignalSpy clicked(unit, &QAbstractButton::clicked);
    out = captured(stdout, [&] {
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The release comes on a delay, so this waits up to two seconds for clicked, keeping the
        // printed "false" inside the capture.
        clicked.wait(2000);
    });
    QCOMPARE(out, QStringLiteral("false\n"));
    QVERIFY(!accessible->state().checked);
    // The thumb slides back, so its position is polled until it reaches 0.
    QTRY_COMPARE(unit->thumbPosition(), 0.0);
}

// Two columns are used only when the width is strictly greater than the height: 800x800 gets one
// column and 801x800 gets two.
void TestSettingsScreen::gridColumnsFollowTheWindowOrientation_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("columns");
    QTest::newRow("square") << QSize(800, 800) << 1;
    QTest::newRow("tall") << QSize(600, 900) << 1;
    QTest::newRow("wide") << QSize(1280, 800) << 2;
    QTest::newRow("one pixel wider than tall") << QSize(801, 800) << 2;
}

void TestSettingsScreen::gridColumnsFollowTheWindowOrientation()
{
    QFETCH(QSize, window);
    QFETCH(int, columns);
    ShownSettings shown = showSettings(window);
    RatioGrid* grid = shown.screen->grid();
    QCOMPARE(grid->gridLayout()->columns(), columns);

    // The grid geometry is rebuilt from the screen's own constants, so each card's rectangle can
    // be compared with the cell it should fill.
    const GridGeometry geometry { columns, Settings::cardRatio, Settings::marginX, Settings::marginY,
        Settings::spacing };
    // G is the grid's own width: a scroll bar takes none of it.
    const int width = grid->width();
    QCOMPARE(grid->content()->width(), width);
    const QList<Card*>& cards = shown.screen->cards();
    // Eight cards are expected. With two columns, index 4 starts a row at the left margin, index 5
    // sits beside it, and index 6 starts the next row below.
    QCOMPARE(cards.size(), 8);
    for (int i = 0; i < cards.size(); ++i)
        QCOMPARE(cards[i]->geometry(), cellOnScreen(geometry, i, width));
    // Two columns: 1-2, 3-4, then 5 at the left and the CO2 levels beside
    // it, and start at login at the left below them.
    if (columns == 2) {
        QCOMPARE(cards[1]->y(), cards[0]->y());
        QVERIFY(cards[1]->x() > cards[0]->x());
        QCOMPARE(cards[4]->x(), qRound(Settings::marginX));
        QCOMPARE(cards[5]->y(), cards[4]->y());
        QCOMPARE(cards[5]->x(), cards[1]->x());
        QCOMPARE(cards[6]->x(), qRound(Settings::marginX));
        QVERIFY(cards[6]->y() > cards[5]->y());
    } else {
        for (Card* card : cards)
            QCOMPARE(card->x(), qRound(Settings::marginX));
    }
    // Rounding each card to whole pixels may bend its width-to-height ratio, but by less than
    // 0.02.
    const qreal ratio = qreal(cards[0]->width()) / cards[0]->height();
    QVERIFY2(qAbs(ratio - Settings::cardRatio) < 0.02, qPrintable(QString::number(ratio)));
}

// Checks each card's background, corner radius, texts and text colours against a table, and then
// checks the height shares of its rows.
void TestSettingsScreen::cardsCarryTheirTextsColoursAndRows()
{
    ShownSettings shown = showSettings(QSize(1280, 800));
    const QList<Card*>& cards = shown.screen->cards();

    // Each entry holds one card's background and, in findChildren order, its texts and the colour
    // each is drawn in. The padding spaces are part of the expected text and are compared exactly.
    struct Expected {
        QRgb color;
        QStringList texts;
        QList<QRgb> textColors;
    };
    const QList<Expected> expected {
        { 0xFFE1F5FE,
            { QStringLiteral("    sensor connection    "), QStringLiteral("     enter adress local IP      ") },
            { 0xFF2196F3, 0xFFFF5252 } },
        { 0xFFDCEDC8, { QStringLiteral("cover page chart"), QStringLiteral("    enter interval (seconds)    ") },
            { 0xFF4CAF50, 0xFFFF5252 } },
        { 0xFFFFE0B2, { QStringLiteral("       Celsius / Fahrenheit  ") }, { 0xFFFF5722 } },
        { 0xFFFFECB3, { QStringLiteral("    wake lock    ") }, { 0xFFFFAB40 } },
        { 0xFFE9E7F5, { QStringLiteral("         toolbar color        ") }, { 0xFF607D8B } },
        { 0xFFFFEBEE,
            { QStringLiteral("      CO2 levels      "), QStringLiteral("  yellow from  "),
                QStringLiteral("    red from    "), QStringLiteral("        alert        ") },
            { 0xFFE53935, 0xFFF9A825, 0xFFF44336, 0xFFE53935 } },
        { 0xFFE0F2F1, { QStringLiteral("    start at login    ") }, { 0xFF009688 } },
        { 0xFFE8EAF6, { QStringLiteral("    occupied hours    ") }, { 0xFF3F51B5 } },
    };
    QCOMPARE(cards.size(), expected.size());
    for (int i = 0; i < cards.size(); ++i) {
        QCOMPARE(cards[i]->color(), QColor::fromRgba(expected[i].color));
        // Every card has the same corner radius of 25.
        QCOMPARE(cards[i]->radius(), 25.0);
        const QList<ScaledText*> labels = texts(cards[i]);
        QCOMPARE(labels.size(), expected[i].texts.size());
        for (int j = 0; j < labels.size(); ++j) {
            QCOMPARE(labels[j]->text(), expected[i].texts[j]);
            // The colour is checked on the rendered pixels and not on a property, which relies on
            // the interiors of bold glyphs being drawn in exactly that colour.
            QVERIFY2(drawsIn(labels[j], expected[i].textColors[j]), qPrintable(labels[j]->text()));
        }
    }
    QCOMPARE(shown.screen->unitSwitch()->onColor(), QColor::fromRgba(0xFFFF6722));
    QCOMPARE(shown.screen->unitSwitch()->offThumbColor(), QColor::fromRgba(0xFFFF6522));
    QCOMPARE(shown.screen->wakeLockSwitch()->onColor(), QColor::fromRgba(0xFFFF9800));

    // Rows by their shares of the card's height: card 1 is blank 1, heading 2,
    // prompt 2, field 2, blank 1; card 3 blank 3, heading 3, switch 7.
    const auto checkRow = [](QWidget* row, const Card* card, int before, int share, int total) {
        const QRect inCard(row->mapTo(card, QPoint(0, 0)), row->size());
        const qreal unit = qreal(card->height()) / total;
        QVERIFY2(qAbs(inCard.top() - before * unit) <= 1.0, qPrintable(QString::number(inCard.top())));
        QVERIFY2(qAbs(inCard.height() - share * unit) <= 1.0, qPrintable(QString::number(inCard.height())));
    };
    checkRow(texts(cards[0])[0], cards[0], 1, 2, 8);
    checkRow(texts(cards[0])[1], cards[0], 3, 2, 8);
    // The line edit's parent is its RoundedField, and that field's parent is the row being
    // measured.
    checkRow(shown.screen->ipField()->parentWidget()->parentWidget(), cards[0], 5, 2, 8);
    checkRow(texts(cards[2])[0], cards[2], 3, 3, 13);
    checkRow(shown.screen->unitSwitch()->parentWidget(), cards[2], 6, 7, 13);
    checkRow(texts(cards[4])[0], cards[4], 1, 2, 6);
    checkRow(shown.screen->colorField()->parentWidget()->parentWidget(), cards[4], 3, 2, 6);
    // The CO2 levels: blank 1, heading 2, prompts 2, fields 2, switch 3, blank 1.
    Co2LevelsCard* levels = shown.screen->co2LevelsCard();
    QCOMPARE(cards[5], levels);
    // The CO2 texts sit in row widgets, so the row is measured rather than the text.
    checkRow(texts(cards[5])[0]->parentWidget(), cards[5], 1, 2, 11);
    checkRow(texts(cards[5])[1]->parentWidget(), cards[5], 3, 2, 11);
    checkRow(levels->yellowRoundedField()->parentWidget(), cards[5], 5, 2, 11);
    checkRow(levels->alertsSwitch()->parentWidget(), cards[5], 7, 3, 11);
    QCOMPARE(levels->alertsSwitch()->onColor(), QColor::fromRgba(0xFFF44336));
    // The switch is drawn as high as its row allows.
    const SwitchGeometry g = shown.screen->unitSwitch()->switchGeometry();
    // The switch box fills the row's height, give or take one pixel.
    QVERIFY(g.box.height() >= shown.screen->unitSwitch()->height() - 1.0);
}

void TestSettingsScreen::fieldsAreWhiteWithAWhiteBorderUntilFocused()
{
    ShownSettings shown = showSettings();
    shown.window->activateWindow();
    // Focus changes only take effect in an active window, and the border colour follows focus.
    QVERIFY(QTest::qWaitForWindowActive(shown.window.get()));
    auto* field = qobject_cast<RoundedField*>(shown.screen->intervalField()->parentWidget());
    QVERIFY(field);
    QCOMPARE(field->borderColor(), QColor(Qt::white));
    QCOMPARE(field->edit()->palette().color(QPalette::Base), QColor(Qt::white));
    shown.screen->intervalField()->setFocus(Qt::TabFocusReason);
    QVERIFY(shown.screen->intervalField()->hasFocus());
    // Tab focus turns the border to the app's primary colour, while the fill stays white.
    QCOMPARE(field->borderColor(), QColor::fromRgba(App::primary));
    // Nothing to see but the text: no label, no hint.
    QCOMPARE(field->edit()->placeholderText(), QString());
    QCOMPARE(field->findChildren<QLabel*>().size(), 0);
}

void TestSettingsScreen::controlsHaveNamesToolTipsAndTabOrder()
{
    ShownSettings shown = showSettings();
    shown.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shown.window.get()));
    Settings* screen = shown.screen;
    // The list gives the expected tab order, from the back button through both CO2 fields to the
    // login switch. Each control must have an accessible name and a tooltip.
    const QList<QWidget*> order { screen->titleBar()->backButton(), screen->ipField(), screen->intervalField(),
        screen->unitSwitch(), screen->wakeLockSwitch(), screen->colorField(), screen->co2LevelsCard()->yellowField(),
        screen->co2LevelsCard()->redField(), screen->co2LevelsCard()->alertsSwitch(), screen->loginSwitch() };
    for (QWidget* control : order) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY(accessible);
        // The objectName is put in the failure message to show which control fell short.
        QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
        QVERIFY2(!control->toolTip().isEmpty(), qPrintable(control->objectName()));
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(screen->wakeLockSwitch())->text(QAccessible::Name),
        QStringLiteral("wake lock"));
    QCOMPARE(QAccessible::queryAccessibleInterface(screen->intervalField())->role(), QAccessible::EditableText);

    // Starting at the back button, each Tab must move focus to the next control in the list.
    order.first()->setFocus(Qt::TabFocusReason);
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order[i]);
    }
}

void TestSettingsScreen::returningHomeReloadsSettingsAndRestartsTheTraceTimer()
{
    // A sensor address that refuses at once, so the polls stay quiet.
    seed(QStringLiteral("ipip"), QStringLiteral("127.0.0.1:9"));
    seed(QStringLiteral("sekundy"), qint64(1));
    App app;
    // Starting the app builds the home page, which creates the trace timer from the seeded
    // interval: 1 second gives 1000 ms.
    app.start();
    QTRY_VERIFY(HomePageState::_timerchange);
    QCOMPARE(HomePageState::_timerchange->interval(), 1000);
    // A QPointer to the first timer lets the test see later that it was replaced by a new object.
    QPointer<QTimer> firstTimer = HomePageState::_timerchange.data();

    // The gear button is found by its object name and clicked to push the settings screen.
    auto* gear = app.window()->findChild<QToolButton*>(QStringLiteral("settings"));
    QVERIFY(gear);
    QTest::mouseClick(gear, Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<Settings*>(app.stack()->top()));
    // A QPointer turns null when the screen is deleted, which the check after Back relies on.
    QPointer<Settings> screen = qobject_cast<Settings*>(app.stack()->top());

    QLineEdit* interval = screen->intervalField();
    interval->selectAll();
    // Clearing the field reports that the empty text is no number, and the capture swallows that
    // report.
    captured(stderr, [&] { QTest::keyClick(interval, Qt::Key_Backspace); });
    QTest::keyClicks(interval, QStringLiteral("15"));
    QCOMPARE(SettingsState::sekundy, qint64(15));
    // The running timer keeps its period while the screen is open.
    QCOMPARE(HomePageState::_timerchange->interval(), 1000);

    // Once the writes are in, values changed behind the store's back: the
    // reload must replace them.
    QTRY_COMPARE(stored(QStringLiteral("sekundy")), QVariant(qint64(15)));
    // These assignments bypass the store, so only a reload from disk can bring back 15 and the
    // seeded address.
    SettingsState::sekundy = 3;
    SettingsState::ip = QStringLiteral("elsewhere");

    QTest::mouseClick(screen->titleBar()->backButton(), Qt::LeftButton);
    QTRY_VERIFY(!screen);
    QCOMPARE(app.stack()->currentWidget(), static_cast<QWidget*>(app.home()));
    // Returning home creates a new timer object rather than changing the old one. Its interval is
    // 15 seconds times 1000, 15000 ms.
    QTRY_VERIFY(HomePageState::_timerchange && HomePageState::_timerchange != firstTimer);
    QCOMPARE(HomePageState::_timerchange->interval(), 15000);
    QVERIFY(HomePageState::_timerchange->isActive());
    QCOMPARE(SettingsState::sekundy, qint64(15));
    QCOMPARE(SettingsState::ip, QStringLiteral("127.0.0.1:9"));
}

void TestSettingsScreen::co2LevelFieldsStartWithTheLevelsInForce()
{
    // setCo2Levels accepts 800/1200 as a valid pair, and the fields must show exactly these
    // numbers, both outlines clear.
    QVERIFY(SettingsState::setCo2Levels(800, 1200));
    SettingsState::alerts = false;
    ShownSettings shown = showSettings();
    Co2LevelsCard* levels = shown.screen->co2LevelsCard();
    QCOMPARE(levels->yellowField()->text(), QStringLiteral("800"));
    QCOMPARE(levels->redField()->text(), QStringLiteral("1200"));
    QVERIFY(!levels->alertsSwitch()->isChecked());
    QVERIFY(!levels->yellowRoundedField()->isInvalid());
    QVERIFY(!levels->redRoundedField()->isInvalid());
}

// After init() the pair in force is 600/1000. A yellow level must be above 0 and below red, a red
// level above yellow and at most 100000, and both must follow the field integer rule, so " 0x2bc "
// reads as 700.
void TestSettingsScreen::co2LevelFieldsStoreOnlyValidPairs_data()
{
    QTest::addColumn<bool>("redField"); // which field gets the text
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("yellow"); // in force afterwards
    QTest::addColumn<qint64>("red");
    QTest::addColumn<bool>("invalid");
    QTest::addColumn<QString>("problem");

    QTest::newRow("yellow 700") << false << "700" << qint64(700) << qint64(1000) << false << "";
    QTest::newRow("yellow 0x2bc, the field integer rule")
        << false << " 0x2bc " << qint64(700) << qint64(1000) << false << "";
    QTest::newRow("red 800") << true << "800" << qint64(600) << qint64(800) << false << "";
    QTest::newRow("red 100000") << true << "100000" << qint64(600) << qint64(100000) << false << "";
    QTest::newRow("yellow 0") << false << "0" << qint64(600) << qint64(1000) << true << "above 0";
    QTest::newRow("yellow negative") << false << "-5" << qint64(600) << qint64(1000) << true << "above 0";
    QTest::newRow("yellow equal to red") << false << "1000" << qint64(600) << qint64(1000) << true << "below red";
    QTest::newRow("red below yellow") << true << "599" << qint64(600) << qint64(1000) << true << "above yellow";
    QTest::newRow("red above 100000") << true << "100001" << qint64(600) << qint64(1000) << true << "at most 100000";
    QTest::newRow("red empty") << true << "" << qint64(600) << qint64(1000) << true << "whole number";
    QTest::newRow("yellow letters") << false << "abc" << qint64(600) << qint64(1000) << true << "whole number";
    QTest::newRow("yellow real") << false << "650.5" << qint64(600) << qint64(1000) << true << "whole number";
}

// Each row replaces the text of one field, then checks the pair in force, the outline, the
// accessible description and the store.
void TestSettingsScreen::co2LevelFieldsStoreOnlyValidPairs()
{
    QFETCH(bool, redField);
    QFETCH(QString, text);
    QFETCH(qint64, yellow);
    QFETCH(qint64, red);
    QFETCH(bool, invalid);
    QFETCH(QString, problem);

    ShownSettings shown = showSettings();
    Co2LevelsCard* levels = shown.screen->co2LevelsCard();
    QLineEdit* field = redField ? levels->redField() : levels->yellowField();
    RoundedField* rounded = redField ? levels->redRoundedField() : levels->yellowRoundedField();
    // Store contents are taken before the edit, so an invalid row can be shown to leave the file
    // untouched.
    const QVariant storedYellow = stored(QStringLiteral("co2Yellow"));
    const QVariant storedRed = stored(QStringLiteral("co2Red"));
    QVERIFY(replaceText(field, text));
    QCOMPARE(SettingsState::co2Yellow, yellow);
    QCOMPARE(SettingsState::co2Red, red);
    QCOMPARE(rounded->isInvalid(), invalid);
    // The description read by screen readers starts with "invalid: " and names the problem when
    // the pair is rejected.
    const QString description = QAccessible::queryAccessibleInterface(field)->text(QAccessible::Description);
    if (invalid) {
        // Seen as a red outline, heard as the reason.
        QCOMPARE(rounded->borderColor(), QColor::fromRgba(0xFFD32F2F));
        QVERIFY2(description.startsWith(QStringLiteral("invalid: ")), qPrintable(description));
        QVERIFY2(description.contains(problem), qPrintable(description));
        // A short wait gives a wrongly queued write a chance to land before the store is checked
        // for changes.
        QTest::qWait(50);
        QCOMPARE(stored(QStringLiteral("co2Yellow")), storedYellow);
        QCOMPARE(stored(QStringLiteral("co2Red")), storedRed);
    } else {
        QVERIFY2(!description.startsWith(QStringLiteral("invalid")), qPrintable(description));
        QTRY_COMPARE(stored(QStringLiteral("co2Yellow")), QVariant(yellow));
        QTRY_COMPARE(stored(QStringLiteral("co2Red")), QVariant(red));
    }
}

void TestSettingsScreen::occupiedHoursFieldStoresOnlyReadableHours()
{
    ShownSettings shown = showSettings();
    RoundedField* rounded = shown.screen->occupiedHoursField();
    QCOMPARE(rounded->edit()->text(), QStringLiteral("Mon-Fri 08:00-16:00"));
    // The second part names days with no times, so the text is refused, the outline turns red and
    // the hours in force stay the default.
    QVERIFY(replaceText(rounded->edit(), QStringLiteral("Mon-Fri 08:00-12:30; Mon-Thu")));
    QVERIFY(rounded->isInvalid());
    QCOMPARE(rounded->borderColor(), QColor::fromRgba(0xFFD32F2F));
    QCOMPARE(SettingsState::occupiedHours, QStringLiteral("Mon-Fri 08:00-16:00"));
    QVERIFY(!rounded->edit()->accessibleDescription().isEmpty());
    // With times after the second day range, the whole text is accepted, applied and stored as
    // typed.
    QVERIFY(replaceText(rounded->edit(), QStringLiteral("Mon-Fri 08:00-12:30; Mon-Thu 13:15-16:00")));
    QVERIFY(!rounded->isInvalid());
    QCOMPARE(SettingsState::occupiedHours, QStringLiteral("Mon-Fri 08:00-12:30; Mon-Thu 13:15-16:00"));
    QTRY_COMPARE(stored(QStringLiteral("occupiedHours")), QVariant(SettingsState::occupiedHours));
}

void TestSettingsScreen::typingANewPairPassesThroughAnInvalidOneAndKeepsTheOld()
{
    ShownSettings shown = showSettings();
    Co2LevelsCard* levels = shown.screen->co2LevelsCard();
    // 600/1000 to 1200/1600, yellow first: 1200/1000 is no pair.
    QVERIFY(replaceText(levels->yellowField(), QStringLiteral("1200")));
    QVERIFY(levels->yellowRoundedField()->isInvalid());
    QCOMPARE(SettingsState::co2Yellow, qint64(600));
    QCOMPARE(SettingsState::co2Red, qint64(1000));
    // The colour rule goes on with the last valid pair.
    QCOMPARE(HomePageState::colorForCo2(1100), QRgb(0xFFF44336));

    // Typing "1600" passes through "1", "16" and "160", each below yellow 1200. Only the last
    // keystroke completes a valid pair, taking yellow from its field's text.
    levels->redField()->selectAll();
    QTest::keyClicks(levels->redField(), QStringLiteral("1600"));
    QCOMPARE(SettingsState::co2Yellow, qint64(1200));
    QCOMPARE(SettingsState::co2Red, qint64(1600));
    // A valid pair clears the invalid mark on both fields, including the one that was not edited.
    QVERIFY(!levels->yellowRoundedField()->isInvalid());
    QVERIFY(!levels->redRoundedField()->isInvalid());
    QCOMPARE(HomePageState::colorForCo2(1100), QRgb(0xFF4CAF50));
    QTRY_COMPARE(stored(QStringLiteral("co2Red")), QVariant(qint64(1600)));
    // Once red is on disk, yellow is read without waiting again.
    QCOMPARE(stored(QStringLiteral("co2Yellow")), QVariant(qint64(1200)));
}

void TestSettingsScreen::alertsSwitchWritesTheSetting()
{
    ShownSettings shown = showSettings();
    ToggleSwitch* alerts = shown.screen->co2LevelsCard()->alertsSwitch();
    // Alerts start switched on. Each click on the switch's centre flips the state and the stored
    // boolean.
    QVERIFY(alerts->isChecked());
    QTest::mouseClick(alerts, Qt::LeftButton);
    QCOMPARE(SettingsState::alerts, false);
    QTRY_COMPARE(stored(QStringLiteral("alerts")), QVariant(false));
    QTest::mouseClick(alerts, Qt::LeftButton);
    QCOMPARE(SettingsState::alerts, true);
    QTRY_COMPARE(stored(QStringLiteral("alerts")), QVariant(true));
}

void TestSettingsScreen::rendersAtCommonWindowSizes_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("1280x800") << QSize(1280, 800);
    QTest::newRow("600x900") << QSize(600, 900);
}

void TestSettingsScreen::rendersAtCommonWindowSizes()
{
    QFETCH(QSize, window);
    ShownSettings shown = showSettings(window);
    const QImage image = shown.window->grab().toImage();
    // The grab matches the window size, so the pixel probe below lies inside it.
    QCOMPARE(image.size(), window);
    // Below the title bar, beside the grid, is the screen's own background.
    QCOMPARE(image.pixelColor(5, TitleBar::height + 5), QColor::fromRgba(Settings::background));
    for (Card* card : shown.screen->cards())
        QVERIFY(card->geometry().right() < shown.screen->grid()->viewport()->width());
    // CO2_SCREENSHOT_DIR=<folder> keeps the pictures, for the README.
    const QString folder = qEnvironmentVariable("CO2_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        // The folder is created if missing, and each size is saved under a name built from its
        // width and height.
        QDir().mkpath(folder);
        QVERIFY(
            image.save(QStringLiteral("%1/settings-%2x%3.png").arg(folder).arg(window.width()).arg(window.height())));
    }
}

void TestSettingsScreen::cardWordsKeepClearOfTheBorder_data()
{
    QTest::addColumn<QString>("language");
    // One row per language whose translated headings must fit their cards.
    for (const char* language : { "en", "fr", "es", "pl", "de" })
        QTest::newRow(language) << QString::fromLatin1(language);
}

// A heading that fills its row ("courbe de l'accueil", "wykres na stronie
// głównej") stands as clear of the card's border as the fields do.
void TestSettingsScreen::cardWordsKeepClearOfTheBorder()
{
    QFETCH(QString, language);
    // Installs the translation for this row's language before the screen is built, so its texts
    // come out translated.
    App::installTranslation(*qApp, QLocale(language));
    // Deletes every translator the application holds when the test ends, so later tests see
    // untranslated texts.
    const auto restore = qScopeGuard([] { qDeleteAll(qApp->findChildren<QTranslator*>()); });
    ShownSettings shown = showSettings(QSize(600, 900));
    // Words must stay a card border's width plus 8 pixels away from either side of the card.
    const qreal clearance = Settings::cardBorderWidth + 8;
    for (Card* card : shown.screen->cards()) {
        for (ScaledText* text : card->findChildren<ScaledText*>()) {
            const QString words = text->text().trimmed();
            // Texts made only of spaces draw no words and are skipped.
            if (words.isEmpty())
                continue;
            // Where the words are drawn: the whole text centred in its box,
            // the words after its leading spaces.
            const QRectF box = QRectF(text->contentsRect());
            // Rebuilds the font the text is drawn with: bold, at the pixel size ScaledText fits to
            // its box.
            QFont font = text->font();
            font.setWeight(QFont::Bold);
            font.setPixelSize(qRound(text->fittingPixelSize(box.size())));
            const QFontMetricsF metrics(font);
            // The whole text, spaces included, is centred, so its width sets where drawing starts.
            const qreal whole = metrics.horizontalAdvance(text->text());
            const qsizetype leading = text->text().indexOf(words);
            // The words start after the advance of the leading spaces. With a box centred at 150,
            // a whole text 200 wide and leading spaces 20 wide, the words start at 150 - 100 + 20
            // = 70.
            const qreal left = box.center().x() - whole / 2 + metrics.horizontalAdvance(text->text().left(leading));
            const qreal right = left + metrics.horizontalAdvance(words);
            // The text's origin is mapped into the card, so both word edges can be measured
            // against the card's own width.
            const QPointF inCard = text->mapTo(card, QPointF(0, 0));
            QVERIFY2(inCard.x() + left >= clearance && inCard.x() + right <= card->width() - clearance,
                qPrintable(QStringLiteral("\"%1\" spans %2 to %3 of a card %4 wide")
                               .arg(words)
                               .arg(inCard.x() + left)
                               .arg(inCard.x() + right)
                               .arg(card->width())));
        }
    }
}

CO2_TEST_MAIN(TestSettingsScreen)
#include "tst_settingsscreen.moc"
