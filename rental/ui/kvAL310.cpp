/*
 * Runs the billing of rental contracts as a query wizard. The design query supplies columns,
 * filters and order; BuildQuery copies them to the run query and limits it to contracts in state
 * 1, and the rows the user selects there give the numbers to bill. ProcessSelected checks the
 * date, hands the numbers to the billing process under a progress display, shows the results and
 * closes the window. A side dialog edits the delivery note texts kept in the common store, and a
 * result grid opens the notes generated.
 */
#include "rental/ui/kvAL310.h"

#include <QPointer>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwProcessScope.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "rental/dmALquilerDocumentos.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::rental {

namespace {

const QString k310Contracts = QStringLiteral("ALContratosCab");
const QString k310Fecha = QStringLiteral("FechaFactura");

} // namespace

// ---- TkvAL310

TkvAL310::TkvAL310(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryWizard(owner, embedded, master)
{
}

TkvAL310::~TkvAL310() = default;

void TkvAL310::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Facturar Contratos Alquiler"));
    HasFinishPage = true;
    TfwConnection *connection = SessionConnection;
    m_cab = TfwDataComponent::Create<TdcALContratosCab>(this, k310Contracts, connection, SessionContext());
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(m_cab, k310Contracts);
    design->SetConnection(connection);
    RunMaker()->SetConnection(connection);
    // Default columns, filters and order are added only to an empty design, so one that already
    // has columns keeps its own.
    if (design->Cols().Count() == 0) {
        for (const char *f : {"Numero", "Fecha", "VenCliente", "VenNombre", "FechaUltimaFacturacion"})
            design->Cols().Add(k310Contracts, QString::fromLatin1(f));
        for (const char *f : {"Numero", "Fecha", "Serie", "VenCliente"})
            design->Filters().Add(k310Contracts, QString::fromLatin1(f));
        design->Order().Add(k310Contracts, QStringLiteral("Numero"));
    }
    m_process = new TpuFacturacionContratos(this, connection, SessionContext(),
        sales::TSalesDocumentEnvironment::OfSession(CurrentCompany, kvRegistroEmpresaActiva()));
    m_process->Ask = WindowAsk();
    FinishOptions()
        ->Add(QStringLiteral("Fecha Facturación"), k310Fecha, TfwInputField::vtDate)
        ->SetValue(QDate::currentDate());
    SetUserButton(QStringLiteral("Parámetros Albarán"), [this] { EditTexts(); });
}

void TkvAL310::UserValuesRestored()
{
    // The run's date is never the one remembered from last time.
    FinishOptions()->FindField(k310Fecha)->SetValue(QDate::currentDate());
}

QDate TkvAL310::BillingDate() const
{
    return FinishOptionDate(k310Fecha);
}

void TkvAL310::BuildQuery()
{
    TfwQueryMaker *run = RunMaker();
    // The run query is emptied and rebuilt each time; otherwise a second search would pile its
    // filters and columns on those of the first. The state filter goes only into this copy, so the
    // user's design is left as it was.
    run->Close();
    run->Clear();
    for (const auto &s : DesignMaker()->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    run->Cols().AddFieldsOf(DesignMaker()->Cols());
    run->Order().AddCopiesOf(DesignMaker()->Order());
    // Only current contracts, whatever the view's filters say.
    run->Filters().Add(k310Contracts, QStringLiteral("Estado"))->Expression = QStringLiteral("1");
    // SelectedNumbers and ShowDetail read Numero from the result, so it is added when the user's
    // columns leave it out: a design showing only VenNombre runs with VenNombre and Numero.
    if (!run->Cols().Find(k310Contracts, QStringLiteral("Numero")))
        run->Cols().Add(k310Contracts, QStringLiteral("Numero"));
    run->KeyCols().AssignKeyFields(m_cab);
    run->PrepareQuery(false);
    run->Open();
}

void TkvAL310::ShowDetail()
{
    ReturnOrOpenCurrentRow(QStringLiteral("Numero"), QStringLiteral("TkvAL301"));
}

QStringList TkvAL310::SelectedNumbers() const
{
    return SelectedTexts(QStringLiteral("Numero"));
}

void TkvAL310::ProcessSelected()
{
    // The date is checked before the progress window or the transaction.
    TpuFacturacionContratos::CheckBillingDate(BillingDate());
    const QStringList numbers = SelectedNumbers();
    {
        // The hourglass and status text end with this block, before the window closes.
        TfwHourglass hourglass;
        TfwStatusText status(QStringLiteral("Iniciando Facturación"));
        RunBilling(numbers);
    }
    CloseModule();
}

void TkvAL310::RunBilling(const QStringList &numeros)
{
    // With nothing selected no process or result list is started, though ProcessSelected still
    // closes the window.
    if (numeros.isEmpty())
        return;
    {
        TfwProcessScope progress;
        TfwModuleStatusBar &bar = TfwModuleStatusBar::Instance();
        // The bar is sized by the number of contracts, so five selected give five steps, one for
        // each call of the callback below.
        bar.BeginProgress(int(numeros.size()));
        bar.SetProcessPhase(QStringLiteral("Facturando Contratos"));
        m_process->RunBilling(numeros, BillingDate(), [&bar](const QString &numero) {
            bar.SetProcessTask(numero);
            bar.StepProgress();
        });
    }
    // The results are shown after the progress scope has ended, so they do not open under it.
    m_process->ShowResults();
}

// ---- texts

void TkvAL310::LoadTexts()
{
    LoadDeliveryNoteTexts(m_texts, *CommonStore());
}

void TkvAL310::SaveTexts()
{
    // The definitions pair each stored name with a member of m_texts. The dialog builds and reads
    // its nodes from the same list, so the two stay in step.
    for (const TDeliveryNoteTextDef &def : DeliveryNoteTextDefs())
        WriteCommonString(def.VarName, m_texts.*def.Member);
}

void TkvAL310::EditTexts()
{
    QPointer<TkvAL310P> dialog;
    CreateModuleOfClass<TkvAL310P>(QStringLiteral("TkvAL310P"), dialog);
    ShowModuleModalOwned(
        dialog,
        [this, &dialog] {
            // The texts are reloaded each time the dialog opens, which drops anything left in
            // memory from before. The dialog then works on m_texts through a pointer.
            LoadTexts();
            dialog->SetTexts(&m_texts);
        },
        [this](int result) {
            // Execute has already copied the nodes into m_texts by the time OK is reported; any
            // other result stores nothing.
            if (result == mrOk)
                SaveTexts();
        });
}

// ---- TkvAL310P

TkvAL310P::TkvAL310P(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvAL310P::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Parámetros Albarán"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    for (const TDeliveryNoteTextDef &def : DeliveryNoteTextDefs())
        sheet->AddNode(def.Caption, def.VarName, ntString);
    sheet->EndUpdate();
}

void TkvAL310P::SetTexts(TParametrosAlbaran *texts)
{
    // Only the pointer is kept, so the caller's texts must outlive the dialog.
    m_texts = texts;
    for (const TDeliveryNoteTextDef &def : DeliveryNoteTextDefs())
        DataSheet()->FindNode(def.VarName)->SetValue(texts->*def.Member);
}

void TkvAL310P::Execute()
{
    // The typed values reach the caller's texts only here, so closing the dialog another way
    // leaves them unchanged.
    if (m_texts)
        for (const TDeliveryNoteTextDef &def : DeliveryNoteTextDefs())
            m_texts->*def.Member = DataSheet()->FindNode(def.VarName)->GetValue().toString();
    CloseDialogWithOk(this);
}

// ---- TkvAL310A

void TkvAL310A::mfOnCreate()
{
    TfwResultListGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Albaranes Generados"));
}

void TkvAL310A::SelectRow()
{
    auto *list = qobject_cast<TDSAlbaranesAlquiler *>(ResultList());
    if (!list)
        return;
    dataset::DataSet *ds = list->DataSet();
    // A closed or empty list, or a row without a note number, has nothing to open.
    if (!ds || !ds->Active() || ds->IsEmpty() || list->Numero->AsString().trimmed().isEmpty())
        return;
    const QString aviso = list->MensajeAviso->AsString();
    // The row's warning is shown under the customer's name, and the delivery note opens afterwards
    // all the same.
    if (!aviso.trimmed().isEmpty())
        ShowWarning(aviso, list->NombreCliente->AsString());
    OpenModuleWindow(QStringLiteral("TkvVE302"), list->Numero->AsString());
}

} // namespace talvo::rental
