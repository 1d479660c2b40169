/*
 * Converts millimetres to device units from the device's logical DPI and keeps a cursor down the
 * page in mm. Callers draw at yMm and then move the cursor; need and paragraph start a new page
 * when a block would pass the foot.
 */
#include "reportpage.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>

ReportPage::ReportPage(QPainter& painter, QPagedPaintDevice& device)
    : m_painter(painter)
    , m_device(device)
    , m_unitsPerMm(double(device.logicalDpiX()) / 25.4)
    , m_widthMm(double(device.width()) / m_unitsPerMm)
    , m_heightMm(double(device.height()) / m_unitsPerMm)
{
}

void ReportPage::need(double mm)
{
    // A block at the top of a page never breaks it, so one taller than a page is drawn there
    // instead of leaving blank pages.
    if (m_yMm > 0.0 && m_yMm + mm > m_heightMm)
        newPage();
}

void ReportPage::newPage()
{
    m_device.newPage();
    m_yMm = 0.0;
    ++m_page;
}

QRectF ReportPage::rect(double xMm, double yMm, double widthMm, double heightMm) const
{
    return QRectF(u(xMm), u(yMm), u(widthMm), u(heightMm));
}

QFont ReportPage::font(double points, bool bold) const
{
    QFont font;
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

double ReportPage::textHeight(const QString& text, const QFont& font, double widthMm) const
{
    const QFontMetricsF metrics(font, &m_device);
    // The unbounded height lets the wrap alone decide it; dividing by units per mm gives mm.
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, u(widthMm), 1e9), Qt::TextWordWrap, text);
    return bounds.height() / m_unitsPerMm;
}

void ReportPage::paragraph(const QString& text, const QFont& font, double spaceAfterMm)
{
    const double height = textHeight(text, font, m_widthMm);
    need(height);
    m_painter.setFont(font);
    m_painter.setPen(Qt::black);
    // The extra millimetre keeps rounding from clipping the last line.
    m_painter.drawText(rect(0, m_yMm, m_widthMm, height + 1.0), Qt::TextWordWrap, text);
    m_yMm += height + spaceAfterMm;
}
