#include "ecommerce/ui/EcommerceArea.h"

#include "ecommerce/ylosSyncArticulo.h"

namespace talvo::ecommerce {

void RegisterArea()
{
    RegisterYlosProductLink();
}

} // namespace talvo::ecommerce
