/*
 * Turns ticked delivery notes into invoices and then lets the user work on the resulting batch.
 * The wizard builds its query from the user's design, RunInvoicing copies the ticked rows out of
 * it, and TInvoicingGroups feeds them group by group to the invoicing process, which reports each
 * invoice back as a row of an in-memory list. After the commit that list gets its final numbers
 * and goes to the second window, which walks it to print, export, post or roll back. Both windows
 * work on that one list, and its Estado column records what was done to each invoice.
 */
#include "sales/ui/kvVE391.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>

#include "accounting/kvLDGAsiento.h"
#include "accounting/PostedEntries.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPageReports.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/InvoicingWizardRules.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/kvAsientoVentas.h"
#include "sales/kvFacturarVentas.h"
#include "sales/kvVE410.h"
#include "sales/kvVE415.h"
#include "sales/ui/SalesModalWindows.h"
#include "sales/ui/kvVE402.h"
#include "sales/ui/kvVE402I.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::sales {

namespace {

// These names serve as component names and as source aliases. The Sum expressions in BuildQuery
// spell the AlbaranesVentasLin alias out as text, so a change here has to be made there too.
const QString k391Notes = QStringLiteral("AlbaranesVentasCab");
const QString k391Customers = QStringLiteral("Clientes");
const QString k391Lines = QStringLiteral("AlbaranesVentasLin");
const QString k391FechaFras = QStringLiteral("FechaFras");
const QString k391Observaciones = QStringLiteral("Observaciones");
const QString k391Formato = QStringLiteral("Formato");
// Compared as a whole with TipoEFactura: a row goes to the Factura-e export only when its text is
// exactly this.
const QString k391FacturaE = QStringLiteral("Factura-e 3.2");

// A column the dataset lacks reads as empty text. A grouping column dropped from BuildQuery would
// therefore raise no error here; the notes would just look alike in it.
QString fieldText(dataset::DataSet *ds, const char *name)
{
    dataset::Field *f = ds->FindField(QString::fromLatin1(name));
    return f ? f->AsString() : QString();
}

// Reads a missing column as 0, with the same consequence for grouping as in fieldText.
int fieldNumber(dataset::DataSet *ds, const char *name)
{
    dataset::Field *f = ds->FindField(QString::fromLatin1(name));
    return f ? f->AsInteger() : 0;
}

// Only writes the value: the caller puts the row in edit or append state before and posts it
// after.
void setFieldText(dataset::DataSet *ds, const char *name, const QString &value)
{
    ds->FieldByName(QString::fromLatin1(name))->setAsString(value);
}

} // namespace

// ---- TkvVE391

TkvVE391::TkvVE391(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryWizard(owner, embedded, master)
{
}

// Defined here because the header only forward-declares TInvoicingGroups, and the unique_ptr needs
// the complete type to destroy it.
TkvVE391::~TkvVE391() = default;

void TkvVE391::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Facturar Albaranes"));
    HasFinishPage = true;
    ShowTotals = true;
    TfwConnection *connection = SessionConnection;
    m_notes = TfwDataComponent::Create<TdcAlbaranesVentasCab>(this, k391Notes, connection, SessionContext());
    m_customers = TfwDataComponent::Create<TdcClientes>(this, k391Customers, connection, SessionContext());
    // The lines are not a source of the design; BuildQuery adds them to the run query itself, for
    // the sums.
    m_lines = TfwDataComponent::Create<TdcAlbaranesVentasLin>(this, k391Lines, connection, SessionContext());
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(m_notes, k391Notes);
    design->Sources().Add(m_customers, k391Customers);
    design->SetConnection(connection);
    RunMaker()->SetConnection(connection);
    // The default columns, filters and order go in together, and only when the design has no
    // columns yet, so a design that is already there is not added to.
    if (design->Cols().Count() == 0) {
        for (const char *f : {"Numero", "Fecha", "FraCliente", "VenNombre", "FormaPago"})
            design->Cols().Add(k391Notes, QString::fromLatin1(f));
        for (const char *f : {"Numero", "Fecha", "Serie", "FraCliente", "VenCliente"})
            design->Filters().Add(k391Notes, QString::fromLatin1(f));
        design->Order().Add(k391Notes, QStringLiteral("Numero"));
    }
    FinishOptions()
        ->Add(QStringLiteral("Fecha Facturas"), k391FechaFras, TfwInputField::vtDate)
        ->SetValue(QDate::currentDate());
    FinishOptions()->Add(QStringLiteral("Observaciones"), k391Observaciones, TfwInputField::vtText);
    FinishOptions()
        ->Add(QStringLiteral("Formato Impresión"), k391Formato, TfwInputField::vtText)
        ->SetLookupClass(QStringLiteral("TluFormatosDocumentosCab"));

    // Belongs to the wizard and serves every run: RunInvoicing empties it and refills it, and the
    // results window only borrows it.
    m_lista = new TfwMemoryDataSet(this);
    m_lista->setObjectName(QStringLiteral("ListaFacturas"));
    const struct {
        const char *name;
        int size;
        const char *label;
    } columns[] = {{"NumFactura", 15, "Nº Factura"}, {"NombreCliente", 50, "Nombre"},
        {"TipoEFactura", 15, "Tipo eFactura"}, {"eMail", 50, "eMail"}, {"Estado", 50, "Estado"},
        {"Idioma", 12, "Idioma Cliente"}, {"Formato", 15, "Formato Impresión"}};
    for (const auto &c : columns)
        m_lista->addFieldDef(QString::fromLatin1(c.name), dataset::FieldType::String, c.size);
    m_lista->CreateTable();
    // The names are plain ASCII, but labels such as "Nº Factura" are not, hence fromUtf8 here and
    // fromLatin1 for the names.
    for (const auto &c : columns)
        m_lista->FieldByName(QString::fromLatin1(c.name))->setDisplayLabel(QString::fromUtf8(c.label));
}

QDate TkvVE391::InvoiceDate() const
{
    return FinishOptionDate(k391FechaFras);
}

// Composes the run query anew from the design's sources, filters, columns and order, and adds what
// invoicing needs whatever the user designed: the lines, the fixed conditions, the grouping
// columns and the sums.
void TkvVE391::BuildQuery()
{
    TfwQueryMaker *run = RunMaker();
    // Everything below appends to the maker, so it has to start empty or a second build would add
    // to the first one's sources, filters and joins.
    run->Close();
    run->Clear();
    for (const auto &s : DesignMaker()->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    run->Sources().Add(m_lines, k391Lines);
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    // Notes neither invoiced nor in history, and accepted.
    run->Filters().Add(k391Notes, QStringLiteral("Estado"))->Expression = QStringLiteral("<2");
    run->Filters().Add(k391Notes, QStringLiteral("Conforme"))->Expression = QStringLiteral("1");
    // Left joins keep a note in the result even when its customer or its lines are not found.
    run->Joins().Add(k391Notes, QStringLiteral("VenCliente"), k391Customers, QStringLiteral("Codigo"), jtLeft);
    run->Joins().Add(k391Notes, QStringLiteral("Empresa;Numero"), k391Lines, QStringLiteral("Empresa;Numero"), jtLeft);
    run->Cols().AddFieldsOf(DesignMaker()->Cols());
    // What grouping the notes into invoices reads.
    for (const char *f : {"Serie", "Numero", "FraCliente", "FormaPago", "CtaPago", "RegimenIVA", "AgrupaAlbaranes",
             "EnvCodigo", "Moneda", "GrupoContable", "Proyecto", "PreciosConIVAIncluido", "TipoIRPF"})
        if (!run->Cols().Find(k391Notes, QString::fromLatin1(f)))
            run->Cols().Add(k391Notes, QString::fromLatin1(f));
    // The join with the lines gives a row per line, so the amounts have to be summed: lines of 10,
    // 20 and 30 give the note an Importe of 60.
    run->Cols()
        .AddExpression(QStringLiteral("Importe"), QStringLiteral("Sum(AlbaranesVentasLin.Importe)"),
            QStringLiteral("Suma Importes"), FilterFieldType::Currency)
        ->Aggregate
        = true;
    run->Cols()
        .AddExpression(QStringLiteral("ImporteSuplidos"), QStringLiteral("Sum(AlbaranesVentasLin.ImporteSuplidos)"),
            QStringLiteral("Suma Suplidos"), FilterFieldType::Currency)
        ->Aggregate
        = true;
    run->Order().AddCopiesOf(DesignMaker()->Order());
    run->KeyCols().AssignKeyFields(m_notes);
    run->PrepareQuery(true);
    run->Open();
}

// Adds both sums of the current row: an Importe of 100 and an ImporteSuplidos of 20 give 120. A
// query that is absent, closed or empty gives the default amount, and a column that is not found
// is left out of the sum.
Currency TkvVE391::RowAmount()
{
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q || !q->Active() || q->IsEmpty())
        return Currency();
    Currency total;
    for (const char *name : {"Importe", "ImporteSuplidos"})
        if (dataset::Field *f = q->FindField(QString::fromLatin1(name)))
            total += f->AsCurrency();
    return total;
}

void TkvVE391::ShowDetail()
{
    ReturnOrOpenCurrentRow(QStringLiteral("Numero"), QStringLiteral("TkvVE302"));
}

// The date is dealt with before the hourglass and the status text go up, and the inner block takes
// both down before the page changes. The filters page comes back whether RunInvoicing returns true
// or false.
void TkvVE391::ProcessSelected()
{
    ConfirmInvoiceDate(InvoiceDate(), WindowAsk());
    {
        TfwHourglass hourglass;
        TfwStatusText status(QStringLiteral("Iniciando Facturación"));
        RunInvoicing();
    }
    ShowFiltersPage();
}

// Returns false when no row was ticked or the process did not commit, and then no window opens.
// The list of the previous run has been emptied by that time in either case.
bool TkvVE391::RunInvoicing()
{
    // The process is made once and kept for later runs. Its callbacks read m_groups when they are
    // called, so each run can bring new groups without wiring them again.
    if (!m_process) {
        m_process = new kvFacturarVentas::TpuFacturar(SessionContext(), this);
        // Each item is one group of notes: NextGroup puts them into Albaranes, and when it returns
        // false, or there are no groups, the run is done.
        m_process->OnNextItem
            = [this](TfwProcessUnit *, bool &done) { done = !m_groups || !m_groups->NextGroup(m_process->Albaranes); };
        m_process->OnItemProcessed = [this](TfwProcessUnit *) { invoiceCreated(); };
        // Because of this, the numbers invoiceCreated stores are not the final ones and have to go
        // through FinalNumber after the commit.
        m_process->NumbersAtCommit = true;
        // With the company's automatic posting on, each invoice is posted
        // in the run's transaction.
        m_process->Contabilizar = true;
    }
    m_lista->EmptyTable();
    // Date and remarks are read again on each run, since the process object outlives the run and
    // the user can change both in between.
    m_process->FechaFactura = InvoiceDate();
    m_process->Observaciones = FinishOptions()->ValueOf(k391Observaciones).toString();

    // The values are copied out of the query before the process starts, so the grouping does not
    // depend on where the query's cursor stands.
    QList<TInvoicingRow> rows;
    if (TfwQuery *q = RunMaker()->GetQuery(); q && q->Active()) {
        // The selection holds bookmarks as text. Moving the query to each one makes the field
        // reads below refer to that ticked note.
        for (int i = 0; i < Selection()->Count(); ++i) {
            q->GotoBookmark(dataset::Bookmark::fromText(Selection()->Items(i)));
            rows << TInvoicingRow {.Serie = fieldNumber(q, "Serie"),
                .FraCliente = fieldNumber(q, "FraCliente"),
                .FormaPago = fieldText(q, "FormaPago"),
                .CtaPago = fieldText(q, "CtaPago"),
                .RegimenIVA = fieldNumber(q, "RegimenIVA"),
                .Moneda = fieldText(q, "Moneda"),
                .AgrupaAlbaranes = fieldNumber(q, "AgrupaAlbaranes"),
                .GrupoContable = fieldText(q, "GrupoContable"),
                .Proyecto = fieldText(q, "Proyecto"),
                .PreciosConIVAIncluido = fieldNumber(q, "PreciosConIVAIncluido"),
                .TipoIRPF = fieldText(q, "TipoIRPF"),
                .EnvCodigo = fieldText(q, "EnvCodigo"),
                .Numero = fieldText(q, "Numero")};
        }
    }
    // With nothing ticked, or the query closed, the run ends here and the process is not started.
    if (rows.isEmpty())
        return false;
    m_groups
        = std::make_unique<TInvoicingGroups>(rows, kvRegistroEmpresaActiva().FacturacionAgrupaAlbaranesPorProyecto);
    const bool committed = m_process->Execute(false);
    // The groups are needed only during Execute. They are dropped before the result is tested, so
    // a run that did not commit leaves none behind either.
    m_groups.reset();
    if (!committed)
        return false;
    // The list was made while the invoices had their provisional numbers.
    for (m_lista->First(); !m_lista->Eof(); m_lista->Next()) {
        m_lista->Edit();
        setFieldText(m_lista, "NumFactura", m_process->FinalNumber(fieldText(m_lista, "NumFactura")));
        m_lista->Post();
    }
    // The loop above left the list at its end; the window should open on the first invoice.
    m_lista->First();
    QPointer<TfwModuleForm> form = CreateModule(QStringLiteral("TkvVE391A"));
    // The list has to be set before the window is shown: SetList binds the grid to it and switches
    // "Contabilizar" off when the run has already posted the invoices.
    if (auto *window = qobject_cast<TkvVE391A *>(form.data()))
        window->SetList(m_lista, m_process->PostsInvoices());
    // A modal child of the main window: it blocks this wizard only, and the
    // windows it opens (print options, previews, the draft check) are its
    // own modal children.
    ShowModuleModalOwned(form);
    return true;
}

// Runs after each invoice, while the process still holds that invoice's data. Estado is not filled
// in, and CanClose takes an empty Estado to mean that nothing was done with the invoice yet.
void TkvVE391::invoiceCreated()
{
    // A format chosen on the finish page applies to every invoice of the run. Left empty or blank,
    // each invoice keeps the format the process gives for it.
    const QString chosen = FinishOptions()->ValueOf(k391Formato).toString().trimmed();
    m_lista->Append();
    setFieldText(m_lista, "NumFactura", m_process->NumFactura);
    setFieldText(m_lista, "NombreCliente", m_process->Nombre);
    setFieldText(m_lista, "TipoEFactura", m_process->TipoEFactura);
    setFieldText(m_lista, "eMail", m_process->EMail);
    setFieldText(m_lista, "Idioma", m_process->Idioma);
    setFieldText(m_lista, "Formato", chosen.isEmpty() ? m_process->Formato : chosen);
    m_lista->Post();
}

// ---- TkvVE391A

TkvVE391A::TkvVE391A(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

// Defined here because the unique_ptr to TqrFacturasVentas needs the complete type, which the
// header does not have.
TkvVE391A::~TkvVE391A() = default;

void TkvVE391A::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Facturas Generadas"));
    SetCaptionFields(QString());
    SetEditMode(1);
    SetGridMode(1);
    m_entries = CreatePostedEntriesList(this);
    // Makes a menu handler out of a member function and runs it through guarded, so the entries
    // below differ only in the method they name.
    const auto run = [this](void (TkvVE391A::*step)()) {
        return [this, step](QAction *) { guarded([this, step] { (this->*step)(); }); };
    };
    QMenu *actions = AddMenu(QStringLiteral("Acciones"), QStringLiteral("maAcciones"));
    AddAction(QStringLiteral("Imprimir"), actions, 0, -1, QStringLiteral("ImprimirItem"), QString(),
        run(&TkvVE391A::PrintAll));
    AddMenuSeparator(actions);
    AddAction(QStringLiteral("Generar PDF"), actions, 0, -1, QStringLiteral("GenerarPDFItem"), QString(),
        run(&TkvVE391A::GeneratePDF));
    AddAction(QStringLiteral("Generar Factura-e"), actions, 0, -1, QStringLiteral("GenerarFacturaEItem"), QString(),
        run(&TkvVE391A::ExportFacturaE));
    AddMenuSeparator(actions);
    // Kept in a member because SetList and PostAll switch it off once the invoices are posted.
    m_actPost = AddAction(QStringLiteral("Contabilizar"), actions, 0, -1, QStringLiteral("ContabilizarItem"), QString(),
        run(&TkvVE391A::PostAll));
    AddMenuSeparator(actions);
    AddAction(QStringLiteral("Retroceder..."), actions, 0, -1, QStringLiteral("RetrocederItem"), QString(),
        run(&TkvVE391A::RollBackAll));
}

// Needs mfOnCreate to have run, since it uses m_actPost without testing it.
void TkvVE391A::SetList(TfwMemoryDataSet *list, bool posted)
{
    SetSharedMaster(true);
    // Form and grid get the same dataset, so the row the user stands on in the grid is the one
    // Preview and AddEstado work on.
    SetMainDataSet(list);
    SetGridDataSet(list);
    m_posted = posted;
    m_actPost->setEnabled(!posted);
}

void TkvVE391A::PlaceWindow()
{
    TfwModuleFormGrid::PlaceWindow();
    // Until the user places it, the list comes up in the middle of the main
    // window at the size its grid asks for.
    QWidget *w = PlacedWidget();
    QMdiArea *area = MainMdiArea();
    if (!w || !area || Cascaded() || !ReadString(QStringLiteral("Position"), QString()).isEmpty())
        return;
    const QSize client = area->viewport()->size();
    // Centres the window: 800 wide in an area of 1200 it goes to x = 200. At 1400 wide the result
    // would be -100, which max raises to 0 so that the left and top edges stay inside the area.
    w->move(std::max(0, (client.width() - w->width()) / 2), std::max(0, (client.height() - w->height()) / 2));
}

// Null both when no dataset is set and when it is closed, so the actions have a single pointer to
// test.
dataset::DataSet *TkvVE391A::list() const
{
    dataset::DataSet *ds = MainDataSet();
    return ds && ds->Active() ? ds : nullptr;
}

// Made on first use and then shared by PrintAll and Preview. Settings stay in it from one call to
// the next, so each of them sets output, copies, format and number itself.
TqrFacturasVentas &TkvVE391A::report()
{
    if (!m_report) {
        m_report = reports::TfwQueryPageReport::Create<TqrFacturasVentas>(nullptr, SessionConnection, SessionContext());
        m_report->Ask = WindowAsk();
    }
    return *m_report;
}

void TkvVE391A::SelectRow()
{
    Preview();
}

// Works on the current row and posts at once. The newest text goes first: "Impresa" followed by
// "Generada Factura PDF" reads "Generada Factura PDF; Impresa".
void TkvVE391A::AddEstado(const QString &textToAdd)
{
    dataset::DataSet *ds = list();
    if (!ds || ds->IsEmpty())
        return;
    const QString before = fieldText(ds, "Estado");
    ds->Edit();
    setFieldText(ds, "Estado", before.isEmpty() ? textToAdd : textToAdd + QStringLiteral("; ") + before);
    ds->Post();
}

// Prints the invoices whose TipoEFactura equals the kind chosen. An empty kind matches only
// invoices without a type, whereas GeneratePDF takes an empty kind as no filter at all.
void TkvVE391A::PrintAll()
{
    // Cleared before any question is asked, so a cancelled print leaves Printed() empty instead of
    // showing the previous batch.
    m_printed.clear();
    dataset::DataSet *ds = list();
    if (!ds)
        return;
    QString kind;
    const int answer = RunModalWindow(QStringLiteral("TkvVE402I"), {}, [&kind](TfwModuleForm *form, int result) {
        if (auto *chooser = qobject_cast<TkvVE402I *>(form); chooser && result == mrOk)
            kind = chooser->InvoiceKind();
    });
    if (answer != mrOk)
        return;
    TqrFacturasVentas &r = report();
    // The clamp comes before the narrowing to quint8: 0 becomes 1, and 300 becomes 255 where a
    // bare conversion would give 44.
    r.Copies = quint8(std::clamp(kvRegistroEmpresaActiva().CopiasFacturasVentas, 1, 255));
    r.PrinterName = m_printerName;
    if (!r.SelectPrinter())
        return;
    // Remembered only once the printer is accepted, so cancelling keeps the one used before as the
    // next proposal.
    m_printerName = r.PrinterName;
    TfwHourglass hourglass;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        if (fieldText(ds, "TipoEFactura") != kind)
            continue;
        r.SetOutput(proPrinter);
        // Set for each invoice, because the format can differ from row to row.
        r.SetFormat(fieldText(ds, "Formato"));
        r.DocumentNumber = fieldText(ds, "NumFactura");
        m_printed << r.DocumentNumber;
        r.PrintDocument();
        // Marked after PrintDocument returns, so an exception leaves the row without the mark.
        AddEstado(QStringLiteral("Impresa"));
    }
}

// Leaves Estado alone: looking at an invoice on the screen does not count as an action when
// CanClose checks.
void TkvVE391A::Preview()
{
    dataset::DataSet *ds = list();
    if (!ds || ds->IsEmpty())
        return;
    TqrFacturasVentas &r = report();
    r.SetOutput(proScreen);
    r.Copies = 1;
    r.SetFormat(fieldText(ds, "Formato"));
    r.DocumentNumber = fieldText(ds, "NumFactura");
    r.PrintDocument();
}

// The work is done inside the dialog's callback, because the options form itself generates the
// files. What is needed afterwards comes out through the captured locals.
void TkvVE391A::GeneratePDF()
{
    dataset::DataSet *ds = list();
    if (!ds)
        return;
    bool chosen = false;
    bool mail = false;
    int handled = 0;
    QString folder;
    RunModalWindow(QStringLiteral("TkvVE402F"), {}, [&](TfwModuleForm *form, int result) {
        auto *options = qobject_cast<TkvVE402F *>(form);
        chosen = options && result == mrOk;
        if (!chosen)
            return;
        const QString filter = options->InvoiceKind();
        mail = options->SendByEmail();
        folder = options->Folder();
        const int batch = options->BatchSize();
        int inBatch = 0;
        TfwHourglass hourglass;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            if (!filter.isEmpty() && filter != fieldText(ds, "TipoEFactura"))
                continue;
            // Asks before each further batch: with a size of 10, at the 11th and the 21st matching
            // invoice. Rows the filter skips do not count, and a refusal ends the walk with the
            // remaining rows untouched.
            if (mail && inBatch == batch) {
                // The hourglass is still up at this point, so the normal cursor is brought back
                // while the question is open.
                TfwNormalCursorWhileAsking asking;
                if (!ConfirmYes(QStringLiteral("¿Generar el siguiente lote de \"e-mails\"?")))
                    break;
                inBatch = 0;
            }
            options->GenerateInvoicePDF(
                fieldText(ds, "NumFactura"), fieldText(ds, "eMail"), fieldText(ds, "Idioma"), fieldText(ds, "Formato"));
            AddEstado(QStringLiteral("Generada Factura PDF"));
            ++inBatch;
            ++handled;
        }
    });
    if (!chosen)
        return;
    // Without e-mail the user is offered the folder. With e-mail there is a closing message only
    // when more than one invoice was handled.
    if (!mail) {
        if (ConfirmYes(QStringLiteral("Las Facturas PDF se han generado en ") + folder
                + QStringLiteral("\r\n¿Desea ver su contenido?")))
            ShellOpen(QStringLiteral("Open"), folder, QString(), QString(), 1, true);
    } else if (handled > 1) {
        ShowInformation(QStringLiteral("Proceso envío \"e-mails\" Finalizado"));
    }
}

void TkvVE391A::ExportFacturaE()
{
    dataset::DataSet *ds = list();
    if (!ds)
        return;
    // A null answer means there is nothing to go on with. Otherwise it is a list with the folder
    // first and the signing choice second.
    const QVariant answer = OpenModuleWindow(QStringLiteral("TkvVE415O"), QVariant(), true);
    if (answer.isNull())
        return;
    const QVariantList values = answer.toList();
    const QString folder = values.value(0).toString();
    // The numbers are gathered first, because the exporter takes the whole batch in one Execute.
    QStringList invoices;
    for (ds->First(); !ds->Eof(); ds->Next())
        if (fieldText(ds, "TipoEFactura") == k391FacturaE)
            invoices << fieldText(ds, "NumFactura");
    if (invoices.isEmpty()) {
        ShowInformation(QStringLiteral("No hay facturas de tipo factura-e"));
        return;
    }
    TfwConnection *connection = SessionConnection;
    TkvVE415_E exporter(*connection, SessionContext());
    exporter.OnStatus = [](const QString &status) { TfwModuleStatusBar::Instance().ShowStatus(status); };
    exporter.Folder = folder;
    exporter.SetSign(values.value(1).toBool());
    exporter.Invoices = invoices;
    {
        TfwHourglass hourglass;
        if (!exporter.Execute())
            return;
    }
    // A second walk, made only after Execute has succeeded, so a failed export marks no row.
    for (ds->First(); !ds->Eof(); ds->Next())
        if (fieldText(ds, "TipoEFactura") == k391FacturaE)
            AddEstado(QStringLiteral("Generada Factura-e"));
    if (ConfirmYes(QStringLiteral("Las Facturas-e se han generado en ") + folder
            + QStringLiteral("\r\n¿Desea ver su contenido?")))
        ShellOpen(QStringLiteral("Open"), folder, QString(), QString(), 1, true);
}

// Posts the whole list in one transaction. m_posted changes only after the commit, so an exception
// on the way leaves the action enabled for another attempt.
void TkvVE391A::PostAll()
{
    dataset::DataSet *ds = list();
    if (!ds || m_posted)
        return;
    TfwConnection *connection = SessionConnection;
    {
        TfwHourglass hourglass;
        if (!m_posting) {
            m_posting = new kvAsientoVentas::TpuAsiento(this, *connection, SessionContext());
            m_posting->Comprobar = false;
        }
        // Empties the entries of an earlier attempt, so the window opened at the end lists only
        // those of this one.
        m_entries->EmptyTable();
        TfwTransaction transaction(*connection);
        DeferLedgerBalances(*connection);
        for (ds->First(); !ds->Eof(); ds->Next()) {
            const QString numero = fieldText(ds, "NumFactura");
            TfwStatusText status(QStringLiteral("Factura: ") + numero);
            m_posting->PostInvoice(numero);
            // One m_posting object serves every invoice, so its results are copied out before the
            // next PostInvoice.
            AddPostedEntry(*m_entries, m_posting->Empresa, m_posting->Ejercicio, m_posting->NumeroAsiento,
                m_posting->FechaEntrada.startOfDay(), m_posting->NombreFactura);
        }
        transaction.Commit();
    }
    m_posted = true;
    m_actPost->setEnabled(false);
    if (m_entries->RecordCount() > 0)
        OpenModuleWindow(QStringLiteral("TkvLDG522"), QVariant(), true);
}

// The process is created on first use and kept for the following invoices. A false result is what
// stops RollBackAll.
bool TkvVE391A::RollBackInvoice(const QString &numero)
{
    if (!m_rollBack) {
        m_rollBack = new kvFacturarVentas::TpuRetrocederFactura(CurrentCompany, this);
        m_rollBack->ShowIncidences = false;
    }
    TfwStatusText status(QStringLiteral("Retrocediendo Factura: ") + numero);
    return m_rollBack->Retroceder(numero);
}

void TkvVE391A::RollBackAll()
{
    dataset::DataSet *ds = list();
    if (!ds || ds->IsEmpty())
        return;
    if (!ConfirmYes(QStringLiteral("¿Confirma el Retroceso de TODAS las Facturas?"), QString(), 1))
        return;
    TfwHourglass hourglass;
    // From the last invoice to the first, so that each ve391Number can go back to
    // its counter; a failure stops the walk, leaving its row and those above.
    while (!ds->IsEmpty()) {
        ds->Last();
        if (!RollBackInvoice(fieldText(ds, "NumFactura")))
            break;
        // The row goes only after its invoice was rolled back, so the list keeps matching the
        // invoices that remain. Once it is empty, CanClose lets the window go without questions.
        ds->Delete();
    }
}

// Asks up to two things, about posting and about unused invoices, after the base class has agreed
// to close. An empty or closed list needs neither.
bool TkvVE391A::CanClose()
{
    if (!TfwModuleFormGrid::CanClose())
        return false;
    dataset::DataSet *ds = list();
    if (!ds || ds->IsEmpty())
        return true;
    if (!m_posted) {
        // With automatic posting set for the company, this attempt does not close the window
        // whatever the answer. Once PostAll has succeeded, the next attempt skips this block.
        if (kvRegistroEmpresaActiva().AutoContabilizarFacturasVentas) {
            if (ConfirmYes(QStringLiteral("No se han Contabilizado las facturas. ¿Contabilizar Ahora?")))
                guarded([this] { PostAll(); });
            return false;
        }
        if (!ConfirmYes(QStringLiteral("No se han Contabilizado las facturas. ¿Confirma que desea Salir?")))
            return false;
    }
    // One row with any Estado is enough, be it printed, PDF or Factura-e; posting leaves no mark
    // there. The walk moves the list's cursor.
    bool anyAction = false;
    for (ds->First(); !ds->Eof() && !anyAction; ds->Next())
        anyAction = !fieldText(ds, "Estado").isEmpty();
    if (!anyAction
        && !ConfirmYes(
            QStringLiteral("No ha efectuado ninguna acción de impresión con las facturas. ¿Confirma que desea Salir?")))
        return false;
    return true;
}

} // namespace talvo::sales
