#pragma once

// The production order and shop-floor tables.
namespace talvo {
} // namespace talvo
