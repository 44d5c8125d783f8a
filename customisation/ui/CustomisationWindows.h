#pragma once

// Registers the windows of the customer modules with the module registry.
namespace talvo {
void RegisterCustomisationWindows();
}
