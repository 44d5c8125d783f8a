/*
 * Bills storage for the containers in deposit that the user selects in a query wizard. The
 * container component, both query makers and the billing process share the connection opened in
 * mfOnCreate. The design maker holds the view's columns, filters and order; BuildQuery copies them
 * to the run maker and adds the deposit condition, and ProcessSelected hands the chosen numbers to
 * the billing process and shows the outcome. A dialog edits the delivery-note parameters in a
 * structure owned by its caller, and a result grid opens the note of the row picked.
 */
#include "customs/ui/kvGD041.h"

#include <QPointer>

#include "customs/dmGDA.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwProcessScope.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/Routines.h"

namespace talvo::customs {

namespace {

// Serves both as the component's name and as the alias of the query source, so columns, filters
// and order have to use this same text to reach the containers.
const QString k041Containers = QStringLiteral("GDAContenedores");
const QString k041Fecha = QStringLiteral("FechaFacturacion");
const QString k041Serie = QStringLiteral("Serie");
const QString k041GrupoCEE = QStringLiteral("GrupoContableCEE");
const QString k041GrupoExtra = QStringLiteral("GrupoContableExtraComunitario");

} // namespace

// ---- TkvGD041

TkvGD041::TkvGD041(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryWizard(owner, embedded, master)
{
}

TkvGD041::~TkvGD041() = default;

void TkvGD041::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Facturar Almacenaje"));
    HasFinishPage = true;
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_containers = TfwDataComponent::Create<TdcGDAContenedores>(this, k041Containers, m_connection, SessionContext());
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(m_containers, k041Containers);
    design->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
    // The defaults go in only while the design has no columns. A design that already has some
    // keeps its own columns, filters and order, and nothing is added twice.
    if (design->Cols().Count() == 0) {
        for (const char *f : {"Numero", "Matricula", "Cliente", "ClienteNombre", "Tarifa"})
            design->Cols().Add(k041Containers, QString::fromLatin1(f));
        for (const char *f : {"Numero", "Cliente", "Tarifa"})
            design->Filters().Add(k041Containers, QString::fromLatin1(f));
        design->Order().Add(k041Containers, QStringLiteral("Numero"));
    }
    m_billing = new TpuFacturacion(this, m_connection, SessionContext(), WindowAsk());
    FinishOptions()
        ->Add(QStringLiteral("Fecha Facturación"), k041Fecha, TfwInputField::vtDate)
        ->SetValue(QDate::currentDate());
    SetUserButton(QStringLiteral("Parámetros"), [this] { EditParameters(); });
}

void TkvGD041::UserValuesRestored()
{
    // The billing date is never the one remembered from last time.
    FinishOptions()->FindField(k041Fecha)->SetValue(QDate::currentDate());
}

QDate TkvGD041::BillingDate() const
{
    return FinishOptionDate(k041Fecha);
}

void TkvGD041::BuildQuery()
{
    TfwQueryMaker *run = RunMaker();
    // The run query is rebuilt from nothing on each call; without clearing it, a second call would
    // pile sources, filters and columns on top of the first ones.
    run->Close();
    run->Clear();
    // Each source keeps its alias, because the filters, columns and order copied below refer to
    // it.
    for (const auto &s : DesignMaker()->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    run->Cols().AddFieldsOf(DesignMaker()->Cols());
    run->Order().AddCopiesOf(DesignMaker()->Order());
    // Only containers in deposit, whatever the view's filters say.
    run->Filters().Add(k041Containers, QStringLiteral("Estado"))->Expression = QString::number(kGDAEnDeposito);
    // The user may have taken Numero out of the view, yet SelectedContainers and ShowDetail read
    // it by name. It is added only when missing, so it does not appear twice.
    if (!run->Cols().Find(k041Containers, QStringLiteral("Numero")))
        run->Cols().Add(k041Containers, QStringLiteral("Numero"));
    run->KeyCols().AssignKeyFields(m_containers);
    run->PrepareQuery(false);
    run->Open();
}

void TkvGD041::ShowDetail()
{
    ReturnOrOpenCurrentRow(QStringLiteral("Numero"), QStringLiteral("TkvGD031"));
}

QList<int> TkvGD041::SelectedContainers() const
{
    QList<int> numbers;
    for (const QString &text : SelectedTexts(QStringLiteral("Numero")))
        numbers << text.toInt();
    return numbers;
}

void TkvGD041::ProcessSelected()
{
    const QList<int> numbers = SelectedContainers();
    // Returning here skips CloseModule, so the wizard stays open and the user can still select
    // rows.
    if (numbers.isEmpty())
        return;
    TpuFacturacion::TStorageRun outcome = TpuFacturacion::TStorageRun::NothingToBill;
    {
        // The hourglass, status text and progress live only inside this block, so they are gone
        // before a message or a result window appears.
        TfwHourglass hourglass;
        TfwStatusText status(QStringLiteral("Iniciando Facturación"));
        TfwProcessScope progress;
        TfwModuleStatusBar &bar = TfwModuleStatusBar::Instance();
        // Two steps are reserved per container, so 5 selected containers make a range of 10, and
        // each callback below advances one step.
        bar.BeginProgress(int(numbers.size()) * 2);
        QString phase;
        // The billing date is passed as midnight at the start of that day. The callback holds
        // references to locals of this block, so it may be used only while RunStorage runs.
        outcome = m_billing->RunStorage(
            numbers, QDateTime(BillingDate(), QTime(0, 0)), [&bar, &phase](const QString &text, int numero) {
                // The phase text is compared with the last one so that the bar's phase is set only
                // when it changes, while the container number is updated on each call.
                if (text != phase) {
                    phase = text;
                    bar.SetProcessPhase(text);
                }
                bar.SetProcessTask(QString::number(numero));
                bar.StepProgress();
            });
    }
    switch (outcome) {
    case TpuFacturacion::TStorageRun::Incidences:
        m_billing->ShowIncidences();
        break;
    case TpuFacturacion::TStorageRun::NothingToBill:
        ShowInformation(QStringLiteral("No se ha encontradado nada a facturar por alamacenaje"));
        break;
    case TpuFacturacion::TStorageRun::Billed:
        // A billed run can have incidences as well. The notes come first and the incidences follow
        // if there are some, whereas the Incidences outcome shows no notes.
        m_billing->ShowDeliveryNotes();
        if (m_billing->Incidences()->Count() > 0)
            m_billing->ShowIncidences();
        break;
    }
    // Reached after all three outcomes, so the wizard also closes when nothing was billed.
    CloseModule();
}

void TkvGD041::EditParameters()
{
    // The dialog edits this local copy through a pointer, which works because the modal call
    // returns only after the dialog is closed. The values are stored only on OK; with another
    // result the copy is dropped and the stored parameters stay unchanged.
    TParametrosAlbaran params = LoadParametrosAlbaran(*m_connection);
    QPointer<TkvGD041P> dialog;
    CreateModuleOfClass<TkvGD041P>(QStringLiteral("TkvGD041P"), dialog);
    ShowModuleModalOwned(
        dialog, [&dialog, &params] { dialog->SetParameters(&params); },
        [this, &params](int result) {
            if (result == mrOk)
                StoreParametrosAlbaran(*m_connection, params);
        });
}

// ---- TkvGD041P

TkvGD041P::TkvGD041P(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvGD041P::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Parámetros"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *serie = sheet->AddNode(QStringLiteral("Serie"), k041Serie, ntList);
    FillSeriesLetters(&serie->Items());
    // Both accounting groups are plain text nodes that share one lookup class, and they differ
    // only in caption and name.
    for (const auto &[caption, name] : {std::pair {QStringLiteral("Grupo Contb. CEE"), k041GrupoCEE},
             std::pair {QStringLiteral("Grupo Contb. Extra Comunitario"), k041GrupoExtra}}) {
        TfwDataSheetNode *node = sheet->AddNode(caption, name, ntString);
        node->LookupClass = QStringLiteral("TluGruposContablesProductos");
    }
    sheet->EndUpdate();
}

void TkvGD041P::SetParameters(TParametrosAlbaran *parametros)
{
    // Keeps the pointer and makes no copy, so the structure must outlive the dialog. The nodes
    // read below are added in mfOnCreate, which has to run before this.
    m_params = parametros;
    DataSheet()->FindNode(k041Serie)->SetValue(parametros->Serie);
    DataSheet()->FindNode(k041GrupoCEE)->SetValue(parametros->GrupoContableCEE);
    DataSheet()->FindNode(k041GrupoExtra)->SetValue(parametros->GrupoContableExtraComunitario);
}

void TkvGD041P::Execute()
{
    // The caller's structure is changed only here, all three values together. If SetParameters was
    // not called, there is nothing to write and the dialog just closes with OK.
    if (m_params) {
        m_params->Serie = DataSheet()->FindNode(k041Serie)->GetValue().toInt();
        m_params->GrupoContableCEE = DataSheet()->FindNode(k041GrupoCEE)->GetValue().toString();
        m_params->GrupoContableExtraComunitario = DataSheet()->FindNode(k041GrupoExtra)->GetValue().toString();
    }
    CloseDialogWithOk(this);
}

// ---- TkvGD041A

void TkvGD041A::mfOnCreate()
{
    TfwResultListGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Albaranes Generados"));
}

void TkvGD041A::SelectRow()
{
    auto *list = qobject_cast<TDSAlbaranesAlquiler *>(ResultList());
    // A list of another type or one without records has no note to open.
    if (!list || list->DataSet()->RecordCount() == 0)
        return;
    // Trimmed before the test, so a number made only of blanks counts as empty and opens no
    // window.
    const QString numero = list->Numero->AsString().trimmed();
    if (!numero.isEmpty())
        OpenModuleWindow(QStringLiteral("TkvVE302"), numero, true);
}

} // namespace talvo::customs
