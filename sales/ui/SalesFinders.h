#pragma once

#include "framework/forms/queries/fwFindForm.h"
#include "sales/SalesFindRules.h"

// The finders of quotes, orders, delivery notes and invoices. Openers preset
// filters (GetPresetFilters) before showing them; linked in mode "LOOKUP"
// they hand back the chosen document's number, otherwise a chosen row opens
// the document's card.
namespace talvo::sales {

class TkvSalesFinder : public TfwModuleFind {
    Q_OBJECT
public:
    TkvSalesFinder(TSalesFinderKind kind, QWidget *owner, bool embedded, QObject *master);

    TSalesFinderKind Kind() const { return m_kind; }
    // The card of the kind ("TkvVE102", "TkvVE202", "TkvVE302", "TkvVE402")
    // and the key it opens on: [TipoDoc, number] for quotes and orders, the
    // number for the others.
    QString CardClass() const;
    QVariant CardKey() const;

    void DefineStandardView() override;
    void BuildQuery() override;
    void AcceptRow() override;
    // Opens the current row's card, not modal.
    void ShowCard();

protected:
    void mfOnCreate() override;

private:
    TSalesFinderKind m_kind;
    QString m_table;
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
