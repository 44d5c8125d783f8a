#pragma once

namespace talvo::customers {

// The customers' quick label and their price, discount and credit
// listings, under their menu codes: TkvVE021E, TkvVE022, TkvVE023, TkvVE024.
void RegisterCustomerTermsWindows();

} // namespace talvo::customers
