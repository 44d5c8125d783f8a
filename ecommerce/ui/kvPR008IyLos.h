#pragma once

#include "ecommerce/ui/fwModulIMG.h"

class QAction;

namespace talvo {
class TdcProductos;
}

namespace talvo::ecommerce {

// "Producto Imagen": the shop's picture of the product shared by the opener
// (the product card), else of the product the link key names, in the size
// of the "Tamaño" menu (stored per user as "Tamanyo"). It follows the
// current product; a click on the picture opens the product's back-office
// page.
class TkvPR008IyLos : public TfwFormIMG {
    Q_OBJECT
public:
    explicit TkvPR008IyLos(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcProductos *Products() const { return m_products; }
    // Applies the size of the tag (0 small, 1 normal, 2 large) and ticks its action.
    void ApplySize(int tag);

    QAction *actPequena = nullptr;
    QAction *actNormal = nullptr;
    QAction *actGrande = nullptr;

protected:
    void mfOnCreate() override;
    void LoadUserData() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;
    void PictureClicked() override;

private:
    void chooseSize(QAction *action);
    void showCurrent();

    TdcProductos *m_products = nullptr;
};

} // namespace talvo::ecommerce
