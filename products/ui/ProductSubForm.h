#pragma once

#include <QString>
#include <QVariant>
#include <functional>

#include "framework/data/fwDataComponent.h"
#include "framework/forms/ui/fwModuleFormGrid.h"

// The common build of the grid windows over one child table of Productos
// (special tariffs, customer prices, units of measure):
//
// - Product: the link's master when it is a TdcProductos (the card passes its
//   own; shared, so not closed or checked here), else an own TdcProductos on
//   the window's connection, selected by the link key on load.
// - Child: a detail of the product data set; every change of product
//   selects its rows of Producto = the product's Codigo in the setup's order,
//   except while HoldReselection is set (a product posted for a child row
//   must not drop that row).
// - Before a child row is inserted or posted, a product being edited or
//   inserted is posted first.
// - The product data set is the main data set; navigation moves the product
//   by key order and beeps at either end.
namespace talvo {

class TfwConnection;
class TdcProductos;

struct ProductSubFormSetup {
    QString order = {};
    // The session's connection instead of an own one.
    bool globalConnection = false;
    // Read-only for users without PermisoCambiarPrecios.
    bool priceRight = false;
};

class TkvProductSubForm : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvProductSubForm(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvProductSubForm() override;

    TdcProductos *Products() const { return m_products; }
    TfwDataComponent *Child() const { return m_child; }
    TfwConnection *Connection() const { return m_connection; }
    // The product code the link key names (its first value when a list).
    static QVariant ProductKey(const QVariant &linkKey);

    void LoadData() override;
    void NavigateRecord(int direction) override;
    // Posts the product when it is being edited or inserted.
    void PostProduct();
    void SelectRows();
    // Skips the reselection on product changes while set.
    bool HoldReselection = false;

protected:
    template<class T> T *CreateChild(const QString &name, const ProductSubFormSetup &setup)
    {
        T *child = TfwDataComponent::Create<T>(this, name, prepare(setup));
        attach(child);
        return child;
    }
    // A popup menu on the field's controls with one default item.
    void SetFieldPopup(dataset::Field *field, const QString &caption, std::function<void()> run);

private:
    TfwConnection *prepare(const ProductSubFormSetup &setup);
    void attach(TfwDataComponent *child);

    TfwConnection *m_connection = nullptr;
    TdcProductos *m_products = nullptr;
    TfwDataComponent *m_child = nullptr;
    ProductSubFormSetup m_setup;
};

} // namespace talvo
