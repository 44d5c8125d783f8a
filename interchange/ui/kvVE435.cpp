/*
 * Lists invoices in a query wizard, lets the user tick some and hands them to an EDI send, in two
 * variants over one base class. The base opens the window's connection and creates the invoice
 * component, so each derived mfOnCreate calls the base version before it uses either. BuildQuery
 * checks the folder lock, then fills and opens the run maker's query. ProcessSelected moves that
 * same query to the ticked rows, collects what the send needs, and ends with the print question
 * and the filters page. The options are read again at each use and not stored.
 */
#include "interchange/ui/kvVE435.h"

#include <optional>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmFormasPago.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/sql/SqlSession.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/dmFacturasVentas.h"
#include "treasury/dmEfectos.h"

namespace talvo {

namespace {

// These table names serve both as component names and as the source names that joins, filters and
// columns refer to, so the two uses have to stay on the same constant.
const QString kEdiInvoices = QStringLiteral("FacturasVentas");
const QString kEdiInvoiceNotes = QStringLiteral("FacturasVentasAlba");
const QString kEdiNotes = QStringLiteral("AlbaranesVentasCab");
const QString kEdiBills = QStringLiteral("Efectos");
const QString kEdiPayments = QStringLiteral("FormasPago");
const QString kEdiOnlyPending = QStringLiteral("SoloPendientes");
const QString kEdiFolder = QStringLiteral("FicheroDestino");
const QString kEdiPeriod = QStringLiteral("PeriodoRelacion");
const QString kEdiPoint = QStringLiteral("EAN_POperacional");
const QString kEdiPeriodCaption = QStringLiteral("Periodo Relación");
const QString kEdiPointCaption = QStringLiteral("P. Operacional");

// Gives empty text for a column the query lacks, so a column left out of BuildQuery reaches the
// send as an empty value and not as an error.
QString ediFieldText(TfwQuery *q, const char *name)
{
    const dataset::Field *field = q->FindField(QLatin1String(name));
    return field ? field->AsString() : QString();
}

} // namespace

// ---------------------------------------------------------------------------

void TkvEDIInvoiceWizard::mfOnCreate()
{
    TfwModuleQueryWizard::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_invoices = TfwDataComponent::Create<sales::TdcFacturasVentas>(this, kEdiInvoices, m_connection, SessionContext());
    DesignMaker()->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
}

QString TkvEDIInvoiceWizard::Folder() const
{
    return Options()->ValueOf(kEdiFolder).toString().trimmed();
}

bool TkvEDIInvoiceWizard::OnlyPending() const
{
    return Options()->ValueOf(kEdiOnlyPending).toBool();
}

// EDIOutputLocked both decides and words the warning. BuildQuery calls this before it clears the
// run maker, so a locked folder leaves the previous query as it was.
void TkvEDIInvoiceWizard::StopWhenLocked() const
{
    QString warning;
    if (EDIOutputLocked(Folder(), &warning)) {
        ShowWarning(warning);
        Abort();
    }
}

// Reads the row on which the run query stands; a loop over the selection has to move to the
// bookmark first.
QString TkvEDIInvoiceWizard::invoiceOfRow() const
{
    return ediFieldText(RunMaker()->GetQuery(), "Numero");
}

void TkvEDIInvoiceWizard::OfferPrint(const QString &folder, const QString &caption)
{
    TfwRuleNote note;
    note.Kind = TfwRuleKind::Question;
    note.Text = QStringLiteral("Ficheros Generados en Carpeta: ") + folder;
    note.Options = {QStringLiteral("&Imprimir"), QStringLiteral("&No Imprimir")};
    note.DefaultAnswer = 0;
    note.CancelAnswer = -1;
    note.Look = TfwRuleLook::Information;
    note.Caption = caption;
    // The answer is the option's position in the list: 0 is "&Imprimir". Cancelling gives -1 and,
    // like answer 1, goes on without printing.
    if (AskNote(Ask, note) == 0)
        GridPanel()->PrintGrid();
}

// The list has two roles. Opened modally or as a lookup, it hands the current invoice number back
// as its result and closes; otherwise it opens a module window on that number. Without an open
// query or without rows there is no number to pass, so nothing happens.
void TkvEDIInvoiceWizard::ShowDetail()
{
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q->Active() || q->IsEmpty())
        return;
    if (ModalLoop() || Link()->Mode() == QLatin1String("LOOKUP")) {
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = invoiceOfRow();
        CloseWithResult(mrOk);
        return;
    }
    OpenModuleWindow(QStringLiteral("TkvVE402"), invoiceOfRow());
}

// Adds the inputs both windows begin and end with around `middle`.
static void addEdiOptions(TfwInputFields *options, const std::function<void()> &middle)
{
    options->Add(QStringLiteral("Solo Pendientes"), kEdiOnlyPending, TfwInputField::vtBoolean)->SetValue(true);
    if (middle)
        middle();
    TfwInputField *folder = options->Add(QStringLiteral("Carpeta Destino"), kEdiFolder, TfwInputField::vtText);
    folder->SetValue(QStringLiteral("EDI"));
    folder->OnButtonClick = [](TfwInputField &field) {
        const QString chosen = BrowseForFolder();
        // An empty result means no folder was chosen; the text already in the field then stays.
        if (!chosen.isEmpty())
            field.SetValue(chosen);
    };
}

// ---------------------------------------------------------------------------
// "EDI: Envio de Facturas"

void TkvVE435::mfOnCreate()
{
    TkvEDIInvoiceWizard::mfOnCreate();
    SetModuleCaption(QStringLiteral("EDI: Envio de Facturas"));
    DesignMaker()->Sources().Add(m_invoices, kEdiInvoices);
    // Defaults are for a design without columns. One that already has some keeps its filters and
    // order too, because this single test covers all three.
    if (DesignMaker()->Cols().Count() == 0) {
        for (const char *f : {"Numero", "Fecha", "Cliente", "Nombre", "TotalFactura", "EDIFechaEnvio"})
            DesignMaker()->Cols().Add(kEdiInvoices, QString::fromLatin1(f));
        for (const char *f : {"Numero", "Fecha", "Cliente"})
            DesignMaker()->Filters().Add(kEdiInvoices, QString::fromLatin1(f));
        DesignMaker()->Order().Add(kEdiInvoices, QStringLiteral("Numero"));
    }
    addEdiOptions(Options(), {});
}

// Rebuilds the run query from the design maker, so the design's columns, filters and order carry
// over and the fixed parts are added here. Clear comes first, as a second listing would otherwise
// add to the sources and filters of the first.
void TkvVE435::BuildQuery()
{
    StopWhenLocked();
    TfwQueryMaker *run = RunMaker();
    run->Clear();
    run->Sources().Add(m_invoices, kEdiInvoices);
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    if (OnlyPending())
        run->Filters().Add(kEdiInvoices, QStringLiteral("EDIFechaEnvio"))->Expression = QStringLiteral("NULO");
    run->Cols().AddFieldsOf(DesignMaker()->Cols());
    // invoiceOfRow reads Numero by name. Without this column the send would get empty numbers; the
    // Find test keeps it from being added twice.
    if (!run->Cols().Find(kEdiInvoices, QStringLiteral("Numero")))
        run->Cols().Add(kEdiInvoices, QStringLiteral("Numero"));
    run->Order().AddCopiesOf(DesignMaker()->Order());
    run->KeyCols().AssignKeyFields(m_invoices);
    run->Prepare();
    run->Open();
}

// Turns the ticked rows into invoice numbers, in the order of the selection, and sends them in one
// call. `written` is declared outside the inner block because the print question needs it after
// the send.
void TkvVE435::ProcessSelected()
{
    QString written;
    {
        // Both objects end with the inner block, so the hourglass and status text are gone before
        // the question appears; an exception from the send ends them as well.
        TfwHourglass hourglass;
        TfwStatusText status(QStringLiteral("Creando Fichero"));
        QStringList invoices;
        TfwQuery *q = RunMaker()->GetQuery();
        for (int i = 0; i < Selection()->Count(); ++i) {
            // Moving the query to the bookmark makes invoiceOfRow read the ticked row and not the
            // one that happened to be current.
            q->GotoBookmark(dataset::Bookmark::fromText(Selection()->Items(i)));
            invoices << invoiceOfRow();
        }
        TEDIInvoiceSend send(*m_connection, SessionContext());
        std::optional<TfwStatusText> invoice;
        send.Status = [&invoice](const QString &text) {
            // The previous step's text is destroyed before the next is constructed, so at most one
            // exists beside the general "Creando Fichero".
            invoice.reset();
            invoice.emplace(text);
        };
        send.Send(invoices, Folder(), written);
    }
    OfferPrint(written, QString());
    ShowFiltersPage();
}

void TkvVE435::BeforePrintGrid()
{
    GridPanel()->TitleLines() = {QStringLiteral("EDI Envio Facturas")};
}

// ---------------------------------------------------------------------------
// "EDI: Relación de Facturas"

void TkvVE431::mfOnCreate()
{
    TkvEDIInvoiceWizard::mfOnCreate();
    SetModuleCaption(QStringLiteral("EDI: Relación de Facturas"));
    m_invoiceNotes = TfwDataComponent::Create<sales::TdcFacturasVentasAlba>(
        this, kEdiInvoiceNotes, m_connection, SessionContext());
    m_notes = TfwDataComponent::Create<sales::TdcAlbaranesVentasCab>(this, kEdiNotes, m_connection, SessionContext());
    m_bills = TfwDataComponent::Create<TdcEfectos>(this, kEdiBills, m_connection, SessionContext());
    m_payments = TfwDataComponent::Create<TdcFormasPago>(this, kEdiPayments, m_connection, SessionContext());
    DesignMaker()->Sources().Add(m_invoices, kEdiInvoices);
    // The callback runs during addEdiOptions, which puts these two inputs after "Solo Pendientes"
    // and before "Carpeta Destino".
    addEdiOptions(Options(), [this] {
        TfwInputField *period = Options()->Add(kEdiPeriodCaption, kEdiPeriod, TfwInputField::vtText);
        period->SetFilterKind(TfwInputField::fkDateFilter);
        TfwInputField *point = Options()->Add(kEdiPointCaption, kEdiPoint, TfwInputField::vtText);
        point->SetLookupClass(QStringLiteral("TluPuntosOperacionales"));
    });
}

QString TkvVE431::Period() const
{
    return Options()->ValueOf(kEdiPeriod).toString().trimmed();
}

QString TkvVE431::OperationalPoint() const
{
    return Options()->ValueOf(kEdiPoint).toString().trimmed();
}

// Copies nothing from the design maker: sources, joins and columns are fixed, and only the options
// vary the conditions. The lock and the two relation filters are checked before the run maker is
// cleared.
void TkvVE431::BuildQuery()
{
    StopWhenLocked();
    CheckRelationFilters(Period(), OperationalPoint());
    TfwQueryMaker *run = RunMaker();
    run->Clear();
    run->Sources().Add(m_invoices, kEdiInvoices);
    run->Sources().Add(m_notes, kEdiNotes);
    run->Sources().Add(m_bills, kEdiBills);
    run->Sources().Add(m_payments, kEdiPayments);
    // Left joins keep an invoice that has no delivery note, bill or payment method; the columns of
    // those tables are then null. A note is reached in two steps: invoice 100 finds its link row
    // by Numero, and that row's NumAlbaran, say 7, finds note 7.
    run->Joins().Add(
        kEdiInvoices, QStringLiteral("Empresa;Numero"), kEdiInvoiceNotes, QStringLiteral("Empresa;Numero"), jtLeft);
    run->Joins().Add(
        kEdiInvoiceNotes, QStringLiteral("Empresa;NumAlbaran"), kEdiNotes, QStringLiteral("Empresa;Numero"), jtLeft);
    run->Joins().Add(
        kEdiInvoices, QStringLiteral("Empresa;Numero"), kEdiBills, QStringLiteral("Empresa;Factura"), jtLeft);
    run->Joins().Add(
        kEdiInvoices, QStringLiteral("Empresa;FormaPago"), kEdiPayments, QStringLiteral("Empresa;Codigo"), jtLeft);
    run->Filters().Add(kEdiInvoices, QStringLiteral("Estado"))->Expression = QStringLiteral("2|1|3");
    run->Filters().Add(kEdiInvoices, QStringLiteral("Fecha"))->Expression = Period();
    // Pending is judged by EDINumRelacion here but by EDIFechaEnvio in the other window, so one
    // send does not by this filter hide an invoice from the other.
    if (OnlyPending())
        run->Filters().Add(kEdiInvoices, QStringLiteral("EDINumRelacion"))->Expression = QStringLiteral("NULO");
    // NULO is needed beside 0: an invoice without a bill has a null Cartera after the left join
    // and would otherwise drop out.
    run->Filters().Add(kEdiBills, QStringLiteral("Cartera"))->Expression = QStringLiteral("0|NULO");
    // ProcessSelected reads these five columns by name, so a change here has to be matched there.
    run->Cols().Add(kEdiInvoices, QStringLiteral("Numero"));
    run->Cols().Add(kEdiBills, QStringLiteral("FechaVto"));
    run->Cols().Add(kEdiNotes, QStringLiteral("EnvCodigo"));
    run->Cols().Add(kEdiNotes, QStringLiteral("CentralCompras"));
    run->Cols().Add(kEdiPayments, QStringLiteral("EquivalenciaEDI"));
    run->Order().Add(kEdiInvoices, QStringLiteral("Numero"));
    run->KeyCols().AssignKeyFields(m_invoices);
    run->Prepare();
    run->Open();
}

void TkvVE431::ProcessSelected()
{
    QString written;
    {
        TfwHourglass hourglass;
        TfwStatusText status(QStringLiteral("Creando Fichero"));
        QList<TEDIRelationRow> rows;
        TfwQuery *q = RunMaker()->GetQuery();
        for (int i = 0; i < Selection()->Count(); ++i) {
            q->GotoBookmark(dataset::Bookmark::fromText(Selection()->Items(i)));
            const dataset::Field *due = q->FindField(QStringLiteral("FechaVto"));
            // A null due date becomes an invalid QDate. The values are matched to the members of
            // TEDIRelationRow by position, so swapping two of the texts would still compile and
            // send them in each other's place.
            rows.append({invoiceOfRow(), due && !due->IsNull() ? due->AsDateTime().date() : QDate(),
                ediFieldText(q, "EnvCodigo"), ediFieldText(q, "CentralCompras"), ediFieldText(q, "EquivalenciaEDI")});
        }
        TEDIInvoiceRelation relation(*m_connection, SessionContext());
        std::optional<TfwStatusText> invoice;
        relation.Status = [&invoice](const QString &text) {
            invoice.reset();
            invoice.emplace(text);
        };
        // Kept in a member because BeforePrintGrid needs the number if the user chooses to print.
        // For relation 12 the question's caption reads "Relación de Facturas: 12".
        m_relation = relation.Send(rows, Period(), OperationalPoint(), Folder(), written);
    }
    OfferPrint(written, QStringLiteral("Relación de Facturas: ") + QString::number(m_relation));
    ShowFiltersPage();
}

// The number comes from the last send, while period and point are read from the options at the
// moment of printing.
void TkvVE431::BeforePrintGrid()
{
    const QString description
        = EDIOperationalPointDescription(*m_connection, m_invoices->Company(), OperationalPoint());
    GridPanel()->TitleLines() = {QStringLiteral("Nº Relación: ") + QString::number(m_relation),
        kEdiPeriodCaption + QStringLiteral(": ") + Period(),
        kEdiPointCaption + QStringLiteral(": ") + OperationalPoint() + u' ' + description};
}

} // namespace talvo
