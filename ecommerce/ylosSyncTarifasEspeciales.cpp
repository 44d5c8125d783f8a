/*
 * Rewrites the prices of shop articles from the program's product and tariff data, one article at
 * a time. SendAll and SendOne both place m_products and m_remote on the same code and then call
 * UpdateRemote, which edits the row, has FillRemote fill the prices and posts it. UpdateRemote
 * works on whatever rows are current, so both must be placed first.
 */
#include "ecommerce/ylosSyncTarifasEspeciales.h"

#include "ecommerce/YlosArticulo.h"
#include "ecommerce/ylosSyncArticulo.h"
#include "framework/data/fwRegist.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosTarifas.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::ecommerce {

bool ExportacionTarifasStocksEspecial(const QString &installationKey)
{
    // Any number other than zero turns it on.
    return TfwApplicationRegistry(installationKey).ReadInteger(QStringLiteral("ExportacionTarifasStocksEspecial"), 0)
        != 0;
}

TylosSyncTarifasEspeciales::TylosSyncTarifasEspeciales(QObject *owner, const TylosSyncSetup &setup)
    : TylosSyncOneWay(owner, setup)
    , m_remote(std::make_unique<TYlosArticulo>())
    , m_list(std::make_unique<TYlosArticuloSync>())
{
    m_products = CreateYlosProductos(this, &Program(), Context());
    m_tariffs = TfwDataComponent::Create<TdcProductosTarifas>(
        this, QStringLiteral("dcYlosProductosTarifas"), &Program(), Context());
    m_remote->SetConnection(Platform());
    m_list->SetConnection(Platform());
}

TylosSyncTarifasEspeciales::~TylosSyncTarifasEspeciales() = default;

int TylosSyncTarifasEspeciales::decimals() const
{
    return CompanySettings(Program(), Context())->Decimales;
}

void TylosSyncTarifasEspeciales::SendAll()
{
    const QString extracting = Format("Extrayendo Datos de %s", {PlatformName});
    Status(extracting, false);
    m_remote->OpenForUpdate();
    m_located.clear();
    m_list->OpenChanges(QDateTime());
    Status(extracting, false);
    Progress(Format("Enviando %s a %s", {QStringLiteral("Productos"), PlatformName}), m_list->RecordCount());
    for (m_list->First(); !m_list->Eof(); m_list->Next()) {
        // Shows the code located on an earlier pass, so the first pass shows none; a code the
        // program lacks leaves m_located unchanged.
        Status(QStringLiteral("Modificada Tarifa en ylos: ") + m_located, true);
        const QString code = m_list->AsString(QStringLiteral("CODART"));
        if (!m_products->SelectByPK(code))
            continue;
        const bool found = m_remote->LocateForUpdate(code);
        m_located = found ? code : QString();
        if (found)
            UpdateRemote();
    }
}

void TylosSyncTarifasEspeciales::SendOne(const QVariant &key)
{
    const QString code = key.toString();
    m_remote->OpenForUpdate();
    // A code the program lacks stops here, before the shop row is looked for; one that only the
    // shop lacks ends quietly with nothing written.
    m_products->SelectByPKOrRaise(code);
    if (m_remote->LocateForUpdate(code))
        UpdateRemote();
}

void TylosSyncTarifasEspeciales::UpdateRemote()
{
    const QString code = m_remote->AsString(QStringLiteral("CODART"));
    RunRecordStep(
        code,
        [this] {
            m_remote->Edit();
            FillRemote(false);
            m_remote->Post();
        },
        [this] {
            // Cancels only a row still in edit: if Edit itself failed, or Post already ended it,
            // there is nothing to cancel.
            if (m_remote->State() == TYlosRecordState::Edit)
                m_remote->Cancel();
        });
}

void TylosSyncTarifasEspeciales::FillRemote(bool)
{
    // The flag is not used, as this job only edits rows that exist.
    FillYlosPrices(*m_remote, *m_products, *m_tariffs, Settings(), Context().Company, decimals());
}

} // namespace talvo::ecommerce
