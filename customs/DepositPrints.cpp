/*
 * Prints labels and letters for deposit lines, one report class for each. Both take their shared
 * part from TqrDepositLinePrint: Attach creates the components on a connection owned by the
 * report, and LoadLine fills them for the line being printed. The labels derive their copies from
 * the line's units after the records are collected, while the letters read printer and copies from
 * the report's options. In both, the first copy of a record loads the data and further copies
 * reuse it.
 */
#include "customs/DepositPrints.h"

#include "customs/dmDepositoAlmacen.h"
#include "documents/DocumentReports.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProveedores.h"

namespace talvo::customs {

namespace {

// The names of the query's sources. The letters' join refers to them, so a source must be added
// under the same constant that the join uses.
const QString kPrintLines = QStringLiteral("DepositoAlmacenLin");
const QString kPrintHeaders = QStringLiteral("DepositoAlmacenCab");
const QString kPrintCopies = QStringLiteral("Copias");
const QString kPrintPrinter = QStringLiteral("Printer");

} // namespace

int DepositLabelCopies(Currency unidades)
{
    return documents::LineLabelCount(unidades);
}

// Must run before anything that uses m_connection or the loaded components. The source added here
// selects the lines and supplies the key columns; m_lines is a second component of the same type
// that moves to each printed line, apart from that selection.
void TqrDepositLinePrint::Attach(reports::TfwQueryPageReport &report, const TfwContext &context)
{
    m_connection = new TfwConnection(&report);
    m_connection->Open();
    auto *source = TfwDataComponent::Create<TdcDepositoAlmacenLin>(&report, kPrintLines, m_connection, context);
    report.GetSources().Add(source);
    report.GetKeyCols().AssignKeyFields(source);
    m_header = TfwDataComponent::Create<TdcDepositoAlmacenCab>(
        &report, QStringLiteral("dcDepositoAlmacenCab"), m_connection, context);
    m_lines = TfwDataComponent::Create<TdcDepositoAlmacenLin>(
        &report, QStringLiteral("dcDepositoAlmacenLin"), m_connection, context);
    m_products = TfwDataComponent::Create<TdcProductos>(&report, QStringLiteral("dcProductos"), m_connection, context);
    m_customers = TfwDataComponent::Create<TdcClientes>(&report, QStringLiteral("dcClientes"), m_connection, context);
    m_suppliers
        = TfwDataComponent::Create<TdcProveedores>(&report, QStringLiteral("dcProveedores"), m_connection, context);
}

// The order matters: the line gives the deposit's number, product and consignee, and only the
// deposit gives the customer. When the line is absent, skip is set and the other components keep
// their earlier rows.
void TqrDepositLinePrint::LoadLine(const QVariant &keys, bool &skip)
{
    skip = false;
    if (!documents::SelectItemOrSkip(*m_lines, keys, skip))
        return;
    m_header->SelectByPKOrRaise(m_lines->Numero->Value());
    m_products->SelectByPK(m_lines->Producto->Value());
    m_customers->SelectByPK(m_header->VenCliente->Value());
    m_suppliers->SelectByPK(m_lines->Destinatario->Value());
}

namespace kvPR601E {

TqrLiniaEtiquetas::TqrLiniaEtiquetas(const TfwContext &context, QObject *owner)
    : TfwQueryLabelPageReport(owner)
{
    ReportCaption = QStringLiteral("Etiquetas Despositos");
    SetAllowDesign(true);
    Attach(*this, context);
    documents::OfferDataSets(
        *this, {"dcClientes", "dcProveedores", "dcDepositoAlmacenLin", "dcDepositoAlmacenCab", "dcProductos"});
}

// Settles the number of labels before printing starts: a line with 12 units gets 12 copies.
// Records whose line cannot be found, or that come to 0 copies, are deselected.
void TqrLiniaEtiquetas::DoAfterCollectRecords()
{
    TfwRecordToPrintCollection &records = RecordsToPrint();
    for (int i = 0; i < records.Count(); ++i) {
        TfwRecordToPrint *record = records.GetItem(i);
        if (!(m_lines->SelectByPK(record->Keys) && !m_lines->IsEmpty())) {
            record->SetSelected(false);
            continue;
        }
        const int copies = DepositLabelCopies(m_lines->Unidades->AsCurrency());
        record->Description = m_lines->Descripcion->AsString();
        record->SetCopies(copies);
        if (copies == 0)
            record->SetSelected(false);
    }
}

void TqrLiniaEtiquetas::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    // Later copies print what the first one read.
    if (currentCopy == 1)
        LoadLine(keys, skip);
}

} // namespace kvPR601E

namespace kvPR601C {

TqrLiniaCartas::TqrLiniaCartas(const TfwContext &context, QObject *owner)
    : TfwQueryPageReport(owner)
{
    ReportCaption = QStringLiteral("Cartas Despositos");
    SetAllowDesign(true);
    Attach(*this, context);
    // A second header component, added as a query source so that DoSetupQuery can join it. The one
    // that LoadLine fills is separate.
    GetSources().Add(TfwDataComponent::Create<TdcDepositoAlmacenCab>(this, kPrintHeaders, m_connection, context));
    documents::OfferDataSets(
        *this, {"dcDepositoAlmacenLin", "dcDepositoAlmacenCab", "dcProductos", "dcClientes", "dcProveedores"});
    TfwInputField *printer = Options().Add(QStringLiteral("Impresora"), kPrintPrinter, TfwInputField::vtList);
    // The list of printers comes from a service that may not be set; the option then stays without
    // entries.
    if (reports::PageReportServices().PrinterNames)
        printer->GetItems() = reports::PageReportServices().PrinterNames();
    Options().Add(kPrintCopies, kPrintCopies, TfwInputField::vtInteger)->SetValue(1);
}

int TqrLiniaCartas::LetterCopies(int copias)
{
    return copias < 1 ? 1 : copias;
}

void TqrLiniaCartas::DoSetupQuery(TfwQueryMaker &maker)
{
    // A left join, so a line stays in the selection even when no header matches its number.
    maker.Joins().Add(kPrintHeaders, QStringLiteral("Numero"), kPrintLines, QStringLiteral("Numero"), jtLeft);
}

void TqrLiniaCartas::DoReadOptions()
{
    if (const TfwInputField *printer = Options().FindField(kPrintPrinter)) {
        const QVariant v = printer->GetValue();
        bool number = false;
        // The option counts as a printer index only if its value converts to a number; an empty
        // value or other text gives -1.
        const int index = v.toInt(&number);
        PrinterIndex = number ? index : -1;
    }
    const TfwInputField *copias = Options().FindField(kPrintCopies);
    // The copies are held in 8 bits, so they are capped before the cast: 300 becomes 255, where
    // the bare cast would give 44. A missing option, an empty value or 0 prints one copy.
    Copies = quint8(qMin(255, LetterCopies(copias ? copias->GetValue().toInt() : 1)));
}

void TqrLiniaCartas::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    if (currentCopy == 1)
        LoadLine(keys, skip);
}

} // namespace kvPR601C

} // namespace talvo::customs
