#pragma once

#include "framework/forms/queries/fwFindForm.h"
#include "framework/forms/queries/fwModuleQuery.h"

// The product queries: the category find (TkvPR004B), the product and stock
// query across the companies the user may open (TkvPR010M) and the search by
// own or supplier reference (TkvPR012).
namespace talvo {

class TfwConnection;
class TdcProductos;
class TdcProductosCategorias;
class TdcProductosProveedores;
class TdcProveedores;

// "Buscar Categorias": in mode "LOOKUP" accepting a row returns its key.
class TkvPR004B : public TfwModuleFind {
    Q_OBJECT
public:
    explicit TkvPR004B(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void DefineStandardView() override;
    void BuildQuery() override;
    void AcceptRow() override;

protected:
    void mfOnCreate() override;

private:
    TdcProductosCategorias *m_categories = nullptr;
};

// "Consulta Productos y Stocks": products of every company the user's group
// may open (the "Empresa" filter starts on the current one), each with its
// stock and its price with VAT; a row opens its stocks per warehouse.
class TkvPR010M : public TfwModuleQuery {
    Q_OBJECT
public:
    explicit TkvPR010M(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void LoadQueryView() override;
    void BuildQuery() override;
    void RowChosen() override;

protected:
    void mfOnCreate() override;
    // F3 on the name filter offers the measures dialog where the site asks.
    void keyPressEvent(QKeyEvent *event) override;

private:
    TfwConnection *m_connection = nullptr;
    TdcProductos *m_products = nullptr;
};

// "Buscar Productos por MultiReferencia": one row per supplier row of each
// product whose own or supplier reference matches; modal, a row is the
// result, else it opens the product card.
class TkvPR012 : public TfwModuleQuery {
    Q_OBJECT
public:
    explicit TkvPR012(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void BuildQuery() override;
    void RowChosen() override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcProductos *m_products = nullptr;
    TdcProductosProveedores *m_supplierRows = nullptr;
    TdcProveedores *m_suppliers = nullptr;
};

} // namespace talvo
