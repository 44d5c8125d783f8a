/*
 * Gives the listing suites a fixture that fixes what a report's output depends on, and helpers
 * that run a report and return its output as text or rows. SetUp installs the formats, company
 * settings, right reader and window opener; TearDown takes the last two out again. Tests then
 * change right, publish other settings or read opened.
 */
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <vector>

#include "framework/util/fwModuleOpener.h"
#include "platform/core/FormatSettings.h"
#include "reports/ReportEngineWriters.h"
#include "reports/fwQueryReport.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/RestrictedArea.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/LineReportScreen.h"
#include "shell/core/ShellServices.h"

// The product listings' suites: Spanish formats, the company's display
// formats and margin kind, the restricted-area right as the test sets it, a
// recording window opener; a listing's text file or screen rows.
namespace talvo::test {

// The defaults are what SetUp publishes for each test; a caller names just the fields that differ.
// marginKind and decimals are narrowed to quint8, so they must stay within 0 to 255.
struct ListingCompany {
    int marginKind = 1;
    bool ipvAsCost = false;
    int decimals = 2;
};

inline void publishListingCompany(const ListingCompany &c)
{
    // Captures c by value, so the function does not depend on the caller's temporary.
    PublishCompanySettings([c](TkvRegistroEmpresa &r) {
        r.TipoCalculoMArgen = quint8(c.marginKind);
        r.TratarRAEEComoCoste = c.ipvAsCost;
        r.Decimales = quint8(c.decimals);
        // Two decimals at least and four at most: 0.1 shows as 0,10 and 1.2345 in full. The
        // patterns are fixed; decimals does not alter them.
        r.FmtPrecioCoste = QStringLiteral("#,##0.00##");
        r.FmtPrecioVenta = QStringLiteral("#,##0.00##");
        r.FmtMargen = QStringLiteral("#,##0.00");
        r.FmtDtos = QStringLiteral("#,##0.00");
        r.FmtMoneda = QStringLiteral("#,##0.00");
    });
}

// The report's calculated column `name` in its view, under its caption.
inline void addCalculatedColumn(reports::TfwQueryLineReport &report, const QString &name, bool total = false)
{
    reports::TfwQueryReportCol *c = report.DesignColumns()->Add(name);
    // A name without a calculated column is no error here: the column is added but gets no caption
    // from this function.
    if (const reports::TfwQueryReportCol *calc = report.CalculatedColumns()->FindCalculated(name))
        c->Title()->SetCaption(calc->Title()->GetCaption());
    c->Total = total;
}

template<class Suite> class ListingTest : public DataConnectionTest<Suite> {
protected:
    void SetUp() override
    {
        DataConnectionTest<Suite>::SetUp();
        setFormatSettings(FormatSettings::spanish());
        publishListingCompany({});
        // Both functions capture this, so they must be gone before the fixture is destroyed;
        // TearDown sees to that.
        ShellServices::Replace(
            &TShellServices::restrictedAreaRightReader, [this] { return right; }, "restrictedAreaRightReader");
        m_previousOpener = SetModuleWindowOpener([this](const QString &cls, const QVariant &key, bool) {
            opened << cls + u'=' + FirstKeyValue(key).toString();
            return QVariant();
        });
    }
    void TearDown() override
    {
        SetModuleWindowOpener(m_previousOpener);
        ShellServices::Replace(&TShellServices::restrictedAreaRightReader, {}, "restrictedAreaRightReader");
        DataConnectionTest<Suite>::TearDown();
    }

    // The listing written as a text file by the engine's text writer.
    static QString textRun(reports::TfwQueryLineReport &report)
    {
        // The directory is deleted on return, so the file is read into memory first.
        QTemporaryDir dir;
        reports::InstallLineReportWriters();
        report.Output = reports::TfwLineReportOutput::lroTextFile;
        report.ExportFileName = dir.filePath(QStringLiteral("listado.txt"));
        report.Run();
        QFile written(report.ExportFileName);
        if (!written.open(QIODevice::ReadOnly))
            return QStringLiteral("<no file>");
        // Latin-1 turns each byte into one character, and golden() reads the same way, so the
        // comparison is byte for byte, line ends included.
        return QString::fromLatin1(written.readAll());
    }
    static QString golden(const QString &name)
    {
        // TALVO_SOURCE_DIR must name the source tree; otherwise the marker text comes back.
        QFile f(qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/tests/products/golden/") + name);
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("<no golden file ") + name + u'>';
        return QString::fromLatin1(f.readAll());
    }
    // The rows of a screen run (see screenRows).
    QStringList rows(reports::TfwQueryLineReport &report)
    {
        report.Output = reports::TfwLineReportOutput::lroScreen;
        report.Run();
        return report.LineReport() ? screenRows(*report.LineReport()) : QStringList {QStringLiteral("<no run>")};
    }

    bool right = true;
    QStringList opened;
    ScreenViewer m_viewer;

private:
    TfwModuleWindowOpener m_previousOpener;
};

} // namespace talvo::test
