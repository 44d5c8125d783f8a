#pragma once

#include "framework/forms/queries/fwDocumentFind.h"
#include "sales/SalesFindRules.h"

// The finders of sales quotes, orders, delivery notes and invoices. Openers
// preset filters (GetPresetFilters) before showing them; the cards are
// "TkvVE102", "TkvVE202", "TkvVE302" and "TkvVE402".
namespace talvo::sales {

class TkvSalesFinder : public TfwDocumentFind {
    Q_OBJECT
public:
    TkvSalesFinder(TSalesFinderKind kind, QWidget *owner, bool embedded, QObject *master);

    TSalesFinderKind Kind() const { return m_kind; }

    void BuildQuery() override;

protected:
    TfwDataComponent *CreateHeaders() override;

private:
    TSalesFinderKind m_kind;
};

// "Buscar Presupuestos Ventas".
class TkvVE101 : public TkvSalesFinder {
    Q_OBJECT
public:
    explicit TkvVE101(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvSalesFinder(TSalesFinderKind::Quote, owner, embedded, master)
    {
    }
};

// "Buscar Pedidos Ventas".
class TkvVE201 : public TkvSalesFinder {
    Q_OBJECT
public:
    explicit TkvVE201(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvSalesFinder(TSalesFinderKind::Order, owner, embedded, master)
    {
    }
};

// "Buscar Albaranes Ventas".
class TkvVE301 : public TkvSalesFinder {
    Q_OBJECT
public:
    explicit TkvVE301(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvSalesFinder(TSalesFinderKind::DeliveryNote, owner, embedded, master)
    {
    }
};

// "Buscar Facturas Ventas".
class TkvVE401 : public TkvSalesFinder {
    Q_OBJECT
public:
    explicit TkvVE401(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvSalesFinder(TSalesFinderKind::Invoice, owner, embedded, master)
    {
    }
};

} // namespace talvo::sales
