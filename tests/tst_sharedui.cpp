#include "testmain.h"

#include "shared/card.h"
#include "shared/ratiogrid.h"
#include "shared/scaledtext.h"
#include "shared/svgartwork.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr QRgb background = 0xFFFFFFFF;
constexpr QRgb shadowColour = 0xFF000000;
constexpr qreal elevation = 10;

// A white parent with one card on it, as the screens lay cards out.
struct Scene {
    QWidget parent;
    Card* card = nullptr;

    Scene()
    {
        parent.resize(300, 300);
        QPalette palette;
        palette.setColor(QPalette::Window, QColor::fromRgba(background));
        parent.setPalette(palette);
        parent.setAutoFillBackground(true);
        card = new Card(&parent);
        card->setColor(QColor(0xFF2196F3));
        card->setRadius(7);
        card->setShadow(QColor::fromRgba(shadowColour), elevation);
        card->setGeometry(100, 100, 100, 80);
        parent.show();
    }

    QImage render(qreal devicePixelRatio)
    {
        QImage image(parent.size() * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(devicePixelRatio);
        image.fill(Qt::transparent);
        parent.render(&image);
        return image;
    }
};

// Darkness of a pixel at a logical position: 0 for the background, up to 255.
int darkness(const QImage& image, int x, int y)
{
    const qreal scale = image.devicePixelRatio();
    return 255 - qGray(image.pixel(int(x * scale), int(y * scale)));
}

// How many logical pixels below the card's bottom edge the shadow still
// shows, along the middle of the card.
int reachBelow(const QImage& image, const QRect& card)
{
    int y = card.bottom() + 1;
    while (y < image.deviceIndependentSize().height() && darkness(image, card.center().x(), y) > 2)
        ++y;
    return y - card.bottom() - 1;
}

// The window's pixels as they are on the screen.
QImage shown(QWidget& window)
{
    return window.screen()->grabWindow(window.winId()).toImage();
}

} // namespace

class TestSharedUi : public QObject {
    Q_OBJECT

private slots:
    void shadowFallsAroundTheCardAtAnyPixelRatio_data();
    void shadowFallsAroundTheCardAtAnyPixelRatio();
    void shadowFollowsTheCard();
    void gridCellsSpanItsWidthWithABarOnlyWhenThereIsSomethingToScroll_data();
    void gridCellsSpanItsWidthWithABarOnlyWhenThereIsSomethingToScroll();
    void artworkIsParsedAndRenderedOnce();
    void artworkFitsItsBoxAtAnyPixelRatio_data();
    void artworkFitsItsBoxAtAnyPixelRatio();
    void scaledTextFillsItsBox_data();
    void scaledTextFillsItsBox();
};

void TestSharedUi::shadowFallsAroundTheCardAtAnyPixelRatio_data()
{
    QTest::addColumn<qreal>("devicePixelRatio");
    QTest::newRow("1x") << 1.0;
    QTest::newRow("1.5x") << 1.5;
    QTest::newRow("2x") << 2.0;
}

void TestSharedUi::shadowFallsAroundTheCardAtAnyPixelRatio()
{
    QFETCH(qreal, devicePixelRatio);
    Scene scene;
    const QRect card = scene.card->geometry();
    const QImage image = scene.render(devicePixelRatio);
    const QImage reference = scene.render(1.0);

    // The card itself in its colour, the far background untouched.
    QCOMPARE(
        image.pixel(int(card.center().x() * devicePixelRatio), int(card.center().y() * devicePixelRatio)), 0xFF2196F3u);
    QCOMPARE(darkness(image, 10, 10), 0);
    QCOMPARE(darkness(image, card.center().x(), card.bottom() + 3 * int(elevation)), 0);
    // Just outside the card the shadow shows on every side, most below it:
    // the card is lit from above.
    const int below = darkness(image, card.center().x(), card.bottom() + 2);
    const int above = darkness(image, card.center().x(), card.top() - 2);
    const int left = darkness(image, card.left() - 2, card.center().y());
    QVERIFY2(below > 20, qPrintable(QString::number(below)));
    QVERIFY(above > 0 && left > 0);
    QVERIFY(below > above);
    // The shadow is as wide in logical pixels whatever the pixel ratio.
    QVERIFY(qAbs(reachBelow(image, card) - reachBelow(reference, card)) <= 1);
    // (card.bottom() + 3 is an even logical row: a whole device row at 1.5x.)
    QVERIFY(qAbs(darkness(image, card.center().x(), card.bottom() + 3)
                - darkness(reference, card.center().x(), card.bottom() + 3))
        <= 8);
}

void TestSharedUi::shadowFollowsTheCard()
{
    Scene scene;
    const QRect before = scene.card->geometry();
    const QPoint belowBefore(before.center().x(), before.bottom() + 3);
    QVERIFY(darkness(scene.render(1.0), belowBefore.x(), belowBefore.y()) > 20);

    // Moved away: the old place is clean, the new one shadowed.
    scene.card->move(10, 10);
    QImage image = scene.render(1.0);
    QCOMPARE(darkness(image, belowBefore.x(), belowBefore.y()), 0);
    const QRect after = scene.card->geometry();
    QVERIFY(darkness(image, after.center().x(), after.bottom() + 3) > 20);

    // Hidden: no shadow left behind; shown again: back.
    scene.card->hide();
    image = scene.render(1.0);
    QCOMPARE(darkness(image, after.center().x(), after.bottom() + 3), 0);
    scene.card->show();
    QVERIFY(darkness(scene.render(1.0), after.center().x(), after.bottom() + 3) > 20);

    // Gone: the window repaints where its shadow was. What the window shows
    // is read from its backing store, which keeps whatever is not repainted.
    {
        auto* gone = new Card(&scene.parent);
        gone->setShadow(QColor::fromRgba(shadowColour), elevation);
        gone->setGeometry(150, 200, 60, 40);
        gone->show();
        QVERIFY(QTest::qWaitForWindowExposed(&scene.parent));
        QTRY_VERIFY(darkness(shown(scene.parent), 180, 243) > 20);
        delete gone;
        QTRY_COMPARE(darkness(shown(scene.parent), 180, 243), 0);
    }

    // Taken to another parent: the shadow goes along.
    QWidget other;
    other.resize(300, 300);
    scene.card->setParent(&other);
    scene.card->move(150, 150);
    scene.card->show();
    QCOMPARE(darkness(scene.render(1.0), after.center().x(), after.bottom() + 3), 0);
    QImage elsewhere(other.size(), QImage::Format_ARGB32_Premultiplied);
    elsewhere.fill(Qt::white);
    other.render(&elsewhere, QPoint(), QRegion(), QWidget::DrawChildren);
    QVERIFY(darkness(elsewhere, 200, scene.card->geometry().bottom() + 3) > 20);
}

void TestSharedUi::gridCellsSpanItsWidthWithABarOnlyWhenThereIsSomethingToScroll_data()
{
    // Two columns of square cells in a grid 300 wide: (300 - 60 - 10) / 2 =
    // 115 each, and two rows 30 + 115 + 10 + 115 + 30 = 300 high.
    QTest::addColumn<int>("height");
    QTest::newRow("one pixel short") << 299;
    QTest::newRow("exactly high enough") << 300;
    QTest::newRow("higher") << 340;
    QTest::newRow("much lower") << 200;
}

void TestSharedUi::gridCellsSpanItsWidthWithABarOnlyWhenThereIsSomethingToScroll()
{
    QFETCH(int, height);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new RatioGrid(2, 2, 1.0);
    layout->addWidget(grid);
    QList<QWidget*> cells;
    for (int i = 0; i < 4; ++i) {
        cells.append(new QWidget);
        grid->addCell(cells.last());
    }
    window.resize(300, height);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(grid->width(), 300);
    QCOMPARE(grid->content()->width(), 300);
    QCOMPARE(cells[0]->geometry(), QRect(30, 30, 115, 115));
    QCOMPARE(cells[3]->geometry(), QRect(155, 155, 115, 115));
    const int overflow = std::max(300 - height, 0);
    QCOMPARE(grid->verticalScrollBar()->maximum(), overflow);
    QScrollBar* bar = grid->scrollBar();
    QCOMPARE(bar->isVisible(), overflow > 0);
    if (overflow == 0)
        return;
    // Over the right margin, and moving the cells both ways.
    QVERIFY(bar->geometry().left() >= cells[3]->geometry().right() + 1);
    QCOMPARE(bar->geometry().right(), 299);
    QCOMPARE(bar->maximum(), overflow);
    bar->setValue(overflow);
    QCOMPARE(grid->verticalScrollBar()->value(), overflow);
    QCOMPARE(grid->content()->y(), -overflow);
    grid->verticalScrollBar()->setValue(0);
    QCOMPARE(bar->value(), 0);
}

void TestSharedUi::artworkIsParsedAndRenderedOnce()
{
    const QString path = QStringLiteral(":/images/co2.svg");
    QSvgRenderer& renderer = SvgArtwork::renderer(path);
    QVERIFY(renderer.isValid());
    QCOMPARE(&SvgArtwork::renderer(path), &renderer);
    const QPixmap first = SvgArtwork::pixmap(path, QSize(120, 80), 1.0);
    QCOMPARE(SvgArtwork::pixmap(path, QSize(120, 80), 1.0).cacheKey(), first.cacheKey());
    QVERIFY(SvgArtwork::pixmap(path, QSize(120, 81), 1.0).cacheKey() != first.cacheKey());
    QVERIFY(SvgArtwork::pixmap(path, QSize(120, 80), 2.0).cacheKey() != first.cacheKey());
    // A title-bar icon: one pixmap of the asked size at this screen's ratio.
    const QIcon icon = SvgArtwork::icon(path, 24);
    QCOMPARE(icon.availableSizes(), QList<QSize> { QSize(24, 24) * qGuiApp->devicePixelRatio() });
}

void TestSharedUi::artworkFitsItsBoxAtAnyPixelRatio_data()
{
    QTest::addColumn<qreal>("devicePixelRatio");
    QTest::newRow("1x") << 1.0;
    QTest::newRow("1.5x") << 1.5;
    QTest::newRow("2x") << 2.0;
}

void TestSharedUi::artworkFitsItsBoxAtAnyPixelRatio()
{
    QFETCH(qreal, devicePixelRatio);
    // A square picture in a wide box: as high as the box, centred across it.
    const QString path = QStringLiteral(":/images/info.svg");
    const QSize box(200, 100);
    QCOMPARE(SvgArtwork::fitted(path, box), QRectF(50, 0, 100, 100));
    const QPixmap pixmap = SvgArtwork::pixmap(path, box, devicePixelRatio);
    QCOMPARE(pixmap.devicePixelRatio(), devicePixelRatio);
    QCOMPARE(pixmap.size(), QSize(qCeil(200 * devicePixelRatio), qCeil(100 * devicePixelRatio)));
    const QImage image = pixmap.toImage();
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    QVERIFY(right >= 0);
    QVERIFY(left >= qFloor(50 * devicePixelRatio) && right < qCeil(150 * devicePixelRatio));
    QVERIFY(right - left > 80 * devicePixelRatio);
}

void TestSharedUi::scaledTextFillsItsBox_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("wide"); // the text meets the box's sides, not its top and bottom
    QTest::newRow("wide box") << QSize(400, 200) << true;
    QTest::newRow("low box") << QSize(400, 30) << false;
}

void TestSharedUi::scaledTextFillsItsBox()
{
    QFETCH(QSize, size);
    QFETCH(bool, wide);
    ScaledText text(QStringLiteral("carbon dioxide"));
    text.setColor(Qt::black);
    text.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    text.render(&image);
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
        }
    }
    // Drawn, inside the box, as large as it fits: across nearly all of the
    // width when the box is wide, over most of the height when it is low.
    QVERIFY(!ink.isEmpty());
    QVERIFY(QRect(QPoint(0, 0), size).contains(ink));
    QVERIFY2(qAbs(ink.center().x() - size.width() / 2) <= 2, qPrintable(QString::number(ink.center().x())));
    if (wide)
        QVERIFY2(ink.width() >= size.width() * 0.9, qPrintable(QString::number(ink.width())));
    else
        QVERIFY2(ink.height() >= size.height() * 0.5 && ink.width() < size.width() * 0.9,
            qPrintable(QStringLiteral("%1x%2").arg(ink.width()).arg(ink.height())));
}

CO2_TEST_MAIN(TestSharedUi)
#include "tst_sharedui.moc"
