#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// The base of the grids of a production order's lines ("Consumo",
// "Resultado"): the order's header, the master the window is handed or its
// own, and the lines grid under it.
namespace talvo {
class TdcOrdenesProduccionCab;
} // namespace talvo

namespace talvo::dataset {
class DataSet;
class Field;
} // namespace talvo::dataset

namespace talvo::manufacturing {

class TkvProductionLinesWindow : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvProductionLinesWindow(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // The batch of the current line, from the button of its batch fields.
    virtual void PickBatch() = 0;

protected:
    // The header: the order header the window is handed as its master
    // (shared with the card), else one of its own on its own connection.
    void openHeader();
    // The window's caption and default columns over the header and `lines`.
    void showLines(const QString &caption, const QString &columns, dataset::DataSet *lines);
    // The batch fields' button picks the batch.
    void pickBatchFrom(dataset::Field *lote, dataset::Field *fechaCaducidad);
    // Selects the current order's lines.
    virtual void selectLines() = 0;

    void LoadData() override;
    void NavigateRecord(int direction) override;

    TdcOrdenesProduccionCab *m_header = nullptr;
    bool m_shared = false;
};

} // namespace talvo::manufacturing
