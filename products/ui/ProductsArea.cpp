/*
 * Registers the product catalogue's windows by forwarding to RegisterProductWindows.
 */
#include "products/ui/ProductsArea.h"

#include "products/ui/ProductWindows.h"

namespace talvo::products {

void RegisterArea()
{
    RegisterProductWindows();
}

} // namespace talvo::products
