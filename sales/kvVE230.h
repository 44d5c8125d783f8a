#pragma once

#include "sales/SalesDocumentReport.h"

// The printed sales order: the quote's twin, with the notes of each line's
// product.
namespace talvo {
struct TfwContext;
class TdcProductosNotas;
} // namespace talvo

namespace talvo::sales {

class TqrPedidosVentas : public TqrDocumentosVentas {
    Q_OBJECT
public:
    TqrPedidosVentas(QObject *owner, TfwConnection *connection, const TfwContext &context);

protected:
    void LineScrolled(dataset::DataSet &lines) override;

private:
    TdcProductosNotas *m_notes = nullptr;
};

} // namespace talvo::sales
