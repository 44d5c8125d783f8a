/*
 * Supplies the report and the format text that the page report tests run. The report queries sales
 * and, for each document copy, fills two in-memory tables; the format is a band layout built in
 * code and returned as text, whose fields and expressions find those tables by object name. A
 * table or field renamed on one side must be renamed on the other. Public members let a test steer
 * a run (skipped, fewerCopies) and read afterwards what it did (prepared, events).
 */
#pragma once

#include <QHash>
#include <QSet>
#include <QStringList>

#include "platform/dataset/core/MemTable.h"
#include "platform/pagereport/PageReport.h"
#include "reports/fwQueryPageReport.h"
#include "tests/reports/QueryReportFixture.h"

// A document report over the sales of QueryReportFixture and its format.
namespace talvo::reports::test {

// The name is set here because it is more than a label: child bands find their parent band by it,
// and a print hook can tell elements apart by it.
template<class T> inline T *add(QObject *parent, const QString &name)
{
    auto *item = new T(parent);
    item->setObjectName(name);
    return item;
}

// A document per sale: its head in "Doc", two lines in "Lineas".
class TqpVentas : public TfwQueryPageReport {
public:
    // The order of the key columns fixes the order of the values PrepareRecord receives: the sale
    // V02 of series A arrives as the list V02, A, so the code is element 0.
    explicit TqpVentas(TfwConnection *connection)
    {
        ventas = TfwDataComponent::Create<TdcQrVentas>(this, QStringLiteral("Ventas"), connection, SessionContext());
        GetSources().Add(ventas);
        GetKeyCols().Add(QStringLiteral("qr_ventas"), QStringLiteral("Codigo"));
        GetKeyCols().Add(QStringLiteral("qr_ventas"), QStringLiteral("Serie"));
        GetOrder().Add(QStringLiteral("qr_ventas"), QStringLiteral("Codigo"));
        doc = table(QStringLiteral("Doc"), {QStringLiteral("Codigo"), QStringLiteral("Nada")});
        lines = table(QStringLiteral("Lineas"), {QStringLiteral("Texto")});
        DataSets().Add(doc);
        DataSets().Add(lines);
    }

    // Makes a table owned by the report, with string fields of 40 characters. It is left closed;
    // PrepareRecord opens it for each copy.
    dataset::MemTable *table(const QString &name, const QStringList &fields)
    {
        auto *t = new dataset::MemTable(this);
        t->setObjectName(name);
        for (const QString &f : fields)
            t->addFieldDef(f, dataset::FieldType::String, 40);
        return t;
    }

    // Called once per copy, not once per document. With two copies asked for and fewerCopies
    // holding 1 for V03, the call for V03/1 lowers copies to 1 and no call for V03/2 follows.
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override
    {
        const QString code = keys.toList().value(0).toString();
        // Logged before the skip test, so a skipped document still leaves its entry in prepared.
        prepared << code + QStringLiteral("/") + QString::number(currentCopy);
        skip = skipped.contains(code);
        if (skip)
            return;
        if (fewerCopies.contains(code))
            copies = quint16(fewerCopies.value(code));
        // Both tables are closed and reopened for each copy, so that a page shows one head and its
        // own two lines, not those of the copies before it.
        doc->Close();
        doc->Open();
        doc->Append();
        doc->FieldByName(QStringLiteral("Codigo"))->setValue(code);
        doc->Post();
        lines->Close();
        lines->Open();
        for (int i = 1; i <= 2; ++i) {
            lines->Append();
            lines->FieldByName(QStringLiteral("Texto"))->setValue(QStringLiteral("Linea %1.%2").arg(code).arg(i));
            lines->Post();
        }
    }
    void AfterPrint() override { events << QStringLiteral("AfterPrint"); }
    void AfterExecute() override { events << QStringLiteral("AfterExecute"); }

    TdcQrVentas *ventas = nullptr;
    dataset::MemTable *doc = nullptr;
    dataset::MemTable *lines = nullptr;
    // Codes that PrepareRecord refuses; it returns for them before touching the tables.
    QSet<QString> skipped;
    // Copies by document code. A code that is not listed keeps the count the run passed in.
    QHash<QString, int> fewerCopies;
    QStringList prepared;
    QStringList events;
};

// A document format: page header with the page number, a group per
// document copy on a new page, detail and its two children (one left out
// when empty, one printed anyway), the lines as sub-detail, a summary.
inline QString documentFormat()
{
    pagereport::RegisterPageReportClasses();
    pagereport::TfwQuickReport report;
    report.setObjectName(QStringLiteral("Report"));
    report.SetPage(100, 80);
    report.SetMargins(5, 5, 5, 5);
    auto *header = add<pagereport::TfwQRBand>(&report, QStringLiteral("PageHeader"));
    header->SetBandType(pagereport::TfwQRBand::rbPageHeader);
    header->SetHeight(8);
    auto *page = add<pagereport::TfwQRExpr>(header, QStringLiteral("PageText"));
    page->SetExpression(QStringLiteral("'Pagina ' + STR(VarsDataSet.PageNumber)"));
    page->SetGeometry(0, 0, 60, 6);
    auto *group = add<pagereport::TfwQRGroup>(&report, QStringLiteral("DocGroup"));
    group->SetBandType(pagereport::TfwQRBand::rbGroupHeader);
    // The copy number is part of the expression because both copies of V01 share the same code:
    // without it the value would not change between them, and the second copy would start neither
    // a group nor a page.
    group->SetExpression(QStringLiteral("Doc.Codigo + STR(VarsDataSet.CurrentCopy)"));
    group->SetForceNewPage(true);
    group->SetHeight(8);
    auto *title = add<pagereport::TfwQRExpr>(group, QStringLiteral("DocTitle"));
    title->SetExpression(QStringLiteral(
        "'Doc ' + Doc.Codigo + ' copia ' + STR(VarsDataSet.CurrentCopy) + ' de ' + STR(VarsDataSet.TotalCopies)"));
    title->SetGeometry(0, 0, 90, 6);
    auto *detail = add<pagereport::TfwQRBand>(&report, QStringLiteral("Detail"));
    detail->SetHeight(8);
    auto *total = add<pagereport::TfwQRLabel>(detail, QStringLiteral("TotalLabel"));
    total->SetCaption(QStringLiteral("Total:"));
    total->SetGeometry(0, 0, 60, 6);
    auto *empty = add<pagereport::TfwQRChildBand>(&report, QStringLiteral("EmptyChild"));
    empty->SetParentBand(QStringLiteral("Detail"));
    empty->SetHeight(8);
    add<pagereport::TfwQRLabel>(empty, QStringLiteral("EmptyLabel"))->SetCaption(QStringLiteral("Oculta"));
    auto *none = add<pagereport::TfwQRDBText>(empty, QStringLiteral("EmptyText"));
    // PrepareRecord never fills Nada, so this field has nothing to print and the band drops out
    // together with its label. AlwaysChild below has the same empty field and stays only through
    // SetPrintIfEmpty.
    none->SetField(QStringLiteral("Doc"), QStringLiteral("Nada"));
    auto *always = add<pagereport::TfwQRChildBand>(&report, QStringLiteral("AlwaysChild"));
    always->SetParentBand(QStringLiteral("Detail"));
    always->SetPrintIfEmpty(true);
    always->SetHeight(8);
    auto *alwaysLabel = add<pagereport::TfwQRLabel>(always, QStringLiteral("AlwaysLabel"));
    alwaysLabel->SetCaption(QStringLiteral("Siempre"));
    alwaysLabel->SetGeometry(0, 0, 60, 6);
    auto *alwaysText = add<pagereport::TfwQRDBText>(always, QStringLiteral("AlwaysText"));
    alwaysText->SetField(QStringLiteral("Doc"), QStringLiteral("Nada"));
    auto *sub = add<pagereport::TfwQRSubDetail>(&report, QStringLiteral("Lines"));
    sub->SetDataSet(QStringLiteral("Lineas"));
    sub->SetHeight(7);
    auto *line = add<pagereport::TfwQRDBText>(sub, QStringLiteral("LineText"));
    line->SetField(QStringLiteral("Lineas"), QStringLiteral("Texto"));
    line->SetGeometry(0, 0, 60, 6);
    auto *summary = add<pagereport::TfwQRBand>(&report, QStringLiteral("Summary"));
    summary->SetBandType(pagereport::TfwQRBand::rbSummary);
    summary->SetHeight(8);
    add<pagereport::TfwQRLabel>(summary, QStringLiteral("EndLabel"))->SetCaption(QStringLiteral("Fin del informe"));
    // Only the text leaves the function; the report and the bands built under it end here.
    return pagereport::WritePageFormat(report);
}

} // namespace talvo::reports::test
