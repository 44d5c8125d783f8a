#pragma once

namespace talvo::tax {

// Makes the tax books' windows known by class name (the find windows under
// their menu codes, the others under the rights of the book they serve) and
// fills the seams that need them: the entry editor's invoice card and the
// tax-identifier check of the cards with a NIF.
void RegisterTaxWindows();

} // namespace talvo::tax
