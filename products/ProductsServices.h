#pragma once

#include <memory>

#include "framework/util/fwAreaServices.h"

// What the product catalogue calls but another area supplies; each member
// says who fills it in its RegisterArea.
namespace talvo {

class ISampleBilling;

struct TProductsServices {
    // Sales: the delivery note of a laboratory sample. Null: samples are not billed.
    std::shared_ptr<ISampleBilling> sampleBilling;
};

using ProductsServices = TfwAreaServices<TProductsServices>;

} // namespace talvo
