/*
 * Prints cheques or receipts for the lines of payroll remittances and builds the page format they
 * use by default. The constructor registers the line table as the source, keyed by Numero and
 * Linea, and adds the data sets to the report. DoReadOptions sets the number of copies, and
 * PrepareRecord loads the records behind a line. The default format refers to its data by the
 * names Lineas, Remesa and Banco, which must match those given to the components in the
 * constructor.
 */
#include "hr/PayrollCheques.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwProcess.h"
#include "hr/dmNominas.h"
#include "hr/dmPersonal.h"
#include "platform/pagereport/PageReport.h"

namespace talvo::hr {

namespace {

const QString kCopies = QStringLiteral("Copias");
const QString kLines = QStringLiteral("RHRemesasNominasLineas");

} // namespace

int ChequeCopies(int asked)
{
    return asked < 1 || asked > 100 ? 1 : asked;
}

QString DefaultChequeFormat()
{
    namespace pr = talvo::pagereport;
    pr::RegisterPageReportClasses();
    pr::TfwQuickReport report;
    report.setObjectName(QStringLiteral("Report"));
    report.SetPage(210, 297);
    report.SetMargins(15, 15, 15, 15);
    int n = 0;
    // Numbers the objects in order of creation: the group is Cheque1, the first label and value
    // are Cheque2 and Cheque3, and the detail band is Cheque16.
    const auto named = [&n](QObject *o) { o->setObjectName(QStringLiteral("Cheque%1").arg(++n)); };
    // Each copy of each line on a page of its own.
    auto *group = new pr::TfwQRGroup(&report);
    named(group);
    group->SetBandType(pr::TfwQRBand::rbGroupHeader);
    // CurrentCopy is part of the expression because two copies of one line share Numero and Linea;
    // without it the group would not change between them.
    group->SetExpression(QStringLiteral("STR(Lineas.Numero) + STR(Lineas.Linea) + STR(VarsDataSet.CurrentCopy)"));
    group->SetForceNewPage(true);
    const struct {
        const char *caption;
        const char *dataSet;
        const char *field;
    } rows[] = {
        {"Remesa", "Lineas", "Numero"},
        {"Páguese a", "Lineas", "Nombre"},
        {"Importe", "Lineas", "Importe"},
        {"Concepto", "Remesa", "Concepto"},
        {"Fecha", "Remesa", "FechaPago"},
        {"Banco", "Banco", "Nombre"},
        {"Cuenta", "Remesa", "IBAN"},
    };
    double top = 0;
    for (const auto &row : rows) {
        auto *label = new pr::TfwQRLabel(group);
        named(label);
        label->SetCaption(QString::fromUtf8(row.caption) + u':');
        label->SetGeometry(0, top, 40, 5.5);
        auto *value = new pr::TfwQRDBText(group);
        named(value);
        value->SetField(QLatin1String(row.dataSet), QLatin1String(row.field));
        // 42 + 138 = 180, the width left between margins of 15 on a page 210 wide.
        value->SetGeometry(42, top, 138, 5.5);
        top += 7;
    }
    // Seven rows of 7 bring top to 49, so the band is 51 high.
    group->SetHeight(top + 2);
    auto *detail = new pr::TfwQRBand(&report);
    named(detail);
    detail->SetHeight(1);
    return pr::WritePageFormat(report);
}

TqrCheques::TqrCheques(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryPageReport(owner)
{
    ReportCaption = QStringLiteral("Impresión Cheques/Recibos");
    Lineas = TfwDataComponent::Create<TdcRHRemesasNominasLineas>(this, QStringLiteral("Lineas"), connection, context);
    Remesa = TfwDataComponent::Create<TdcRHRemesasNominas>(this, QStringLiteral("Remesa"), connection, context);
    Empleado = TfwDataComponent::Create<TdcRHEmpleados>(this, QStringLiteral("Empleado"), connection, context);
    Banco = TfwDataComponent::Create<TdcRHBancos>(this, QStringLiteral("Banco"), connection, context);
    GetSources().Add(Lineas, kLines);
    GetKeyCols().Add(kLines, QStringLiteral("Numero"));
    GetKeyCols().Add(kLines, QStringLiteral("Linea"));
    for (TfwDataComponent *dc : std::initializer_list<TfwDataComponent *> {Lineas, Remesa, Empleado, Banco})
        DataSets().Add(dc->DataSet());
    Options().Add(kCopies, kCopies, TfwInputField::vtInteger)->SetValue(1);
    SetFormatText(DefaultChequeFormat());
}

void TqrCheques::DoReadOptions()
{
    const TfwInputField *option = Options().FindField(kCopies);
    // The limit of 100 applies before the narrowing to quint8: 300 becomes 1, where a bare cast
    // would give 44.
    Copies = quint8(ChequeCopies(option ? option->GetValue().toInt() : 1));
}

void TqrCheques::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    // Later copies reuse the records loaded for the first, so copy 1 of a line has to be prepared
    // before its others.
    if (currentCopy != 1)
        return;
    if (!Lineas->SelectByPK(keys) || Lineas->IsEmpty()) {
        skip = true;
        return;
    }
    Empleado->SelectByPK(Lineas->CodEmpleado->AsInteger());
    Remesa->SelectByPK(Lineas->Numero->AsInteger());
    // Comes after the Remesa lookup because the bank's key is read from that record.
    Banco->SelectByPK(Remesa->IsEmpty() ? QString() : Remesa->Banco->AsString());
}

} // namespace talvo::hr
