#pragma once

// Gives the product master what its companion tables answer: the kit price
// with the VAT of its components and the product's phytosanitary classes.
// The program installs them at start; other product services stay as they are.
namespace talvo {

void InstallProductCompanionServices();

} // namespace talvo
