#include "ecommerce/ui/EcommerceArea.h"

#include "ecommerce/ylosSyncArticulo.h"
#include "ecommerce/ylosSyncClientes.h"

namespace talvo::ecommerce {

void RegisterArea()
{
    RegisterYlosProductLink();
    RegisterCustomerECommerceLink();
}

} // namespace talvo::ecommerce
