#pragma once

#include <functional>
#include <initializer_list>

#include <QString>
#include <QVariant>

#include "framework/data/fwDataComponent.h"
#include "framework/forms/ui/fwMasterSubForm.h"
#include "framework/forms/ui/fwModuleFormGrid.h"

// The common build of the windows over one child table of Clientes (notes,
// contacts, links, prices, discounts, ship-to addresses, bank accounts):
// the child rows are shown under the customer they belong to.
namespace talvo {

class TfwConnection;
class TdcClientes;

// How a customer child window differs from the others.
struct CustomerSubFormSetup {
    // The order of the child rows ("Nombre", "Producto;FechaInicio").
    QString order = {};
    // The child component works on the session's connection instead of an
    // own one.
    bool globalConnection = false;
    // Users without the right to change prices (PermisoCambiarPrecios) get
    // the window, and a grid window's grid, read-only.
    bool priceRight = false;
};

// The customer and child components of a customer child window, wired into
// that window as TfwMasterSubForm says. Use it from a window's mfOnCreate;
// TkvCustomerSubForm is the grid window that already does.
//
// - Customer: when the link's master is a TdcClientes (the card passes its
//   own), that component is used and treated as the caller's; otherwise an
//   own TdcClientes on the window's connection, selected by the link key in
//   Load().
// - Child: every change of customer selects its rows of Cliente = the
//   customer's Codigo in the setup's order.
// - An unsaved new customer is saved before its first child row. That is
//   done by the child data set's BeforeInsert and BeforePost handlers: a
//   window that sets its own there calls PostCustomer() first in it.
class TCustomerSubForm final : public TfwMasterSubForm {
public:
    TCustomerSubForm() = default;

    // Creates the child component T (data set name `name`) and wires the
    // window. Call once.
    template<class T> T *Create(TfwModuleDBForm &form, const QString &name, const CustomerSubFormSetup &setup)
    {
        T *child = TfwDataComponent::Create<T>(&form, name, prepare(form, setup), SessionContext());
        attach(child);
        return child;
    }

    TdcClientes *Customers() const { return m_customers; }
    // Connection(): the window's own, or the session's for a child on the
    // global connection.
    bool SharedCustomer() const { return m_shared; }
    // The customer code the link key names (its first value when a list).
    static QVariant CustomerKey(const QVariant &linkKey);

    // The window's LoadData: an own customer is selected by the link key,
    // then the child rows.
    void Load();
    // The child rows of the current customer in the setup's order; a
    // window that selects its rows otherwise sets OnSelectRows.
    void SelectRows() override;
    std::function<void()> OnSelectRows;
    // Posts the customer row when it is being edited or inserted.
    void PostCustomer() { postMaster(); }

private:
    TfwConnection *prepare(TfwModuleDBForm &form, const CustomerSubFormSetup &setup);
    void attach(TfwDataComponent *child);

    TdcClientes *m_customers = nullptr;
    CustomerSubFormSetup m_setup;
};

// A customer child window with a grid of the child rows.
//
//     void TkvVE011::mfOnCreate()
//     {
//         TkvCustomerSubForm::mfOnCreate();
//         SetModuleCaption(...);
//         m_contacts = CreateChild<TdcClientesContactos>(QStringLiteral("Contactos"), {.order = "Nombre"});
//         SetDefaultColumns(...);
//     }
class TkvCustomerSubForm : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvCustomerSubForm(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvCustomerSubForm() override;

    TdcClientes *Customers() const { return m_sub.Customers(); }
    TfwDataComponent *Child() const { return m_sub.Child(); }
    TCustomerSubForm &SubForm() { return m_sub; }

    void LoadData() override;
    void NavigateRecord(int direction) override;

protected:
    // The child component, wired as the grid's data set.
    template<class T> T *CreateChild(const QString &name, const CustomerSubFormSetup &setup)
    {
        T *child = m_sub.Create<T>(*this, name, setup);
        childCreated();
        return child;
    }

private:
    void childCreated();

    TCustomerSubForm m_sub;
};

} // namespace talvo
