#pragma once

#include "reportreader.h"

#include <QCoreApplication>
#include <QString>

class QPagedPaintDevice;
class ReportPage;

// The report as a person reads it: a summary sentence, the period's
// figures against the guidance, the chart, the carpet, a table of the
// days and the notes naming the sources. Painted on A4 pages of a PDF
// writer or a printer, in the program's language.
class ReportDocument {
    Q_DECLARE_TR_FUNCTIONS(ReportDocument)

public:
    explicit ReportDocument(const ReportData& data);

    // The plain-language summary at the top.
    QString summary() const;
    // The report's title ("CO2 report: week 50 of 2026").
    QString title() const;

    // A4 portrait with margins of 15 mm, as the report is laid out for.
    static void setUpPage(QPagedPaintDevice& device);
    // Paints every page; the device is set up already.
    void paint(QPagedPaintDevice& device) const;
    // Writes the PDF to `path`, replacing an earlier file only once the new
    // one is complete. Answers why it failed, or an empty text.
    QString writePdf(const QString& path) const;

private:
    void figuresBlock(ReportPage& page) const;
    void guidanceBlock(ReportPage& page) const;
    void dayTable(ReportPage& page) const;
    void notes(ReportPage& page) const;

    const ReportData& m_data;
};
