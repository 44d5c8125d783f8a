#pragma once

#include "framework/forms/queries/fwModuleQueryBrowse.h"

// "Revisar Tarifas Productos Manualmente": the products the filters find, in
// a grid whose edits go straight to Productos with the product card's
// recalculation of the sales tariff, margin and special tariffs. Rows are
// neither appended nor deleted here.
namespace talvo {

class TfwConnection;
class TdcProductos;

class TkvPR044 : public TfwModuleQueryBrowse {
    Q_OBJECT
public:
    explicit TkvPR044(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcProductos *Products() const { return m_products; }
    void BuildQuery() override;
    void GridDblClick() override;
    // Posts a pending edit and opens the special tariffs of the product.
    void OpenSpecialTariffs();
    // The product card on the current product.
    void OpenProductCard();
    // A price typed with VAT gives the sales tariff without it.
    void SetPriceWithVAT(const QString &text);

protected:
    void mfOnCreate() override;

private:
    void costChanged();

    TfwConnection *m_connection = nullptr;
    TdcProductos *m_products = nullptr;
    bool m_costRunning = false;
    bool m_priceWithVATRunning = false;
};

} // namespace talvo
