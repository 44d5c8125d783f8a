/*
 * Edits the component rows of one production order in a grid, over a header that is either handed
 * in by a master or opened here on a connection of its own. mfOnCreate settles which, creates the
 * component rows as a companion of that header and then builds the rules on both. LoadData
 * positions the header only when it is not shared, and then has the rules load the rows. File
 * imports and the conversion factor go through the rules, while a paste is given the data set
 * directly.
 */
#include "manufacturing/ui/kvPR550DC.h"

#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwFieldPopups.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPasteFromExcel.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvPR550DC.h"
#include "platform/core/Convert.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

namespace {

// Columns the user may choose from when pasting.
const QString kPasteableComponentColumns
    = QStringLiteral("Producto;Descripcion;Cantidad;Atributo1;Atributo2;Atributo3;Atributo4;Comentario;UnidadMedida;");
// Column choice used until the user has one stored; each name here also appears in the list above.
const QString kPastedComponentColumns = QStringLiteral("Producto;Descripcion;Cantidad;Atributo1");

// The grid's controls off for the life of a scope.
struct TComponentControlsOff {
    explicit TComponentControlsOff(TdcOrdenesProduccionCabComponentes *c)
        : components(c)
    {
        components->DisableControls();
    }
    ~TComponentControlsOff() { components->EnableControls(); }
    // A copy would call EnableControls a second time for a single DisableControls, so copying is
    // barred.
    TComponentControlsOff(const TComponentControlsOff &) = delete;
    TComponentControlsOff &operator=(const TComponentControlsOff &) = delete;
    TdcOrdenesProduccionCabComponentes *components;
};

// The progress window for one import, closed on every path.
struct TComponentImportWindow {
    // Begins a process on the shared status bar; the destructor ends it, also when the import
    // throws.
    TComponentImportWindow()
    {
        TfwModuleStatusBar::Instance().BeginProcess();
        TfwModuleStatusBar::Instance().SetProcessTask(QStringLiteral("Importando Componentes"));
    }
    ~TComponentImportWindow() { TfwModuleStatusBar::Instance().EndProcess(); }
    TComponentImportWindow(const TComponentImportWindow &) = delete;
    TComponentImportWindow &operator=(const TComponentImportWindow &) = delete;
};

} // namespace

TkvPR550DC::TkvPR550DC(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvPR550DC::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Componentes Conjunto"));
    // The cast gives null both for no master and for a master of another type, and either case
    // leads to a header of the window's own.
    if (auto *given = qobject_cast<TdcOrdenesProduccionCab *>(Link()->Master.data())) {
        m_header = given;
        // LoadData relies on this mark to leave the master's header where it stands.
        SetSharedMaster(true);
    } else {
        m_connection = new TfwConnection(this);
        m_connection->Open();
        m_header = TfwDataComponent::Create<TdcOrdenesProduccionCab>(
            this, QStringLiteral("OrdenesProduccionCab"), m_connection, SessionContext());
    }
    // Made from whichever header was settled above, so the code from here on is the same for both
    // cases.
    m_components = m_header->CreateCompanion<TdcOrdenesProduccionCabComponentes>(
        this, QStringLiteral("OrdenesProduccionCabComponentes"));
    m_rules = new TOrderComponents(this, m_components, m_header, TProductionRights::OfSession());
    m_rules->ShowMessage = [this](const QString &text) { ShowMessageBar(text); };
    DataSets()->Add(m_header->DataSet());
    DataSets()->Add(m_components->DataSet());
    // The order is the main data set and its components fill the grid, so record navigation moves
    // from order to order, not from row to row.
    SetMainDataSet(m_header->DataSet());
    SetGridDataSet(m_components->DataSet());
    SetCaptionFields(QStringLiteral("CodConjunto;DescripcionConjunto"));
    SetDefaultColumns(QStringLiteral("Producto;Descripcion;Cantidad"));
    SetEditMode(1);
    SetGridMode(1);

    QMenu *menu = AddMenu(QStringLiteral("Componentes"), QStringLiteral("ComponentesItem"));
    AddAction(QStringLiteral("Importar..."), menu, 0, -1, QStringLiteral("ImportarItem"), QString(),
        [this](QAction *) { ImportFromFile(); });
    AddAction(QStringLiteral("Pegar desde Excel"), menu, 0, -1, QStringLiteral("PegarExcelItem"), QString(),
        [this](QAction *) { PasteFromSpreadsheet(); });
    // The right is read while the menu is built, so a later change shows only in a newly created
    // window.
    if (TProductionRights::OfSession().AccesoAreasRestingidas)
        AddAction(QStringLiteral("Factor Conversión..."), menu, 0, -1, QStringLiteral("FactorConversionItem"),
            QString(), [this](QAction *) { ApplyConversionFactor(); });

    SetFieldPopup(*this, m_components->Producto,
        {{QStringLiteral("Ficha"), [this] { openOnProduct(QStringLiteral("TkvPR002"), false); }},
            {QStringLiteral("Histórico..."),
                [this] {
                    // The history is narrowed by a preset filter and not by a key, which is why
                    // openOnProduct is not used for it.
                    const QString code = m_components->Producto->AsString();
                    TfwModuleForm *w = CreateModule(QStringLiteral("TkvPR002H"));
                    if (TfwFieldFilters *presets = PresetFiltersOf(w))
                        presets->Add(QStringLiteral("Movimientos"), QStringLiteral("Producto"), code);
                    w->ShowModule();
                }},
            {QStringLiteral("Stocks..."), [this] { openOnProduct(QStringLiteral("TkvPR032"), true); }}});
}

void TkvPR550DC::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // A shared header already stands on its order; selecting here would move the master's window
    // too. Only a header of the window's own is looked up, by the first value of the key.
    if (!SharedMaster())
        m_header->SelectByPK(FirstKeyValue(Link()->KeyValue));
    // Comes after the header is in place, because the rows loaded are those of its order.
    m_rules->LoadRows();
}

void TkvPR550DC::NavigateRecord(int direction)
{
    if (!m_header->Navigate(direction))
        WarningBeep();
}

// Opens a window with the current product as its key, and does nothing on a row that has no
// product yet.
void TkvPR550DC::openOnProduct(const QString &className, bool modal)
{
    const QString code = m_components->Producto->AsString();
    if (code.isEmpty())
        return;
    TfwHourglass hourglass;
    TfwModuleForm *w = CreateModule(className);
    w->Link()->KeyValue = code;
    if (modal)
        ShowModuleModalOwned(w);
    else
        w->ShowModule();
}

void TkvPR550DC::ImportFromFile()
{
    // Pending edits are written before the file is asked for, so they stay saved even if the user
    // then cancels.
    SaveChanges();
    m_rules->RepostHeader();
    const QString last = ReadString(QStringLiteral("FicheroComponentes"), QString());
    const std::optional<QString> chosen = AskFileInWindow({.kind = TfwFileRequest::Open,
        .title = QString(),
        .fileName = last,
        .defaultExt = QStringLiteral("txt"),
        .filter = QStringLiteral("(*.txt)|*.txt"),
        .mustExist = true});
    if (!chosen)
        return;
    // Stored before the import starts, so the same file is proposed next time even if the import
    // fails.
    WriteString(QStringLiteral("FicheroComponentes"), *chosen);
    TfwIncidenceCollection incidences;
    {
        // The block sets the life of the three guards. They end in reverse order: the progress
        // closes, the grid's controls come back, and the hourglass goes last, all before any
        // incidences are shown.
        TfwHourglass hourglass;
        const TComponentControlsOff controlsOff(m_components);
        const TComponentImportWindow progress;
        m_rules->Import(*chosen, incidences,
            {.Begin = [](int total) { TfwModuleStatusBar::Instance().BeginProgress(total); },
                .Step = [] { TfwModuleStatusBar::Instance().StepProgress(); }});
    }
    if (incidences.Count() > 0)
        incidences.Show();
    // Runs with or without incidences, so the grid shows what the import left.
    m_rules->LoadRows();
}

void TkvPR550DC::PasteFromSpreadsheet()
{
    TfwFormPasteFromExcel dialog(this);
    dialog.AvailableColumns = kPasteableComponentColumns;
    dialog.DefaultColumns = kPastedComponentColumns;
    const QString stored = ReadString(QStringLiteral("ExcelColumns"), QString());
    // An empty setting, as on first use, falls back to the default columns.
    dialog.PastedColumns = stored.isEmpty() ? kPastedComponentColumns : stored;
    dialog.DataSet = m_components->DataSet();
    bool accepted = false;
    {
        // The grid stays still while the dialog works on its data set, and is released on leaving
        // the block, whether the paste was accepted, cancelled or failed.
        const TComponentControlsOff controlsOff(m_components);
        accepted = dialog.Execute();
    }
    // Cancelling keeps the column choice stored earlier.
    if (accepted)
        WriteString(QStringLiteral("ExcelColumns"), dialog.PastedColumns);
}

void TkvPR550DC::ApplyConversionFactor()
{
    const std::optional<QString> typed = AskTextInWindow({.Caption = QStringLiteral("Aplicar Factor de Conversión"),
        .Prompt = QStringLiteral("Factor de Conversión"),
        .Value = QString()});
    // No value means the user cancelled, and the rows stay as they are. Typed text such as "2" is
    // converted and reaches the rules as the number 2.
    if (!typed)
        return;
    m_rules->ApplyConversionFactor(StrToFloat(*typed));
}

} // namespace talvo
