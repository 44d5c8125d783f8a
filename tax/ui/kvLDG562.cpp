/*
 * Searches the invoices of one book. SetupFind prepares the connection, the two data sets and the
 * design query with its columns, filters and order. BuildQuery copies that design into the run
 * query and adds join and book condition. RowChosen reads the key from the current result row.
 */
#include "tax/ui/kvLDG562.h"

#include <QVariantList>

#include "accounting/dmLDGFacturas.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::tax {

namespace {
const QString kHeaders = QStringLiteral("LDGFacturasCab");
const QString kLines = QStringLiteral("LDGFacturasIVA");
const QString kKey = QStringLiteral("Ejercicio;Libro;Numero");
} // namespace

void TkvLDGInvoiceFind::SetupFind(bool issued)
{
    m_issued = issued;
    SetModuleCaption(issued ? QStringLiteral("Buscar Facturas Emitidas") : QStringLiteral("Buscar Facturas Recibida"));
    m_connection = new TfwConnection(this);
    // One connection serves both data sets and both query makers, and it is opened before they
    // receive it.
    m_connection->Open();
    m_headers = TfwDataComponent::Create<TdcLDGFacturasCab>(this, kHeaders, m_connection, SessionContext());
    m_headers->SetBook(issued);
    m_lines = TfwDataComponent::Create<TdcLDGFacturasIVA>(this, kLines, m_connection, SessionContext());
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(m_headers, kHeaders);
    design->Sources().Add(m_lines, kLines);
    design->SetConnection(m_connection);
    // The defaults go in only while the design has no columns, so a design that is already filled
    // keeps its own choice.
    if (design->Cols().Count() == 0) {
        for (const char *f : {"Ejercicio", "Numero", "Fecha", "Documento", "Cuenta", "Nombre", "NIF", "ImporteFactura"})
            design->Cols().Add(kHeaders, QString::fromLatin1(f));
        for (const char *f : {"Ejercicio", "Fecha", "Documento", "Cuenta", "Nombre", "NIF"})
            design->Filters().Add(kHeaders, QString::fromLatin1(f));
        design->Order().Add(kHeaders, QStringLiteral("Ejercicio"), true);
        design->Order().Add(kHeaders, QStringLiteral("Numero"), true);
    }
    RunMaker()->SetConnection(m_connection);
}

void TkvLDGInvoiceFind::BuildQuery()
{
    TfwQueryMaker *run = RunMaker();
    TfwQueryMaker *design = DesignMaker();
    run->Close();
    run->Sources().Add(m_headers, kHeaders);
    run->Sources().Add(m_lines, kLines);
    // An invoice once, unless line columns are shown.
    run->Joins().Add(kHeaders, kKey, kLines, kKey, jtLeft);
    // Three VAT lines give an invoice three joined rows; with header columns only, these are equal
    // and collapse into one.
    run->Distinct = true;
    run->Filters().AddCopiesOf(design->Filters());
    // The book condition exists in the run query only, not among the design's filters. Issued
    // invoices give "LDGFacturasCab.Libro = 1", received ones "= 0".
    TfwQueryFilter *book = run->Filters().Add(QString(), QString());
    book->Raw = true;
    book->Expression = QStringLiteral("LDGFacturasCab.Libro = ") + QString::number(m_issued ? 1 : 0);
    run->Cols().AddFieldsOf(design->Cols());
    run->Order().AddCopiesOf(design->Order());
    run->KeyCols().AssignKeyFields(m_headers);
    run->Prepare();
    run->Open();
}

void TkvLDGInvoiceFind::RowChosen()
{
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q || !q->Active() || q->IsEmpty())
        return;
    // The values stand in the order of kKey. Both the modal result and the card's link carry this
    // list, so the order must stay the same.
    const QVariantList key {q->FieldByName(QStringLiteral("Ejercicio"))->AsInteger(),
        q->FieldByName(QStringLiteral("Libro"))->AsInteger(), q->FieldByName(QStringLiteral("Numero"))->AsInteger()};
    if (ModalLoop()) {
        Link()->ResultValue = key;
        CloseWithResult(mrOk);
        return;
    }
    TfwModuleForm *card = CreateModule(m_issued ? QStringLiteral("TkvLDG565") : QStringLiteral("TkvLDG561"));
    card->Link()->KeyValue = key;
    card->ShowModule();
}

} // namespace talvo::tax
