#pragma once

#include <QDateTime>

#include "ecommerce/YlosRecord.h"

// The shop's customers (CLIENTES) and their change list. The program never
// writes PWD, LIBRE1 to LIBRE3 nor FORPAG.
namespace talvo::ecommerce {

class TYlosClientes final : public TYlosRecord {
public:
    TYlosClientes();
    void OpenList();
    void OpenForUpdate();
    bool LocateForUpdate(int code);
    void LocateForUpdateOrRaise(int code);
};

// Read-only: CODCLI and TS of every customer.
class TYlosClientesSync final : public TYlosRecord {
public:
    TYlosClientesSync();
    // Every customer when `since` is null, else those changed at or after
    // it (taken down to its whole second).
    void OpenChanges(const QDateTime &since);
};

} // namespace talvo::ecommerce
