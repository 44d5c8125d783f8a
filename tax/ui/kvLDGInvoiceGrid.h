#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// The base of the grids of one VAT-book invoice's detail rows: the header is
// the card's (shared) or its own, the rows are selected again whenever the
// header moves, and navigation moves the header in key order.
namespace talvo {
class TdcLDGFacturasCab;
class TfwConnection;
} // namespace talvo

namespace talvo::tax {

class TkvLDGInvoiceGrid : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;

    TdcLDGFacturasCab *Header() const { return m_header; }
    bool OwnHeader() const { return m_ownHeader; }
    void MainDataChange(dataset::Field *field) override;
    void NavigateRecord(int direction) override;
    // "¿Borrar Línea?" for a detail row.
    void GetDeleteConfirmation(dataset::DataSet *ds, QString &text) override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    // Selects the rows of the header's invoice (none without one).
    virtual void SelectRows() = 0;
    // The header key, or one that matches nothing.
    QVariantList InvoiceKey() const;
    // Posts a header being edited or inserted.
    void PostEditedHeader();
    // The connection the rows are read on (the header's).
    TfwConnection *RowsConnection() const;

private:
    TdcLDGFacturasCab *m_header = nullptr;
    bool m_ownHeader = false;
};

} // namespace talvo::tax
