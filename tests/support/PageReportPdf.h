#pragma once

#include <QString>
#include <QStringList>

#include "reports/fwQueryPageReport.h"
#include "tests/support/PdfTools.h"

namespace talvo::testsupport {

// Reads the report's options and prints it to `folder`/`name`.pdf, asking
// nothing and opening nothing; the text of each page, its blanks simplified.
inline QStringList printPdfPages(reports::TfwQueryPageReport &report, const QString &folder, const QString &name)
{
    report.ReadOptions();
    report.SetOutput(proPDF);
    report.ConfirmPDFFileName = false;
    report.OpenPDFAfterRun = false;
    report.PDFEmailMode = 0;
    report.PDFFolder = folder + u'/';
    report.PDFFileName = name;
    report.Execute();
    const QString file = folder + u'/' + name + QStringLiteral(".pdf");
    const int pages = pdfInfoField(file, QStringLiteral("Pages")).toInt();
    QStringList texts = pdfText(file).split(u'\f');
    while (texts.size() > pages)
        texts.removeLast();
    for (QString &t : texts)
        t = t.simplified();
    return texts;
}

} // namespace talvo::testsupport
