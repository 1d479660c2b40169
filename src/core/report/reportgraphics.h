#pragma once

#include <QCoreApplication>

struct ReportData;
class ReportPage;

// The two pictures of a report, drawn as vectors at the page's cursor:
// the period's CO2 curve with the level lines, and its carpet. Both read in
// black and white: lines carry their level in words, and cells at the
// levels carry marks besides their colour.
class ReportGraphics {
    Q_DECLARE_TR_FUNCTIONS(ReportGraphics)

public:
    static void chart(ReportPage& page, const ReportData& data);
    static void carpet(ReportPage& page, const ReportData& data);
};
