#pragma once

#include <QString>
#include <QVariant>

#include <functional>

#include "framework/data/fwDataComponent.h"
#include "framework/forms/ui/fwMasterSubForm.h"
#include "framework/forms/ui/fwModuleFormGrid.h"

// The common build of the windows over one companion table of Proveedores
// (notes, payment accounts, product prices, links, contacts): the rows are
// shown under the supplier they belong to.
namespace talvo {
class TdcProveedores;
}

namespace talvo::purchases {

// The supplier and companion components of a companion window, wired into
// that window (from its mfOnCreate) as TfwMasterSubForm says:
// - Supplier: the link's master when it is a TdcProveedores, otherwise an
//   own TdcProveedores on the window's connection, selected by the link key
//   in Load().
// - Companion: every change of supplier selects its rows of Proveedor = the
//   supplier's Codigo in `order`.
class TSupplierSubForm final : public TfwMasterSubForm {
public:
    TSupplierSubForm() = default;

    template<class T> T *Create(TfwModuleDBForm &form, const QString &name, const QString &order)
    {
        T *child = TfwDataComponent::Create<T>(&form, name, prepare(form, order), SessionContext());
        attach(child);
        return child;
    }

    TdcProveedores *Suppliers() const { return m_suppliers; }
    int SupplierCode() const;

    void Load();
    void SelectRows() override;
    void PostSupplier() { postMaster(); }

private:
    TfwConnection *prepare(TfwModuleDBForm &form, const QString &order);

    TdcProveedores *m_suppliers = nullptr;
    QString m_order;
};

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
