#pragma once

#include "framework/forms/queries/fwFindForm.h"
#include "manufacturing/kvPR511.h"

// The production order finders: every order, and the launched ones the shop
// floor picks from.
namespace talvo {

class TdcOrdenesProduccionCab;

// "Buscar Ordenes Producción".
class TkvPR511 : public TfwModuleFind {
    Q_OBJECT
public:
    explicit TkvPR511(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void DefineStandardView() override;
    void BuildQuery() override;
    // Shown modally: closes with the row's key; otherwise opens the order's card.
    void AcceptRow() override;

protected:
    explicit TkvPR511(TProductionOrderFindKind kind, QWidget *owner, bool embedded, QObject *master);
    void mfOnCreate() override;
    // The filters every search of the window keeps.
    virtual void AddFixedFilters() { }
    TProductionOrderFindKind Kind() const { return m_kind; }

private:
    TProductionOrderFindKind m_kind;
    TdcOrdenesProduccionCab *m_orders = nullptr;
};

// "Buscar Ordenes Producción Lanzadas": the opener sets the validation
// filter before showing it; a row always goes back as one key.
class TkvPR511D : public TkvPR511 {
    Q_OBJECT
public:
    explicit TkvPR511D(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TOrderValidationFilter ValidationFilter() const { return m_validation; }
    void SetValidationFilter(TOrderValidationFilter filter) { m_validation = filter; }

    void AcceptRow() override;

protected:
    void mfOnCreate() override;
    void AddFixedFilters() override;

private:
    TOrderValidationFilter m_validation = TOrderValidationFilter::None;
};

} // namespace talvo
