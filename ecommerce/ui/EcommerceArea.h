#pragma once

namespace talvo::ecommerce {

// Everything the e-commerce area hands the program at start: its windows
// and the company opening's copy of the link settings.
void RegisterArea();

} // namespace talvo::ecommerce
