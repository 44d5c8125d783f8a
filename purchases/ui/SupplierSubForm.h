#pragma once

#include <QString>
#include <QVariant>

#include <functional>

#include "framework/data/fwDataComponent.h"
#include "framework/forms/ui/fwModuleFormGrid.h"

// The common build of the windows over one companion table of Proveedores
// (notes, payment accounts, product prices, links, contacts): the rows are
// shown under the supplier they belong to.
namespace talvo {
class TdcProveedores;
}

namespace talvo::purchases {

// The supplier and companion components of a companion window, wired into
// that window (from its mfOnCreate):
// - Supplier: the link's master when it is a TdcProveedores (the card passes
//   its own; shared master: not closed, cancelled or checked here, the
//   window closes with the card), otherwise an own TdcProveedores on the
//   window's connection, selected by the link key in Load().
// - Companion: a detail of the supplier data set; every change of supplier
//   selects its rows of Proveedor = the supplier's Codigo in `order`.
// - Before a companion row is inserted or posted, a supplier row being
//   edited or inserted is posted first.
// - The supplier data set is the window's main data set (caption fields
//   "Codigo;Nombre"); both data sets are registered with the window.
class TSupplierSubForm final {
public:
    TSupplierSubForm() = default;
    TSupplierSubForm(const TSupplierSubForm &) = delete;
    TSupplierSubForm &operator=(const TSupplierSubForm &) = delete;

    template<class T> T *Create(TfwModuleDBForm &form, const QString &name, const QString &order)
    {
        T *child = TfwDataComponent::Create<T>(&form, name, prepare(form, order));
        attach(child);
        return child;
    }

    TdcProveedores *Suppliers() const { return m_suppliers; }
    TfwDataComponent *Child() const { return m_child; }
    TfwConnection *Connection() const { return m_connection; }
    int SupplierCode() const;

    void Load();
    void Navigate(int direction);
    void SelectRows();
    void PostSupplier();

private:
    TfwConnection *prepare(TfwModuleDBForm &form, const QString &order);
    void attach(TfwDataComponent *child);

    TfwModuleDBForm *m_form = nullptr;
    TfwConnection *m_connection = nullptr;
    TdcProveedores *m_suppliers = nullptr;
    TfwDataComponent *m_child = nullptr;
    QString m_order;
    bool m_shared = false;
    bool m_postingSupplier = false;
};

// A popup menu on the field's controls, its first item the default; an
// item's failure is reported as the program reports errors.
void SetSupplierFieldPopup(
    QWidget &owner, dataset::Field *field, std::initializer_list<std::pair<QString, std::function<void()>>> items);

// A companion window with a grid of the companion rows.
class TkvSupplierSubForm : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvSupplierSubForm(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvSupplierSubForm() override;

    TdcProveedores *Suppliers() const { return m_sub.Suppliers(); }
    TfwDataComponent *Child() const { return m_sub.Child(); }
    TSupplierSubForm &SubForm() { return m_sub; }

    void LoadData() override;
    void NavigateRecord(int direction) override;

protected:
    template<class T> T *CreateChild(const QString &name, const QString &order)
    {
        T *child = m_sub.Create<T>(*this, name, order);
        SetGridDataSet(child->DataSet());
        return child;
    }

private:
    TSupplierSubForm m_sub;
};

} // namespace talvo::purchases
