#pragma once

#include <QString>
#include <QVariant>
#include <functional>

#include "framework/data/fwDataComponent.h"
#include "framework/forms/ui/fwModuleFormGrid.h"

// The common build of the windows over one child table of Productos
// (special tariffs, customer prices, units of measure, notes, image):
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
class TfwModuleDBForm;

struct ProductSubFormSetup {
    QString order = {};
    // The session's connection instead of an own one.
    bool globalConnection = false;
    // Read-only for users without PermisoCambiarPrecios.
    bool priceRight = false;
    // The child's column that holds the product code.
    QString productField = QStringLiteral("Producto");
    // A connection the window already has (its store's) instead of an own one.
    TfwConnection *connection = nullptr;
    // A pending product is posted before a child row is inserted, not only
    // before one is posted.
    bool postBeforeInsert = true;
};

class TProductSubForm final {
public:
    TProductSubForm() = default;
    TProductSubForm(const TProductSubForm &) = delete;
    TProductSubForm &operator=(const TProductSubForm &) = delete;

    // Creates the child component T and wires the window. Call once.
    template<class T> T *Create(TfwModuleDBForm &form, const QString &name, const ProductSubFormSetup &setup)
    {
        T *child = TfwDataComponent::Create<T>(&form, name, prepare(form, setup), SessionContext());
        attach(child);
        return child;
    }

    TdcProductos *Products() const { return m_products; }
    TfwDataComponent *Child() const { return m_child; }
    TfwConnection *Connection() const { return m_connection; }
    // The product code the link key names (its first value when a list).
    static QVariant ProductKey(const QVariant &linkKey);

    void Load();
    void Navigate(int direction);
    // Posts the product when it is being edited or inserted.
    void PostProduct();
    // Posts the product again, so that its own rules run with the child rows
    // as they are; the child rows are not reselected meanwhile.
    void RepostProduct();
    // Runs after the child rows of a product are selected.
    std::function<void()> AfterSelectRows;
    void SelectRows();
    // Skips the reselection on product changes while set.
    bool HoldReselection = false;

private:
    TfwConnection *prepare(TfwModuleDBForm &form, const ProductSubFormSetup &setup);
    void attach(TfwDataComponent *child);

    TfwModuleDBForm *m_form = nullptr;
    TfwConnection *m_connection = nullptr;
    TdcProductos *m_products = nullptr;
    TfwDataComponent *m_child = nullptr;
    ProductSubFormSetup m_setup;
};

// A product child window with a grid of the child rows.
class TkvProductSubForm : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvProductSubForm(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvProductSubForm() override;

    TdcProductos *Products() const { return m_sub.Products(); }
    TfwDataComponent *Child() const { return m_sub.Child(); }
    TProductSubForm &SubForm() { return m_sub; }

    void LoadData() override;
    void NavigateRecord(int direction) override;

protected:
    template<class T> T *CreateChild(const QString &name, const ProductSubFormSetup &setup)
    {
        T *child = m_sub.Create<T>(*this, name, setup);
        childCreated(setup);
        return child;
    }
    // A popup menu on the field's controls with one default item.
    void SetFieldPopup(dataset::Field *field, const QString &caption, std::function<void()> run);

private:
    void childCreated(const ProductSubFormSetup &setup);

    TProductSubForm m_sub;
};

} // namespace talvo
