#pragma once

#include <QString>

#include "framework/forms/ui/fwModuleNavigate.h"

class QPainter;
class QRect;

// "Productos: Explorar": the stock situation and the movements of a product,
// batch, warehouse or variant, one line each, with the records behind a
// line a double click away.
namespace talvo {

class TColumn;
class TfwCustomDBGrid;
class TProductExplorer;
struct TProductExplorerFilter;

class TkvPR011 : public TfwModuleNavigateForm {
    Q_OBJECT
public:
    explicit TkvPR011(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPR011() override;

    // Sets the product and empties the batch and the three attributes.
    void SetProducto(const QString &codigo);
    void SetAlmacen(const QString &almacen);
    void SetLote(const QString &lote);

protected:
    void mfOnCreate() override;
    void BuildTree() override;
    void OpenDetail() override;

private:
    TProductExplorerFilter filter() const;
    void drawResultCell(TfwCustomDBGrid &grid, QPainter &painter, const QRect &rect, TColumn *column);

    TProductExplorer *m_explorer = nullptr;
};

} // namespace talvo
