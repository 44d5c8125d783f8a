#include "ecommerce/YlosSettings.h"

#include <QVariantMap>

#include "shell/core/CompanyParameters.h"

namespace talvo::ecommerce {

namespace {

const QString kPrefix = QStringLiteral("ylos.");

// Every setting by name, reached through one visitor for both directions.
template<typename Settings, typename Visit> void visitSettings(Settings &s, Visit &&visit)
{
    visit(QStringLiteral("ConnectDatabase"), s.ConnectDatabase);
    visit(QStringLiteral("ConnectHostName"), s.ConnectHostName);
    visit(QStringLiteral("ConnectUser"), s.ConnectUser);
    visit(QStringLiteral("ConnectPassword"), s.ConnectPassword);
    visit(QStringLiteral("URLBackoffice"), s.URLBackoffice);
    visit(QStringLiteral("URLWebService"), s.URLWebService);
    visit(QStringLiteral("PedidosSerieYlos"), s.PedidosSerieYlos);
    visit(QStringLiteral("PedidosSerieTalvo"), s.PedidosSerieTalvo);
    visit(QStringLiteral("PedidosAlmacenTalvo"), s.PedidosAlmacenTalvo);
    visit(QStringLiteral("PedidosCodigoPortes"), s.PedidosCodigoPortes);
    visit(QStringLiteral("PedidosCodigoRecargoFP"), s.PedidosCodigoRecargoFP);
    visit(QStringLiteral("OnLineClientes"), s.OnLineClientes);
    visit(QStringLiteral("ClientesCuentaContablePorDefecto"), s.ClientesCuentaContablePorDefecto);
    visit(QStringLiteral("SincronizarTarifaCliente"), s.SincronizarTarifaCliente);
    visit(QStringLiteral("OnLineProductos"), s.OnLineProductos);
    visit(QStringLiteral("SincronizarCategoria"), s.SincronizarCategoria);
    visit(QStringLiteral("FamiliaPorDefecto"), s.FamiliaPorDefecto);
    visit(QStringLiteral("SubFamiliaPorDefecto"), s.SubFamiliaPorDefecto);
    visit(QStringLiteral("TarifasYlosConIVAIncluido"), s.TarifasYlosConIVAIncluido);
    for (int i = 0; i < 9; ++i)
        visit(TarifaSettingName(i), s.Tarifas[i]);
    visit(QStringLiteral("TipoIVA_N"), s.TipoIVA_N);
    visit(QStringLiteral("TipoIVA_R"), s.TipoIVA_R);
    visit(QStringLiteral("TipoIVA_S"), s.TipoIVA_S);
    visit(QStringLiteral("TipoIVA_E"), s.TipoIVA_E);
    visit(QStringLiteral("StockYlosSinPendientes"), s.StockYlosSinPendientes);
    visit(QStringLiteral("ClientesDominioEmail"), s.ClientesDominioEmail);
}

} // namespace

QString TYlosLinkSettings::Tarifa(QChar letter) const
{
    const int index = letter.toUpper().unicode() - 'B';
    return index >= 0 && index < 9 ? Tarifas[index] : QString();
}

bool TYlosLinkSettings::operator==(const TYlosLinkSettings &other) const
{
    QVariantMap mine;
    QVariantMap theirs;
    visitSettings(*this, [&mine](const QString &name, const auto &value) { mine.insert(name, QVariant(value)); });
    visitSettings(other, [&theirs](const QString &name, const auto &value) { theirs.insert(name, QVariant(value)); });
    return mine == theirs;
}

QString TarifaSettingName(int index)
{
    return QStringLiteral("Tarifa") + QChar('B' + index);
}

void PutYlosLinkSettings(TkvRegistroEmpresa &record, const TYlosLinkSettings &settings)
{
    visitSettings(settings,
        [&record](const QString &name, const auto &value) { record.PublishedSettings.insert(kPrefix + name, value); });
}

TYlosLinkSettings YlosLinkSettingsOf(const TkvRegistroEmpresa &record)
{
    TYlosLinkSettings settings;
    const QVariantMap &m = record.PublishedSettings;
    visitSettings(settings, [&m](const QString &name, auto &value) {
        const auto it = m.constFind(kPrefix + name);
        if (it != m.cend())
            value = it->value<std::decay_t<decltype(value)>>();
    });
    return settings;
}

} // namespace talvo::ecommerce
