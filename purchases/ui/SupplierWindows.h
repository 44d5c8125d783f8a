#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "framework/forms/ui/fwModuleFormNotes.h"
#include "purchases/ui/SupplierSubForm.h"

// The supplier's companion windows (notes, payment accounts, product
// prices, links, contacts) and the supplier categories.
namespace talvo {
class TdcProductosProveedores;
class TdcProveedoresCategorias;
class TdcProveedoresContactos;
class TdcProveedoresCtaPago;
class TdcProveedoresNotas;
class TdcProveedoresVinculos;
} // namespace talvo

namespace talvo::purchases {

// "Notas Proveedores": the supplier's single notes row as a memo.
class TkvPV003 : public TfwModuleFormNotes {
    Q_OBJECT
public:
    explicit TkvPV003(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcProveedores *Suppliers() const { return m_sub.Suppliers(); }
    TdcProveedoresNotas *Notes() const { return m_notes; }
    void LoadData() override;
    void NavigateRecord(int direction) override;

protected:
    void mfOnCreate() override;

private:
    TSupplierSubForm m_sub;
    TdcProveedoresNotas *m_notes = nullptr;
};

// "Transferencias": the supplier's payment bank accounts; a 20-digit
// account code is stored as its IBAN with the bank's BIC.
class TkvPV005 : public TkvSupplierSubForm {
    Q_OBJECT
public:
    using TkvSupplierSubForm::TkvSupplierSubForm;
    TdcProveedoresCtaPago *Accounts() const { return m_accounts; }

protected:
    void mfOnCreate() override;

private:
    TdcProveedoresCtaPago *m_accounts = nullptr;
};

// "Tarifas Productos": the supplier's prices by product, stamped with the
// date of each change.
class TkvPV007 : public TkvSupplierSubForm {
    Q_OBJECT
public:
    using TkvSupplierSubForm::TkvSupplierSubForm;
    TdcProductosProveedores *Prices() const { return m_prices; }

protected:
    void mfOnCreate() override;

private:
    TdcProductosProveedores *m_prices = nullptr;
};

// "Vínculos Proveedores": documents, mail and web addresses of the supplier.
class TkvPV008 : public TkvSupplierSubForm {
    Q_OBJECT
public:
    using TkvSupplierSubForm::TkvSupplierSubForm;
    TdcProveedoresVinculos *Links() const { return m_links; }
    void OpenLink();
    void AttachDocument();

protected:
    void mfOnCreate() override;

private:
    TdcProveedoresVinculos *m_links = nullptr;
};

// "Proveedores Contactos".
class TkvPV009 : public TkvSupplierSubForm {
    Q_OBJECT
public:
    using TkvSupplierSubForm::TkvSupplierSubForm;
    TdcProveedoresContactos *Contacts() const { return m_contacts; }

protected:
    void mfOnCreate() override;

private:
    TdcProveedoresContactos *m_contacts = nullptr;
};

// "Categorias Proveedores".
class TkvPV006 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPV006(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcProveedoresCategorias *Categories() const { return m_categories; }
    void LoadData() override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcProveedoresCategorias *m_categories = nullptr;
};

} // namespace talvo::purchases
