/*
 * Shows and edits one bill, receivable or payable, and carries out its settlement, reopening and
 * default, with two option dialogs asking for the data needed. SetSide decides the captions, the
 * windows opened and the customer or supplier components used. Commands that change the bill first
 * save pending edits, then work inside operate, which silences the edit question and reloads the
 * stored bill on failure. Settlement and default each run in a transaction, after which the card
 * is refreshed and the linked accounting entry is opened. The card's link carries the bill number
 * and the saved and deleted flags back to the opening window.
 */
#include "framework/forms/ui/fwSheetNodeValues.h"
#include "treasury/ui/kvCA401.h"

#include <QAction>
#include <QMenu>
#include <QScopedValueRollback>

#include "accounting/dmLDG.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/forms/queries/fwModulePageReport.h"
#include "framework/forms/queries/fwModuleQueryWizard.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/BankAccountCodes.h"
#include "masterdata/dmBancos.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/AccountCodes.h"
#include "treasury/BillCardRules.h"
#include "treasury/BillRoutines.h"
#include "treasury/dmEfectos.h"

namespace talvo {

namespace {

const QString kDateNode = QStringLiteral("FechaPago");
const QString kDefaultDateNode = QStringLiteral("Fecha");
const QString kBankNode = QStringLiteral("Gestor");
const QString kChargesNode = QStringLiteral("Gastos");
const QString kChargeCustomerNode = QStringLiteral("CargarGastosCliente");
const QString kChargeAccountNode = QStringLiteral("CuentaGastos");
// Serves both as the node's initial value and as the fallback when no charge account has been
// stored for the user.
const QString kDefaultChargeAccount = QStringLiteral("62600001");
const QString kLookup = QStringLiteral("LOOKUP");

} // namespace

// ---- the settlement dialog

TkvCA401D::TkvCA401D(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvCA401D::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Cobrar / Pagar Efecto"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    // The accessors find the nodes by these names and use them without a null test, so a node and
    // its accessors must be changed together.
    sheet->AddNode(QStringLiteral("Fecha Cobro/Pago"), kDateNode, ntDate);
    sheet->AddNode(QStringLiteral("Banco"), kBankNode, ntString)->LookupClass = QStringLiteral("TluBancos");
    sheet->EndUpdate();
}

void TkvCA401D::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    // The bank is the one value kept between uses; settleBill sets the date each time it opens the
    // dialog.
    SetBanco(ReadString(kBankNode, QString()));
}

QDateTime TkvCA401D::GetFechaPago() const
{
    return NodeDateTime(DataSheet()->FindNode(kDateNode));
}

void TkvCA401D::SetFechaPago(const QDateTime &date)
{
    DataSheet()->FindNode(kDateNode)->SetValue(date);
}

QString TkvCA401D::GetBanco() const
{
    return DataSheet()->FindNode(kBankNode)->GetValue().toString().trimmed();
}

void TkvCA401D::SetBanco(const QString &bank)
{
    DataSheet()->FindNode(kBankNode)->SetValue(bank);
}

void TkvCA401D::Execute()
{
    // The bank is stored even when blank, because a missing bank is dealt with by settleBill after
    // the dialog has closed.
    WriteString(kBankNode, GetBanco());
    CloseDialogWithOk(this);
}

// ---- the default dialog

TkvCA401I::TkvCA401I(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvCA401I::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Impago del Efecto"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Fecha Impago"), kDefaultDateNode, ntDate);
    sheet->AddNode(QStringLiteral("Banco"), kBankNode, ntString)->LookupClass = QStringLiteral("TluBancos");
    sheet->AddNode(QStringLiteral("Gastos"), kChargesNode, ntCurrency)->SetValue(QVariant::fromValue(Currency()));
    sheet->AddNode(QStringLiteral("Cargar Gastos al Cliente"), kChargeCustomerNode, ntBoolean)->SetValue(false);
    TfwDataSheetNode *account = sheet->AddNode(QStringLiteral("Cuenta Gastos"), kChargeAccountNode, ntString);
    account->EditModule = QStringLiteral("TkvLDG512C");
    account->SetValue(kDefaultChargeAccount);
    sheet->EndUpdate();
}

void TkvCA401I::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    // Bank and charge account come back from the last confirmed dialog. The charges and the option
    // to pass them to the customer are not stored, so they start from the values set in
    // mfOnCreate.
    SetBanco(ReadString(kBankNode, QString()));
    SetCuentaGastos(ReadString(kChargeAccountNode, kDefaultChargeAccount));
}

QDateTime TkvCA401I::GetFecha() const
{
    return NodeDateTime(DataSheet()->FindNode(kDefaultDateNode));
}

void TkvCA401I::SetFecha(const QDateTime &date)
{
    DataSheet()->FindNode(kDefaultDateNode)->SetValue(date);
}

QString TkvCA401I::GetBanco() const
{
    return DataSheet()->FindNode(kBankNode)->GetValue().toString().trimmed();
}

void TkvCA401I::SetBanco(const QString &bank)
{
    DataSheet()->FindNode(kBankNode)->SetValue(bank);
}

Currency TkvCA401I::GetGastos() const
{
    return NodeMoney(DataSheet()->FindNode(kChargesNode));
}

void TkvCA401I::SetGastos(const Currency &amount)
{
    DataSheet()->FindNode(kChargesNode)->SetValue(QVariant::fromValue(amount));
}

bool TkvCA401I::GetCargarGastosCliente() const
{
    return DataSheet()->FindNode(kChargeCustomerNode)->GetValue().toBool();
}

void TkvCA401I::SetCargarGastosCliente(bool on)
{
    DataSheet()->FindNode(kChargeCustomerNode)->SetValue(on);
}

QString TkvCA401I::GetCuentaGastos() const
{
    return DataSheet()->FindNode(kChargeAccountNode)->GetValue().toString().trimmed();
}

void TkvCA401I::SetCuentaGastos(const QString &account)
{
    DataSheet()->FindNode(kChargeAccountNode)->SetValue(account);
}

void TkvCA401I::Execute()
{
    WriteString(kBankNode, GetBanco());
    WriteString(kChargeAccountNode, GetCuentaGastos());
    CloseDialogWithOk(this);
}

// Asks until the user cancels or names a bank. Cancelling gives nullopt; a returned choice has a
// non-blank bank, which is the one value checked here. Each round creates a new dialog, so after
// the message the date is set to now again and the charges start afresh.
std::optional<TBillDefaultChoice> AskBillDefault(const TdcEfectos &bill)
{
    for (;;) {
        auto *dialog = static_cast<TkvCA401I *>(CreateModule(QStringLiteral("TkvCA401I")));
        TBillDefaultChoice choice;
        int result = 0;
        ShowModuleModalOwned(
            dialog,
            [&] {
                dialog->SetModuleCaption(QStringLiteral("Impago del Efecto: ") + bill.Documento->AsString());
                dialog->SetFecha(QDateTime::currentDateTime());
                // The bill's own bank takes precedence when it has one; otherwise the dialog's
                // bank is left as it is.
                if (!bill.Banco->AsString().trimmed().isEmpty())
                    dialog->SetBanco(bill.Banco->AsString());
            },
            [&](int modalResult) {
                // The values are copied in the closing callback because the dialog is not used
                // once ShowModuleModalOwned has returned. They are copied for a cancelled dialog
                // too, so the result has to be tested before the choice is used.
                result = modalResult;
                choice = {.fecha = dialog->GetFecha(),
                    .banco = dialog->GetBanco(),
                    .gastos = dialog->GetGastos(),
                    .cuentaGastos = dialog->GetCuentaGastos(),
                    .cargarGastosCliente = dialog->GetCargarGastosCliente()};
            });
        if (result != mrOk)
            return std::nullopt;
        if (!choice.banco.isEmpty())
            return choice;
        ShowInformation(QStringLiteral("Debe indicar un \"Banco\" si desea Contabilizar el Efecto"));
    }
}

int PostBillDefault(TfwConnection &connection, TdcEfectos &bill, const TBillDefaultChoice &choice)
{
    // Commit is reached when DefaultBill returns normally; an exception leaves with the
    // transaction uncommitted. The number returned is that of the replacement bill, to which
    // DefaultCurrentBill then moves the card.
    TfwTransaction transaction(connection);
    const int replacement = DefaultBill(connection, SessionContext(), bill,
        {.Banco = choice.banco,
            .CuentaGastos = choice.cuentaGastos,
            .CargarGastosCliente = choice.cargarGastosCliente,
            .Gastos = choice.gastos,
            .Fecha = choice.fecha});
    transaction.Commit();
    return replacement;
}

// ---- the card

TkvCA401::TkvCA401(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

TkvCA401::~TkvCA401() = default;

void TkvCA401::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Numero");
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_bills = TfwDataComponent::Create<TdcEfectos>(this, QStringLiteral("Efectos"), m_connection, SessionContext());
    m_banks = TfwDataComponent::Create<TdcBancos>(this, QStringLiteral("Bancos"), m_connection, SessionContext());
    m_accounts
        = TfwDataComponent::Create<TdcLDGCuentas>(this, QStringLiteral("LDGCuentas"), m_connection, SessionContext());
    DataSets()->Add(m_bills->DataSet());
    SetMainDataSet(m_bills->DataSet());
    SetCaptionFields(QStringLiteral("Documento;Nombre"));
    // These three calls need the bill component, and SetSide comes last because it updates the
    // actions that buildCommands creates. Every card therefore starts on side 1; TkvCA601 switches
    // to side 0 afterwards.
    buildCommands();
    hookFields();
    hookEvents();
    SetSide(1);
}

void TkvCA401::SetSide(int side)
{
    m_side = side;
    m_bills->SetCartera(side);
    SetModuleCaption(side == 0 ? QStringLiteral("Efecto a Cobrar") : QStringLiteral("Efecto a Pagar"));
    // The components of a side are created the first time that side is set. The null test keeps a
    // later switch back from creating a second pair, and the pair of the other side is kept if it
    // exists.
    if (side == 1 && !m_suppliers) {
        m_suppliers = TfwDataComponent::Create<TdcProveedores>(
            this, QStringLiteral("Proveedores"), m_connection, SessionContext());
        m_supplierAccounts = TfwDataComponent::Create<TdcProveedoresCtaPago>(
            this, QStringLiteral("ProveedoresCtaPago"), m_connection, SessionContext());
    } else if (side == 0 && !m_customers) {
        m_customers
            = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), m_connection, SessionContext());
        m_customerAccounts = TfwDataComponent::Create<TdcClientesCtaPago>(
            this, QStringLiteral("ClientesCtaPago"), m_connection, SessionContext());
    }
    updateActions();
}

void TkvCA401::buildCommands()
{
    QMenu *menu = AddMenu(QStringLiteral("&Efecto"), QStringLiteral("maEfecto"));
    // Turns a member function into a menu handler that runs it through guarded. The pointer is
    // copied into the handler, which outlives this method.
    const auto run = [this](void (TkvCA401::*step)()) {
        return [this, step](QAction *) { guarded([this, step] { (this->*step)(); }); };
    };
    AddAction(QStringLiteral("Nuevo"), menu, 0, -1, QStringLiteral("NuevoItem"), QStringLiteral("F6"),
        [this](QAction *) { guarded([this] { NewRecord(); }); });
    AddMenuSeparator(menu);
    m_actSettle = AddAction(QStringLiteral("Cancelar"), menu, 0, -1, QStringLiteral("CancelarItem"),
        QStringLiteral("F9"), run(&TkvCA401::SettleOrReopen));
    m_actDefault = AddAction(QStringLiteral("Impagado"), menu, 0, -1, QStringLiteral("ImpagadoItem"), QString(),
        run(&TkvCA401::DefaultCurrentBill));
    AddMenuSeparator(menu);
    m_actPrint = AddAction(QStringLiteral("Imprimir"), menu, 0, -1, QStringLiteral("ImprimirItem"), QString(),
        run(&TkvCA401::PrintReceipt));
    AddMenuSeparator(menu);
    m_actInvoice = AddAction(QStringLiteral("Ver Factura Gestión"), menu, 0, -1, QStringLiteral("VerFacturaItem"),
        QString(), run(&TkvCA401::OpenInvoice));
    m_actVatRecord = AddAction(QStringLiteral("Ver Registro IVA Contable"), menu, 0, -1,
        QStringLiteral("VerRegistroIVAItem"), QString(), [](QAction *) {});
    m_actVatRecord->setEnabled(false);
    m_actRemittance = AddAction(QStringLiteral("Ver Remesa"), menu, 0, -1, QStringLiteral("VerRemesaItem"), QString(),
        run(&TkvCA401::OpenRemittance));
    AddMenuSeparator(menu);
    m_actCrm = AddAction(QStringLiteral("CRM - Actividades"), menu, 0, -1, QStringLiteral("CRMActividadesItem"),
        QString(), run(&TkvCA401::OpenCrmActivities));

    QMenu *account = AddMenu(QStringLiteral("Cuenta"), QStringLiteral("maCuenta"));
    auto *popup = new QMenu(this);
    const struct {
        const char *caption;
        const char *window;
    } accountWindows[] = {{"Ficha", "TkvLDG511"}, {"Extracto", "TkvLDG531"}, {"Cartera", "TkvLDG511R"}};
    for (const auto &item : accountWindows) {
        // Copied to a QString that the handler captures by value, since the handler runs long
        // after the loop and its table are gone.
        const QString window = QString::fromLatin1(item.window);
        const auto open = [this, window](QAction *) { guarded([this, window] { OpenAccountWindow(window); }); };
        QAction *top = AddAction(QString::fromLatin1(item.caption), account, 0, -1, QString(), QString(), open);
        QAction *inPopup = popup->addAction(QString::fromLatin1(item.caption));
        // The popup entry triggers the menu action instead of opening the window itself, so both
        // follow one path. The first entry, "Ficha", becomes the popup's default because none is
        // set yet at that point.
        connect(inPopup, &QAction::triggered, top, &QAction::trigger);
        if (!popup->defaultAction())
            popup->setDefaultAction(inPopup);
    }
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_bills->Cuenta))
        annex->PopupMenu = popup;
    if (actFind)
        actFind->setEnabled(true);
}

void TkvCA401::hookFields()
{
    // The buttons of both identifying fields search for another bill with this card's own Find.
    for (dataset::Field *field : std::initializer_list<dataset::Field *> {m_bills->Numero, m_bills->Documento})
        if (TfwFieldAnnex *annex = FieldAnnexOf(field)) {
            annex->EditModule.clear();
            annex->OnButtonClick = [this](TfwFieldAnnex &) { guarded([this] { Find(); }); };
        }
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_bills->Remesa))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { guarded([this] { OpenRemittance(); }); };
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_bills->ClienteProveedor))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { guarded([this] { OpenParty(); }); };

    // Blank text clears the field instead of storing an empty string; any other text is expanded
    // to a full account code before it is stored.
    m_bills->Cuenta->OnSetText = [](dataset::Field &f, const QString &text) {
        if (text.trimmed().isEmpty())
            f.Clear();
        else
            f.setAsString(ExpandAccountCode(text));
    };
    // Works on the same m_accounts component that FillBillFromAccount receives when the account
    // changes.
    m_bills->Cuenta->OnValidate
        = [this](dataset::Field &f) { SelectBillAccount({.accounts = m_accounts}, CurrentCompany, f.AsString()); };
    // The components of a side that has not been set are still null here: a card that has stayed
    // on side 1 passes null customers and customer accounts.
    m_bills->Cuenta->OnChange = [this](dataset::Field &) {
        FillBillFromAccount(*m_bills,
            {.accounts = m_accounts,
                .suppliers = m_suppliers,
                .supplierAccounts = m_supplierAccounts,
                .customers = m_customers,
                .customerAccounts = m_customerAccounts},
            CurrentCompany);
    };
    // Typed text is stored as an IBAN by the field (MakeIbanField).
    m_bills->CCC->OnValidate = [this](dataset::Field &f) {
        const QString value = f.AsString().trimmed();
        // Clearing the account number is accepted without a question and leaves the Swift field as
        // it is.
        if (value.isEmpty())
            return;
        // A malformed IBAN is not refused outright: the user may confirm it, and the bank lookup
        // below then still runs. Declining aborts the change.
        if (!IsValidIBAN(value))
            ConfirmFieldOrAbort(&f, QStringLiteral("Valor Incorrecto"), 1);
        // A bank missing from the BIC table keeps the BIC typed.
        if (const std::optional<QString> bic = BicForAccount(SessionConnection, value))
            m_bills->Swift->setAsString(*bic);
    };
}

void TkvCA401::hookEvents()
{
    using E = dataset::DataSetEvent;
    dataset::DataSet *ds = m_bills->DataSet();
    ds->setEvent(E::OnNewRecord, [this](dataset::DataSet &) {
        m_bills->NumeroVto->setAsInteger(1);
        m_bills->Serie->setAsInteger(1);
        m_bills->Cancelado->setAsInteger(0);
        // An invalid QTime combined with a valid date gives midnight, so both dates start without
        // a time of day.
        const QDateTime today(QDate::currentDate(), QTime());
        m_bills->FechaFra->setAsDateTime(today);
        m_bills->FechaVto->setAsDateTime(today);
    });
    // Settling, reopening and defaulting edit the bill themselves. The m_operating flag keeps the
    // question for changes made by the user, so it does not interrupt those operations.
    ds->setEvent(E::BeforeEdit, [this](dataset::DataSet &) {
        if (!m_operating && !ConfirmBillChange(*m_bills, QStringLiteral("¿Desea Modificarlo?"), WindowAsk()))
            Abort();
    });
    ds->setEvent(E::BeforePost, [this](dataset::DataSet &) {
        // Checked before the settlement date is applied, so a refused amount stops the save with
        // that date untouched.
        const QString refusal = BillAmountRefusal(m_bills->ImportePdte->AsCurrency(), m_bills->Situacion->AsInteger());
        if (!refusal.isEmpty())
            RaiseStop(refusal);
        ApplyCardSettlementDate(*m_bills);
    });
    ds->setEvent(E::AfterPost, [this](dataset::DataSet &) {
        m_saved = true;
        publishResult();
    });
    // The number is noted before the deletion, because afterwards the current record is no longer
    // the deleted bill. AfterDelete uses the noted number for the same reason and does not call
    // publishResult, which reads the current record.
    ds->setEvent(E::BeforeDelete, [this](dataset::DataSet &) { m_deletedNumber = m_bills->Numero->AsInteger(); });
    ds->setEvent(E::AfterDelete, [this](dataset::DataSet &) {
        m_deleted = true;
        Link()->ResultValue = QVariantMap {{QStringLiteral("Numero"), m_deletedNumber},
            {QStringLiteral("Guardado"), m_saved}, {QStringLiteral("Borrado"), true}};
    });
}

void TkvCA401::LoadData()
{
    TfwMFData::LoadData();
    const QVariant key = HasLinkKey() ? Link()->KeyValue : LastKey;
    // A map as key asks for a new bill and carries its field values under "Nuevo"; a map without
    // that entry gives a new bill with just the defaults. Any other key selects an existing bill
    // by its first part.
    if (key.typeId() == QMetaType::QVariantMap)
        appendWith(key.toMap().value(QStringLiteral("Nuevo")).toMap());
    else
        m_bills->SelectByPK(FirstKeyValue(key));
    publishResult();
    updateActions();
}

void TkvCA401::appendWith(const QVariantMap &values)
{
    m_bills->OpenAndAppend();
    dataset::DataSet *ds = m_bills->DataSet();
    // The account first: it brings its own name and bank details, which
    // the given values may then replace.
    const QString account = QStringLiteral("Cuenta");
    if (values.contains(account))
        ds->FieldByName(account)->setValue(values.value(account));
    // A QVariantMap is walked in key order, not in the order the caller filled it. CCC sorts
    // before Cuenta, so without the separate step above a given CCC would be set first and could
    // then be replaced by the account's bank details.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (it.key() != account)
            ds->FieldByName(it.key())->setValue(it.value());
}

void TkvCA401::publishResult()
{
    // The number is that of the current bill, while the flags tell what has happened on this card:
    // moving to another bill does not reset them here.
    Link()->ResultValue = QVariantMap {{QStringLiteral("Numero"), m_bills->Numero->AsInteger()},
        {QStringLiteral("Guardado"), m_saved}, {QStringLiteral("Borrado"), m_deleted}};
}

void TkvCA401::DataChanged()
{
    TfwMFData::DataChanged();
    updateActions();
}

void TkvCA401::NavigateRecord(int direction)
{
    if (!m_bills->Navigate(direction))
        WarningBeep();
}

void TkvCA401::ReloadCardData()
{
    m_bills->Refresh();
}

void TkvCA401::updateActions()
{
    // There is nothing to update until buildCommands has created the settle action and the bill
    // component exists.
    if (!m_actSettle || !m_bills)
        return;
    // Without a current record the bill's fields are not read: settled becomes false and the
    // remittance action is disabled.
    const bool current = m_bills->Active() && !m_bills->IsEmpty();
    const bool settled = current && m_bills->Cancelado->AsInteger() == 1;
    m_actRemittance->setEnabled(current && !m_bills->Remesa->AsString().trimmed().isEmpty());
    if (settled)
        m_actSettle->setText(QStringLiteral("Descancelar"));
    else
        m_actSettle->setText(m_side == 0 ? QStringLiteral("Cobrar / Cancelar") : QStringLiteral("Pagar / Cancelar"));
    // A default applies to a settled receivable that has no default entry yet. With side 0,
    // Cancelado 1 and ImpagoAsientoNumero 0 the action is enabled; an entry number of 57, or side
    // 1, disables it.
    m_actDefault->setEnabled(m_side == 0 && settled && m_bills->ImpagoAsientoNumero->AsInteger() == 0);
}

void TkvCA401::saveFirst()
{
    // Lets a command work on the saved bill instead of values still being typed; without a pending
    // edit it does nothing.
    if (m_bills->DataSet()->IsEditing())
        SaveChanges();
}

void TkvCA401::operate(const std::function<void()> &step)
{
    // The rollback object restores the flag on every way out, exceptions included, so the edit
    // question returns after a failed operation too.
    const QScopedValueRollback<bool> operating(m_operating, true);
    try {
        step();
    } catch (...) {
        // The work was undone: the card shows the bill as it is stored.
        if (m_bills->DataSet()->IsEditing())
            m_bills->Cancel();
        // Comes after the pending edit has been dropped, so the reload does not meet a record
        // still being edited. The exception is then passed on, which keeps the caller from going
        // on as if the step had worked.
        m_bills->Refresh();
        throw;
    }
}

void TkvCA401::Find()
{
    saveFirst();
    TfwModuleForm *find = CreateModule(m_side == 0 ? QStringLiteral("TkvCA602") : QStringLiteral("TkvCA402"));
    QVariant chosen;
    int result = 0;
    // The LOOKUP mode is set before the finder is shown; it makes AcceptRow hand back the key
    // instead of opening another card.
    ShowModuleModalOwned(
        find, [&] { find->Link()->SetMode(kLookup); },
        [&](int modalResult) {
            result = modalResult;
            chosen = find->Link()->ResultValue;
        });
    // The key may arrive as a list of key columns or as a single value. For a list the first
    // element is taken, and value(0) yields an invalid QVariant if the list is empty.
    if (result == mrOk)
        m_bills->SelectByPK(chosen.typeId() == QMetaType::QVariantList ? chosen.toList().value(0) : chosen);
    if (QWidget *editor = focusWidget())
        editor->setFocus();
}

QString TkvCA401::BuildDefaultLayout() const
{
    m_bills->ReadColumnSizes();
    QStringList fields;
    for (const char *name : {"Numero", "Cartera", "Documento", "NumeroVto", "Serie", "Factura", "Cuenta", "Nombre",
             "ClienteProveedor", "TipoEfecto", "FormaPago", "ImportePdte", "ImporteInicial", "FechaFra", "FechaVto",
             "DiasVto", "Cancelado", "FechaCancel", "Banco", "Remesa", "FechaImpago", "MotivoImpago", "GastosImpago",
             "CCC", "Swift", "SEPA_TipoMandato", "SEPA_TipoAdeudo", "Estado", "Situacion", "CALEstado"})
        fields << QString::fromLatin1(name);
    // The order of the names above is the order in which the fields are handed to the layout.
    return BuildStandardCardLayout(*m_bills->DataSet(), fields);
}

// Decides from the stored state of the bill. An unsettled bill goes to settleBill. A settled one
// is reopened here if it has neither an accounting entry nor a remittance; otherwise the user is
// told which of the two has to be deleted first.
void TkvCA401::SettleOrReopen()
{
    saveFirst();
    if (!m_bills->Active() || m_bills->IsEmpty())
        return;
    if (m_bills->Cancelado->AsInteger() != 1) {
        settleBill();
        return;
    }
    // Entry number 0 stands for a settlement without an accounting entry. With Cancelado 1, number
    // 0 and a blank Remesa the bill is reopened directly; with a remittance it stays settled and a
    // message is shown.
    if (m_bills->CancelacionAsientoNumero->AsInteger() == 0) {
        if (!m_bills->Remesa->AsString().trimmed().isEmpty()) {
            ShowInformation(QStringLiteral("Efecto Remesado. Si desea Anular el Cobro o el Pago del efecto debera "
                                           "borrar la Remesa"));
            return;
        }
        operate([this] { ReopenBill(*m_bills, WindowAsk()); });
        updateActions();
        return;
    }
    // The bill is not changed on this path: a yes merely opens the linked entry, identified by its
    // year and number.
    if (ConfirmYes(QStringLiteral("Efecto Cobrado/Pagado. Si desea Anular el Cobro o el Pago del efecto debera borrar "
                                  "el asiento vinculado. ¿Desea ver el Asiento?"),
            QString(), 1))
        OpenModuleWindow(QStringLiteral("TkvLDG521"),
            QVariantList {
                m_bills->CancelacionAsientoEjercicio->AsInteger(), m_bills->CancelacionAsientoNumero->AsInteger()});
}

void TkvCA401::settleBill()
{
    // A bill in a remittance is stopped before any dialog appears.
    const QString remittance = m_bills->Remesa->AsString().trimmed();
    if (!remittance.isEmpty())
        RaiseStop(QStringLiteral("No es posible cancelar este Efecto porque esta en la Remesa: ") + remittance);
    TBillSettlement settlement;
    // Repeats with a new dialog until a bank is given; any result other than mrOk leaves the bill
    // untouched. The settlement is filled in the closing callback, while the dialog is still
    // available.
    for (;;) {
        auto *dialog = static_cast<TkvCA401D *>(CreateModule(QStringLiteral("TkvCA401D")));
        int result = 0;
        ShowModuleModalOwned(
            dialog,
            [&] {
                dialog->SetModuleCaption(QStringLiteral("Cobrar / Pagar Efecto: ") + m_bills->Documento->AsString());
                dialog->SetFechaPago(QDateTime::currentDateTime());
                if (!m_bills->Banco->AsString().trimmed().isEmpty())
                    dialog->SetBanco(m_bills->Banco->AsString());
            },
            [&](int modalResult) {
                result = modalResult;
                settlement = {.Banco = dialog->GetBanco(), .Fecha = dialog->GetFechaPago()};
            });
        if (result != mrOk)
            return;
        if (!settlement.Banco.isEmpty())
            break;
        ShowInformation(QStringLiteral("Debe indicar un \"Banco\" para Contabilizar el Efecto"));
    }
    // An unknown bank raises here, before the transaction starts and before the bill is touched.
    m_banks->SelectByPKOrRaise(settlement.Banco);
    operate([this, &settlement] {
        // The transaction lives inside the step, so on an exception it is destroyed before the
        // handler in operate runs. The refresh there thus reads the bill once the transaction has
        // ended.
        TfwTransaction transaction(*m_connection);
        if (m_side == 1)
            PayBill(*m_connection, SessionContext(), *m_bills, settlement);
        else
            CollectBill(*m_connection, SessionContext(), *m_bills, settlement);
        transaction.Commit();
    });
    // Reloads the card first, so that the entry year and number read below are those stored by the
    // settlement.
    RefreshData();
    OpenModuleWindow(QStringLiteral("TkvLDG521"),
        QVariantList {
            m_bills->CancelacionAsientoEjercicio->AsInteger(), m_bills->CancelacionAsientoNumero->AsInteger()});
}

void TkvCA401::DefaultCurrentBill()
{
    saveFirst();
    if (!m_bills->Active() || m_bills->IsEmpty())
        return;
    const std::optional<TBillDefaultChoice> choice = AskBillDefault(*m_bills);
    if (!choice)
        return;
    // Checks that the bank exists before anything is posted, as settleBill does.
    m_banks->SelectByPKOrRaise(choice->banco);
    int replacement = 0;
    operate([this, &choice, &replacement] { replacement = PostBillDefault(*m_connection, *m_bills, *choice); });
    RefreshData();
    // The entry fields belong to the bill that was defaulted, so its entry is opened before the
    // card moves to the replacement bill. Reversing the two steps would read the entry of the new
    // bill.
    OpenModuleWindow(QStringLiteral("TkvLDG521"),
        QVariantList {m_bills->ImpagoAsientoEjercicio->AsInteger(), m_bills->ImpagoAsientoNumero->AsInteger()});
    m_bills->SelectByPK(replacement);
    updateActions();
}

void TkvCA401::PrintReceipt()
{
    saveFirst();
    if (!m_bills->Active() || m_bills->IsEmpty())
        return;
    TfwModuleForm *receipts = CreateModule(QStringLiteral("TkvCA621"));
    const QString number = QString::number(m_bills->Numero->AsInteger());
    // The receipts window may be a page report or a query wizard, and each has its own preset
    // filters. Whichever it is, a filter on Numero limits the receipts to this bill. A window of
    // neither type is shown without a preset.
    TfwFieldFilters *presets = nullptr;
    if (auto *report = qobject_cast<TfwModulePageReport *>(receipts))
        presets = report->GetPresetFilters();
    else if (auto *wizard = qobject_cast<TfwModuleQueryWizard *>(receipts))
        presets = wizard->GetPresetFilters();
    if (presets)
        presets->Add(QStringLiteral("Efectos"), QStringLiteral("Numero"), number);
    // Tells the receipts window the class of the card that opened it; set before the window is
    // shown.
    receipts->Link()->Command = ClassName();
    ShowModuleModalOwned(receipts);
    RefreshData();
}

void TkvCA401::OpenInvoice()
{
    // The invoice is looked up by the bill's Documento, in the window for the bill's side.
    OpenModuleWindow(
        m_side == 0 ? QStringLiteral("TkvVE402") : QStringLiteral("TkvPV402"), m_bills->Documento->AsString());
}

void TkvCA401::OpenRemittance()
{
    const QString remittance = m_bills->Remesa->AsString().trimmed();
    if (remittance.isEmpty())
        return;
    OpenModuleWindow(m_side == 0 ? QStringLiteral("TkvCA640") : QStringLiteral("TkvCA340"), remittance);
}

void TkvCA401::OpenCrmActivities()
{
    // Stops with a message for payables before anything is saved or opened.
    if (m_side != 0)
        RaiseStop(QStringLiteral("Esta opción no esta disponible para la cartera de Pagos"));
    // On a receivables card, customer changes still being edited are posted before the activities
    // window opens. The null test comes first because the component is made by SetSide(0).
    if (m_customers && m_customers->DataSet()->IsEditing())
        m_customers->Post();
    CreateModule(QStringLiteral("TkvCRM012"), m_bills)->ShowModule();
}

void TkvCA401::OpenParty()
{
    const int code = m_bills->ClienteProveedor->AsInteger();
    // Code 0 means the bill names no customer or supplier, so there is nothing to open and nothing
    // is saved.
    if (code == 0)
        return;
    saveFirst();
    OpenModuleWindow(m_side == 0 ? QStringLiteral("TkvVE002") : QStringLiteral("TkvPV002"), code);
}

void TkvCA401::OpenAccountWindow(const QString &className)
{
    // Shared by the three account windows of the menu and the field popup; a blank account opens
    // none of them.
    const QString account = m_bills->Cuenta->AsString().trimmed();
    if (account.isEmpty())
        return;
    OpenModuleWindow(className, account);
}

// ---- receivables

void TkvCA601::mfOnCreate()
{
    TkvCA401::mfOnCreate();
    // Has to follow the base set-up, which ends with side 1. This call creates the customer
    // components and changes the captions; the supplier components from the first call remain.
    SetSide(0);
}

} // namespace talvo
