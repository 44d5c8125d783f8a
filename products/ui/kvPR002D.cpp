/*
 * Runs two option dialogs: one duplicates a product, the other only picks a model code. Both build
 * a data sheet on creation, fill it from the user's stored choice and act in Execute. The
 * duplicating dialog proposes a destination code when shown and again when the company changes.
 * Its Execute resolves the target, asks before using an existing code, copies, and offers the
 * kit's components.
 */
#include "products/ui/kvPR002D.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "products/ProductDuplication.h"

namespace talvo {

namespace {

// These names identify the sheet's nodes, and the company and model names also key the values kept
// between uses, so changing either one drops what users have stored.
const QString kCodeNode = QStringLiteral("Codigo");
const QString kCompanyNode = QStringLiteral("EmpresaDestino");
const QString kModelNode = QStringLiteral("ProductoModelo");

// A modal form must leave its loop with the result, while a form without a loop is just closed,
// with mrOk already set as its result.
void pr002dCloseOk(TfwModuleForm *form)
{
    form->SetModalResult(mrOk);
    if (form->ModalLoop())
        form->CloseWithResult(mrOk);
    else
        form->CloseModule();
}

} // namespace

// ---- duplication

TkvPR002D::TkvPR002D(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
    , m_incidences(std::make_unique<TfwIncidenceCollection>())
{
}

// Defined here because the header only forward-declares the incidence collection, and unique_ptr
// needs the complete type to delete it.
TkvPR002D::~TkvPR002D() = default;

void TkvPR002D::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Duplicar Producto"));
    SetButtonsKind(reports::bkDialog);
    m_duplicator = new TProductDuplicator(this, SessionConnection);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *code = sheet->AddNode(QStringLiteral("Cód. Producto Destino"), kCodeNode, ntString);
    code->EditModule = QStringLiteral("TkvPR010");
    TfwDataSheetNode *company = sheet->AddNode(QStringLiteral("Empresa Destino"), kCompanyNode, ntInteger);
    company->LookupClass = QStringLiteral("TluEmpresa");
    company->SetValue(0);
    sheet->EndUpdate();
    // Attached after the initial 0 is written, so creating the node cannot trigger a proposal.
    company->OnChange = [this](TfwDataSheetNode *) { proposeCode(false); };
}

QString TkvPR002D::SourceCode() const
{
    return Link()->KeyValue.toString();
}

void TkvPR002D::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    DataSheet()->FindNode(kCompanyNode)->SetValue(ReadInteger(kCompanyNode, 0));
}

void TkvPR002D::BeforeShowModule()
{
    reports::TfwModuleOptionsForm::BeforeShowModule();
    proposeCode(true);
}

void TkvPR002D::proposeCode(bool atShowing)
{
    const int destination = DataSheet()->FindNode(kCompanyNode)->GetValue().toInt();
    DataSheet()->FindNode(kCodeNode)->SetValue(
        ProposedDuplicateCode(destination, CurrentCompany, SourceCode(), atShowing));
}

void TkvPR002D::SetDestination(int company, const QString &code)
{
    // The code goes last, so the caller's value stands even if the company's change handler has
    // just put a proposal in that node.
    DataSheet()->FindNode(kCompanyNode)->SetValue(company);
    DataSheet()->FindNode(kCodeNode)->SetValue(code);
}

void TkvPR002D::finish()
{
    if (m_incidences->Count() > 0)
        m_incidences->Show();
    pr002dCloseOk(this);
}

void TkvPR002D::Execute()
{
    TfwHourglass hourglass;
    m_incidences->Clear();
    const int current = CurrentCompany;
    const int destination = DataSheet()->FindNode(kCompanyNode)->GetValue().toInt();
    // Stored before the target is resolved, so the company is remembered even when the duplication
    // is refused or declined.
    WriteInteger(kCompanyNode, destination);
    const QString source = SourceCode();
    const TDuplicateTarget target = m_duplicator->Resolve(CurrentUserRights().groupName, current, destination, source,
        DataSheet()->FindNode(kCodeNode)->GetValue().toString());
    if (!target.refusal.isEmpty())
        RaiseStop(target.refusal);
    m_destinationCode = target.code;
    if (target.exists) {
        hourglass.restore();
        if (!ConfirmYesWarning(DestinationExistsQuestion(target.code), QString(), 2)) {
            finish();
            return;
        }
    }
    m_duplicator->Copy(current, source, target);
    hourglass.restore();
    if (m_duplicator->HasKitComponents(current, source) && ConfirmYes(KitComponentsQuestion(), QString(), 1)) {
        // The kit's own duplication copies the components; it reports nothing itself.
        TfwModuleForm *kit = CreateModule(QStringLiteral("TkvPR101D"));
        kit->Link()->KeyValue = QVariantList {source, target.code, target.company};
        kit->Link()->Command = QStringLiteral("NOREPORT");
        ShowModuleModalOwned(kit);
    }
    // Incidences suppress the success message and the card, because finish() shows them instead.
    // Without incidences, copying from company 1 to 3 gives a message, while copying within
    // company 1 opens the new product's card.
    if (m_incidences->Count() == 0) {
        if (target.company != current) {
            ShowInformation(DuplicatedInCompanyText(target.code, target.company));
        } else {
            TfwModuleForm *card = CreateModule(QStringLiteral("TkvPR002"));
            card->Link()->KeyValue = target.code;
            ShowModuleModalOwned(card);
        }
    }
    finish();
}

// ---- model

TkvPR002M::TkvPR002M(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvPR002M::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Copiar Producto Modelo"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Producto Modelo"), kModelNode, ntString)->EditModule = QStringLiteral("TkvPR010");
    sheet->EndUpdate();
}

void TkvPR002M::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    SetModel(ReadString(kModelNode, QString()));
}

QString TkvPR002M::GetModel() const
{
    return DataSheet()->FindNode(kModelNode)->GetValue().toString().trimmed();
}

void TkvPR002M::SetModel(const QString &code)
{
    DataSheet()->FindNode(kModelNode)->SetValue(code);
}

// Copies no product data: the choice is stored for next time and can be read through GetModel().
// An empty model is accepted too.
void TkvPR002M::Execute()
{
    WriteString(kModelNode, GetModel());
    pr002dCloseOk(this);
}

} // namespace talvo
