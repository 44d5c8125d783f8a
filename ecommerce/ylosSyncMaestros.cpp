/*
 * Moves code and name pairs between a shop table and a program table through one shared class that
 * the three concrete jobs configure. Each concrete constructor hands up an Entity with the column
 * names and a Shop of callbacks bound to its own record. The public operations convert the key and
 * enter the base engine's Run routines, for which the hooks here supply the reading, locating and
 * writing. FillLocal and FillRemote copy only the name; the key is set when a row is appended.
 * SetShop has to run before any operation, since the hooks use the record and callbacks it stores.
 */
#include "ecommerce/ylosSyncMaestros.h"

#include <QScopedValueRollback>

#include "ecommerce/YlosConnection.h"
#include "ecommerce/YlosMaestros.h"
#include "ecommerce/YlosShopText.h"
#include "framework/data/fwDataComponent.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/dmProductosClasificacion.h"

namespace talvo::ecommerce {

namespace {

// The key field is the same for all three program tables, so it is fixed here; only the name field
// varies, through Entity::localName.
const QString kMasterCode = QStringLiteral("Codigo");

} // namespace

// The program component is made here with this job as its owner, while m_shop is still empty. The
// shop record belongs to the derived class and does not exist yet at this point.
TylosSyncMaestro::TylosSyncMaestro(
    QObject *owner, const TylosSyncSetup &setup, Entity entity, TAuxComponentFactory createLocal)
    : TylosSyncBase(owner, setup)
    , m_entity(std::move(entity))
    , m_local(createLocal(this, &Program(), Context()))
{
}

// A concrete job's m_remote is destroyed before this destructor runs, so nothing here may reach
// the shop record or its callbacks.
TylosSyncMaestro::~TylosSyncMaestro() = default;

void TylosSyncMaestro::SetShop(Shop shop)
{
    // Called from the concrete constructor's body, when m_remote already exists. The record must
    // not be null: it is put on the shop connection here, which is why the constructors do not do
    // that themselves.
    m_shop = std::move(shop);
    m_shop.remote->SetConnection(Platform());
}

TylosEntityWords TylosSyncMaestro::Words() const
{
    // Only the shop side's word depends on the flag: a full receive of countries speaks of
    // "Paises", a single one of "Pais".
    return {.remote = m_receiving ? m_entity.plural : m_entity.singular,
        .local = m_entity.singular,
        .localPlural = m_entity.plural,
        .deletion = m_entity.plural};
}

QVariant TylosSyncMaestro::ShopKey(const QVariant &key) const
{
    // With a numeric key the text "34" becomes the number 34, and text that is no number becomes
    // 0. Other keys go on as text.
    return m_entity.numericKey ? QVariant(key.toInt()) : QVariant(key.toString());
}

QString TylosSyncMaestro::localCode() const
{
    return m_local->DataSet()->FieldByName(kMasterCode)->AsString();
}

// ---- operations

void TylosSyncMaestro::ReceiveAll()
{
    // The rollback object restores the flag even when the run ends with an exception, so later
    // messages get the singular again.
    const QScopedValueRollback receiving(m_receiving, true);
    RunReceiveAll();
}

void TylosSyncMaestro::ReceiveOne(const QVariant &key)
{
    // The update set has to be open before the row is read: payment methods read their single row
    // by locating it in that set.
    RemoteToUpdateMode();
    RunReceiveOne(ShopKey(key));
}

void TylosSyncMaestro::SendOne(const QVariant &key)
{
    // The key goes on unconverted because it is the program's code here; the hooks that address
    // the shop convert it themselves.
    RunSendOne(key);
}

void TylosSyncMaestro::DeleteRemote(const QVariant &key, bool ask)
{
    RunDeleteRemote(ShopKey(key), ask);
}

// ---- the side hooks

std::unique_ptr<TylosList> TylosSyncMaestro::OpenRemoteList()
{
    m_shop.openList();
    return ListOf(shopRecord(), m_entity.keyColumn);
}

void TylosSyncMaestro::LoadRemote(const QVariant &key)
{
    m_shop.readOne(ShopKey(key));
}

void TylosSyncMaestro::RemoteToUpdateMode()
{
    m_shop.openForUpdate();
}

bool TylosSyncMaestro::LocateRemote(const QVariant &key)
{
    return m_shop.locate(ShopKey(key));
}

bool TylosSyncMaestro::SelectLocal(const QVariant &key)
{
    // The program's codes are text, countries' numbers written in decimal.
    return m_local->SelectByPK(key.toString());
}

void TylosSyncMaestro::SelectLocalOrRaise(const QVariant &key)
{
    m_local->SelectByPKOrRaise(key.toString());
}

QString TylosSyncMaestro::RemoteDescription() const
{
    return shopRecord().AsString(m_entity.nameColumn);
}

void TylosSyncMaestro::DeleteRemoteRow()
{
    shopRecord().Delete();
}

// ---- one record

void TylosSyncMaestro::CreateLocal(const QVariant &key)
{
    const QString code = key.toString();
    // The code is captured by value, so the steps do not depend on the caller's key. The open step
    // sets only the code; the name is FillLocal's part.
    RunCreateLocal(code,
        {.open =
                [this, code] {
                    m_local->OpenAndAppend();
                    m_local->DataSet()->FieldByName(kMasterCode)->setAsString(code);
                },
            .post = [this] { m_local->Post(); },
            .cancel = [this] { m_local->Cancel(); }});
}

void TylosSyncMaestro::UpdateLocal()
{
    // Works on the row m_local already stands on, so that row must have been selected or created
    // before.
    const QString code = localCode();
    Status(Format("Modificando registro: %s de %s en %s", {code, m_entity.singular, ProgramName}), false);
    RunRecordStep(
        code,
        [this] {
            m_local->Edit();
            FillLocal();
            m_local->Post();
        },
        [this] { m_local->Cancel(); });
}

void TylosSyncMaestro::FillLocal()
{
    m_local->DataSet()->FieldByName(m_entity.localName)->setAsString(shopRecord().AsString(m_entity.nameColumn));
}

void TylosSyncMaestro::UpdateRemote()
{
    TYlosRecord &remote = shopRecord();
    // The shop record must already stand on the row to change; its own key column names the row in
    // the messages.
    const QVariant key = remote.Value(m_entity.keyColumn);
    Status(Format("Modificando registro: %s de %s en %s", {KeyToText(key), m_entity.singular, PlatformName}), false);
    RunRecordStep(
        key,
        [this, &remote] {
            remote.Edit();
            FillRemote(false);
            remote.Post();
        },
        [&remote] { remote.Cancel(); });
    // Follows the record step whatever its outcome, as the result is not looked at. The
    // per-language hooks are empty in this class.
    UpdateLngRows();
}

void TylosSyncMaestro::CreateRemote(const QVariant &key)
{
    const QVariant shopKey = ShopKey(key);
    RunCreateRemote(shopKey,
        {.open =
                [this, shopKey] {
                    shopRecord().Append();
                    shopRecord().SetValue(m_entity.keyColumn, shopKey);
                },
            .post = [this] { shopRecord().Post(); },
            .cancel = [this] { shopRecord().Cancel(); }});
}

void TylosSyncMaestro::FillRemote(bool)
{
    // New and changed rows are filled alike, so the flag is ignored; the key was set when the row
    // was appended.
    shopRecord().SetValue(m_entity.nameColumn, m_local->DataSet()->FieldByName(m_entity.localName)->AsString());
}

// ---- manufacturers, payment methods, countries

TylosSyncFabricantes::TylosSyncFabricantes(QObject *owner, const TylosSyncSetup &setup)
    : TylosSyncMaestro(owner, setup,
        {QStringLiteral("Fabricante"), QStringLiteral("Fabricantes"), QStringLiteral("CODFAB"),
            QStringLiteral("NOMBRE"), QStringLiteral("Nombre"), false},
        &CreateAuxiliary<TdcProductosFabricantes>)
    , m_remote(std::make_unique<TYlosFabricantes>())
{
    // The callbacks refer to the record itself, so m_remote must keep this same object for the
    // life of the job.
    TYlosFabricantes &r = *m_remote;
    SetShop({.remote = &r,
        .openList = [&r] { r.OpenList(); },
        .readOne = [&r](const QVariant &key) { r.OpenOne(key.toString()); },
        .openForUpdate = [&r] { r.OpenForUpdate(); },
        .locate = [&r](const QVariant &key) { return r.LocateForUpdate(key.toString()); }});
}

TylosSyncFabricantes::~TylosSyncFabricantes() = default;

TylosSyncFormasPago::TylosSyncFormasPago(QObject *owner, const TylosSyncSetup &setup)
    : TylosSyncMaestro(owner, setup,
        {QStringLiteral("Forma Pago"), QStringLiteral("Formas Pago"), QStringLiteral("FORPAG"), QStringLiteral("DES"),
            QStringLiteral("Descripcion"), false},
        &CreateAuxiliary<TdcFormasPago>)
    , m_remote(std::make_unique<TYlosFormasPago>())
{
    // Unlike the other two jobs, the single read has no statement of its own: it locates the row
    // in the update set, which must be open by then.
    TYlosFormasPago &r = *m_remote;
    SetShop({.remote = &r,
        .openList = [&r] { r.OpenList(); },
        .readOne = [&r](const QVariant &key) { r.LocateForUpdateOrRaise(key.toString()); },
        .openForUpdate = [&r] { r.OpenForUpdate(); },
        .locate = [&r](const QVariant &key) { return r.LocateForUpdate(key.toString()); }});
}

TylosSyncFormasPago::~TylosSyncFormasPago() = default;

TylosSyncPaises::TylosSyncPaises(QObject *owner, const TylosSyncSetup &setup)
    : TylosSyncMaestro(owner, setup,
        {QStringLiteral("Pais"), QStringLiteral("Paises"), QStringLiteral("CODPAIS"), QStringLiteral("NOM"),
            QStringLiteral("Descripcion"), true},
        &CreateAuxiliary<TdcPaises>)
    , m_remote(std::make_unique<TYlosPaises>())
{
    // Keys are numbers here, matching the numericKey flag given above, so each callback takes the
    // value as an int.
    TYlosPaises &r = *m_remote;
    SetShop({.remote = &r,
        .openList = [&r] { r.OpenList(); },
        .readOne = [&r](const QVariant &key) { r.OpenOne(key.toInt()); },
        .openForUpdate = [&r] { r.OpenForUpdate(); },
        .locate = [&r](const QVariant &key) { return r.LocateForUpdate(key.toInt()); }});
}

TylosSyncPaises::~TylosSyncPaises() = default;

} // namespace talvo::ecommerce
