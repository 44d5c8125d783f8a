#pragma once

#include <QString>

#include "masterdata/TextCodeCounter.h"

// The automatic product code: the next number of the products counter
// (document code 2, no series, mask "00000"), pending until the product is
// saved under it or the insert ends another way.
namespace talvo {

class TfwConnection;
class TdcContadores;
class TdcProductos;

// The products counter's next number in `company` (mask "00000", today).
QString NextAutomaticProductCode(TdcContadores &counters, int company);

// The products counter's code from TTextCodeCounter, checked against Productos.
class TProductCodeCounter : public TTextCodeCounter {
    Q_OBJECT
public:
    TProductCodeCounter(QObject *owner, TfwConnection *connection, int company);

private:
    TdcProductos *m_check = nullptr;
};

} // namespace talvo
