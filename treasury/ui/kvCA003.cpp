/*
 * Maintains one bank record on a card window. Set-up opens a connection, creates the bank data
 * component on it and attaches a rules object to that component; menus, field buttons and popups
 * are wired last. From then on the commands read the component's current record, and the finding,
 * navigating and reloading steps move or refresh that same record. The two accounting commands
 * first check the bank's ledger account and then hand a key to another window through its link.
 * The postal code search runs the other way: a picker returns values and the rules object writes
 * them to the card.
 */
#include "treasury/ui/kvCA003.h"

#include <QLineEdit>
#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwFieldPopups.h"
#include "framework/forms/ui/fwMapNet.h"
#include "framework/forms/ui/fwModulePick.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/MasterCardRules.h"
#include "masterdata/dmBancos.h"
#include "platform/dataset/core/DataSet.h"
#include "treasury/BankCard.h"

namespace talvo {

namespace {

QVariant firstKey(const QVariant &key)
{
    return FirstKeyValue(key);
}

} // namespace

TkvCA003::TkvCA003(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

// The order matters: the component needs the connection, the rules need the component, and
// hookFields reads the component's field pointers at once. The menu handlers touch m_banks when
// they are triggered, not while the menus are built.
void TkvCA003::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_banks = TfwDataComponent::Create<TdcBancos>(this, QStringLiteral("dcBancos"), m_connection, SessionContext());
    m_rules = new TBankCardRules(this, m_banks, m_connection, AccountParameters());
    // The rules object can start the search itself through this callback, and the search then
    // hands its result back to the same object through ApplyPostalCode.
    m_rules->OnPostalCodeSearch = [this] { PostalCodeSearch(); };
    m_rules->Attach();

    DataSets()->Add(m_banks->DataSet());
    SetMainDataSet(m_banks->DataSet());
    SetModuleCaption(QStringLiteral("Banco"));
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Codigo");
    buildMenus();
    hookFields();
}

void TkvCA003::buildMenus()
{
    QMenu *bank = AddMenu(QStringLiteral("&Banco"), QStringLiteral("MenuAreaBanco"));
    AddAction(QStringLiteral("Extracto"), bank, 0, -1, QString(), QString(), [this](QAction *) { OpenStatement(); });
    AddAction(
        QStringLiteral("Movimientos Banco"), bank, 0, -1, QString(), QString(), [this](QAction *) { OpenMovements(); });

    QMenu *actions = AddMenu(QStringLiteral("Acci&ones"), QStringLiteral("MenuAreaAcciones"));
    AddAction(QStringLiteral("Nuevo"), actions, 0, -1, QString(), QStringLiteral("F6"),
        [this](QAction *) { m_banks->OpenAndAppend(); });
    AddMenuSeparator(actions);
    AddAction(QStringLiteral("Enviar EMail..."), actions, 0, -1, QStringLiteral("actEnviarEMail"), QString(),
        [this](QAction *) { SendMail(); });
    AddAction(QStringLiteral("Mostrar Mapa Población..."), actions, 0, -1, QStringLiteral("actMostrarMapa"), QString(),
        [this](QAction *) { ShowTownMap(); });
}

void TkvCA003::hookFields()
{
    TdcBancos *b = m_banks;
    // FieldAnnexOf can yield null, so each annex is tested before a handler is set on it.
    if (TfwFieldAnnex *annex = FieldAnnexOf(b->Codigo)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }
    if (TfwFieldAnnex *annex = FieldAnnexOf(b->CPostal))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { PostalCodeSearch(); };
    // Both mail fields get the same command, so the address used does not depend on which of the
    // two was clicked: SendMail reads both.
    for (TfwStringField *mail : {b->EMail1, b->EMail2})
        SetFieldPopup(*this, mail, {{QStringLiteral("Enviar EMail..."), [this] { SendMail(); }}});
    SetFieldPopup(*this, b->PaginaWeb,
        {{QStringLiteral("Explorar Página WEB..."), [this] { OpenWebAddress(m_banks->PaginaWeb->AsString()); }}});
    SetFieldPopup(*this, b->Poblacion, {{QStringLiteral("Mostrar Mapa Población..."), [this] { ShowTownMap(); }}});
}

void TkvCA003::LoadData()
{
    TfwMFData::LoadData();
    // A key handed over by the opening window wins over the remembered LastKey. Either may be a
    // composite value, hence the reduction to its first part.
    m_banks->SelectByPK(firstKey(HasLinkKey() ? Link()->KeyValue : LastKey));
}

// ---- commands

bool TkvCA003::accountIsValid()
{
    // An empty text means the account is acceptable. Otherwise the text is shown here, so callers
    // need no message of their own and simply do nothing on false.
    const QString error = BankLedgerAccountError(m_banks->CuentaContable->AsString(), AccountParameters());
    if (error.isEmpty())
        return true;
    ShowInformation(error);
    return false;
}

// The key is passed on as given: OpenStatement hands over the ledger account, OpenMovements the
// bank code. It is put on the link before ShowModule, so that the window has it when it is shown.
// The inner block ends the hourglass as soon as the window is created.
void TkvCA003::openOnAccount(const QString &className, const QVariant &key)
{
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        w = CreateModule(className);
    }
    w->Link()->KeyValue = key;
    w->ShowModule();
}

void TkvCA003::OpenStatement()
{
    if (accountIsValid())
        openOnAccount(QStringLiteral("TkvLDG531"), m_banks->CuentaContable->AsString());
}

void TkvCA003::OpenMovements()
{
    // The ledger account is checked here too, although the window is opened on the bank code.
    if (accountIsValid())
        openOnAccount(QStringLiteral("TkvLDG550"), m_banks->Codigo->AsString());
}

void TkvCA003::SendMail()
{
    OpenMailTo(MasterMailAddress(m_banks->EMail1->AsString(), m_banks->EMail2->AsString()));
}

void TkvCA003::ShowTownMap()
{
    TfrmMapNet map(this);
    map.edtPloblacion->setText(m_banks->Poblacion->AsString());
    map.edtPostal->setText(m_banks->CPostal->AsString());
    map.Execute();
}

void TkvCA003::PostalCodeSearch()
{
    // The picker starts from the postal code now on the card. An answer that is no list, or has
    // fewer than four values, changes nothing; QVariant::toList gives an empty list for an invalid
    // value. With four or more, the first four go to the rules in the order received.
    const QVariantList values = PickModuleKey(QStringLiteral("TkvGN039B"), m_banks->CPostal->AsString()).toList();
    if (values.size() < 4)
        return;
    // A failure while filling leaves the card as it is.
    try {
        m_rules->ApplyPostalCode(
            values[0].toString(), values[1].toString(), values[2].toString(), values[3].toString());
    } catch (const std::exception &) {
    }
}

// ---- framework steps

void TkvCA003::Find()
{
    TfwModuleForm *list = CreateModule(QStringLiteral("TkvCA001"));
    // The result is read inside the closing callback, while the list window is still at hand. Any
    // result other than mrOk keeps the present bank on the card.
    ShowModuleModalOwned(list, {}, [&](int modalResult) {
        if (modalResult == mrOk)
            m_banks->SelectByPK(firstKey(list->Link()->ResultValue));
    });
    FocusActiveEditor(this);
}

void TkvCA003::GoToKey()
{
    // No answer leaves the record alone. A code that was entered goes through the raising variant,
    // so an unknown one is reported instead of being passed over.
    if (const std::optional<QString> code = AskRecordToGoTo(m_banks->Codigo->AsString()))
        m_banks->SelectByPKOrRaise(*code);
    FocusActiveEditor(this);
}

QString TkvCA003::BuildDefaultLayout() const
{
    // Comes before the loop because the loop copies each field's DisplayWidth into the layout.
    m_banks->ReadColumnSizes();
    // Shorter captions where the field's label is wider than the layout's
    // label column.
    const struct {
        const char *name;
        const char *label;
    } fields[] = {{"Codigo", nullptr}, {"Nombre", nullptr}, {"Estatus", nullptr}, {"CuentaContable", nullptr},
        {"CuentaEfecDescontados", "Cta. Efec. Desc."}, {"CuentaDeudasPorEfectos", "Cta. Deudas Efec."},
        {"CCC", nullptr}, {"Swift", nullptr}, {"RemesaSufijo", "Sufijo Remesa"}, {"NIF", nullptr},
        {"DirFiscal1", nullptr}, {"DirFiscal2", nullptr}, {"CPostal", nullptr}, {"Poblacion", nullptr},
        {"Estado", nullptr}, {"Pais", nullptr}, {"Responsable", nullptr}, {"Telefono1", nullptr},
        {"Telefono2", nullptr}, {"Fax", nullptr}, {"EMail1", nullptr}, {"EMail2", nullptr}, {"PaginaWeb", nullptr},
        {"Comentario", nullptr}};
    const dataset::DataSet *ds = m_banks->DataSet();
    QList<TfwCardLayoutField> layout;
    for (const auto &f : fields) {
        // A name the data set does not hold is left out of the card instead of failing.
        const dataset::Field *field = ds->FindField(QLatin1String(f.name));
        if (!field)
            continue;
        TfwCardLayoutField item;
        item.FieldName = field->FieldName();
        // A null label keeps the field's own caption: Codigo shows its DisplayLabel, while
        // CuentaEfecDescontados is shown as "Cta. Efec. Desc.".
        item.DisplayLabel = f.label ? QString::fromUtf8(f.label) : field->DisplayLabel();
        item.DisplayWidth = field->DisplayWidth();
        item.FieldKind = field->DataType() == dataset::FieldType::String ? TfwCardLayoutField::Kind::String
                                                                         : TfwCardLayoutField::Kind::Other;
        layout << item;
    }
    return BuildStandardCardLayout(ds->Name(), layout);
}

void TkvCA003::NavigateRecord(int direction)
{
    // A false return means there was no move in that direction, and the user hears a beep instead
    // of getting a message.
    if (!m_banks->Navigate(direction))
        WarningBeep();
}

void TkvCA003::ReloadCardData()
{
    TfwMFData::ReloadCardData();
    m_banks->Refresh();
}

} // namespace talvo
