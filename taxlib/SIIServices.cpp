#include "taxlib/SIIServices.h"

#include "taxlib/exchange/dmCobrosSII.h"
#include "taxlib/exchange/dmFrasSII.h"

namespace talvo {

template<class T> void TQObjectFree<T>::operator()(T *object) const
{
    delete object;
}

template struct TQObjectFree<TdmFrasEmitidasSII>;
template struct TQObjectFree<TdmFrasRecibidaSII>;
template struct TQObjectFree<TdmCobrosSII>;
template struct TQObjectFree<TdmPagosCobrosSII>;

} // namespace talvo
