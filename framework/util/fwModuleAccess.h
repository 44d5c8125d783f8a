#pragma once

#include <QString>

// How a module window class is opened (fwPermissions.h): through its entry of
// the module catalogue or free to every user; kept in the framework's
// services by class name.
namespace talvo {

enum class TfwModuleAccess { Catalogue, Free };
struct TfwModuleAccessRule {
    TfwModuleAccess access = TfwModuleAccess::Catalogue;
    // Empty: the class name without its first three characters. Several
    // codes separated by ';' (a dialog two windows share): any of them.
    QString catalogueCode;
    QString right; // a right the user must also hold (empty: none)
};

} // namespace talvo
