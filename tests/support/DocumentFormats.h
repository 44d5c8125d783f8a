#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/pagereport/PageReport.h"

// Page formats for the document print tests: one page per document copy
// listing "label: value" for chosen fields, then the rows of one data set
// as columns.
namespace talvo::test {

struct FxFormatField {
    QString label = {};
    QString dataSet = {};
    QString field = {};
    int rows = 1; // the text's lines (an address block)
};

struct FxDocumentFormat {
    QString groupExpression = {}; // a new page whenever it changes (a document's copy)
    QList<FxFormatField> header = {};
    QString linesDataSet = {}; // none: no rows printed
    QList<FxFormatField> lines = {}; // printed side by side; the label is unused
    QStringList description = {}; // the format's "name=value" lines
};

inline QString documentFormatText(const FxDocumentFormat &fx)
{
    namespace pr = talvo::pagereport;
    pr::RegisterPageReportClasses();
    pr::TfwQuickReport report;
    report.setObjectName(QStringLiteral("Report"));
    report.SetPage(210, 297);
    report.SetMargins(10, 10, 10, 10);
    report.SetDescription(fx.description);
    int n = 0;
    const auto named = [&n](QObject *o) {
        o->setObjectName(QStringLiteral("E%1").arg(++n));
        return o;
    };
    auto *group = new pr::TfwQRGroup(&report);
    named(group);
    group->SetBandType(pr::TfwQRBand::rbGroupHeader);
    group->SetExpression(fx.groupExpression);
    group->SetForceNewPage(true);
    double height = 2;
    for (const FxFormatField &f : fx.header)
        height += 5.0 * f.rows;
    group->SetHeight(height);
    double top = 0;
    for (const FxFormatField &f : fx.header) {
        auto *label = new pr::TfwQRLabel(group);
        named(label);
        label->SetCaption(f.label + QStringLiteral(":"));
        label->SetGeometry(0, top, 60, 4.5);
        auto *value = new pr::TfwQRDBText(group);
        named(value);
        value->SetField(f.dataSet, f.field);
        value->SetGeometry(62, top, 128, 5.0 * f.rows - 0.5);
        top += 5.0 * f.rows;
    }
    auto *detail = new pr::TfwQRBand(&report);
    named(detail);
    detail->SetHeight(1);
    if (!fx.linesDataSet.isEmpty()) {
        auto *sub = new pr::TfwQRSubDetail(&report);
        named(sub);
        sub->SetDataSet(fx.linesDataSet);
        sub->SetHeight(5);
        double left = 0;
        const double width = 190.0 / qMax(1, int(fx.lines.size()));
        for (const FxFormatField &f : fx.lines) {
            auto *value = new pr::TfwQRDBText(sub);
            named(value);
            value->SetField(f.dataSet, f.field);
            value->SetGeometry(left, 0, width - 2, 4.5);
            left += width;
        }
    }
    return pr::WritePageFormat(report);
}

// The non-blank lines of each page of a `pdftotext -layout` text, their
// blanks collapsed.
inline QList<QStringList> textPages(const QString &text)
{
    QList<QStringList> pages;
    for (const QString &page : text.split(QLatin1Char('\f'))) {
        QStringList lines;
        for (const QString &l : page.split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty())
                lines << l.simplified();
        if (!lines.isEmpty())
            pages << lines;
    }
    return pages;
}

} // namespace talvo::test
