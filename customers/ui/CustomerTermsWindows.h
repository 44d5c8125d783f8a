#pragma once

namespace talvo::customers {

// The customers' quick label TkvVE021E under its menu code.
void RegisterCustomerTermsWindows();

} // namespace talvo::customers
