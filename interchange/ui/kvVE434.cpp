/*
 * Lists delivery notes and sends the ticked ones as EDI despatch advice files to a folder. The run
 * query is rebuilt from the user's design, and listing is refused while the folder still holds a
 * locked output. Three columns link the list to the send: they are forced into the query when it
 * is built and read from each ticked row when it is processed. After a send the user may print the
 * grid before the filters page returns.
 */
#include "interchange/ui/kvVE434.h"

#include <memory>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "interchange/dmEDI.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/dmAlbaranesVentas.h"

namespace talvo::interchange {

namespace {

// Component name and source alias in one. The pending filter spells this alias out in its own
// text, so both must change together.
const QString kDespatchNotes = QStringLiteral("AlbaranesVentasCab");
const QString kDespatchPending = QStringLiteral("SoloPendientes");
const QString kDespatchFolder = QStringLiteral("FicheroDestino");

} // namespace

TkvVE434::TkvVE434(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryWizard(owner, embedded, master)
{
}

TkvVE434::~TkvVE434() = default;

// The connection is opened before the note component and the two query makers receive it.
void TkvVE434::mfOnCreate()
{
    TfwModuleQueryWizard::mfOnCreate();
    SetModuleCaption(QStringLiteral("EDI: Envio de Albaranes"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_notes
        = TfwDataComponent::Create<sales::TdcAlbaranesVentasCab>(this, kDespatchNotes, m_connection, SessionContext());
    DesignMaker()->Sources().Add(m_notes, kDespatchNotes);
    DesignMaker()->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
    // The view until the user designs one.
    if (DesignMaker()->Cols().Count() == 0) {
        for (const char *f : {"Numero", "Fecha", "VenCliente", "Nombre", "CentralCompras", "EnvCodigo", "Estado"})
            DesignMaker()->Cols().Add(kDespatchNotes, QString::fromLatin1(f));
        for (const char *f : {"Numero", "Fecha", "VenCliente", "CentralCompras"})
            DesignMaker()->Filters().Add(kDespatchNotes, QString::fromLatin1(f));
        DesignMaker()->Order().Add(kDespatchNotes, QStringLiteral("Numero"));
    }
    Options()->Add(QStringLiteral("Solo Pendientes"), kDespatchPending, TfwInputField::vtBoolean)->SetValue(true);
    TfwInputField *folder = Options()->Add(QStringLiteral("Carpeta Destino"), kDespatchFolder, TfwInputField::vtText);
    folder->SetValue(QStringLiteral("EDI"));
    folder->OnButtonClick = [this](TfwInputField &) { PickFolder(); };
}

QString TkvVE434::Folder() const
{
    return Options()->ValueOf(kDespatchFolder).toString();
}

void TkvVE434::PickFolder()
{
    const QString chosen = BrowseForFolder();
    if (!chosen.isEmpty())
        Options()->FindField(kDespatchFolder)->SetValue(chosen);
}

void TkvVE434::BuildQuery()
{
    // The partner has not taken the last send yet: nothing to list.
    QString warning;
    // Tested before the run query is cleared, so a refusal leaves the earlier list untouched. The
    // warning text is filled in by the check itself.
    if (EDIOutputLocked(Folder(), &warning)) {
        ShowWarning(warning);
        Abort();
    }
    TfwQueryMaker *run = RunMaker();
    run->Clear();
    run->Sources().Add(m_notes, kDespatchNotes);
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    if (Options()->ValueOf(kDespatchPending).toBool()) {
        // Added with no source or field: the raw expression names its own column. It keeps the
        // notes without an expedition number; with the option off, notes that already have one are
        // listed too and can be ticked again.
        TfwQueryFilter *pending = run->Filters().Add(QString(), QString());
        pending->Raw = true;
        pending->Expression = QStringLiteral("AlbaranesVentasCab.EDINumExpedicion IS NULL");
    }
    run->Cols().AddFieldsOf(DesignMaker()->Cols());
    // The send reads these of each ticked row. The list holds one row per
    // note: the lines are read by the send, not joined here.
    for (const char *f : {"Numero", "EnvCodigo", "CentralCompras"})
        if (!run->Cols().Find(kDespatchNotes, QString::fromLatin1(f)))
            run->Cols().Add(kDespatchNotes, QString::fromLatin1(f));
    run->Order().AddCopiesOf(DesignMaker()->Order());
    // The keys come from the note component, so they do not depend on the columns the user chose.
    run->KeyCols().AssignKeyFields(m_notes);
    run->Prepare();
    run->Open();
}

// Reads the row under the cursor, so the caller must have placed it first. SelectedRows does so
// through a bookmark; ShowDetail uses the row the user is on.
QString TkvVE434::noteOfRow() const
{
    return RunMaker()->GetQuery()->FieldByName(QStringLiteral("Numero"))->AsString();
}

QList<TEDIDespatchRow> TkvVE434::SelectedRows() const
{
    QList<TEDIDespatchRow> rows;
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q->Active())
        return rows;
    // Reading the ticked rows moves the cursor of the query that fills the list. The place is kept
    // and restored: with rows 5 and 2 ticked and the cursor on 3, it visits both and ends on 3
    // again. A query that is not open gives no rows.
    const dataset::Bookmark current = q->GetBookmark();
    for (int i = 0; i < Selection()->Count(); ++i) {
        q->GotoBookmark(dataset::Bookmark::fromText(Selection()->Items(i)));
        rows << TEDIDespatchRow {.Numero = noteOfRow(),
            .EnvCodigo = q->FieldByName(QStringLiteral("EnvCodigo"))->AsString(),
            .CentralCompras = q->FieldByName(QStringLiteral("CentralCompras"))->AsString()};
    }
    q->GotoBookmark(current);
    return rows;
}

void TkvVE434::ProcessSelected()
{
    // Declared outside the block because Send fills it in and the message needs it after the
    // hourglass has gone.
    QString written;
    {
        TfwHourglass hourglass;
        TfwStatusText status(QStringLiteral("Creando Fichero"));
        TEDIDespatchAdviceSend send(m_connection, SessionContext());
        std::unique_ptr<TfwStatusText> note;
        send.Status = [&note](const QString &text) {
            // The old text is destroyed before the new one is built. A plain assignment would do
            // it the other way round, and the old text's end would come after the new one's start.
            note.reset();
            note = std::make_unique<TfwStatusText>(text);
        };
        send.Send(SelectedRows(), Folder(), written);
    }
    TfwOptionsDialog print;
    print.SetMessage(QStringLiteral("Ficheros Generados en Carpeta: ") + written);
    print.Options = {QStringLiteral("&Imprimir"), QStringLiteral("&No Imprimir")};
    print.OptionIndex = 0;
    print.DlgType = mtInformation;
    // Printing is preselected, so the index alone says nothing: the dialog must also have been
    // accepted.
    if (print.Execute() && print.OptionIndex == 0)
        GridPanel()->PrintGrid();
    // Left until after printing, and done whether or not the user prints.
    ShowFiltersPage();
}

void TkvVE434::BeforePrintGrid()
{
    GridPanel()->TitleLines() = QStringList {QStringLiteral("EDI Envio Albaranes")};
}

void TkvVE434::ShowDetail()
{
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q->Active() || q->IsEmpty())
        return;
    // When the window was opened to pick a note, the row's number is returned as the primary key
    // and the window closes with mrOk. The return keeps the note's card from opening as well.
    if (ModalLoop() || Link()->Mode() == QLatin1String("LOOKUP")) {
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = noteOfRow();
        CloseWithResult(mrOk);
        return;
    }
    OpenModuleWindow(QStringLiteral("TkvVE302"), noteOfRow());
}

} // namespace talvo::interchange
