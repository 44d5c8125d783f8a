#pragma once

// The installation's settings that change the product windows.
namespace talvo {

// Which e-commerce link the installation uses (setting "ECommerceLink":
// "Ylos" or "PrestaShop" in any case; anything else is none).
enum class TECommerceLinkKind { None, Ylos, PrestaShop };
TECommerceLinkKind ECommerceLinkKind();

// F3 on the product name opens the measures dialog (setting
// "NameFromMeasuresOnF3", off by default).
bool NameFromMeasuresOnF3();

} // namespace talvo
