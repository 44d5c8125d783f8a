/*
 * Keeps customers in step between the program and the shop by supplying the hooks that the base's
 * walks call. The operations check the key or set the shop record's mode where the walk does not,
 * then hand over to it. The create, update and fill methods share two current records, m_clientes
 * and m_remote, which must stand on the same customer. Delivery address "1" takes its own path:
 * FillRemote reads it into the shop row, while writeShipTo stores it after the customer is posted.
 */
#include "ecommerce/ylosSyncClientes.h"

#include <QScopedValueRollback>

#include "ecommerce/YlosClientes.h"
#include "ecommerce/YlosShopText.h"
#include "ecommerce/YlosConnection.h"
#include "framework/data/fwDBQuery.h"
#include "framework/util/fwCodeChecks.h"
#include "masterdata/dmClientes.h"
#include "masterdata/qmClientes.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::ecommerce {

namespace {

// Code of the one delivery address that is exchanged; rows with other codes are neither read nor
// written here.
const QString kShipTo = QStringLiteral("1");

int customerCode(const QVariant &key)
{
    return key.toInt();
}

} // namespace

TylosSyncClientes::TylosSyncClientes(QObject *owner, const TylosSyncSetup &setup)
    : TylosSyncBase(owner, setup)
    , m_remote(std::make_unique<TYlosClientes>())
    , m_remoteChanges(std::make_unique<TYlosClientesSync>())
{
    m_clientes = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), &Program(), Context());
    // FillLocal copies the shop's TS into Actualizado, and that time has to survive the post for
    // the next comparison to find both sides equal.
    m_clientes->KeepUpdateStamp = true;
    m_dirEnvio = m_clientes->CreateCompanion<TdcClientesDirEnvio>(this, QStringLiteral("ClientesDirEnvio"));
    // The change lists have objects of their own, so selecting a customer or locating a shop row
    // during a walk leaves the walked list where it stands.
    m_changes = new TdcClientesSync(this, Context().Company);
    m_changes->SetConnection(&Program());
    m_remote->SetConnection(Platform());
    m_remoteChanges->SetConnection(Platform());
}

TylosSyncClientes::~TylosSyncClientes() = default;

TylosEntityWords TylosSyncClientes::Words() const
{
    // The plural serves the lines of the two receiving walks ("Recibiendo Clientes de ylos");
    // otherwise the shop's entity is "Cliente".
    return {.remote = m_receiving ? QStringLiteral("Clientes") : QStringLiteral("Cliente"),
        .local = QStringLiteral("Cliente"),
        .localPlural = QStringLiteral("Clientes"),
        .deletion = QStringLiteral("Clientes")};
}

TShopTariffs TylosSyncClientes::tariffs() const
{
    TShopTariffs result;
    // The result's size sets the bound, so Tarifas must hold at least as many entries. Both
    // directions of the tariff conversion use this same order.
    for (int i = 0; i < int(result.size()); ++i)
        result[i] = Settings().Tarifas[i];
    return result;
}

// ---- operations

void TylosSyncClientes::ReceiveAll()
{
    // Restores the flag when the walk leaves by exception too, as it does on Cancel; otherwise
    // later lines would keep the plural.
    const QScopedValueRollback receiving(m_receiving, true);
    RunReceiveAll();
}

void TylosSyncClientes::ReceiveChanges(int mode, const QDateTime &since)
{
    const QScopedValueRollback receiving(m_receiving, true);
    // RunReceiveChanges does not set the mode itself, and LoadRemote here locates the row for
    // update, so the record must be opened for update beforehand.
    RemoteToUpdateMode();
    RunReceiveChanges(mode, since);
}

void TylosSyncClientes::ReceiveOne(const QVariant &key)
{
    // RunReceiveOne takes the key as given; the check that the receiving walks make for each row
    // has to be made here.
    if (!AcceptRemoteKey(key))
        return;
    RemoteToUpdateMode();
    RunReceiveOne(key);
}

void TylosSyncClientes::SendAll()
{
    RunSendAll();
}

void TylosSyncClientes::SendChanges(int mode, const QDateTime &since)
{
    RunSendChanges(mode, since);
}

void TylosSyncClientes::SendOne(const QVariant &key)
{
    if (customerCode(key) < 0)
        return;
    RunSendOne(key);
}

void TylosSyncClientes::DeleteRemote(const QVariant &key, bool ask)
{
    if (customerCode(key) < 0)
        return;
    RunDeleteRemote(key, ask);
}

// ---- the side hooks

std::unique_ptr<TylosList> TylosSyncClientes::OpenLocalChanges(const QDateTime &since)
{
    m_changes->Open(since);
    return ListOf(*m_changes->Query(), QStringLiteral("Codigo"), QStringLiteral("Actualizado"));
}

std::unique_ptr<TylosList> TylosSyncClientes::OpenRemoteChanges(const QDateTime &since)
{
    m_remoteChanges->OpenChanges(since);
    return ListOf(*m_remoteChanges, QStringLiteral("CODCLI"), QStringLiteral("TS"));
}

std::unique_ptr<TylosList> TylosSyncClientes::OpenRemoteList()
{
    m_remote->OpenList();
    // The list runs over m_remote itself, so the row reached is the one FillLocal reads.
    return ListOf(*m_remote, QStringLiteral("CODCLI"));
}

std::unique_ptr<TylosList> TylosSyncClientes::SelectAllLocal()
{
    // Leaves out negative codes, as SendOne does. The list is the component's own data set, so
    // each step changes the customer being sent.
    m_clientes->SelectWhere(QStringLiteral("Codigo"), 0, QStringLiteral("Codigo"), 0, QStringLiteral(">="));
    return ListOf(*m_clientes->DataSet(), QStringLiteral("Codigo"));
}

void TylosSyncClientes::LoadRemote(const QVariant &key)
{
    m_remote->LocateForUpdateOrRaise(customerCode(key));
}

void TylosSyncClientes::RemoteToUpdateMode()
{
    m_remote->OpenForUpdate();
}

bool TylosSyncClientes::LocateRemote(const QVariant &key)
{
    return m_remote->LocateForUpdate(customerCode(key));
}

void TylosSyncClientes::LocateRemoteOrRaise(const QVariant &key)
{
    m_remote->LocateForUpdateOrRaise(customerCode(key));
}

bool TylosSyncClientes::SelectLocal(const QVariant &key)
{
    return m_clientes->SelectByPK(customerCode(key));
}

void TylosSyncClientes::SelectLocalOrRaise(const QVariant &key)
{
    m_clientes->SelectByPKOrRaise(customerCode(key));
}

QString TylosSyncClientes::RemoteDescription() const
{
    return m_remote->AsString(QStringLiteral("NOM"));
}

void TylosSyncClientes::DeleteRemoteRow()
{
    m_remote->Delete();
}

bool TylosSyncClientes::AcceptRemoteKey(const QVariant &key) const
{
    return customerCode(key) >= 0;
}

QString TylosSyncClientes::NewLocalLine(const QVariant &key) const
{
    return QStringLiteral("Nuevo Cliente en TALVO: ") + KeyToText(key);
}

QString TylosSyncClientes::NewRemoteLine(const QVariant &key) const
{
    return QStringLiteral("Nuevo Cliente en ylos: ") + KeyToText(key);
}

// ---- one record

void TylosSyncClientes::UpdateRemote()
{
    const QString code = m_clientes->Codigo->AsString();
    RunUpdateRemote(m_clientes->Codigo->AsInteger(),
        QStringLiteral("¿Confirma la modificación en ylos del Cliente: ") + code + QStringLiteral(" - ")
            + m_clientes->Nombre->AsString() + u'?',
        QStringLiteral("Modificado Cliente en ylos: ") + code,
        {.open = [this] { m_remote->Edit(); },
            .post = [this] { m_remote->Post(); },
            .cancel = [this] { m_remote->Cancel(); }});
}

void TylosSyncClientes::CreateRemote(const QVariant &key)
{
    RunCreateRemote(key,
        {.open =
                [this, key] {
                    m_remote->Append();
                    // FillRemote writes neither CODCLI nor LNG_ID, so a new row gets them only
                    // here.
                    m_remote->SetValue(QStringLiteral("CODCLI"), customerCode(key));
                    // Stands only when SincronizarTarifaCliente is off; when it is on, FillRemote,
                    // which runs next, overwrites it.
                    m_remote->SetValue(QStringLiteral("TARCLI"), 1);
                    m_remote->SetValue(QStringLiteral("LNG_ID"), QStringLiteral("1"));
                },
            .post = [this] { m_remote->Post(); },
            .cancel = [this] { m_remote->Cancel(); }});
}

void TylosSyncClientes::FillRemote(bool)
{
    TdcClientes &c = *m_clientes;
    TYlosClientes &r = *m_remote;
    const int code = c.Codigo->AsInteger();
    r.SetValue(QStringLiteral("NOM"), ShopText(c.Nombre->AsString()));
    r.SetValue(QStringLiteral("PERCON"), ShopText(c.Responsable->AsString()));
    r.SetValue(QStringLiteral("CIF"), ShopText(c.NIF->AsString()));
    // The shop keeps the street in one column; FillLocal splits it again with the help of the two
    // lines stored locally.
    r.SetValue(QStringLiteral("CAL1"), ShopText(JoinShopStreet({c.DirFiscal1->AsString(), c.DirFiscal2->AsString()})));
    r.SetValue(QStringLiteral("POB"), ShopText(c.Poblacion->AsString()));
    r.SetValue(QStringLiteral("CODPOS"), ShopText(c.CPostal->AsString()));
    r.SetValue(QStringLiteral("PAIS"), CountryToShop(c.Pais->AsString()));
    r.SetValue(QStringLiteral("DIAPAG1"), c.DiaPago1->AsInteger());
    r.SetValue(QStringLiteral("DIAPAG2"), c.DiaPago2->AsInteger());
    r.SetValue(QStringLiteral("TEL1"), ShopText(c.Telefono1->AsString()));
    r.SetValue(QStringLiteral("TEL2"), ShopText(c.Telefono2->AsString()));
    r.SetValue(QStringLiteral("FAX"), ShopText(c.Fax->AsString()));
    // The code and the domain setting go into the conversion, and FillLocal tests the returning
    // address with the same two values.
    r.SetValue(
        QStringLiteral("EMAIL"), ShopText(EmailToShop(c.EMail1->AsString(), code, Settings().ClientesDominioEmail)));
    r.SetValue(QStringLiteral("CODDIV"), CurrencyToShop(c.Moneda->AsString()));
    r.SetValue(QStringLiteral("PROVINCIA"), ShopText(c.Estado->AsString()));
    // Two fields decide this flag, but on the way back FillLocal sets EnviarATPV alone and leaves
    // Estatus as it is.
    r.SetBoolean(QStringLiteral("PUB"), PublishedOnShop(c.Estatus->AsInteger(), c.EnviarATPV->AsInteger()));
    r.SetBoolean(QStringLiteral("FORMULARIO_COMPLETO"), true);
    r.SetValue(QStringLiteral("CODZON"), ShopText(c.Zona->AsString()));
    if (Settings().SincronizarTarifaCliente)
        r.SetValue(QStringLiteral("TARCLI"), TariffIndexForYlos(c.Tarifa->AsString(), tariffs()));
    r.SetValue(QStringLiteral("TIPIVACLI"), VatLetterToShop(c.RegimenIVA->AsInteger()));
    // The shop's column takes no empty date: a customer without one keeps
    // the shop's.
    if (!c.FechaAlta->IsNull())
        r.SetValue(QStringLiteral("FECALT"), c.FechaAlta->AsDateTime());
    // Gives the shop row the program's own change time, so the next comparison finds the two
    // equal: 10:15:30.400 here and 10:15:30 there both cut to 10:15:30.
    if (!c.Actualizado->IsNull())
        r.SetValue(QStringLiteral("TS"), c.Actualizado->AsDateTime());
    // The address is looked up only for a customer who points to it. If either test fails, the
    // shop's delivery columns keep what they hold.
    if (c.DirEnvio->AsString().trimmed() == kShipTo && m_dirEnvio->SelectByPK(QVariantList {code, kShipTo})) {
        TdcClientesDirEnvio &d = *m_dirEnvio;
        r.SetValue(
            QStringLiteral("CALENV"), ShopText(JoinShopStreet({d.Direccion1->AsString(), d.Direccion2->AsString()})));
        r.SetValue(QStringLiteral("CODPOSENV"), ShopText(d.CPostal->AsString()));
        r.SetValue(QStringLiteral("POBENV"), ShopText(d.Poblacion->AsString()));
    }
}

void TylosSyncClientes::UpdateLocal()
{
    const QString code = m_clientes->Codigo->AsString();
    RunUpdateLocal(m_clientes->Codigo->AsInteger(),
        QStringLiteral("¿Confirma la modificación en TALVO del Cliente: ") + code + QStringLiteral(" - ")
            + m_clientes->Nombre->AsString() + u'?',
        QStringLiteral("Modificado Cliente en TALVO: ") + code,
        {.open = [this] { m_clientes->Edit(); },
            .post =
                [this] {
                    // The customer is posted before its address, which carries the customer's
                    // code; FillLocal has by then settled whether DirEnvio is "1".
                    m_clientes->Post();
                    writeShipTo();
                },
            .cancel = [this] { cancelLocal(); }});
}

void TylosSyncClientes::CreateLocal(const QVariant &key)
{
    RunCreateLocal(key,
        {.open =
                [this, key] {
                    m_clientes->OpenAndAppend();
                    // Set before the fill, because FillLocal derives the e-mail test, the account
                    // and FacturarA from it.
                    m_clientes->Codigo->setAsInteger(customerCode(key));
                    // A customer from the shop was registered when the shop
                    // says, not on the day it arrives.
                    m_clientes->FechaAlta->Clear();
                },
            .post =
                [this, key] {
                    // The payment method is taken at creation only: FillLocal does not touch it,
                    // so updates keep the program's. Blanks count as missing.
                    const QString forpag = m_remote->AsString(QStringLiteral("FORPAG"));
                    if (!forpag.trimmed().isEmpty()) {
                        m_clientes->FormaPago->setAsString(forpag);
                    } else {
                        Log(KeyToText(key)
                                + QStringLiteral(": Cliente no tiene Forma de Pago. Se le asigna la "
                                                 "forma de pago: TC"),
                            false);
                        m_clientes->FormaPago->setAsString(QStringLiteral("TC"));
                    }
                    // Still empty after the fill means the shop gave no FECALT; the customer then
                    // gets the date from CustomerToday at 00:00.
                    if (m_clientes->FechaAlta->IsNull())
                        m_clientes->FechaAlta->setValue(QDateTime(CustomerToday(), QTime(0, 0)));
                    m_clientes->Post();
                    writeShipTo();
                },
            .cancel = [this] { cancelLocal(); }});
}

void TylosSyncClientes::FillLocal()
{
    TdcClientes &c = *m_clientes;
    const TYlosClientes &r = *m_remote;
    const int code = c.Codigo->AsInteger();
    // A text the shop cut to fit comes back whole.
    const auto text = [&r](TfwStringField *field, const char *column) {
        const QString name = QLatin1String(column);
        field->setAsString(ReceiveShopText(r.AsString(name), field->AsString(), r.Field(name).Size));
    };
    text(c.Nombre, "NOM");
    text(c.Responsable, "PERCON");
    c.NIF->setAsString(NormalizeTaxId(r.AsString(QStringLiteral("CIF"))));
    const TStreetLines street
        = ReceiveShopStreet(r.AsString(QStringLiteral("CAL1")), {c.DirFiscal1->AsString(), c.DirFiscal2->AsString()});
    c.DirFiscal1->setAsString(street.Line1);
    c.DirFiscal2->setAsString(street.Line2);
    text(c.Poblacion, "POB");
    text(c.CPostal, "CODPOS");
    // A missing country gives empty text and not a number, while 34 gives "34".
    c.Pais->setAsString(
        r.IsNull(QStringLiteral("PAIS")) ? QString() : QString::number(r.AsInteger(QStringLiteral("PAIS"))));
    c.DiaPago1->setAsInteger(r.AsInteger(QStringLiteral("DIAPAG1")));
    c.DiaPago2->setAsInteger(r.AsInteger(QStringLiteral("DIAPAG2")));
    text(c.Telefono1, "TEL1");
    text(c.Telefono2, "TEL2");
    text(c.Fax, "FAX");
    const QString email = r.AsString(QStringLiteral("EMAIL"));
    if (EmailFromShopTaken(email, code, Settings().ClientesDominioEmail))
        text(c.EMail1, "EMAIL");
    const QString coddiv = r.AsString(QStringLiteral("CODDIV"));
    if (CurrencyFromShopTaken(coddiv, c.Moneda->AsString()))
        c.Moneda->setAsString(coddiv);
    text(c.Estado, "PROVINCIA");
    c.EnviarATPV->setAsInteger(r.AsBoolean(QStringLiteral("PUB")) ? 1 : 0);
    text(c.Zona, "CODZON");
    if (Settings().SincronizarTarifaCliente)
        c.Tarifa->setAsString(TariffFromYlos(r.AsInteger(QStringLiteral("TARCLI")), tariffs()));
    c.RegimenIVA->setAsInteger(VatRegimeFromShop(r.AsString(QStringLiteral("TIPIVACLI"))));
    // A registration date already held wins over the shop's. A new customer arrives here with the
    // date cleared by CreateLocal and so takes FECALT.
    if (c.FechaAlta->IsNull() || !c.FechaAlta->AsDateTime().isValid())
        c.FechaAlta->setValue(r.Value(QStringLiteral("FECALT")));
    // Taking over the shop's time makes both sides equal, so the same change is not seen as newer
    // on the next run.
    c.Actualizado->setValue(r.Value(QStringLiteral("TS")));
    c.CuentaContable->setAsString(CustomerAccountFromShop(c.CuentaContable->AsString(),
        Settings().ClientesCuentaContablePorDefecto, code, CompanySettings(c)->ContableSubcuentasLong));
    // 0 is replaced by the customer's own code, so customer 1250 gets 1250. Any other value is
    // kept.
    if (c.FacturarA->AsInteger() == 0)
        c.FacturarA->setAsInteger(code);
    switch (ShipToFromShop(r.AsString(QStringLiteral("CALENV")), r.AsString(QStringLiteral("CODPOSENV")),
        r.AsString(QStringLiteral("CAL1")), r.AsString(QStringLiteral("CODPOS")))) {
    case TShipToFromShop::Clear:
        // Only the link to address "1" is removed: a customer pointing to "2" keeps it, and the
        // address row itself is not deleted.
        if (c.DirEnvio->AsString().trimmed() == kShipTo)
            c.DirEnvio->Clear();
        break;
    case TShipToFromShop::Keep:
        break;
    case TShipToFromShop::Write:
        c.DirEnvio->setAsString(kShipTo);
        break;
    }
}

void TylosSyncClientes::writeShipTo()
{
    TdcClientes &c = *m_clientes;
    // Follows DirEnvio as FillLocal left it, so an address linked earlier is refreshed as well as
    // a new one.
    if (c.DirEnvio->AsString().trimmed() != kShipTo)
        return;
    const int code = c.Codigo->AsInteger();
    TdcClientesDirEnvio &d = *m_dirEnvio;
    if (d.SelectByPK(QVariantList {code, kShipTo})) {
        d.Edit();
    } else {
        d.OpenAndAppend();
        d.Cliente->setAsInteger(code);
        d.Codigo->setAsString(kShipTo);
    }
    const TYlosClientes &r = *m_remote;
    // Read after the row is selected or appended, so the old lines passed along belong to this
    // address and not to an earlier customer's.
    const TStreetLines street
        = ReceiveShopStreet(r.AsString(QStringLiteral("CALENV")), {d.Direccion1->AsString(), d.Direccion2->AsString()});
    d.Nombre->setAsString(c.Nombre->AsString());
    d.Direccion1->setAsString(street.Line1);
    d.Direccion2->setAsString(street.Line2);
    d.CPostal->setAsString(r.AsString(QStringLiteral("CODPOSENV")));
    const QString town = r.AsString(QStringLiteral("POBENV"));
    // A blank town falls back to the customer's own; the country comes from the customer in either
    // case.
    d.Poblacion->setAsString(town.trimmed().isEmpty() ? c.Poblacion->AsString() : town);
    d.Pais->setAsString(c.Pais->AsString());
    d.Post();
}

void TylosSyncClientes::cancelLocal()
{
    // A failure can come from the opening, the fill or either post, so each component is tested
    // first. Once the customer is posted, only the address can be pending.
    if (m_dirEnvio->IsEditing())
        m_dirEnvio->Cancel();
    if (m_clientes->IsEditing())
        m_clientes->Cancel();
}

} // namespace talvo::ecommerce
