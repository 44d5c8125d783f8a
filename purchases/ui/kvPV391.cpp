/*
 * Lists accepted purchase delivery notes with the sum of their lines and turns the ticked ones
 * into a single purchase invoice. mfOnCreate sets up the design query and the two finish options;
 * BuildQuery derives the run query from that design. ProcessSelected gathers note numbers and
 * suppliers from the ticked rows, lets PurchaseInvoicingRefusal judge them, and hands over to
 * Invoice. Invoice feeds the numbers to the process through its callbacks, collects the result in
 * m_lista and shows it in the invoice card. m_selected and m_handedOver carry the state between
 * these steps, so both must be fresh before the process executes.
 */
#include "purchases/ui/kvPV391.h"

#include <QPointer>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/PurchaseInvoicingWindowRules.h"
#include "purchases/dmAlbaranesCompras.h"
#include "purchases/kvFacturarCompras.h"
#include "purchases/ui/PurchaseCardSupport.h"

namespace talvo::purchases {

namespace {

const QString k391Notes = QStringLiteral("AlbaranesComprasCab");
const QString k391Lines = QStringLiteral("AlbaranesComprasLin");
const QString k391NumeroFra = QStringLiteral("NumeroFra");
const QString k391FechaFras = QStringLiteral("FechaFras");

} // namespace

TkvPV391::TkvPV391(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryWizard(owner, embedded, master)
{
}

TkvPV391::~TkvPV391() = default;

void TkvPV391::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Facturar Albaranes Compra"));
    HasFinishPage = true;
    ShowTotals = true;
    TfwConnection *connection = SessionConnection;
    m_notes = TfwDataComponent::Create<TdcAlbaranesComprasCab>(this, k391Notes, connection, SessionContext());
    m_lines = TfwDataComponent::Create<TdcAlbaranesComprasLin>(this, k391Lines, connection, SessionContext());
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(m_notes, k391Notes);
    design->SetConnection(connection);
    RunMaker()->SetConnection(connection);
    // Defaults go only into a design without columns; one that already has columns keeps its own
    // columns, filters and order.
    if (design->Cols().Count() == 0) {
        for (const char *f : {"Numero", "Fecha", "ProvAlbaran", "ComNombre", "FormaPago"})
            design->Cols().Add(k391Notes, QString::fromLatin1(f));
        for (const char *f : {"Numero", "Fecha", "Serie", "FrarProveedor"})
            design->Filters().Add(k391Notes, QString::fromLatin1(f));
        design->Order().Add(k391Notes, QStringLiteral("Numero"));
    }
    // The names given here are the keys by which NumeroFra, FechaFras and UserValuesRestored find
    // the two options again.
    FinishOptions()->Add(QStringLiteral("Nº Factura Proveedor"), k391NumeroFra, TfwInputField::vtText);
    FinishOptions()->Add(QStringLiteral("Fecha Factura"), k391FechaFras, TfwInputField::vtDate);

    m_lista = new TfwMemoryDataSet(this);
    m_lista->setObjectName(QStringLiteral("ListaFacturas"));
    m_lista->addFieldDef(QStringLiteral("NumFactura"), dataset::FieldType::String, 15);
    m_lista->addFieldDef(QStringLiteral("NombreProveedor"), dataset::FieldType::String, 50);
    m_lista->CreateTable();
    m_lista->FieldByName(QStringLiteral("NumFactura"))->setDisplayLabel(QStringLiteral("Núm. Factura"));
    m_lista->FieldByName(QStringLiteral("NombreProveedor"))->setDisplayLabel(QStringLiteral("Nombre"));
}

void TkvPV391::UserValuesRestored()
{
    // Number and date belong to one invoice: typed again for every run.
    for (const QString &name : {k391NumeroFra, k391FechaFras})
        if (TfwInputField *field = FinishOptions()->FindField(name))
            field->SetValue(QVariant());
}

QString TkvPV391::NumeroFra() const
{
    return FinishOptions()->ValueOf(k391NumeroFra).toString();
}

QDate TkvPV391::FechaFras() const
{
    const QVariant value = FinishOptions()->ValueOf(k391FechaFras);
    // The option can hold a date-time, a date or text. Text is read as ISO, so "2024-03-05" gives
    // 5 March 2024, and text that does not parse gives an invalid QDate.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    return QDate::fromString(value.toString(), Qt::ISODate);
}

void TkvPV391::BuildQuery()
{
    TfwQueryMaker *run = RunMaker();
    // The run query is closed and emptied first, because everything below is added again and a
    // second search would otherwise pile up sources, filters and columns.
    run->Close();
    run->Clear();
    for (const auto &s : DesignMaker()->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    run->Sources().Add(m_lines, k391Lines);
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    // Accepted notes not yet invoiced.
    run->Filters().Add(k391Notes, QStringLiteral("Estado"))->Expression = QStringLiteral("<2");
    run->Filters().Add(k391Notes, QStringLiteral("Conforme"))->Expression = QStringLiteral("1");
    // The left join keeps notes that have no lines. Company and number must both match, or lines
    // of an equally numbered note of another company would enter the sum.
    run->Joins().Add(k391Notes, QStringLiteral("Empresa;Numero"), k391Lines, QStringLiteral("Empresa;Numero"), jtLeft);
    run->Cols().AddFieldsOf(DesignMaker()->Cols());
    // ProcessSelected reads Numero and FrarProveedor from the rows, so they must be present
    // whatever columns the user chose. Columns already copied from the design are skipped: with
    // the default design Numero and FormaPago exist and the other seven are added.
    for (const char *f : {"Serie", "Numero", "FrarProveedor", "FormaPago", "CtaPago", "RegimenIVA", "NReferencia",
             "Moneda", "GrupoContable"})
        if (!run->Cols().Find(k391Notes, QString::fromLatin1(f)))
            run->Cols().Add(k391Notes, QString::fromLatin1(f));
    // The expression names the lines table by the alias given to the source above, so the two must
    // change together. Lines of 10.00 and 5.50 give one row with 15.50, which RowAmount reads back
    // as "Importe".
    run->Cols()
        .AddExpression(QStringLiteral("Importe"), QStringLiteral("Sum(AlbaranesComprasLin.Importe)"),
            QStringLiteral("Suma Importes"), FilterFieldType::Currency)
        ->Aggregate
        = true;
    run->Order().AddCopiesOf(DesignMaker()->Order());
    run->KeyCols().AssignKeyFields(m_notes);
    run->PrepareQuery(true);
    run->Open();
}

Currency TkvPV391::RowAmount()
{
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q || !q->Active() || q->IsEmpty())
        return Currency();
    dataset::Field *importe = q->FindField(QStringLiteral("Importe"));
    return importe ? importe->AsCurrency() : Currency();
}

void TkvPV391::ShowDetail()
{
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q || !q->Active() || q->IsEmpty())
        return;
    const QVariant key = q->FieldByName(QStringLiteral("Numero"))->Value();
    // In a modal loop the note's number is returned to the caller through the link and the window
    // closes; otherwise the note's card opens.
    if (ModalLoop()) {
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = key;
        CloseWithResult(mrOk);
        return;
    }
    OpenModuleWindow(QStringLiteral("TkvPV302"), key);
}

void TkvPV391::ProcessSelected()
{
    m_selected.clear();
    QList<int> suppliers;
    if (TfwQuery *q = RunMaker()->GetQuery(); q && q->Active()) {
        for (int i = 0; i < Selection()->Count(); ++i) {
            // Visiting the ticked rows moves the query's cursor. Numbers and suppliers are
            // appended in pairs, so both lists have one entry per ticked row.
            q->GotoBookmark(dataset::Bookmark::fromText(Selection()->Items(i)));
            m_selected << q->FieldByName(QStringLiteral("Numero"))->AsString();
            suppliers << q->FieldByName(QStringLiteral("FrarProveedor"))->AsInteger();
        }
    }
    const QString refusal = PurchaseInvoicingRefusal(NumeroFra(), FechaFras(), suppliers);
    if (!refusal.isEmpty()) {
        ShowInformation(refusal);
        // Abort has to leave the method by itself: no return follows, and the invoicing below must
        // not start after a refusal.
        Abort();
    }
    {
        TfwHourglass hourglass;
        TfwStatusText status(QStringLiteral("Iniciando Facturación"));
        Invoice();
        // Only the supplier's invoice number is emptied here; the date stays for a further run
        // until UserValuesRestored clears it.
        if (TfwInputField *field = FinishOptions()->FindField(k391NumeroFra))
            field->SetValue(QVariant());
        ShowFiltersPage();
    }
}

bool TkvPV391::Invoice()
{
    // The process and its callbacks are created once and reused. The callbacks read members of
    // this form, so each run only has to reset those members.
    if (!m_process) {
        m_process = new kvFacturarCompras::TpuFacturar(SessionContext(), this);
        // Every ticked note goes into the first item: one invoice, one transaction.
        m_process->OnNextItem = [this](TfwProcessUnit *, bool &done) {
            // On the first call m_handedOver is false, so done is false and the notes are handed
            // over; on the second it is true and the run ends.
            done = m_handedOver;
            if (!done)
                m_process->Albaranes = m_selected;
            m_handedOver = true;
        };
        m_process->OnItemProcessed = [this](TfwProcessUnit *) {
            m_lista->Append();
            m_lista->FieldByName(QStringLiteral("NumFactura"))->setAsString(m_process->NumFactura);
            m_lista->FieldByName(QStringLiteral("NombreProveedor"))->setAsString(m_process->Nombre);
            m_lista->Post();
        };
    }
    m_process->Albaranes.clear();
    // Left true from the run before, this flag would end the new run at its first call with
    // nothing invoiced.
    m_handedOver = false;
    // Emptied before the checks below, so a run that does not start leaves an empty list, not the
    // previous invoice.
    m_lista->EmptyTable();
    m_process->FechaFra = FechaFras();
    m_process->FraProveedor = NumeroFra();
    if (m_selected.isEmpty() || !m_process->Execute(false))
        return false;
    if (m_lista->RecordCount() > 0) {
        m_lista->First();
        TfwModuleForm *card = CreateModule(QStringLiteral("TkvPV402"));
        card->Link()->KeyValue = m_lista->FieldByName(QStringLiteral("NumFactura"))->AsString();
        // The card compares this value in openedByInvoicing when it closes, to decide about
        // offering to post the new invoice.
        card->Link()->CallerValue = QStringLiteral("Facturando");
        ShowModuleModalOwned(card);
    }
    return true;
}

} // namespace talvo::purchases
