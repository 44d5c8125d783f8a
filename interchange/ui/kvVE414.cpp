/*
 * Lists sales invoices through a query the user can redesign and turns the ticked ones into files,
 * either accounting entries or Factura-e documents. Both windows use the same helpers: the design
 * is laid down at creation, each run query is rebuilt from it with fixed filters added, and the
 * ticked rows are read back as invoice numbers. These numbers go to an exporter that reports its
 * progress in the status bar. When an export returns normally, the window goes back to its filters
 * page and the status bar is emptied.
 */
#include "interchange/ui/kvVE414.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwModuleOpener.h"
#include "interchange/SalesInvoiceExports.h"
#include "sales/dmFacturasVentas.h"
#include "sales/kvAsientoVentas.h"
#include "sales/kvVE415.h"

namespace talvo::interchange {

namespace {

// Option keys: an option is added and read back through the same constant. The invoices name is
// also the component's name and the alias of the query source, so filters and columns are tied to
// it.
const QString kVE414Invoices = QStringLiteral("FacturasVentas");
const QString kVE414Repetir = QStringLiteral("RepetirAsiento");
const QString kVE414Serie = QStringLiteral("Serie");
const QString kVE414Formato = QStringLiteral("Formato");
const QString kVE414Empresa = QStringLiteral("EmpresaDestino");
const QString kVE414Digitos = QStringLiteral("LongCuentaDestino");
const QString kVE414Carpeta = QStringLiteral("CarpetaDestino");
const QString kVE415Carpeta = QStringLiteral("FicheroDestino");
const QString kVE415Firmar = QStringLiteral("Firmar");

// The invoices of the user's view with the states the export takes.
void exportBuildInvoiceQuery(
    TfwModuleQueryWizard &wizard, sales::TdcFacturasVentas *invoices, const QList<std::pair<QString, QString>> &filters)
{
    // The run query is rebuilt from nothing on each call. Without the Clear, the sources and
    // filters of the previous run would pile up under the new ones.
    TfwQueryMaker *run = wizard.RunMaker();
    run->Close();
    run->Clear();
    for (const auto &s : wizard.DesignMaker()->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    // The user's filters come first, then the fixed ones of the window. The fixed ones go into the
    // run query alone, so they do not turn up in the user's design.
    run->Filters().AddCopiesOf(wizard.DesignMaker()->Filters());
    for (const auto &[field, expression] : filters)
        run->Filters().Add(kVE414Invoices, field)->Expression = expression;
    run->Cols().AddFieldsOf(wizard.DesignMaker()->Cols());
    // The ticked rows and the invoice card are read through Numero, so the column is added when
    // the user's view leaves it out.
    if (!run->Cols().Find(kVE414Invoices, QStringLiteral("Numero")))
        run->Cols().Add(kVE414Invoices, QStringLiteral("Numero"));
    run->Order().AddCopiesOf(wizard.DesignMaker()->Order());
    // The key columns come from the invoice component, not from the view, so they do not depend on
    // which columns the user chose.
    run->KeyCols().AssignKeyFields(invoices);
    run->Prepare();
    run->Open();
}

// Puts the invoice source in the design and gives both makers the same connection. The default
// columns, filters and order go in together, and just when the design has no columns: a design
// with a single column keeps its own filters and order, even if these are empty.
void exportDesignInvoiceQuery(
    TfwModuleQueryWizard &wizard, sales::TdcFacturasVentas *invoices, TfwConnection *connection)
{
    TfwQueryMaker *design = wizard.DesignMaker();
    design->Sources().Add(invoices, kVE414Invoices);
    design->SetConnection(connection);
    wizard.RunMaker()->SetConnection(connection);
    if (design->Cols().Count() == 0) {
        for (const char *f : {"Numero", "Fecha", "Cliente", "Nombre", "TotalFactura", "Estado"})
            design->Cols().Add(kVE414Invoices, QString::fromLatin1(f));
        for (const char *f : {"Numero", "Fecha", "Serie", "Cliente"})
            design->Filters().Add(kVE414Invoices, QString::fromLatin1(f));
        design->Order().Add(kVE414Invoices, QStringLiteral("Numero"));
    }
}

// The invoice numbers of the ticked rows, in selection order.
QStringList exportSelectedInvoices(TfwModuleQueryWizard &wizard)
{
    // The selection holds bookmarks as text. Going to each one moves the query's own cursor, which
    // is left on the last ticked row. With no open query the list comes back empty.
    QStringList numbers;
    if (TfwQuery *q = wizard.RunMaker()->GetQuery(); q && q->Active()) {
        for (int i = 0; i < wizard.Selection()->Count(); ++i) {
            q->GotoBookmark(dataset::Bookmark::fromText(wizard.Selection()->Items(i)));
            numbers << q->FieldByName(QStringLiteral("Numero"))->AsString();
        }
    }
    return numbers;
}

// Opens the card of the row under the cursor, whatever is ticked. An unopened or empty query has
// no such row, so nothing happens.
void exportOpenInvoiceCard(TfwModuleQueryWizard &wizard)
{
    TfwQuery *q = wizard.RunMaker()->GetQuery();
    if (!q || !q->Active() || q->IsEmpty())
        return;
    OpenModuleWindow(QStringLiteral("TkvVE402"), q->FieldByName(QStringLiteral("Numero"))->Value());
}

} // namespace

TkvVE414::TkvVE414(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryWizard(owner, embedded, master)
{
}

// Nothing to delete by hand: the connection, the invoice component and the posting are created
// with this window as their owner.
TkvVE414::~TkvVE414() = default;

// The connection is opened first because the invoice component and both query makers are given it.
// This window works on a connection of its own, while TkvVE415 uses the session's.
void TkvVE414::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Exportar Asiento Facturas Ventas"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_invoices
        = TfwDataComponent::Create<sales::TdcFacturasVentas>(this, kVE414Invoices, m_connection, SessionContext());
    exportDesignInvoiceQuery(*this, m_invoices, m_connection);

    Options()->Add(QStringLiteral("Repetir Asiento"), kVE414Repetir, TfwInputField::vtBoolean)->SetValue(false);
    // The value of a list option is the item's index: 0 is A and 1 is B. The export receives that
    // number, so inserting or reordering items changes what it is told.
    TfwInputField *serie = Options()->Add(QStringLiteral("Serie Contable"), kVE414Serie, TfwInputField::vtList);
    serie->GetItems() << QStringLiteral("A") << QStringLiteral("B");
    serie->SetValue(0);
    // Also passed on as an index: 0 for LDG 6.x, 1 for A3.
    TfwInputField *formato = Options()->Add(QStringLiteral("Formato"), kVE414Formato, TfwInputField::vtList);
    formato->GetItems() << QStringLiteral("LDG 6.x") << QStringLiteral("A3");
    formato->SetValue(0);
    Options()->Add(QStringLiteral("Nº Empresa Destino"), kVE414Empresa, TfwInputField::vtText);
    TfwInputField *digitos
        = Options()->Add(QStringLiteral("Dígitos Cuenta Destino"), kVE414Digitos, TfwInputField::vtInteger);
    digitos->GetItems() << QStringLiteral("8") << QStringLiteral("9") << QStringLiteral("10") << QStringLiteral("11")
                        << QStringLiteral("12");
    TfwInputField *carpeta = Options()->Add(QStringLiteral("Carpeta Destino"), kVE414Carpeta, TfwInputField::vtText);
    carpeta->OnButtonClick = [](TfwInputField &field) {
        const QString chosen = BrowseForFolder();
        // An empty answer from the folder dialog leaves the present folder in place.
        if (!chosen.isEmpty())
            field.SetValue(chosen);
    };
}

void TkvVE414::UserValuesRestored()
{
    // A tick kept from an earlier session would otherwise decide, unnoticed, which invoice states
    // BuildQuery lists.
    Options()->FindField(kVE414Repetir)->SetValue(false);
}

void TkvVE414::BuildQuery()
{
    // The states are fixed when the list is built. Changing the option afterwards does not alter
    // the rows already listed, while ExportSelected reads the option anew.
    exportBuildInvoiceQuery(
        *this, m_invoices, {{QStringLiteral("Estado"), EntryExportStates(Options()->ValueOf(kVE414Repetir).toBool())}});
}

void TkvVE414::ShowDetail()
{
    exportOpenInvoiceCard(*this);
}

void TkvVE414::ProcessSelected()
{
    ExportSelected(exportSelectedInvoices(*this));
}

// Takes the numbers as a parameter, so it does not depend on the ticks; all the other settings are
// read from the options at this moment.
void TkvVE414::ExportSelected(const QStringList &numbers)
{
    TEntryExportOptions options;
    options.RepetirAsiento = Options()->ValueOf(kVE414Repetir).toBool();
    options.Serie = Options()->ValueOf(kVE414Serie).toInt();
    options.Formato = Options()->ValueOf(kVE414Formato).toInt();
    options.EmpresaDestino = Options()->ValueOf(kVE414Empresa).toString();
    options.LongCuentaDestino = Options()->ValueOf(kVE414Digitos).toInt();
    options.CarpetaDestino = Options()->ValueOf(kVE414Carpeta).toString();
    // Created at the first export and kept for the following ones. It shares this window's
    // connection.
    if (!m_posting)
        m_posting = new kvAsientoVentas::TpuAsiento(this, *m_connection, SessionContext());
    QString file;
    {
        // The block ends the hourglass and the status text before the message appears, and also
        // when the export throws. In that case the message and the change of page are skipped.
        TfwHourglass hourglass;
        TfwStatusText status(QStringLiteral("Creando Asientos"));
        file = ExportInvoiceEntries(
            *m_posting, options, numbers, [](const QString &text) { TfwModuleStatusBar::Instance().ShowStatus(text); });
    }
    ShowInformation(QStringLiteral("Asiento Generado en el fichero: ") + file);
    ShowFiltersPage();
    // Removes the last progress text the callback left in the status bar.
    TfwModuleStatusBar::Instance().ShowStatus(QString());
}

// ---- TkvVE415

TkvVE415::TkvVE415(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryWizard(owner, embedded, master)
{
}

// Works on the session's connection, so there is none to create or open here.
void TkvVE415::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Generar Factura-e"));
    TfwConnection *connection = SessionConnection;
    m_invoices = TfwDataComponent::Create<sales::TdcFacturasVentas>(this, kVE414Invoices, connection, SessionContext());
    exportDesignInvoiceQuery(*this, m_invoices, connection);

    TfwInputField *carpeta = Options()->Add(QStringLiteral("Carpeta Destino"), kVE415Carpeta, TfwInputField::vtText);
    carpeta->SetValue(GetMyDocumentsFolder());
    carpeta->OnButtonClick = [](TfwInputField &field) {
        const QString chosen = BrowseForFolder();
        if (!chosen.isEmpty())
            field.SetValue(chosen);
    };
    Options()->Add(QStringLiteral("Firmar Digitalmente"), kVE415Firmar, TfwInputField::vtBoolean)->SetValue(true);
}

void TkvVE415::BuildQuery()
{
    // Both conditions are set on the invoice source: the state and the kind of electronic invoice.
    // They join the user's own filters in the run query.
    exportBuildInvoiceQuery(*this, m_invoices,
        {{QStringLiteral("Estado"), kFacturaeStates}, {QStringLiteral("eFacturaTipo"), kFacturaeKind}});
}

void TkvVE415::ShowDetail()
{
    exportOpenInvoiceCard(*this);
}

void TkvVE415::ProcessSelected()
{
    // Read once, so the folder named in the final message is the one the exporter was given.
    const QString folder = Options()->ValueOf(kVE415Carpeta).toString();
    bool written = false;
    {
        TfwHourglass hourglass;
        TfwStatusText status(QStringLiteral("Creando Fichero"));
        // The exporter lives for this run alone and gets its folder, invoices, signing choice and
        // status callback before Execute. The hourglass and status text outlive it, because they
        // are declared first.
        sales::TkvVE415_E exporter(*SessionConnection, SessionContext());
        exporter.Folder = folder;
        exporter.Invoices = exportSelectedInvoices(*this);
        exporter.SetSign(Options()->ValueOf(kVE415Firmar).toBool());
        exporter.OnStatus = [](const QString &text) { TfwModuleStatusBar::Instance().ShowStatus(text); };
        written = exporter.Execute();
    }
    // A false result from Execute drops the success message, but the window still goes back to its
    // filters page.
    if (written)
        ShowInformation(QStringLiteral("Las Facturas-e se han generado en ") + folder);
    ShowFiltersPage();
    TfwModuleStatusBar::Instance().ShowStatus(QString());
}

} // namespace talvo::interchange
