#pragma once

#include "framework/forms/queries/fwDocumentFind.h"
#include "purchases/PurchaseFindRules.h"

// The finders of purchase quotes, orders, delivery notes and invoices.
// Openers preset filters (GetPresetFilters) before showing them; the cards
// are "TkvPV102", "TkvPV202", "TkvPV302" and "TkvPV402". Quotes, orders and
// notes show each document's amount ("Suma Importes") and line count.
namespace talvo::purchases {

class TkvPurchaseFinder : public TfwDocumentFind {
    Q_OBJECT
public:
    TkvPurchaseFinder(TPurchaseFinderKind kind, QWidget *owner, bool embedded, QObject *master);

    TPurchaseFinderKind Kind() const { return m_kind; }

    void BuildQuery() override;

protected:
    TfwDataComponent *CreateHeaders() override;
    void mfOnCreate() override;
    // The joins of the run after the totals' (none here).
    virtual void AddJoins() { }

private:
    TPurchaseFinderKind m_kind;
};

// Quotes and orders.
class TkvPV200Base : public TkvPurchaseFinder {
    Q_OBJECT
public:
    using TkvPurchaseFinder::TkvPurchaseFinder;
};

// "Buscar Presupuestos".
class TkvPV101 : public TkvPV200Base {
    Q_OBJECT
public:
    explicit TkvPV101(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvPV200Base(TPurchaseFinderKind::Quote, owner, embedded, master)
    {
    }
};

// "Buscar Pedidos Compras".
class TkvPV201 : public TkvPV200Base {
    Q_OBJECT
public:
    explicit TkvPV201(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvPV200Base(TPurchaseFinderKind::Order, owner, embedded, master)
    {
    }
};

// "Buscar Pedidos Compras" whose filters may name fields of the order lines
// (DocumentosComprasLin); an order is listed once however many of its lines
// match.
class TkvPV201L : public TkvPV201 {
    Q_OBJECT
public:
    using TkvPV201::TkvPV201;

protected:
    void mfOnCreate() override;
    void AddJoins() override;

private:
    TfwDataComponent *m_lines = nullptr;
};

// "Buscar Albaranes Compras".
class TkvPV301 : public TkvPurchaseFinder {
    Q_OBJECT
public:
    explicit TkvPV301(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvPurchaseFinder(TPurchaseFinderKind::DeliveryNote, owner, embedded, master)
    {
    }
};

// "Buscar Facturas Compras".
class TkvPV401 : public TkvPurchaseFinder {
    Q_OBJECT
public:
    explicit TkvPV401(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvPurchaseFinder(TPurchaseFinderKind::Invoice, owner, embedded, master)
    {
    }
};

} // namespace talvo::purchases
