#pragma once

#include "framework/forms/queries/fwModuleQuery.h"

// "Buscar Asientos": journal entries found by any field of their header,
// their lines or the lines' accounts.
namespace talvo {

class TdcLDGAsientosCab;
class TdcLDGAsientosLin;
class TdcLDGCuentas;
class TfwConnection;

class TkvLDG520 : public TfwModuleQuery {
    Q_OBJECT
public:
    explicit TkvLDG520(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void BuildQuery() override;
    // Opened to choose: returns (Ejercicio, Numero, Linea) and closes;
    // opened on its own: the entry card on that key.
    void RowChosen() override;
    // The current result row's key; empty without one.
    QVariantList CurrentKey() const;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcLDGAsientosCab *m_headers = nullptr;
    TdcLDGAsientosLin *m_lines = nullptr;
    TdcLDGCuentas *m_accounts = nullptr;
};

void RegisterEntrySearch();

} // namespace talvo
