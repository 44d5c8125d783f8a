#pragma once

#include <QString>

#include "framework/forms/ui/fwModuleNavigate.h"

class QPainter;
class QRect;

namespace talvo {
class TColumn;
class TfwCustomDBGrid;
} // namespace talvo

// "Proveedores: Explorar": what is open with one supplier or one document
// number, one line per kind of record, with the records behind a line a
// double click away.
namespace talvo::purchases {

class TSupplierExplorer;
struct TSupplierExplorerFilter;

class TkvPV015 : public TfwModuleNavigateForm {
    Q_OBJECT
public:
    explicit TkvPV015(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPV015() override;

    // Sets the supplier and empties the document number.
    void SetSupplier(const QString &supplier);

protected:
    void mfOnCreate() override;
    void BuildTree() override;
    void OpenDetail() override;

private:
    TSupplierExplorerFilter filter() const;
    void drawResultCell(TfwCustomDBGrid &grid, QPainter &painter, const QRect &rect, TColumn *column);

    TSupplierExplorer *m_explorer = nullptr;
    // The supplier's account of the last exploration.
    QString m_account;
};

} // namespace talvo::purchases
