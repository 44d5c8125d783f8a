#pragma once

#include <QString>

#include "reports/fwQueryPageReport.h"

// Cheques and receipts of a payroll remittance: one page report over the
// transfer lines, each line printed "Copias" times with its remittance, its
// employee and the remittance's bank.
namespace talvo {
class TfwConnection;
struct TfwContext;
} // namespace talvo

namespace talvo::hr {

class TdcRHBancos;
class TdcRHEmpleados;
class TdcRHRemesasNominas;
class TdcRHRemesasNominasLineas;

// The copies asked: 1 to 100, anything else once.
int ChequeCopies(int asked);
// The format a new database prints with: one page per copy of a line with
// the payee, amount, concept and the paying bank.
QString DefaultChequeFormat();

class TqrCheques : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    explicit TqrCheques(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcRHRemesasNominasLineas *Lineas = nullptr;
    TdcRHRemesasNominas *Remesa = nullptr;
    TdcRHEmpleados *Empleado = nullptr;
    TdcRHBancos *Banco = nullptr;

protected:
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;
    void DoReadOptions() override;
};

} // namespace talvo::hr
