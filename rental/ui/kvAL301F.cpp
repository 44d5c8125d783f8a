/*
 * Provides three dialogs on a contract: finishing it, reviewing its lines on return and changing
 * its conditions. The static Run methods are the way into the first and the last: they set up a
 * process object, show the dialog modally and let that object do the work. During a finish, the
 * review button copies the sheet into the process, which opens the line review through its
 * ReviewWindow callback. After OK, Run calls Finish(); a cancel, or an exception in Finish(),
 * leads to Cancel().
 */
#include "rental/ui/kvAL301F.h"

#include <QDateTime>
#include <QMenu>
#include <memory>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "rental/ContractReturn.h"
#include "rental/dmALquilerDocumentos.h"

namespace talvo::rental {

namespace {

// Names under which the sheet's nodes are added and later found again. The captions are given
// separately, so a caption can change without affecting how the values are read.
const QString kFecha = QStringLiteral("Fecha");
const QString kHora = QStringLiteral("Hora");
const QString kDevueltoPor = QStringLiteral("DevueltoPor");
const QString kRecepcionadoPor = QStringLiteral("RecepcionadoPor");
const QString kServicios = QStringLiteral("Servicios");
const QString kRevision = QStringLiteral("Revision");
const QString kFormaPago = QStringLiteral("NodeFormaPago");
const QString kGiro = QStringLiteral("NodeGiro");
const QString kComentario = QStringLiteral("Comentario");

QString nodeText(reports::TfwModuleOptionsForm &form, const QString &name)
{
    // The node must have been added in mfOnCreate, since the result of FindNode is used directly.
    return form.DataSheet()->FindNode(name)->GetValue().toString();
}

// A modal window of the area on a key; OK or not. The meters window is
// told its mode (1: the return readings).
bool showModal(const QString &className, const QVariant &key, int meterMode = -1)
{
    // A window that is not registered counts as accepted, so a review or a finish can go on
    // without that module.
    if (!IsModuleClassRegistered(className))
        return true;
    TfwModuleForm *w = CreateModule(className);
    w->Link()->KeyValue = key;
    // The default of -1 leaves SetMode uncalled, for windows without a mode.
    return ShowModuleModalOwned(w, [w, meterMode] {
        if (meterMode >= 0)
            QMetaObject::invokeMethod(w, "SetMode", Q_ARG(int, meterMode));
    }) == mrOk;
}

} // namespace

// ---- the finish dialog

void TkvAL301F::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Finalizar Contrato"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    // Date and time start at the present moment. The time is held as text, such as "09:05", and
    // readNodes passes it on as text.
    sheet->AddNode(QStringLiteral("Fecha"), kFecha, ntDate)->SetValue(QDate::currentDate());
    sheet->AddNode(QStringLiteral("Hora"), kHora, ntString)
        ->SetValue(QTime::currentTime().toString(QStringLiteral("hh:mm")));
    sheet->AddNode(QStringLiteral("Devuelto Por"), kDevueltoPor, ntString);
    // The caption comes from the finish process, so both use the same wording for this field.
    TfwDataSheetNode *receiver
        = sheet->AddNode(TpcFinalizarContrato::RecepcionadoPorCaption, kRecepcionadoPor, ntString);
    receiver->LookupClass = QStringLiteral("TluVendedores");
    receiver->ButtonStyle = 2;
    TfwDataSheetNode *services = sheet->AddNode(QStringLiteral("Servicios"), kServicios, ntButtonText);
    services->ButtonStyle = 1;
    // The pointer is tested at the click, since it is null until Prepare has run.
    services->OnButtonClick = [this](TfwDataSheetNode *) {
        if (m_finish)
            showModal(QStringLiteral("TkvAL301S"), m_finish->Numero);
    };
    TfwDataSheetNode *review = sheet->AddNode(QStringLiteral("Revisión Productos"), kRevision, ntButtonText);
    review->ButtonStyle = 1;
    review->OnButtonClick = [this](TfwDataSheetNode *) { ReviewLines(); };
    sheet->EndUpdate();
}

// Must run before the dialog is shown: without the process the review button and OK do nothing.
// The pointer is borrowed; Run owns the object and keeps it until the finish is over.
void TkvAL301F::Prepare(TpcFinalizarContrato *finish, const QString &devueltoPor)
{
    m_finish = finish;
    DataSheet()->FindNode(kDevueltoPor)->SetValue(devueltoPor);
}

// Needs m_finish to be set, which both callers test first. The two names lose surrounding spaces;
// date and time go over as entered.
void TkvAL301F::readNodes()
{
    TRentalReturnValues &v = m_finish->Values;
    v.Fecha = DataSheet()->FindNode(kFecha)->GetValue().toDate();
    v.Hora = nodeText(*this, kHora);
    v.DevueltoPor = nodeText(*this, kDevueltoPor).trimmed();
    v.RecepcionadoPor = nodeText(*this, kRecepcionadoPor).trimmed();
}

void TkvAL301F::ReviewLines()
{
    if (!m_finish)
        return;
    // A cell still being edited has to be committed first, or readNodes would take its old value.
    DataSheet()->CommitEdit();
    readNodes();
    // Compared with the state after the review, so that the fields are locked by the review that
    // did the computing. If it stopped before that, date and time stay editable.
    const bool first = !m_finish->Computed();
    m_finish->ReviewLines();
    if (first && m_finish->Computed()) {
        // The closing rentals are computed for this date and time.
        DataSheet()->FindNode(kFecha)->ReadOnly = true;
        DataSheet()->FindNode(kHora)->ReadOnly = true;
    }
}

// Closes with OK only if the process accepts the values; otherwise the dialog stays open for
// another try. The finish itself is left to Run.
void TkvAL301F::Execute()
{
    if (!m_finish)
        return;
    readNodes();
    if (m_finish->Accept())
        CloseDialogWithOk(this);
}

void TkvAL301F::Run(QWidget *owner, TfwConnection *connection, const TfwContext &context, const QString &numero,
    const QString &devueltoPor, bool allServices, const TRentalContractBilling &billing)
{
    Q_UNUSED(owner);
    auto *dialog = qobject_cast<TkvAL301F *>(CreateModule(QStringLiteral("TkvAL301F")));
    if (!dialog)
        return;
    // The finish outlives the dialog: it runs after the dialog closed.
    const std::unique_ptr<TpcFinalizarContrato> finish(new TpcFinalizarContrato(nullptr, connection, context));
    // The process is filled completely before Prepare hands it to the dialog, whose buttons may
    // call it as soon as it is shown.
    finish->Numero = numero;
    finish->AllServices = allServices;
    finish->Billing = billing;
    finish->Ask = WindowAsk();
    finish->ReviewWindow = [](const QString &n) { return showModal(QStringLiteral("TkvAL301FL"), n); };
    dialog->Prepare(finish.get(), devueltoPor);
    bool ok = false;
    // Starts from false, so anything but mrOk is treated as a cancel.
    ShowModuleModalOwned(dialog, {}, [&ok](int result) { ok = result == mrOk; });
    if (!ok) {
        // Also needed after a review: the closing rentals may have been computed by then, although
        // the user gave up.
        finish->Cancel();
        return;
    }
    try {
        finish->Finish();
    } catch (...) {
        // Nothing was finished: the closing rows go as on a cancel.
        finish->Cancel();
        // Passed on after the clean-up, so the caller still learns of the failure.
        throw;
    }
}

// ---- the line review

TkvAL301FL::TkvAL301FL(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvAL301FL::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Contrato Alquiler - Revisar Líneas"));
    // Unlike the finish dialog, the review opens a connection of its own for header and lines.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    // The header supplies the state and the caption fields, while the lines are the main data set
    // and fill the grid.
    m_header = TfwDataComponent::Create<TdcALContratosCab>(
        this, QStringLiteral("ALContratosCab"), m_connection, SessionContext());
    m_lines = TfwDataComponent::Create<TdcALContratosLin>(
        this, QStringLiteral("ALContratosLin"), m_connection, SessionContext());
    DataSets()->Add(m_header->DataSet());
    DataSets()->Add(m_lines->DataSet());
    SetMainDataSet(m_lines->DataSet());
    SetGridDataSet(m_lines->DataSet());
    SetDefaultColumns(QStringLiteral("Producto;Descripcion;Cantidad;CantidadARealquilar;CALImporteAlquilerPdte;"
                                     "ObservacionesRecepcion;Imdemnizacion"));
    SetCaptionFields(QStringLiteral("Numero;VenNombre"));
    using E = dataset::DataSetEvent;
    dataset::DataSet *rows = m_lines->DataSet();
    // Lines can be edited but not added or removed here: Abort() stops the operation before it
    // starts.
    for (E event : {E::BeforeInsert, E::BeforeDelete})
        rows->setEvent(event, [](dataset::DataSet &) { Abort(); });
    // Editing a line first calls the header's RepostMaster, and a header still in edit is posted
    // ahead of the line, so the master is stored before its detail.
    rows->setEvent(E::BeforeEdit, [this](dataset::DataSet &) { m_header->RepostMaster(); });
    rows->setEvent(E::BeforePost, [this](dataset::DataSet &) {
        if (m_header->IsEditing())
            m_header->Post();
    });
    QMenu *menu = AddMenu(QStringLiteral("Revisión"), QStringLiteral("MenuRevision"));
    AddAction(QStringLiteral("&Conforme"), menu, 0, -1, QString(), QString(), [this](QAction *) { Accept(); });
    // Both amounts open the same window on the line. The key is taken beforehand because it also
    // serves to return to that line once the window has closed.
    for (TfwBCDField *amount : {m_lines->CALImporteAlquilerAcumulado, m_lines->CALImporteAlquilerPdte})
        if (TfwFieldAnnex *annex = FieldAnnexOf(amount))
            annex->OnButtonClick = [this](TfwFieldAnnex &) {
                const QVariantList key {m_lines->Numero->AsString(), m_lines->Linea->AsInteger()};
                showModal(QStringLiteral("TkvAL301LA"), key);
                m_lines->LocateByPK(key);
            };
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_lines->CALContadores))
        annex->OnButtonClick = [this](TfwFieldAnnex &) {
            // Stores the row before the meters window opens on it for the return readings.
            SaveChanges();
            showModal(QStringLiteral("TkvAL301CO"),
                QVariantList {m_lines->Numero->AsString(), m_lines->Linea->AsInteger()}, 1);
        };
}

void TkvAL301FL::LoadData()
{
    TfwModuleFormGrid::LoadData();
    const QString numero = Link()->KeyValue.toString();
    // An unknown number raises here, before any lines are selected.
    m_header->SelectByPKOrRaise(numero);
    const bool current = m_header->Estado->AsInteger() == ecVigente;
    // Every field is locked first, and the listed ones are opened again only for a contract in
    // ecVigente; in other states the lines can just be read. A field added later stays read-only
    // until it is named in the list.
    for (dataset::Field *f : m_lines->DataSet()->Fields())
        f->setReadOnly(true);
    m_lines->CALImporteAlquilerPdte->setVisible(current);
    if (current)
        for (const char *name : {"CantidadARealquilar", "Imdemnizacion", "ObservacionesRecepcion", "LibreTexto1",
                 "LibreNumerico1", "LibreEntero1", "LibreFecha1"})
            m_lines->DataSet()->FieldByName(QLatin1String(name))->setReadOnly(false);
    m_lines->SelectWhere(
        CurrentCompany, QStringLiteral("Numero"), 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
}

// The review stays on the contract it was opened for, so the navigation commands have no effect.
void TkvAL301FL::NavigateRecord(int direction)
{
    Q_UNUSED(direction);
}

// Goes through the lines and asks for return readings where there are meters, then closes the
// review. A row in edit is posted first, since the loop moves the cursor.
void TkvAL301FL::Accept()
{
    if (m_lines->IsEditing())
        m_lines->Post();
    auto *meters
        = TfwDataComponent::Create<TdcALContratosLinContadores>(this, QString(), m_connection, SessionContext());
    bool all = true;
    for (m_lines->First(); all && !m_lines->Eof(); m_lines->Next()) {
        if (m_lines->Producto->AsString().trimmed().isEmpty())
            continue;
        const QVariantList key {m_lines->Numero->AsString(), m_lines->Linea->AsInteger()};
        // A false result means the line has no meters, so there is nothing to ask.
        if (!meters->SelectWhere(CurrentCompany, QVariantList {QStringLiteral("Numero"), QStringLiteral("Linea")}, 1,
                QStringLiteral("CodContador"), key, QVariantList {QStringLiteral("="), QStringLiteral("=")}))
            continue;
        all = showModal(QStringLiteral("TkvAL301CO"), key, 1);
    }
    // The form is its owner, but deleting it here keeps repeated calls from piling up such
    // objects.
    delete meters;
    // Also reached with true when no line has meters, in which case the review closes without a
    // question.
    if (all)
        CloseDialogWithOk(this);
}

// ---- the change of conditions

void TkvAL301CC::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Cambiar Condiciones"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *payment = sheet->AddNode(QStringLiteral("Forma Pago"), kFormaPago, ntString);
    payment->LookupClass = QStringLiteral("TluFormasPago");
    payment->ButtonStyle = 2;
    TfwDataSheetNode *account = sheet->AddNode(QStringLiteral("Cód. Domiciliación"), kGiro, ntButtonText);
    account->ButtonStyle = 1;
    // The window is keyed by what the node holds at the moment of the click.
    account->OnButtonClick = [](TfwDataSheetNode *node) { showModal(QStringLiteral("TkvVE005"), node->GetValue()); };
    sheet->AddNode(QStringLiteral("Comentario"), kComentario, ntString);
    sheet->EndUpdate();
}

// CheckComment gives no result to test: the close is reached only if it does not throw, so a
// refused comment leaves the dialog open.
void TkvAL301CC::Execute()
{
    TpcCambioCondiciones::CheckComment(nodeText(*this, kComentario));
    CloseDialogWithOk(this);
}

bool TkvAL301CC::Run(QWidget *owner, const QString &numero, bool accesoAreasRestingidas)
{
    Q_UNUSED(owner);
    // Declared before the process that uses it, so it is destroyed after it.
    TfwConnection connection;
    connection.Open();
    TpcCambioCondiciones change(nullptr, &connection, SessionContext(), accesoAreasRestingidas);
    // Called back by the process with the present conditions. They are shown in the sheet and
    // overwritten only on OK; on a cancel they stay as they were and the answer is false.
    change.Dialog = [](TRentalConditions &values) {
        auto *dialog = qobject_cast<TkvAL301CC *>(CreateModule(QStringLiteral("TkvAL301CC")));
        if (!dialog)
            return false;
        TfwDataSheet *sheet = dialog->DataSheet();
        sheet->FindNode(kFormaPago)->SetValue(values.FormaPago);
        sheet->FindNode(kGiro)->SetValue(values.CtaPago);
        sheet->FindNode(kComentario)->SetValue(values.Comentario);
        bool ok = false;
        // The values are copied inside the callback because the sheet belongs to the dialog, which
        // need not exist after the call.
        ShowModuleModalOwned(dialog, {}, [&](int result) {
            ok = result == mrOk;
            if (ok) {
                values.FormaPago = sheet->FindNode(kFormaPago)->GetValue().toString();
                values.CtaPago = sheet->FindNode(kGiro)->GetValue().toString();
                values.Comentario = sheet->FindNode(kComentario)->GetValue().toString();
            }
        });
        return ok;
    };
    // The Dialog callback must be in place by now, as it is how the process obtains the new
    // values.
    return change.Execute(numero);
}

} // namespace talvo::rental
