/*
 * Runs the pallets window of one output line: the line is the main dataset and its pallets fill
 * the grid. The line comes from the opener's component or, without one, from a component of the
 * window's own selected by the link key. The TOrderPallets object owns the pallet rows and is
 * reopened for the line's Numero and Linea after each label, list or dialog window, because those
 * may change the rows. Commands save pending edits before they open a window, and the list,
 * spreadsheet and transfer commands also check for missing labels.
 */
#include "manufacturing/ui/kvPR553.h"

#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/queries/fwModulePageReport.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/queries/fwQueryViewUi.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvPR553.h"
#include "manufacturing/kvPR553EX.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::manufacturing {

TkvPR553::TkvPR553(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TkvPR553::~TkvPR553() = default;

void TkvPR553::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Palets"));
    m_lines = qobject_cast<TdcOrdenesProduccionEnt *>(Link()->Master.data());
    // With a shared line the products and the rules work on the opener's connection; only a
    // standalone window uses the session's.
    TfwConnection *connection = m_lines ? m_lines->Connection() : SessionConnection;
    if (m_lines)
        SetSharedMaster(true);
    else
        m_lines = TfwDataComponent::Create<TdcOrdenesProduccionEnt>(this, QString(), connection, SessionContext());
    m_products = TfwDataComponent::Create<TdcProductos>(this, QString(), connection, SessionContext());
    // Read once and kept, so the menu state and the later checks in the commands agree for as long
    // as the window lives.
    m_restrictedRight = TProductionRights::OfSession().AccesoAreasRestingidas;
    m_rules = new TOrderPallets(this, connection, m_lines->Company(), m_restrictedRight);
    m_rules->Ask = WindowAsk();
    // The label of a new pallet, once its post is over.
    m_rules->OnNewPalletSaved = [this] { RunAfterEvent(this, [this] { PrintLabel(); }); };
    // Record navigation and the caption follow the output line, while the grid is bound separately
    // to the pallets below it.
    SetMainDataSet(m_lines->DataSet());
    DataSets()->Add(m_rules->Pallets()->DataSet());
    SetGridDataSet(m_rules->Pallets()->DataSet());
    SetCaptionFields(QStringLiteral("Numero;Producto;Descripcion;NumeroSerie;FechaCaducidad"));
    SetDefaultColumns(QStringLiteral("NumeroOrden;SSCC;CantPorPalet;FechaInicioFabricacion;FechaFinFabricacion;"
                                     "Ubicacion;Comentario;UnidadMedidaVenta;EAN14;"));
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_rules->Pallets()->SSCC))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { SSCCButton(); };

    QMenu *menu = AddMenu(QStringLiteral("Palets"), QStringLiteral("MenuPalets"));
    AddAction(QStringLiteral("Imprimir Etiqueta..."), menu, 0, -1, QStringLiteral("actImprimirEtiqueta"),
        QStringLiteral("Ctrl+E"), [this](QAction *) { PrintLabel(); });
    AddMenuSeparator(menu);
    AddAction(QStringLiteral("Imprimir Lista..."), menu, 0, -1, QStringLiteral("actImprimirLista"), QString(),
        [this](QAction *) { PrintList(); });
    // Moving the production on is for holders of the restricted-area right.
    AddMenuSeparator(menu);
    // Without the right the command stays visible but disabled; TransferOutput() tests the right
    // again because it can also be called directly.
    AddAction(QStringLiteral("Generar Traspaso..."), menu, 0, -1, QStringLiteral("actGenerarTraspaso"), QString(),
        [this](QAction *) { TransferOutput(); })
        ->setEnabled(m_restrictedRight);
    AddAction(QStringLiteral("Generar Excel..."), menu, 0, -1, QStringLiteral("actGenerarExcel"), QString(),
        [this](QAction *) { WritePackingList(false); })
        ->setEnabled(m_restrictedRight);
    if (PaletsExcelSegundoFormato())
        AddAction(QStringLiteral("Generar Excel (Segundo Formato)..."), menu, 0, -1,
            QStringLiteral("actGenerarExcelSegundoFormato"), QString(), [this](QAction *) { WritePackingList(true); })
            ->setEnabled(m_restrictedRight);
}

void TkvPR553::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // A shared component already stands on the opener's line, so only a window with its own
    // component selects by key.
    if (!SharedMaster()) {
        const QVariantList key = Link()->KeyValue.toList();
        m_lines->SelectByPK(key);
    }
    // Both reads take their keys from the current line, so the line has to be in place before
    // them.
    m_rules->Open(m_lines->Numero->AsString(), m_lines->Linea->AsInteger());
    m_products->SelectByPK(m_lines->Producto->Value());
}

void TkvPR553::NavigateRecord(int direction)
{
    // A failed move beeps and leaves the pallets shown as they are.
    if (!m_lines->Navigate(direction)) {
        WarningBeep();
        return;
    }
    LoadData();
}

// Opens a report window limited to the given record. The keys are matched by position with the
// field names chosen for the table, so their order matters: for the pallets table, 1001, 2 and 3
// become Numero 1001, Linea 2 and NumeroOrden 3. Any other table gets only Numero and Linea.
void TkvPR553::openLabelWindow(const QString &className, const QString &table, const QVariantList &keys)
{
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        w = CreateModule(className);
        if (TfwFieldFilters *presets = PresetFiltersOf(w)) {
            const QStringList names = table == QStringLiteral("OrdenesProduccionPalets")
                ? QStringList {QStringLiteral("Numero"), QStringLiteral("Linea"), QStringLiteral("NumeroOrden")}
                : QStringList {QStringLiteral("Numero"), QStringLiteral("Linea")};
            for (int i = 0; i < names.size(); ++i)
                presets->Add(table, names.at(i), keys.value(i).toString());
        }
        // The product's CodFabricante selects the view of the label report by name; when it is
        // blank, or the window is the list, the report keeps its own view.
        const QString view = m_products->CodFabricante->AsString().trimmed();
        if (!view.isEmpty() && table == QStringLiteral("OrdenesProduccionPalets"))
            if (auto *report = qobject_cast<TfwModulePageReport *>(w))
                report->SetActiveView(view);
    }
    // Shown outside the block above, so the hourglass is gone before the user has to work in the
    // window.
    ShowModuleModalOwned(w);
}

// Prints the label of the current pallet, from the menu, from a double click, or after a new
// pallet's post. That last call is deferred with RunAfterEvent because this method saves and
// reopens the very dataset whose post raised the event.
void TkvPR553::PrintLabel()
{
    TdcOrdenesProduccionPalets *pallets = m_rules->Pallets();
    // An empty grid has nothing to print, but a first pallet still being entered goes on and is
    // saved below.
    if (pallets->IsEmpty() && pallets->State() == dataset::DataSetState::Browse)
        return;
    // An Estado above 0 brings the reprint question, and declining it leaves before anything is
    // saved.
    if (pallets->Estado->AsInteger() > 0 && !ConfirmYesWarning(ReprintLabelQuestion(), QString(), 2))
        return;
    if (m_lines->NumeroSerie->AsString().trimmed().isEmpty())
        RaiseStop(MissingBatchMessage());
    SaveChanges();
    // Taken after the save and before the reopen: the save can still settle the new row's number,
    // and the reopen loses the current row.
    const int numeroOrden = pallets->NumeroOrden->AsInteger();
    openLabelWindow(QStringLiteral("TkvPR553I"), QStringLiteral("OrdenesProduccionPalets"),
        {m_lines->Numero->AsString(), m_lines->Linea->AsInteger(), numeroOrden});
    m_rules->Open(m_lines->Numero->AsString(), m_lines->Linea->AsInteger());
    pallets->LocateByPK(QVariantList {m_lines->Numero->AsString(), m_lines->Linea->AsInteger(), numeroOrden});
}

bool TkvPR553::labelsChecked()
{
    // No question appears when every pallet has its label; otherwise the user's answer decides
    // whether the calling command goes on.
    if (!m_rules->LocateFirstWithoutLabel())
        return true;
    return ConfirmYesWarning(LabelsNotPrintedQuestion(), QString(), 2);
}

void TkvPR553::PrintList()
{
    SaveChanges();
    if (!labelsChecked())
        return;
    openLabelWindow(QStringLiteral("TkvPR553IL"), QStringLiteral("OrdenesProduccionEnt"),
        {m_lines->Numero->AsString(), m_lines->Linea->AsInteger()});
    m_rules->Open(m_lines->Numero->AsString(), m_lines->Linea->AsInteger());
}

// Opens a dialog with the line's component as master, which is where the dialog finds its
// connection, company and key. The pallets are reopened however the dialog was closed.
void TkvPR553::openLineDialog(const QString &className)
{
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        w = CreateModule(className, m_lines);
    }
    ShowModuleModalOwned(w);
    m_rules->Open(m_lines->Numero->AsString(), m_lines->Linea->AsInteger());
}

void TkvPR553::WritePackingList(bool second)
{
    if (!m_restrictedRight)
        return;
    // Saved first so that the label check and the spreadsheet see the edits still pending in the
    // grid.
    SaveChanges();
    if (!labelsChecked())
        return;
    openLineDialog(second ? QStringLiteral("TkvPR553EXC") : QStringLiteral("TkvPR553EX"));
}

void TkvPR553::TransferOutput()
{
    if (!m_restrictedRight)
        return;
    SaveChanges();
    if (!labelsChecked())
        return;
    // A line carries one transfer number at most; a filled one stops the command before the dialog
    // opens.
    const QString transferred = m_lines->NumeroTraspaso->AsString().trimmed();
    if (!transferred.isEmpty())
        RaiseStop(TransferAlreadyMadeMessage(transferred));
    openLineDialog(QStringLiteral("TkvPR553T"));
}

void TkvPR553::SSCCButton()
{
    TdcOrdenesProduccionPalets *pallets = m_rules->Pallets();
    if (!m_restrictedRight) {
        m_rules->AssignSSCC();
        return;
    }
    const std::optional<QString> typed = AskText(WindowAskText(),
        {.Caption = QStringLiteral("SSCC"), .Prompt = QStringLiteral("SSCC"), .Value = pallets->SSCC->AsString()});
    // No value means the prompt was cancelled. Confirming an empty text is different: it goes on
    // and clears the code.
    if (!typed)
        return;
    // A row already in edit or insert state keeps that state and its other pending changes.
    if (pallets->State() == dataset::DataSetState::Browse)
        pallets->Edit();
    // The read-only mark is lifted just for this assignment, so the code can't be typed straight
    // into the cell.
    pallets->SSCC->setReadOnly(false);
    pallets->SSCC->setAsString(typed->trimmed());
    pallets->SSCC->setReadOnly(true);
    SaveChanges();
}

} // namespace talvo::manufacturing
