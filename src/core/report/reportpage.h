#pragma once

#include <QFont>
#include <QPainter>
#include <QRectF>

class QPagedPaintDevice;

// Painting a report down A4 pages in millimetres: a cursor that moves down
// the page and starts a new one where a block would not fit, so that
// nothing is cut at a page's foot.
class ReportPage {
public:
    // The painter is active on the device.
    ReportPage(QPainter& painter, QPagedPaintDevice& device);

    // Device units of `mm` millimetres.
    double u(double mm) const { return mm * m_unitsPerMm; }
    double widthMm() const { return m_widthMm; }
    double heightMm() const { return m_heightMm; }
    double yMm() const { return m_yMm; }
    void moveDown(double mm) { m_yMm += mm; }
    // Starts a new page unless `mm` still fit on this one.
    void need(double mm);
    void newPage();
    int pageNumber() const { return m_page; }

    QPainter& painter() { return m_painter; }
    // A rectangle in millimetres, from the page's left margin and the top.
    QRectF rect(double xMm, double yMm, double widthMm, double heightMm) const;
    QFont font(double points, bool bold = false) const;
    // Height in millimetres of `text` wrapped to `widthMm`.
    double textHeight(const QString& text, const QFont& font, double widthMm) const;
    // Wrapped text at the cursor across the width; moves the cursor below it.
    void paragraph(const QString& text, const QFont& font, double spaceAfterMm = 2.0);

private:
    QPainter& m_painter;
    QPagedPaintDevice& m_device;
    double m_unitsPerMm;
    double m_widthMm;
    double m_heightMm;
    double m_yMm = 0.0;
    int m_page = 1;
};
