#pragma once

#include "sales/SalesDocumentReport.h"

// The printed sales quote.
namespace talvo::sales {

class TqrPresupuestosVentas : public TqrDocumentosVentas {
    Q_OBJECT
public:
    TqrPresupuestosVentas(QObject *owner, TfwConnection *connection, const TfwContext &context);
};

} // namespace talvo::sales
