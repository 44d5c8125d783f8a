/*
 * Asks for a flow and one period, gathers the matching Intrastat rows into an editable grid and
 * writes them to a text file. The options window checks and remembers the choice, then passes it
 * as a query to the grid window, which it shows modally. The grid window keeps one TkvIntrastat
 * for its whole life, and loading, the note lists and the file all work on that object's in-memory
 * table. The query has to be set before the grid loads, because the load, the captions and the
 * file name are all taken from it.
 */
#include "interchange/ui/kvGN201.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFilterParser.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwClass.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo::interchange {

namespace {

const QString kGN201Caption = QStringLiteral("Declaración Intrastat");
// These names serve both as sheet nodes and as the keys under which the user's last choice is
// stored, so changing one loses the remembered value.
const QString kGN201FlowNode = QStringLiteral("Flujo");
const QString kGN201InvoicePeriodNode = QStringLiteral("PeriodoFactura");
const QString kGN201NotePeriodNode = QStringLiteral("PeriodoAlbaran");

} // namespace

// ---- the declaration grid

TkvGN201D::~TkvGN201D() = default;

void TkvGN201D::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(kGN201Caption);
    SetCaptionFields(QString());
    m_connection = new TfwConnection(this);
    m_connection->Open();
    // The connection has to be open and this object built before the binding below, since the
    // grid's table belongs to it.
    m_intrastat = new TkvIntrastat(this, m_connection, SessionContext());
    TfwMemoryDataSet *table = m_intrastat->DataSet();
    DataSets()->Add(table);
    SetSharedMaster(true);
    SetMainDataSet(table);
    SetGridDataSet(table);
    SetDefaultColumns(QStringLiteral(
        "Declarar;EstadoMiembro;Provincia;CondicionesdeEntrega;NaturalezaTransaccion;ModoDeTransporte;"
        "PuertodeCarga_Descarga;CodigoNC;Descripcion;PaisOrigen;RegimenEstadistico;MasaNeta;UnidadSuplementaria;"
        "ImporteFactura;ValorEstadistico;Albaranes;"));
    if (actSaveAndClose)
        actSaveAndClose->setVisible(false);
    QMenu *actions = AddMenu(QStringLiteral("Acciones"), QStringLiteral("AccionesItem"));
    AddAction(QStringLiteral("Generar Fichero para Agencia Tributaria"), actions, 0, -1,
        QStringLiteral("GenerarFicheroItem"), QString(), [this](QAction *) { GenerateFile(); });
    AddMenuSeparator(actions);
    AddAction(QStringLiteral("Ver Albaranes "), actions, 0, -1, QStringLiteral("VerAlbaranesItem"), QString(),
        [this](QAction *) { ShowRowNotes(); });
}

// Gather returns false when notes of the period are still to be invoiced, and the user then
// decides. Option 0 goes on with the gathered rows, option 1 opens the pending notes and closes
// this window, and option 2 only closes it.
void TkvGN201D::LoadData()
{
    TfwModuleFormGrid::LoadData();
    if (!m_intrastat->Gather(m_query, WindowAsk())) {
        TfwOptionsDialog dialog;
        dialog.Caption = ModuleCaption();
        dialog.DlgType = mtWarning;
        dialog.SetMessage(QStringLiteral("Hay albaranes intracomunitarios del periodo a declarar que todavia no se "
                                         "han facturado. ¿Que desea hacer?"));
        dialog.Options = {QStringLiteral("Mostrar el Resultado de la Declaración"),
            QStringLiteral("Ver Albaranes Pendientes de Facturar"), QStringLiteral("Cancelar")};
        dialog.OptionIndex = 0;
        const bool chosen = dialog.Execute();
        // Dismissing the dialog counts as cancelling, even though OptionIndex was preset to 0;
        // that is why the result of Execute is tested first.
        if (!chosen || dialog.OptionIndex != 0) {
            // Pending numbers are joined with a bar, so 12 and 15 go in as "12|15".
            if (chosen && dialog.OptionIndex == 1)
                createNoteList(m_intrastat->Pending().join(u'|'))->ShowModule();
            closeAfterLoad();
            return;
        }
    }
    SetModuleCaption(IntrastatCaption(m_query.Flow, m_query.Period));
}

// With the window as context object, Qt drops the queued call if the window is destroyed before
// the event loop reaches it.
void TkvGN201D::closeAfterLoad()
{
    // The load runs while the window is being shown: it closes once shown.
    QMetaObject::invokeMethod(
        this, [this] { CloseModule(); }, Qt::QueuedConnection);
}

// Builds the list window without showing it, so that the preset filter is in place before the list
// appears; the caller decides whether to show it modally.
TfwModuleForm *TkvGN201D::createNoteList(const QString &numbers)
{
    const TIntrastatNoteList notes = IntrastatNoteList(m_query.Flow, numbers);
    TfwHourglass hourglass;
    TfwModuleForm *list = CreateModule(notes.ClassName);
    if (TfwFieldFilters *presets = PresetFiltersOf(list))
        presets->Add(notes.Table, notes.Field, notes.Filter);
    return list;
}

void TkvGN201D::ShowRowNotes()
{
    TfwMemoryDataSet *table = m_intrastat->DataSet();
    if (!table->Active() || table->IsEmpty())
        return;
    ShowModuleModalOwned(createNoteList(table->FieldByName(QStringLiteral("Albaranes"))->AsString()));
}

void TkvGN201D::GenerateFile()
{
    TfwMemoryDataSet *table = m_intrastat->DataSet();
    // A row still being edited is posted first, so that the check, the count and the file work
    // with the values the user sees.
    if (table->State() == dataset::DataSetState::Edit || table->State() == dataset::DataSetState::Insert)
        table->Post();
    // No result is read here, so a failed check can stop the file only by raising.
    m_intrastat->CheckRowsToDeclare();
    const int left = m_intrastat->RowsNotDeclared();
    // With 0 rows left out nothing is asked; otherwise a refusal returns before a file name is
    // requested.
    if (left > 0 && !ConfirmYesWarning(IntrastatDeclareNoQuestion(left), QString(), 2))
        return;
    TfwFileRequest request;
    request.kind = TfwFileRequest::Save;
    request.fileName = IntrastatFileName(m_query.Flow, m_query.Period);
    request.defaultExt = QStringLiteral("txt");
    request.filter = QStringLiteral("Ficheros (*.*)|*.*");
    const std::optional<QString> chosen = MessageService()->chooseFile(request);
    // A cancelled dialog and an empty name both end here with nothing written.
    if (!chosen || chosen->isEmpty())
        return;
    {
        TfwHourglass hourglass;
        // The destructor enables the grid again even if WriteFile raises. The enclosing block also
        // ends before the message below, so the user reads it with the grid enabled and the
        // hourglass gone.
        struct Controls {
            QWidget *grid;
            ~Controls() { grid->setEnabled(true); }
        } controls {GridPanel()};
        controls.grid->setEnabled(false);
        m_intrastat->WriteFile(*chosen);
    }
    ShowInformation(QStringLiteral("Fichero Generado Correctamente.\r\n\r\nPara proceder a realizar la  presentación "
                                   "de esta declaración deberá de importar el fichero que ahora ha generado a la "
                                   "aplicación de la Agencia Tributaria."));
}

// ---- the options window

void TkvGN201::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(kGN201Caption);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *flow = sheet->AddNode(QStringLiteral("Flujo"), kGN201FlowNode, ntList);
    // The order matters: Execute reads the position, taking 1 as dispatches and any other value as
    // arrivals.
    flow->Items() = {QStringLiteral("Introducción (Compras)"), QStringLiteral("Expedición (Ventas)")};
    flow->SetValue(0);
    TfwDataSheetNode *group = sheet->AddNode(QStringLiteral("Período"), QStringLiteral("Periodo"), ntGroup);
    QStringList names;
    ListCalendarPeriodNames(names);
    sheet->AddChildNode(group, QStringLiteral("Fecha Factura"), ntString, kGN201InvoicePeriodNode)->Items() = names;
    sheet->AddChildNode(group, QStringLiteral("Fecha Albarán"), ntString, kGN201NotePeriodNode)->Items() = names;
    sheet->EndUpdate();
    sheet->FullExpand();
    // A process: "Seguir >" instead of the listing's print buttons.
    SetButtonsKind(reports::bkProcess);
    btnStart()->setText(QStringLiteral("Seguir >"));
}

// Looks up the nodes mfOnCreate added, so it can only run after it. With nothing stored, the flow
// falls back to 0 and both periods to empty.
void TkvGN201::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    TfwDataSheet *sheet = DataSheet();
    sheet->FindNode(kGN201FlowNode)->SetValue(ReadInteger(kGN201FlowNode, 0));
    sheet->FindNode(kGN201InvoicePeriodNode)->SetValue(ReadString(kGN201InvoicePeriodNode, QString()));
    sheet->FindNode(kGN201NotePeriodNode)->SetValue(ReadString(kGN201NotePeriodNode, QString()));
}

void TkvGN201::Execute()
{
    TfwDataSheet *sheet = DataSheet();
    const int flow = sheet->FindNode(kGN201FlowNode)->AsInteger();
    const QString invoicePeriod = sheet->FindNode(kGN201InvoicePeriodNode)->GetValue().toString();
    const QString notePeriod = sheet->FindNode(kGN201NotePeriodNode)->GetValue().toString();
    // A period made only of spaces counts as not given.
    const bool byInvoice = !invoicePeriod.trimmed().isEmpty();
    const bool byNote = !notePeriod.trimmed().isEmpty();
    if (!byInvoice && !byNote)
        RaiseStop(QStringLiteral("Debe Introducir un Período"));
    // Past this check exactly one period is filled in, so testing byNote alone is enough to pick
    // both the period and the date it applies to below.
    if (byInvoice && byNote)
        RaiseStop(QStringLiteral("Solo puede escoger un Período o por Fecha de Albarán o por Fecha de Factura pero no "
                                 "los dos a la vez"));
    // Stored only after both checks, so a rejected combination is not remembered.
    WriteInteger(kGN201FlowNode, flow);
    WriteString(kGN201InvoicePeriodNode, invoicePeriod);
    WriteString(kGN201NotePeriodNode, notePeriod);
    // The text must match the name RegisterArea registers for this class; the cast gives null for
    // a window of another type.
    auto *grid = qobject_cast<TkvGN201D *>(CreateModule(QStringLiteral("TkvGN201D")));
    // For example, flow 1 with only the note period filled in asks for dispatches by note date.
    grid->SetQuery({.Flow = flow == 1 ? TIntrastatFlow::Dispatches : TIntrastatFlow::Arrivals,
        .Period = byNote ? notePeriod : invoicePeriod,
        .By = byNote ? TIntrastatDate::Note : TIntrastatDate::Invoice});
    ShowModuleModalOwned(grid);
}

} // namespace talvo::interchange
