/*
 * Tests the About screen: its fixed title, quoted paragraph and web address, the grid that stacks
 * or pairs the picture card and text card by window shape, the split of the text card into
 * paragraph and address bands, and the picture helpers coverRect and roundedPicture. Layout tests
 * go through showAbout, which puts an About into a margin-free layout filling a plain window of
 * the given size, so the measured geometry is what a real window of that size gives. init resets
 * the settings state and store before each test, so a value set by one test, such as the toolbar
 * colour, does not reach the next.
 */
#include "testmain.h"

#include "about/about.h"
#include "about/paragraphview.h"
#include "about/picturecard.h"
#include "settings/settingsstate.h"
#include "settings/settingsstore.h"
#include "shared/card.h"
#include "shared/ratiogrid.h"
#include "shared/scaledtext.h"
#include "shared/titlebar.h"

#include <QAccessible>
#include <QDir>
#include <QVBoxLayout>

#include <memory>

namespace {

// The window owns the About through its layout, so screen is a borrowed pointer that stays valid
// exactly as long as window lives, including after ShownAbout is moved out of showAbout.
struct ShownAbout {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    About* screen = nullptr;
};

// Shows an About filling a window of SIZE. A window that is never exposed only earns a warning;
// the test goes on and its own geometry checks decide.
ShownAbout showAbout(const QSize& size)
{
    ShownAbout shown;
    auto* layout = new QVBoxLayout(shown.window.get());
    // Without zero margins the About would be smaller than the window, and every size derived from
    // the window below would be off by the margins.
    layout->setContentsMargins(0, 0, 0, 0);
    shown.screen = new About;
    layout->addWidget(shown.screen);
    shown.window->resize(size);
    shown.window->show();
    if (!QTest::qWaitForWindowExposed(shown.window.get()))
        qWarning("about window not exposed");
    return shown;
}

} // namespace

class TestAbout : public QObject {
    Q_OBJECT

private slots:
    void init();

    void titleIsTheWebDomainAndSensor();
    void titleBarTakesTheToolbarColour();
    void paragraphIsQuotedExactly();
    void webAddressIsPlainRedText();

    void gridColumnsFollowTheWindowOrientation_data();
    void gridColumnsFollowTheWindowOrientation();
    void addressBandKeepsTwoSeventeenthsOfTheTextCard_data();
    void addressBandKeepsTwoSeventeenthsOfTheTextCard();

    void pictureCoversItsBox_data();
    void pictureCoversItsBox();
    void pictureCornersAreRoundAndAntiAliased_data();
    void pictureCornersAreRoundAndAntiAliased();
    void pictureIsShippedAndDrawn();

    void rendersAtCommonWindowSizes_data();
    void rendersAtCommonWindowSizes();
};

// Both resets run before every test, so a test that changes a setting leaves nothing for the next.
void TestAbout::init()
{
    SettingsState::resetForTesting();
    SettingsStore::resetForTesting();
}

void TestAbout::titleIsTheWebDomainAndSensor()
{
    About about;
    QCOMPARE(about.title(), QStringLiteral("verdalis.eu sensor"));
    QVERIFY(about.titleBar()->backButton());
}

void TestAbout::titleBarTakesTheToolbarColour()
{
    // The title bar is expected to show the low 32 bits of the stored value, read as ARGB.
    SettingsState::toolbarcolor = 0x1FF336699;
    ShownAbout shown = showAbout(QSize(1280, 800));
    QCOMPARE(shown.screen->titleBar()->color(), QColor::fromRgba(0xFF336699));
}

void TestAbout::paragraphIsQuotedExactly()
{
    const QString expected = QStringLiteral(
        "   Scientific research indicates that before our civilization is destroyed by global warming, severe "
        "impairment of human cognitive and intellectual abilities will occur sooner. Because of the rapid increase "
        "in atmospheric CO2 concentrations, catastrophic effects on the human species will come much faster than for "
        "most animals...");
    QCOMPARE(About::paragraph, expected);
    // The length is checked apart from the text, so a change of whitespace alone also fails the
    // test.
    QCOMPARE(About::paragraph.size(), 330);
    // The three leading spaces belong to the text itself; no layout indent adds them.
    QVERIFY(About::paragraph.startsWith(QStringLiteral("   S")));
    QVERIFY(About::paragraph.endsWith(QStringLiteral("animals...")));

    About about;
    ParagraphView* view = about.paragraphView();
    QCOMPARE(view->text(), expected);
    QCOMPARE(view->font().weight(), QFont::Bold);
    QCOMPARE(view->font().pixelSize(), About::paragraphPixelSize);
    QVERIFY(view->alignment() & Qt::AlignJustify);
    // Plain text, so nothing in the paragraph is read as markup.
    QCOMPARE(view->textFormat(), Qt::PlainText);
}

void TestAbout::webAddressIsPlainRedText()
{
    About about;
    QCOMPARE(About::webAddress, QStringLiteral("www.verdalis.eu"));
    QCOMPARE(about.address()->text(), QStringLiteral("www.verdalis.eu"));
    QCOMPARE(About::addressColor, QRgb(0xFFF44336));
    // Shown, not followed: it takes no clicks and no focus.
    QVERIFY(about.address()->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(about.address()->focusPolicy(), Qt::NoFocus);
}

void TestAbout::gridColumnsFollowTheWindowOrientation_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("columns");
    QTest::newRow("square") << QSize(800, 800) << 1;
    QTest::newRow("tall") << QSize(600, 900) << 1;
    QTest::newRow("wide") << QSize(1280, 800) << 2;
}

void TestAbout::gridColumnsFollowTheWindowOrientation()
{
    QFETCH(QSize, window);
    QFETCH(int, columns);
    ShownAbout shown = showAbout(window);
    RatioGrid* grid = shown.screen->grid();
    QCOMPARE(grid->gridLayout()->columns(), columns);

    const QRect picture = shown.screen->pictureCard()->geometry();
    const QRect text = shown.screen->textCard()->geometry();
    // G is the grid's own width: a scroll bar takes none of it.
    QCOMPARE(grid->content()->width(), grid->width());
    // The expected card width: the grid width less 30 on each side and 10 for each gap, shared by
    // the columns. For a grid 1280 wide with two columns that is (1280 − 60 − 10) / 2 = 605, and
    // the height below is 605 × 3.8 / 4.5 ≈ 510.8; each is allowed one pixel of rounding.
    const qreal w = (grid->width() - 60.0 - 10.0 * (columns - 1)) / columns;
    QVERIFY2(qAbs(picture.width() - w) <= 1.0, qPrintable(QString::number(picture.width())));
    QVERIFY2(qAbs(picture.height() - w * 3.8 / 4.5) <= 1.0, qPrintable(QString::number(picture.height())));
    // The text card is always the same size as the picture card, in either orientation.
    QCOMPARE(text.size(), picture.size());
    QCOMPARE(picture.topLeft(), QPoint(30, 30));
    // One column stacks the text card 10 below the picture; two columns put it 10 to the right.
    // bottom() and right() are the last pixel inside, hence the extra 1.
    if (columns == 1) {
        QCOMPARE(text.x(), picture.x());
        QCOMPARE(text.y(), picture.bottom() + 1 + 10);
    } else {
        QCOMPARE(text.y(), picture.y());
        QCOMPARE(text.x(), picture.right() + 1 + 10);
    }
}

void TestAbout::addressBandKeepsTwoSeventeenthsOfTheTextCard_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("1280x800") << QSize(1280, 800);
    QTest::newRow("600x900") << QSize(600, 900);
    QTest::newRow("small") << QSize(320, 480);
}

void TestAbout::addressBandKeepsTwoSeventeenthsOfTheTextCard()
{
    QFETCH(QSize, window);
    ShownAbout shown = showAbout(window);
    const Card* card = shown.screen->textCard();
    // The height left inside the text card once its margin is taken off the top and bottom.
    const qreal inner = card->height() - 2 * About::textMargin;
    const QRect address = shown.screen->address()->geometry();
    const QRect paragraph = shown.screen->paragraphView()->geometry();
    // The address band takes 2/17 of that height and the paragraph the other 15/17: for an inner
    // height of 340 that is 40 and 300.
    QVERIFY2(qAbs(address.height() - inner * 2 / 17) <= 1.0, qPrintable(QString::number(address.height())));
    QVERIFY2(qAbs(paragraph.height() - inner * 15 / 17) <= 1.0, qPrintable(QString::number(paragraph.height())));
    // The paragraph starts at the card's inner corner and the address band follows directly below
    // it, spanning the card's width less 20 on each side.
    QCOMPARE(paragraph.topLeft(), QPoint(20, 20));
    QCOMPARE(address.top(), paragraph.bottom() + 1);
    QCOMPARE(address.width(), card->width() - 40);
    // The address fits in its band less 5 on every side.
    const QSizeF box = QSizeF(address.size()) - QSizeF(10, 10);
    const qreal size = shown.screen->address()->fittingPixelSize(box);
    QVERIFY(size > 0);
    QFont font = shown.screen->address()->font();
    font.setBold(true);
    // setPixelSize ignores sizes below 1, so the font is forced to at least 1 pixel before it is
    // measured.
    font.setPixelSize(qMax(1, int(size)));
    // The half-pixel allowance covers rounding between the fitted size and the measured advance.
    QVERIFY(QFontMetricsF(font).horizontalAdvance(About::webAddress) <= box.width() + 0.5);
}

void TestAbout::pictureCoversItsBox_data()
{
    QTest::addColumn<QSizeF>("picture");
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<QRectF>("expected");
    // coverRect scales the picture to cover the whole box and centres it. In "wider box" the scale
    // is max(900/900, 380/760) = 1, so the picture stays 900×760 and sits at y = (380 − 760) / 2 =
    // −190.
    QTest::newRow("same ratio") << QSizeF(900, 760) << QRectF(0, 0, 450, 380) << QRectF(0, 0, 450, 380);
    QTest::newRow("wider box") << QSizeF(900, 760) << QRectF(0, 0, 900, 380) << QRectF(0, -190, 900, 760);
    // Here the scale is max(50/100, 100/100) = 1 and x = 10 + (50 − 100) / 2 = −15: the overflow
    // is split evenly on both sides.
    QTest::newRow("taller box") << QSizeF(100, 100) << QRectF(10, 10, 50, 100) << QRectF(-15, 10, 100, 100);
}

void TestAbout::pictureCoversItsBox()
{
    QFETCH(QSizeF, picture);
    QFETCH(QRectF, box);
    QFETCH(QRectF, expected);
    QCOMPARE(coverRect(picture, box), expected);
}

void TestAbout::pictureCornersAreRoundAndAntiAliased_data()
{
    QTest::addColumn<qreal>("devicePixelRatio");
    QTest::newRow("1") << 1.0;
    QTest::newRow("2") << 2.0;
}

void TestAbout::pictureCornersAreRoundAndAntiAliased()
{
    QFETCH(qreal, devicePixelRatio);
    // The source has the target's ratio but is a fifth of its size, so roundedPicture must scale
    // it up.
    QImage source(90, 76, QImage::Format_RGB32);
    source.fill(QColor(0x33, 0x99, 0x33));
    const QImage rounded = roundedPicture(source, QSize(450, 380), About::cardRadius, devicePixelRatio);
    // The image is in device pixels: at ratio 2 a 450×380 card gives 900×760 pixels.
    QCOMPARE(rounded.size(), (QSizeF(450, 380) * devicePixelRatio).toSize());
    QCOMPARE(rounded.devicePixelRatio(), devicePixelRatio);
    // The outermost corner pixels are cut away by the rounding, while the middle and the middle of
    // the top edge stay fully opaque.
    QCOMPARE(qAlpha(rounded.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(rounded.pixel(rounded.width() - 1, rounded.height() - 1)), 0);
    QCOMPARE(qAlpha(rounded.pixel(rounded.width() / 2, rounded.height() / 2)), 255);
    QCOMPARE(qAlpha(rounded.pixel(rounded.width() / 2, 0)), 255);
    // Along the corner's arc some pixels are partly covered: smooth, not jagged.
    const int r = qRound(About::cardRadius * devicePixelRatio);
    // Counts partly transparent pixels in the top-left corner square of side r. At least r of
    // them, one per row on average, means the arc is drawn anti-aliased rather than as hard steps.
    int partial = 0;
    for (int y = 0; y < r; ++y)
        for (int x = 0; x < r; ++x) {
            const int alpha = qAlpha(rounded.pixel(x, y));
            if (alpha > 0 && alpha < 255)
                ++partial;
        }
    QVERIFY2(partial >= r, qPrintable(QString::number(partial)));
}

void TestAbout::pictureIsShippedAndDrawn()
{
    ShownAbout shown = showAbout(QSize(1280, 800));
    PictureCard* card = shown.screen->pictureCard();
    // The shipped picture has the same ratio as the card, 900×760 against 4.5:3.8.
    QCOMPARE(card->picture().size(), QSize(900, 760));
    QCOMPARE(card->radius(), About::cardRadius);
    const QImage image = card->grab().toImage();
    const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
    // A middle pixel that differs from the body's window colour shows that the picture was
    // actually painted.
    QVERIFY(middle != shown.screen->body()->palette().color(QPalette::Window));
    // The picture card carries an accessible name of its own.
    QVERIFY(!QAccessible::queryAccessibleInterface(card)->text(QAccessible::Name).isEmpty());
}

void TestAbout::rendersAtCommonWindowSizes_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("1280x800") << QSize(1280, 800);
    QTest::newRow("600x900") << QSize(600, 900);
}

void TestAbout::rendersAtCommonWindowSizes()
{
    QFETCH(QSize, window);
    ShownAbout shown = showAbout(window);
    // The whole paragraph fits at the common window sizes.
    ParagraphView* paragraph = shown.screen->paragraphView();
    // Every line of the paragraph is visible, and there is more than one, so the text really wraps
    // rather than fitting on a single line.
    QCOMPARE(paragraph->visibleLineCount(), paragraph->lineCount());
    QVERIFY(paragraph->lineCount() > 1);
    const QImage image = shown.window->grab().toImage();
    // With high-DPI scaling switched off in the test main, the grab is exactly the window size in
    // pixels.
    QCOMPARE(image.size(), window);
    // CO2_SCREENSHOT_DIR=<folder> keeps the pictures, for the README.
    const QString folder = qEnvironmentVariable("CO2_SCREENSHOT_DIR");
    // For a 1280×800 window the file is named about-1280x800.png.
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        QVERIFY(image.save(QStringLiteral("%1/about-%2x%3.png").arg(folder).arg(window.width()).arg(window.height())));
    }
}

// The shared test main runs the tests in a throwaway home with a fixed locale and DPI.
CO2_TEST_MAIN(TestAbout)
#include "tst_about.moc"
