#pragma once

#include <QString>
#include <utility>

#include "ecommerce/ylosSyncBase.h"
#include "masterdata/MasterDataServices.h"
#include "platform/core/Currency.h"

namespace talvo {
class TdcProductos;
class TdcProductosSync;
class TdcProductosTarifas;
} // namespace talvo

// The product job: the program's products and their tariff prices against
// the shop's articles and their texts of language 1.
namespace talvo::ecommerce {

class TYlosArticulo;
class TYlosArticuloSync;
class TYlosArticulo_Lng;
class TYlosRecord;

// The shop's VAT letter of a program VAT type (any letter case) and back
// (the letter exactly); no equivalence raises "Tipo IVA Desconocido: ".
QString VatTypeToYlos(const TYlosLinkSettings &settings, const QString &vatType);
QString VatTypeFromYlos(const TYlosLinkSettings &settings, const QString &letter);
// Prices on the shop include VAT when the settings say so: to the shop
// rounded to the company's decimals, back to the program kept to four.
double PriceToYlos(const TYlosLinkSettings &settings, int decimals, Currency vatPercent, Currency price);
Currency PriceFromYlos(const TYlosLinkSettings &settings, Currency vatPercent, double price);
// A category split at the company's separator into the shop's family and
// subfamily (each trimmed), and joined back.
std::pair<QString, QString> SplitCategoria(const QString &categoria, QChar separator);
QString JoinCategoria(const QString &family, const QString &subfamily, QChar separator);
// The language row's COMENTAR2 for the article's texts: the code, DES and
// DESADI, then what the old value kept after its third "|" (eleven bars for
// a new row).
QString LngComentario2(const QString &code, const QString &des, const QString &desadi, const QString &old);

// The products component of a job: rows written from the shop keep the
// shop's change time, and its codes come in exactly as they are.
TdcProductos *CreateYlosProductos(QObject *owner, TfwConnection *connection, const TfwContext &context);
// PREVENA from the product's sale price and PREVENB ... PREVENJ from the
// first row of the company's tariff in TarifaB ... TarifaJ (0 for an empty
// setting or no row), as shop prices.
void FillYlosPrices(TYlosRecord &article, TdcProductos &product, TdcProductosTarifas &tariffs,
    const TYlosLinkSettings &settings, int company, int decimals);

// The longest article code the shop holds (CODART), and the longest the
// program takes from the shop.
inline constexpr int YlosArticleCodeSize = 25;
inline constexpr int YlosReceivedCodeLimit = 20;

class TylosSyncArticulo final : public TylosSyncBase, public TProductECommerceJob {
    Q_OBJECT
public:
    TylosSyncArticulo(QObject *owner, const TylosSyncSetup &setup);
    ~TylosSyncArticulo() override;

    void CreateLocal(const QVariant &key) override;
    void UpdateLocal() override;
    void CreateRemote(const QVariant &key) override;
    void UpdateRemote() override;
    void WriteLngRow(const QString &language) override;
    void DeleteLngRow(const QString &language) override;
    void FillRemote(bool isNew) override;
    void FillLocal() override;
    void ReceiveAll() override;
    void ReceiveChanges(int mode, const QDateTime &since) override;
    void ReceiveOne(const QVariant &key) override;
    void SendAll() override;
    void SendChanges(int mode, const QDateTime &since) override;
    void SendOne(const QVariant &key) override;
    void DeleteRemote(const QVariant &key, bool ask) override;

    // The product master's online pushes.
    void SaveProduct(const QString &codigo) override { SendOne(codigo); }
    void DeleteProduct(const QString &codigo, bool ask) override { DeleteRemote(codigo, ask); }

    TdcProductos &Productos() const { return *m_productos; }

protected:
    TylosEntityWords Words() const override;
    std::unique_ptr<TylosList> OpenLocalChanges(const QDateTime &since) override;
    std::unique_ptr<TylosList> OpenRemoteChanges(const QDateTime &since) override;
    std::unique_ptr<TylosList> OpenRemoteList() override;
    std::unique_ptr<TylosList> SelectAllLocal() override;
    void LoadRemote(const QVariant &key) override;
    void RemoteToUpdateMode() override;
    bool LocateRemote(const QVariant &key) override;
    void LocateRemoteOrRaise(const QVariant &key) override;
    bool SelectLocal(const QVariant &key) override;
    void SelectLocalOrRaise(const QVariant &key) override;
    QString RemoteDescription() const override;
    void DeleteRemoteRow() override;
    bool AcceptRemoteKey(const QVariant &key) const override;
    QString NewLocalLine(const QVariant &key) const override;
    QString NewRemoteLine(const QVariant &key) const override;

private:
    // The shop record whose values the program side is filled from: the
    // read-mode list or record, or the update-mode row after a shop write.
    TYlosArticulo &source() const;
    void writeTariffsToProgram(bool creating);
    // A tariff row that failed is logged once the product's step is over.
    void logTariffFailure();
    void cancelProgramEdits();
    QChar separator() const;
    int decimals() const;

    TdcProductos *m_productos = nullptr;
    TdcProductosSync *m_sync = nullptr;
    TdcProductosTarifas *m_tarifas = nullptr;
    std::unique_ptr<TYlosArticulo> m_articulo;
    std::unique_ptr<TYlosArticuloSync> m_articuloSync;
    std::unique_ptr<TYlosArticulo_Lng> m_lng;
    bool m_creatingLocal = false;
    QString m_tariffFailure;
};

} // namespace talvo::ecommerce
