/*
 * Edits one account on a card, and moves the chart of accounts to and from a text file. The card
 * form makes the connection and the accounts component, while TAccountCard prepares new accounts
 * and calls back into the form for windows and focus. An existing account arrives as a key on the
 * link and LoadData selects it; a new one is appended before the card is shown, and LoadData then
 * leaves it alone. Other windows reach the card through free functions that create it by name.
 * Export and import share one options form, where Importing() decides the captions and the kind of
 * file dialog.
 */
#include "accounting/ui/kvLDG511.h"

#include <QMenu>

#include "framework/util/fwModuleOpener.h"
#include "accounting/AccountCard.h"
#include "accounting/dmLDG.h"
#include "accounting/kvLDGCuentasIE.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/ui/fwModulePick.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwExecut.h"
#include "masterdata/TaxIdVerification.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/SessionState.h"
#include "shell/core/fwBDScript.h"

namespace talvo {

namespace {

const QString kFileNode = QStringLiteral("Fichero");

QVariant firstKey(const QVariant &key)
{
    return FirstKeyValue(key);
}

} // namespace

TkvLDG511::TkvLDG511(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

TkvLDG511::~TkvLDG511() = default;

void TkvLDG511::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_accounts
        = TfwDataComponent::Create<TdcLDGCuentas>(this, QStringLiteral("LDGCuentas"), m_connection, SessionContext());
    TAccountCardContext context;
    context.accounts = AccountParameters();
    context.restrictedAreaAccess = talvo::State().UserRights().restrictedAreaAccess;
    context.ask = WindowAsk();
    m_card = new TAccountCard(this, m_accounts, context);
    // The callbacks are set before Attach, so the card object has them from the moment it starts
    // working on the accounts.
    m_card->OnPickPostalCode = [this] { PickPostalCode(); };
    m_card->OnFocusCode = [this] { FocusActiveEditor(this); };
    m_card->OnShowAccounts = [](const QStringList &codes) {
        for (const QString &code : codes)
            OpenAccountCard(code, false);
    };
    m_card->Attach();
    DataSets()->Add(m_accounts->DataSet());
    SetMainDataSet(m_accounts->DataSet());
    SetModuleCaption(QStringLiteral("Cuenta"));
    SetCaptionFields(QStringLiteral("Cuenta;Titulo"));
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Cuenta");
    buildMenus();
    hookFields();
}

void TkvLDG511::buildMenus()
{
    QMenu *account = AddMenu(QStringLiteral("Cuenta"), QStringLiteral("CuentaItem"));
    AddAction(QStringLiteral("Extracto"), account, 0, -1, QStringLiteral("ExtractoItem"), QStringLiteral("F3"),
        [this](QAction *) { ShowStatement(); });
    account->addSeparator();
    AddAction(QStringLiteral("Cartera"), account, 0, -1, QStringLiteral("CarteraItem"), QStringLiteral("F7"),
        [this](QAction *) { ShowBills(); });
    QMenu *actions = AddMenu(QStringLiteral("Acci&ones"), QStringLiteral("AccionesItem"));
    AddAction(QStringLiteral("Nueva"), actions, 0, -1, QStringLiteral("NuevaItem"), QStringLiteral("F6"),
        [this](QAction *) { AppendMainRecord(); });
    actions->addSeparator();
}

void TkvLDG511::hookFields()
{
    // The code field's button opens this form's own search, so any module set for the field is
    // cleared first.
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_accounts->Cuenta)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_accounts->EMail1)) {
        auto *menu = new QMenu(this);
        QAction *send = menu->addAction(QStringLiteral("Enviar EMail..."));
        connect(send, &QAction::triggered, this, [this] { guarded([this] { SendEMail(); }); });
        menu->setDefaultAction(send);
        annex->PopupMenu = menu;
    }
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_accounts->CPostal)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { PickPostalCode(); };
    }
    // Without a verifier the tax id field keeps the button behaviour it already had.
    if (HasTaxIdVerifier())
        if (TfwFieldAnnex *annex = FieldAnnexOf(m_accounts->NIF))
            annex->OnButtonClick = [this](TfwFieldAnnex &) { VerifyTaxId(); };
}

void TkvLDG511::LoadData()
{
    TfwMFData::LoadData();
    // A new account is already being filled in at this point; selecting by key would replace it.
    if (m_card->NewAccountMode())
        return;
    // A key on the link wins; without one the card returns to LastKey.
    const QVariant key = HasLinkKey() ? Link()->KeyValue : LastKey;
    m_accounts->SelectByPK(firstKey(key));
    ShowStatusBar();
}

// Appends first and shows afterwards, so LoadData finds the card in new-account mode. After the
// modal run a closed data set gives an empty code, which InsertRow takes as nothing created. The
// card is not freed here, since the code is read from it after it closes.
QString TkvLDG511::NewAccountBelow(TkvLDG511 *card, const QString &code)
{
    card->m_card->AppendAccountBelow(code);
    card->ShowModuleModal();
    return card->m_accounts->Active() ? card->m_accounts->Cuenta->AsString() : QString();
}

// Only fills the new record; showing and freeing the card stay with the caller.
void TkvLDG511::NewAccountWith(TkvLDG511 *card, const QString &code, const QString &title)
{
    card->m_card->AppendAccountWith(code, title);
}

bool TkvLDG511::RequireSubaccount()
{
    if (IsValidSubaccountCode(m_accounts->Cuenta->AsString()))
        return true;
    ShowInformation(QStringLiteral("Esta opción solo és valida para las subcuentas"));
    return false;
}

void TkvLDG511::ShowStatement()
{
    if (!RequireSubaccount())
        return;
    TfwModuleForm *statement = CreateModule(QStringLiteral("TkvLDG531"));
    statement->Link()->KeyValue = m_accounts->Cuenta->AsString();
    statement->ShowModule();
}

void TkvLDG511::ShowBills()
{
    if (!RequireSubaccount())
        return;
    TfwModuleForm *bills = CreateModule(QStringLiteral("TkvLDG511R"), m_accounts);
    bills->Link()->KeyValue = m_accounts->Cuenta->AsString();
    bills->ShowModule();
}

void TkvLDG511::SendEMail()
{
    OpenMailTo(m_accounts->EMail1->AsString());
}

void TkvLDG511::VerifyTaxId()
{
    // Pending edits are saved first, because a true result below selects the account again and
    // would otherwise lose them.
    SaveChanges();
    // The check may have renamed the account.
    if (VerifyTaxIdWithAgency(
            m_accounts->TipoNIF->AsInteger(), m_accounts->NIF->AsString(), m_accounts->Titulo->AsString(), true))
        m_accounts->SelectByPK(m_accounts->Cuenta->AsString());
}

void TkvLDG511::PickPostalCode()
{
    // A result with fewer than four values, such as an empty list, leaves the address untouched.
    const QVariantList values = PickModuleKey(QStringLiteral("TkvGN039B"), m_accounts->CPostal->AsString()).toList();
    if (values.size() >= 4)
        m_card->ApplyPostalCode(values[0].toString(), values[1].toString(), values[2].toString(), values[3].toString());
}

void TkvLDG511::ShowStatusBar()
{
    ShowMessageBar(m_card->MessageBarText());
}

void TkvLDG511::DataChanged()
{
    TfwMFData::DataChanged();
    ShowStatusBar();
}

void TkvLDG511::Find()
{
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvLDG512"));
    // The lookup mode is set before the window runs, and the result is read inside the callback,
    // while the search window still exists. Any result other than mrOk keeps the current account.
    ShowModuleModalOwned(
        find, [&] { find->Link()->SetMode(QStringLiteral("LOOKUP")); },
        [&](int modalResult) {
            if (modalResult == mrOk)
                m_accounts->SelectByPK(firstKey(find->Link()->ResultValue));
        });
    FocusActiveEditor(this);
}

void TkvLDG511::GoToKey()
{
    // No answer means staying on the record. A code that does not exist raises an error here,
    // unlike SelectByPK, which just returns false.
    if (const std::optional<QString> code = AskRecordToGoTo(m_accounts->Cuenta->AsString()))
        m_accounts->SelectByPKOrRaise(*code);
}

QString TkvLDG511::BuildDefaultLayout() const
{
    m_accounts->ReadColumnSizes();
    QStringList fields;
    for (const char *name :
        {"Cuenta", "Titulo", "Comentario", "Estatus", "FechaBloqueo", "MensajeAviso", "NombreComercial", "Responsable",
            "TipoNIF", "NIF", "DirFiscal1", "DirFiscal2", "CPostal", "Poblacion", "Estado", "Pais", "Telefono1",
            "Telefono2", "Fax", "EMail1", "CuentaBanco", "IBAN", "Swift", "FormaPago", "LibreTexto1", "LibreTexto2"})
        fields << QString::fromLatin1(name);
    return BuildStandardCardLayout(*m_accounts->DataSet(), fields);
}

void TkvLDG511::NavigateRecord(int direction)
{
    if (!m_accounts->Navigate(direction))
        WarningBeep();
}

void TkvLDG511::ReloadCardData()
{
    TfwMFData::ReloadCardData();
    m_accounts->Refresh();
}

void OpenAccountCard(const QString &code, bool modal)
{
    TfwModuleForm *card = nullptr;
    {
        TfwHourglass hourglass;
        card = CreateModule(QStringLiteral("TkvLDG511"));
    }
    // The link is filled before the card is shown, because LoadData takes the account from it.
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = code;
    if (modal)
        ShowModuleModalOwned(card);
    else
        card->ShowModule();
}

QString NewAccountBelowIn(const QString &code)
{
    // The cast is valid because RegisterAccountCard registers TkvLDG511 under this same name.
    auto *card = static_cast<TkvLDG511 *>(CreateModule(QStringLiteral("TkvLDG511")));
    QString result;
    try {
        result = TkvLDG511::NewAccountBelow(card, code);
    } catch (...) {
        // The card is freed on both paths, and the error goes on to the caller.
        card->Free();
        throw;
    }
    card->Free();
    return result;
}

// ---- export and import

void TkvLDG511E::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(Importing() ? QStringLiteral("Importar Cuentas") : QStringLiteral("Exportar Cuentas"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_engine = new TkvLDGCuentasIE(this, m_connection);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *file = sheet->AddNode(
        Importing() ? QStringLiteral("Fichero Origen") : QStringLiteral("Fichero Destino"), kFileNode, ntButtonText);
    file->OnButtonClick = [this](TfwDataSheetNode *) { chooseFile(); };
    sheet->EndUpdate();
}

QString TkvLDG511E::FileName() const
{
    return DataSheet()->FindNode(kFileNode)->GetValue().toString();
}

void TkvLDG511E::SetFileName(const QString &fileName)
{
    DataSheet()->FindNode(kFileNode)->SetValue(fileName);
}

void TkvLDG511E::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    SetFileName(ReadString(kFileNode, QString()));
}

void TkvLDG511E::chooseFile()
{
    TfwFileRequest request;
    request.kind = Importing() ? TfwFileRequest::Open : TfwFileRequest::Save;
    // Without a stored name the dialog opens in the program data folder; the trailing slash marks
    // it as a folder, not a file.
    request.fileName = FileName().isEmpty() ? ProgramDataFolder() + u'/' : FileName();
    request.defaultExt = QStringLiteral("txt");
    request.filter = QStringLiteral("Ficheros (*.txt)|*.txt");
    // An import needs an existing file, while an export may name a new one.
    request.mustExist = Importing();
    if (const std::optional<QString> chosen = MessageService()->chooseFile(request))
        SetFileName(*chosen);
}

void TkvLDG511E::Execute()
{
    // The name is stored before the work starts, so it is remembered even if the export throws. In
    // that case the message and CloseModule are skipped too, and the window stays open for another
    // try.
    WriteString(kFileNode, FileName());
    {
        TfwHourglass hourglass;
        m_engine->Export(SessionContext(), FileName());
    }
    ShowInformation(QStringLiteral("Exportación Fianlizada"));
    CloseModule();
}

void TkvLDG511I::mfOnCreate()
{
    TkvLDG511E::mfOnCreate();
}

void TkvLDG511I::Execute()
{
    // Nothing has been written yet, not even the file name, so declining leaves everything as it
    // was.
    if (!ConfirmYes(QStringLiteral("¿Confirma que desea importar las cuentas?\n\nNOTA: Las cuentas actuales seran "
                                   "substituidas por las cuentas que contenga el fichero")))
        return;
    WriteString(kFileNode, FileName());
    {
        TfwHourglass hourglass;
        // One transaction: a file failing half-way leaves the chart as it was.
        TfwTransaction transaction(*m_connection);
        m_engine->Import(SessionContext(), FileName());
        // Commit comes before the block ends, so the success message below appears only once the
        // new chart is stored.
        transaction.Commit();
    }
    ShowInformation(QStringLiteral("Importación Finalizada"));
    CloseModule();
}

void RegisterAccountCard()
{
    // The names registered here are the strings CreateModule is called with, so both must change
    // together. The card, the export and the import share one access rule, tied to LDG500.
    const TfwModuleAccessRule chart {TfwModuleAccess::Catalogue, QStringLiteral("LDG500"), QString()};
    RegisterModuleClass<TkvLDG511>(QStringLiteral("TkvLDG511"), chart);
    RegisterModuleClass<TkvLDG511E>(QStringLiteral("TkvLDG511E"), chart);
    RegisterModuleClass<TkvLDG511I>(QStringLiteral("TkvLDG511I"), chart);
}

} // namespace talvo
