#pragma once

#include <QString>

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "goodsstorage/MFSOrderDetails.h"
#include "goodsstorage/ui/MFSSamplesGrid.h"

// The grids of a production order's detail rows: "Resultado OP", "A
// Facturar", "Horas" and the laboratory "Análisis" of the order. Opened with
// an order header as master (the order card's) they work on it as the
// caller's; otherwise on a header of their own keyed by the link.
namespace talvo {
class TdcAnalisisMuestrasCab;
class TfwConnection;
namespace dataset {
class Field;
} // namespace dataset
} // namespace talvo

namespace talvo::goodsstorage {

// The button of the field's edits runs `run` instead of opening its table.
void SetMFSFieldButton(dataset::Field *field, std::function<void()> run);

class TdcMFSOrdenesProduccionCab;

class TkvMFSOrderDetailGrid : public TfwModuleFormGrid {
    Q_OBJECT
public:
    TdcMFSOrdenesProduccionCab *Header() const { return m_header; }
    TMFSOrderDetailRules *Rules() const { return m_rules; }

protected:
    TkvMFSOrderDetailGrid(QWidget *owner, bool embedded, QObject *master);
    // From mfOnCreate: the header (the link's master when it is an order
    // header), the rows' component made by `make` on the grid's connection
    // (`ownConnection`: one of the grid's, else the application's) and the
    // rules of their kind.
    void SetUpDetail(TMFSOrderDetailKind kind, bool ownConnection, const QString &caption, const QString &columns,
        const std::function<TfwDataComponent *(TfwConnection *)> &make);
    void LoadData() override;
    void NavigateRecord(int direction) override;

    TdcMFSOrdenesProduccionCab *m_header = nullptr;
    TMFSOrderDetailRules *m_rules = nullptr;
    TfwConnection *m_connection = nullptr;
};

class TkvMF051 final : public TkvMFSOrderDetailGrid {
    Q_OBJECT
public:
    explicit TkvMF051(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
};

class TkvMF052 final : public TkvMFSOrderDetailGrid {
    Q_OBJECT
public:
    explicit TkvMF052(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    // The lot picker of the row's product and warehouse.
    void PickLot();

protected:
    void mfOnCreate() override;
};

class TkvMF053 final : public TkvMFSOrderDetailGrid {
    Q_OBJECT
public:
    explicit TkvMF053(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
};

// Read-only: the samples whose origin is the order (OPOrigen 2).
class TkvMF054 final : public TMFSSamplesGrid {
    Q_OBJECT
public:
    explicit TkvMF054(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    TfwDataComponent *HeaderOf(QObject *master) const override;
    void NavigateRecord(int direction) override;
};

} // namespace talvo::goodsstorage
