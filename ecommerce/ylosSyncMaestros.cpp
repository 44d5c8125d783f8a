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

const QString kMasterCode = QStringLiteral("Codigo");

} // namespace

TylosSyncMaestro::TylosSyncMaestro(
    QObject *owner, const TylosSyncSetup &setup, Entity entity, TAuxComponentFactory createLocal)
    : TylosSyncBase(owner, setup)
    , m_entity(std::move(entity))
    , m_local(createLocal(this, &Program(), Context()))
{
}

TylosSyncMaestro::~TylosSyncMaestro() = default;

TylosEntityWords TylosSyncMaestro::Words() const
{
    return {.remote = m_receiving ? m_entity.plural : m_entity.singular,
        .local = m_entity.singular,
        .localPlural = m_entity.plural,
        .deletion = m_entity.plural};
}

QVariant TylosSyncMaestro::ShopKey(const QVariant &key) const
{
    return m_entity.numericKey ? QVariant(key.toInt()) : QVariant(key.toString());
}

QString TylosSyncMaestro::localCode() const
{
    return m_local->DataSet()->FieldByName(kMasterCode)->AsString();
}

// ---- operations

void TylosSyncMaestro::ReceiveAll()
{
    const QScopedValueRollback receiving(m_receiving, true);
    RunReceiveAll();
}

void TylosSyncMaestro::ReceiveOne(const QVariant &key)
{
    RemoteToUpdateMode();
    RunReceiveOne(ShopKey(key));
}

void TylosSyncMaestro::SendOne(const QVariant &key)
{
    RunSendOne(key);
}

void TylosSyncMaestro::DeleteRemote(const QVariant &key, bool ask)
{
    RunDeleteRemote(ShopKey(key), ask);
}

// ---- the side hooks

std::unique_ptr<TylosList> TylosSyncMaestro::OpenRemoteList()
{
    RemoteOpenList();
    return ListOf(Remote(), m_entity.keyColumn);
}

void TylosSyncMaestro::LoadRemote(const QVariant &key)
{
    RemoteReadOne(ShopKey(key));
}

void TylosSyncMaestro::RemoteToUpdateMode()
{
    RemoteOpenForUpdate();
}

bool TylosSyncMaestro::LocateRemote(const QVariant &key)
{
    return RemoteLocate(ShopKey(key));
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
    return const_cast<TylosSyncMaestro *>(this)->Remote().AsString(m_entity.nameColumn);
}

void TylosSyncMaestro::DeleteRemoteRow()
{
    Remote().Delete();
}

// ---- one record

void TylosSyncMaestro::CreateLocal(const QVariant &key)
{
    const QString code = key.toString();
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
    m_local->DataSet()->FieldByName(m_entity.localName)->setAsString(Remote().AsString(m_entity.nameColumn));
}

void TylosSyncMaestro::UpdateRemote()
{
    TYlosRecord &remote = Remote();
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
    UpdateLngRows();
}

void TylosSyncMaestro::CreateRemote(const QVariant &key)
{
    const QVariant shopKey = ShopKey(key);
    RunCreateRemote(shopKey,
        {.open =
                [this, shopKey] {
                    Remote().Append();
                    Remote().SetValue(m_entity.keyColumn, shopKey);
                },
            .post = [this] { Remote().Post(); },
            .cancel = [this] { Remote().Cancel(); }});
}

void TylosSyncMaestro::FillRemote(bool)
{
    Remote().SetValue(m_entity.nameColumn, m_local->DataSet()->FieldByName(m_entity.localName)->AsString());
}

// ---- manufacturers

TylosSyncFabricantes::TylosSyncFabricantes(QObject *owner, const TylosSyncSetup &setup)
    : TylosSyncMaestro(owner, setup,
        {QStringLiteral("Fabricante"), QStringLiteral("Fabricantes"), QStringLiteral("CODFAB"),
            QStringLiteral("NOMBRE"), QStringLiteral("Nombre"), false},
        &CreateAuxiliary<TdcProductosFabricantes>)
    , m_remote(std::make_unique<TYlosFabricantes>())
{
    m_remote->SetConnection(Platform());
}

TylosSyncFabricantes::~TylosSyncFabricantes() = default;

TYlosRecord &TylosSyncFabricantes::Remote()
{
    return *m_remote;
}

void TylosSyncFabricantes::RemoteOpenList()
{
    m_remote->OpenList();
}

void TylosSyncFabricantes::RemoteReadOne(const QVariant &key)
{
    m_remote->OpenOne(key.toString());
}

void TylosSyncFabricantes::RemoteOpenForUpdate()
{
    m_remote->OpenForUpdate();
}

bool TylosSyncFabricantes::RemoteLocate(const QVariant &key)
{
    return m_remote->LocateForUpdate(key.toString());
}

// ---- payment methods

TylosSyncFormasPago::TylosSyncFormasPago(QObject *owner, const TylosSyncSetup &setup)
    : TylosSyncMaestro(owner, setup,
        {QStringLiteral("Forma Pago"), QStringLiteral("Formas Pago"), QStringLiteral("FORPAG"), QStringLiteral("DES"),
            QStringLiteral("Descripcion"), false},
        &CreateAuxiliary<TdcFormasPago>)
    , m_remote(std::make_unique<TYlosFormasPago>())
{
    m_remote->SetConnection(Platform());
}

TylosSyncFormasPago::~TylosSyncFormasPago() = default;

TYlosRecord &TylosSyncFormasPago::Remote()
{
    return *m_remote;
}

void TylosSyncFormasPago::RemoteOpenList()
{
    m_remote->OpenList();
}

void TylosSyncFormasPago::RemoteReadOne(const QVariant &key)
{
    m_remote->LocateForUpdateOrRaise(key.toString());
}

void TylosSyncFormasPago::RemoteOpenForUpdate()
{
    m_remote->OpenForUpdate();
}

bool TylosSyncFormasPago::RemoteLocate(const QVariant &key)
{
    return m_remote->LocateForUpdate(key.toString());
}

// ---- countries

TylosSyncPaises::TylosSyncPaises(QObject *owner, const TylosSyncSetup &setup)
    : TylosSyncMaestro(owner, setup,
        {QStringLiteral("Pais"), QStringLiteral("Paises"), QStringLiteral("CODPAIS"), QStringLiteral("NOM"),
            QStringLiteral("Descripcion"), true},
        &CreateAuxiliary<TdcPaises>)
    , m_remote(std::make_unique<TYlosPaises>())
{
    m_remote->SetConnection(Platform());
}

TylosSyncPaises::~TylosSyncPaises() = default;

TYlosRecord &TylosSyncPaises::Remote()
{
    return *m_remote;
}

void TylosSyncPaises::RemoteOpenList()
{
    m_remote->OpenList();
}

void TylosSyncPaises::RemoteReadOne(const QVariant &key)
{
    m_remote->OpenOne(key.toInt());
}

void TylosSyncPaises::RemoteOpenForUpdate()
{
    m_remote->OpenForUpdate();
}

bool TylosSyncPaises::RemoteLocate(const QVariant &key)
{
    return m_remote->LocateForUpdate(key.toInt());
}

} // namespace talvo::ecommerce
