#include "ecommerce/ui/EcommerceArea.h"

namespace talvo::ecommerce {

void RegisterArea()
{
}

} // namespace talvo::ecommerce
