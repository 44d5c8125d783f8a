/*
 * Shows one fixed asset as a card and opens the windows around it: account statements, account
 * card, amortisation schedule, posted entry and asset search. m_assets holds the current record
 * and is handed to m_card, which supplies the cancellation and the caption of its menu item.
 * mfOnCreate must build m_assets, then m_card, then the menus and field hooks, because the later
 * steps use the earlier ones. LoadData then picks the record from the link or the last key, and
 * DataChanged refreshes the caption.
 */
#include "accounting/ui/kvLDG516.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QVariantList>

#include "accounting/AssetCard.h"
#include "accounting/dmLDGCentros.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwModulePick.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

namespace {

// The asset code of a key given as a number, a text or a list.
QVariant assetKey(const QVariant &key)
{
    // Trimming lets " 12 " give 12. Empty text, "A7" or a number too large for an int gives an
    // invalid QVariant, which LoadData tests with isValid.
    const QVariant first = FirstKeyValue(key);
    bool ok = false;
    const int code = first.toString().trimmed().toInt(&ok);
    return ok ? QVariant(code) : QVariant();
}

} // namespace

TkvLDG516::TkvLDG516(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

TkvLDG516::~TkvLDG516() = default;

void TkvLDG516::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_assets = TfwDataComponent::Create<TdcLDGInmovilizado>(
        this, QStringLiteral("LDGInmovilizado"), m_connection, SessionContext());
    TAssetCardContext context;
    context.accounts = AccountParameters();
    context.ask = WindowAsk();
    m_card = new TAssetCard(this, m_assets, context);
    m_card->OnFocusCode = [this] { FocusActiveEditor(this); };
    // True while the focused widget is an editor bound to Codigo. With no focused widget, or one
    // of another type, the cast yields null and the answer is false.
    m_card->EditingFromCodeBox = [this] {
        const auto *edit = dynamic_cast<const TfwDBEdit *>(QApplication::focusWidget());
        return edit && edit->BoundField() == m_assets->Codigo;
    };
    // Both callbacks are set before Attach, so they are in place for whatever it triggers.
    m_card->Attach();
    DataSets()->Add(m_assets->DataSet());
    SetMainDataSet(m_assets->DataSet());
    SetModuleCaption(QStringLiteral("Inmovilizado"));
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Codigo");
    // buildMenus sets m_cancelAction, and DataChanged takes a non-null action as proof that m_card
    // exists too, so the card has to be created before this call.
    buildMenus();
    hookFields();
}

void TkvLDG516::buildMenus()
{
    QMenu *account = AddMenu(QStringLiteral("Cuenta"), QStringLiteral("CuentaItem"));
    AddAction(QStringLiteral("Extracto Inmovilizado"), account, 0, -1, QStringLiteral("ExtractoInmovilizadoItem"),
        QString(), [this](QAction *) { ShowStatement(m_assets->CuentaInmovilizado->AsString()); });
    AddAction(QStringLiteral("Extracto Acumulado"), account, 0, -1, QStringLiteral("ExtractoAcumuladoItem"), QString(),
        [this](QAction *) { ShowStatement(m_assets->CuentaAcumulado->AsString()); });
    AddAction(QStringLiteral("Extracto Dotación"), account, 0, -1, QStringLiteral("ExtractoDotacionItem"), QString(),
        [this](QAction *) { ShowStatement(m_assets->CuentaDotacion->AsString()); });
    QMenu *asset = AddMenu(QStringLiteral("Inmovilizado"), QStringLiteral("InmovilizadoItem"));
    AddAction(QStringLiteral("Crear Nuevo"), asset, 0, -1, QStringLiteral("CrearNuevoItem"), QStringLiteral("F6"),
        [this](QAction *) { AppendMainRecord(); });
    AddAction(QStringLiteral("Ver Cuadro"), asset, 0, -1, QStringLiteral("VerCuadroItem"), QStringLiteral("F11"),
        [this](QAction *) { ShowSchedule(); });
    m_cancelAction = AddAction(QStringLiteral("Cancelar Amortización"), asset, 0, -1,
        QStringLiteral("CancelarAmortizacionItem"), QString(), [this](QAction *) { CancelAmortization(); });
}

void TkvLDG516::hookFields()
{
    // Gives the three account fields the same popup with card and statement. The lambdas copy the
    // field pointer, since the loop variable is gone when the user clicks, and read the account at
    // that moment, so they follow the current record.
    for (TfwStringField *field : {m_assets->CuentaInmovilizado, m_assets->CuentaAcumulado, m_assets->CuentaDotacion})
        if (TfwFieldAnnex *annex = FieldAnnexOf(field)) {
            auto *menu = new QMenu(this);
            QAction *card = menu->addAction(QStringLiteral("Ficha"));
            connect(card, &QAction::triggered, this,
                [this, field] { guarded([this, field] { ShowAccount(field->AsString()); }); });
            QAction *statement = menu->addAction(QStringLiteral("Extracto"));
            connect(statement, &QAction::triggered, this,
                [this, field] { guarded([this, field] { ShowStatement(field->AsString()); }); });
            menu->setDefaultAction(statement);
            annex->PopupMenu = menu;
        }
    // The code field's button runs this window's own Find, which selects the chosen asset in this
    // card.
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_assets->Codigo)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_assets->AsientoNumero)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { ShowEntry(); };
    }
}

void TkvLDG516::LoadData()
{
    TfwMFData::LoadData();
    // A key on the link wins over the remembered one. If neither converts to a code, an invalid
    // QVariant is selected instead, so the call to SelectByPK happens either way.
    const QVariant key = HasLinkKey() ? Link()->KeyValue : LastKey;
    const QVariant code = assetKey(key);
    if (code.isValid())
        m_assets->SelectByPK(code);
    else
        m_assets->SelectByPK(QVariant());
    DataChanged();
}

void TkvLDG516::DataChanged()
{
    TfwMFData::DataChanged();
    // The action is still null until buildMenus has run, so an earlier call skips the caption.
    if (m_cancelAction)
        m_cancelAction->setText(m_card->CancelActionCaption());
}

void TkvLDG516::ShowStatement(const QString &account)
{
    TfwModuleForm *statement = CreateModule(QStringLiteral("TkvLDG531"));
    statement->Link()->KeyValue = account;
    statement->ShowModule();
}

void TkvLDG516::ShowAccount(const QString &account)
{
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvLDG511"));
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = account;
    card->ShowModule();
}

void TkvLDG516::ShowSchedule()
{
    if (!m_assets->Active() || m_assets->IsEmpty())
        return;
    // Pending edits are saved first, because the schedule window receives m_assets itself as its
    // master and not a key to load.
    SaveChanges();
    TfwModuleForm *schedule = CreateModule(QStringLiteral("TkvLDG516C"), m_assets);
    schedule->ShowModule();
}

void TkvLDG516::ShowEntry()
{
    // Entry number 0 means that no entry is recorded on the asset, so there is nothing to open.
    if (m_assets->AsientoNumero->AsInteger() == 0)
        return;
    // The entry is identified by year and number, in that order.
    OpenModuleWindow(QStringLiteral("TkvLDG521"),
        QVariantList {m_assets->AsientoEjercicio->AsInteger(), m_assets->AsientoNumero->AsInteger()});
}

void TkvLDG516::CancelAmortization()
{
    m_card->CancelAmortization();
    // The caption depends on the state of the asset, so it is read again after the cancellation.
    DataChanged();
}

void TkvLDG516::Find()
{
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvLDG516B"));
    // LOOKUP mode makes the search return the chosen key instead of opening another card. A result
    // other than mrOk leaves the current asset selected. Both lambdas hold the local find by
    // reference, so they must not outlive this method.
    ShowModuleModalOwned(
        find, [&] { find->Link()->SetMode(QStringLiteral("LOOKUP")); },
        [&](int modalResult) {
            // The search returns its key fields as a QVariant; assetKey reduces that to the
            // integer code.
            if (modalResult == mrOk)
                m_assets->SelectByPK(assetKey(find->Link()->ResultValue));
        });
    FocusActiveEditor(this);
}

void TkvLDG516::GoToKey()
{
    // An empty optional leaves the record as it is. Typed text goes through assetKey, so "12"
    // selects asset 12 and text that is no number arrives as an invalid key.
    if (const std::optional<QString> code = AskRecordToGoTo(m_assets->Codigo->AsString()))
        m_assets->SelectByPKOrRaise(assetKey(*code));
}

QString TkvLDG516::BuildDefaultLayout() const
{
    m_assets->ReadColumnSizes();
    QStringList fields;
    for (const char *name : {"Codigo", "Nombre", "Categoria", "FechaCompra", "ValorCompra", "ValorPendiente",
             "FechaAjuste", "ValorAjuste", "Metodo", "Anyos", "MetodoImporte", "Periodicidad", "CuentaInmovilizado",
             "CuentaAcumulado", "CuentaDotacion", "Centro", "UltimaFechaAmort", "AsientoEjercicio", "AsientoNumero",
             "NumeroSerie", "Ubicacion", "Comentario"})
        fields << QString::fromLatin1(name);
    return BuildStandardCardLayout(*m_assets->DataSet(), fields);
}

void TkvLDG516::NavigateRecord(int direction)
{
    // A false result from Navigate, meaning no move was made, is signalled with a beep and no
    // message.
    if (!m_assets->Navigate(direction))
        WarningBeep();
}

void TkvLDG516::ReloadCardData()
{
    TfwMFData::ReloadCardData();
    m_assets->Refresh();
}

void RegisterAssetCard()
{
    // The name registered here is the one the amortisation and search windows pass to open this
    // card, so it has to stay the same in all of them.
    RegisterModuleClass<TkvLDG516>(
        QStringLiteral("TkvLDG516"), {TfwModuleAccess::Catalogue, QStringLiteral("LDG516"), QString()});
}

} // namespace talvo
