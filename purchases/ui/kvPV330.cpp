/*
 * Copies chosen sales delivery notes of one company into purchase delivery notes of the current
 * one. The wizard's design query holds the user's columns and filters; BuildQuery turns it into a
 * run query with a total per note, and ProcessSelected passes the chosen numbers to CopySelected.
 * There a process unit fetches the numbers one by one through handlers that share m_numbers,
 * m_next and m_lista with the window. The numbers of the new notes gather in m_lista, which
 * TkvPV330A shows and from which it opens each note.
 */
#include "purchases/ui/kvPV330.h"

#include <QPointer>

#include "conversions/CopiarAlbaran.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/PurchaseTexts.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::purchases {

namespace {

const QString k330Headers = QStringLiteral("AlbaranesVentasCab");
const QString k330Lines = QStringLiteral("AlbaranesVentasLin");
const QString k330Empresa = QStringLiteral("EmpresaOrigen");
const QString k330Serie = QStringLiteral("SerieDestino");
const QString k330Proveedor = QStringLiteral("ProveedorDestino");
const QString k330Sincronizar = QStringLiteral("SincronizarProductos");

} // namespace

TkvPV330::TkvPV330(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryWizard(owner, embedded, master)
{
}

TkvPV330::~TkvPV330() = default;

void TkvPV330::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Importar Albaranes de Ventas a Albaranes de Compra"));
    TfwConnection *connection = SessionConnection;
    const TSalesNoteSources sources
        = CreateSalesNoteSources(this, connection, SessionContext(), k330Headers, k330Lines);
    m_headers = sources.Headers;
    m_lines = sources.Lines;
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(m_headers, k330Headers);
    design->SetConnection(connection);
    RunMaker()->SetConnection(connection);
    // Defaults are added only to a design without columns, so a design that already has some is
    // not given duplicates.
    if (design->Cols().Count() == 0) {
        for (const char *f : {"Numero", "Fecha", "VenCliente", "VenNombre"})
            design->Cols().Add(k330Headers, QString::fromLatin1(f));
        for (const char *f : {"Numero", "Fecha", "VenCliente"})
            design->Filters().Add(k330Headers, QString::fromLatin1(f));
        design->Order().Add(k330Headers, QStringLiteral("Numero"));
    }

    // The origin starts as the current company and can be changed; BuildQuery and CopySelected
    // each read it again when they run.
    Options()
        ->Add(QStringLiteral("Empresa Origen"), k330Empresa, TfwInputField::vtInteger)
        ->SetValue(int(CurrentCompany));
    TfwInputField *serie = Options()->Add(QStringLiteral("Serie Destino"), k330Serie, TfwInputField::vtList);
    serie->GetItems() << SeriesItems();
    serie->SetValue(1);
    Options()
        ->Add(QStringLiteral("Proveedor Destino"), k330Proveedor, TfwInputField::vtInteger)
        ->SetEditModule(QStringLiteral("TkvPV010"));
    Options()->Add(QStringLiteral("Sincronizar Productos"), k330Sincronizar, TfwInputField::vtBoolean)->SetValue(false);

    // The result list lives in memory and belongs to this window. It is created once, and each
    // copy run empties and refills it.
    m_lista = new TfwMemoryDataSet(this);
    m_lista->setObjectName(QStringLiteral("ListaResultado"));
    m_lista->addFieldDef(QStringLiteral("Numero"), dataset::FieldType::String, 15);
    m_lista->CreateTable();
    m_lista->FieldByName(QStringLiteral("Numero"))->setDisplayLabel(QStringLiteral("Número"));
}

void TkvPV330::BuildQuery()
{
    TfwQueryMaker *run = RunMaker();
    // The run query is rebuilt from nothing each time; without the clearing, a second search would
    // add its sources, columns and filters to those of the first.
    run->Close();
    run->Clear();
    for (const auto &s : DesignMaker()->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    // The lines are joined only in the run query, where the total needs them. The design keeps the
    // headers alone, so the user chooses from header fields.
    run->Sources().Add(m_lines, k330Lines);
    // The notes of the origin company, not the open one.
    run->CompanyNumber = Options()->ValueOf(k330Empresa).toInt();
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    run->Cols().AddFieldsOf(DesignMaker()->Cols());
    // The user may have removed these columns from the design. Numero has to be there because
    // ProcessSelected reads it from the chosen rows; the check avoids adding a column twice.
    for (const char *f : {"Serie", "Numero"})
        if (!run->Cols().Find(k330Headers, QString::fromLatin1(f)))
            run->Cols().Add(k330Headers, QString::fromLatin1(f));
    // Marked as an aggregate because it sums over the lines of a note: lines of 100 and 50 give
    // one row with 150.
    run->Cols()
        .AddExpression(QStringLiteral("Importe"), QStringLiteral("Sum(AlbaranesVentasLin.Importe)"),
            QStringLiteral("Importe"), FilterFieldType::Currency)
        ->Aggregate
        = true;
    // The left join keeps notes that have no lines. Matching on company as well as number stops
    // lines of another company's note with the same number from entering the total.
    run->Joins().Add(
        k330Headers, QStringLiteral("Empresa;Numero"), k330Lines, QStringLiteral("Empresa;Numero"), jtLeft);
    run->Order().AddCopiesOf(DesignMaker()->Order());
    run->KeyCols().AssignKeyFields(m_headers);
    run->PrepareQuery(true);
    run->Open();
}

void TkvPV330::ProcessSelected()
{
    // The numbers are collected before anything is copied, so the run works on a fixed list and
    // not on the grid's selection.
    const QStringList numbers = SelectedTexts(QStringLiteral("Numero"));
    TfwHourglass hourglass;
    TfwStatusText status(QStringLiteral("Copiando..."));
    CopySelected(numbers);
    ShowFiltersPage();
}

bool TkvPV330::CopySelected(const QStringList &numbers)
{
    // The process unit is created at the first run and then reused. Its handlers read the window's
    // members and not the arguments of this call, so later runs see their own numbers.
    if (!m_process) {
        m_process = new TpuCopiarAlbaran(this);
        m_process->OnStatus = [](const QString &text) { TfwModuleStatusBar::Instance().ShowStatus(text); };
        // The process asks for its next item here. With two numbers, the first call gives item 0,
        // the second item 1, and the third finds m_next at 2 and reports done. An empty list is
        // done at once.
        m_process->OnNextItem = [this](TfwProcessUnit *, bool &done) {
            done = m_next >= m_numbers.size();
            if (!done)
                m_process->NumeroVenta = m_numbers.at(m_next++);
        };
        // Runs after each copied note and records the number of the purchase note, not that of the
        // sales note.
        m_process->OnItemProcessed = [this](TfwProcessUnit *) {
            m_lista->Append();
            m_lista->FieldByName(QStringLiteral("Numero"))->setAsString(m_process->NumeroCompra);
            m_lista->Post();
        };
    }
    // Options are taken over on every run, since the user can change them between two runs of the
    // same process unit.
    m_process->EmpresaOrigen = Options()->ValueOf(k330Empresa).toInt();
    m_process->Empresa = CurrentCompany;
    m_process->SerieDestino = Options()->ValueOf(k330Serie).toInt();
    m_process->ProveedorDestino = Options()->ValueOf(k330Proveedor).toInt();
    m_process->SincronizarProductos = Options()->ValueOf(k330Sincronizar).toBool();
    m_process->SerieIVAExento = kvRegistroEmpresaActiva().SerieIVAExento;
    // The list is emptied and the position set back to 0 before Execute, because the handlers use
    // both while it runs. Otherwise old results would stay and the new numbers would be skipped.
    m_lista->EmptyTable();
    m_numbers = numbers;
    m_next = 0;
    // When the process reports failure, no results are shown and the caller gets false.
    if (!m_process->Execute(false))
        return false;
    // A ShowResults callback, when set, takes the place of the result window and receives the list
    // itself.
    if (ShowResults) {
        ShowResults(m_lista);
        return true;
    }
    // The guarded pointer turns null if the window is destroyed while it is shown modally, so Free
    // is called only on a window that still exists.
    QPointer<TfwModuleForm> form = CreateModule(QStringLiteral("TkvPV330A"));
    if (auto *window = qobject_cast<TkvPV330A *>(form.data()))
        window->SetResultList(m_lista);
    form->ShowModalWindow();
    if (form)
        form->Free();
    return true;
}

// ---- TkvPV330A

TkvPV330A::TkvPV330A(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvPV330A::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Documentos Generados"));
    SetCaptionFields(QString());
    SetEditMode(1);
    SetGridMode(1);
}

void TkvPV330A::SetResultList(TfwMemoryDataSet *list)
{
    // The list belongs to the import window, so it is marked as shared before it becomes both the
    // main and the grid data set.
    SetSharedMaster(true);
    SetMainDataSet(list);
    SetGridDataSet(list);
}

void TkvPV330A::SelectRow()
{
    OpenSelected();
}

void TkvPV330A::OpenSelected()
{
    // SelectRow can come before a list was set or when nothing was copied; then there is no number
    // to open.
    dataset::DataSet *list = MainDataSet();
    if (!list || !list->Active() || list->IsEmpty())
        return;
    // The number of the current row is the key with which the purchase note's card opens.
    OpenModuleWindow(QStringLiteral("TkvPV302"), list->FieldByName(QStringLiteral("Numero"))->Value());
}

} // namespace talvo::purchases
