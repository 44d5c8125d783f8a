#pragma once

// The customer component's online pushes to the shop.
namespace talvo::ecommerce {

// Puts the customers' job behind the customer component's pushes (its
// customerECommerceLink), which also turns on the new customers' defaults
// of a configured link: the link counts as configured while
// ConnectDatabase is set and pushes while OnLineClientes is on.
void RegisterCustomerECommerceLink();

} // namespace talvo::ecommerce
