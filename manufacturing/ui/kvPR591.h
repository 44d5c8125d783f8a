#pragma once

#include "framework/forms/queries/fwFindForm.h"

// The supply order finders: the orders, and the orders joined with their
// links (to list the orders linked to a production order).
namespace talvo {

class TdcOrdenesAprovisionamiento;
class TdcOrdenesAprovisionamientoVinculos;

// "Buscar Ordenes de Aprovisionamiento".
class TkvPR591 : public TfwModuleFind {
    Q_OBJECT
public:
    explicit TkvPR591(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void DefineStandardView() override;
    void BuildQuery() override;
    // In "LOOKUP" mode (or modal) closes with the row's Id; otherwise opens
    // the order's card.
    void AcceptRow() override;

protected:
    void mfOnCreate() override;
    virtual void addLinks() { }

    TdcOrdenesAprovisionamiento *m_orders = nullptr;
};

class TkvPR591A : public TkvPR591 {
    Q_OBJECT
public:
    explicit TkvPR591A(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
    void addLinks() override;

private:
    TdcOrdenesAprovisionamientoVinculos *m_links = nullptr;
};

} // namespace talvo
