#include "ecommerce/ui/EcommerceArea.h"

#include "ecommerce/ui/ylosSyncWindows.h"

namespace talvo::ecommerce {

void RegisterArea()
{
    RegisterYlosProductLink();
}

} // namespace talvo::ecommerce
