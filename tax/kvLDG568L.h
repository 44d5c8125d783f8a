#pragma once

#include <QString>

#include "platform/core/Currency.h"
#include "reports/fwQueryPageReport.h"

// The printed VAT settlement and VAT summary of the check card's period:
// page reports over the company record (the card filters it to the current
// company) whose formats also see the settlement row "LIQUIDACION_IVA" or
// the two books' totals "CalculoIVASoportado" and "CalculoIVARepercutido".
namespace talvo {
class TdcEmpresa;
class TfwConnection;
struct TfwContext;
class TLDGLiquidacionIVA;
class TLDGTotalesFacturaIVARepercutido;
class TLDGTotalesFacturaIVASoportado;
} // namespace talvo

namespace talvo::tax {

// "Cuota a Compensar (" + account + ") de Periodos Anteriores".
QString CarriedCreditCaption(const QString &account);

// What both reports share: the company source and record, the period and
// the "Copias" option (outside 1..100 one copy).
class TqrVatPeriodReport : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    ~TqrVatPeriodReport() override;
    QString Period() const { return m_period; }
    TdcEmpresa *Company() const { return m_company; }

protected:
    TqrVatPeriodReport(const TfwContext &context, QObject *owner, TfwConnection *connection, const QString &caption);
    void DoReadOptions() override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;
    // The company record was just read (first copy of each company).
    virtual void CompanyPrepared() { }
    TfwConnection *Connection() const { return m_connection; }

    QString m_period;

private:
    TfwConnection *m_connection = nullptr;
    TdcEmpresa *m_source = nullptr;
    TdcEmpresa *m_company = nullptr;
};

// "Liquidación IVA": the settlement of the period with the carried credit
// of the "CuotaACompensar" option.
class TqrLiquidacionIVA final : public TqrVatPeriodReport {
    Q_OBJECT
public:
    explicit TqrLiquidacionIVA(
        const TfwContext &context, QObject *owner = nullptr, TfwConnection *connection = nullptr);
    ~TqrLiquidacionIVA() override;

    // The period and the debtor account whose balance is the proposed carried credit.
    void SetPeriod(const QString &periodFilter, const QString &debtorAccount);
    QString DebtorAccount() const { return m_account; }
    // The option's value.
    Currency CuotaACompensar();
    TLDGLiquidacionIVA *Settlement() const { return m_settlement; }

protected:
    void DoAfterOpenQuery(TfwQueryMaker &maker) override;

private:
    TLDGLiquidacionIVA *m_settlement = nullptr;
    QString m_account;
};

// "Resumen IVA": both books' totals with their total rows; the variable
// "Periodo" holds the resolved period text.
class TqrResumenIVA final : public TqrVatPeriodReport {
    Q_OBJECT
public:
    explicit TqrResumenIVA(const TfwContext &context, QObject *owner = nullptr, TfwConnection *connection = nullptr);
    ~TqrResumenIVA() override;

    void SetPeriod(const QString &periodFilter) { m_period = periodFilter; }
    TLDGTotalesFacturaIVASoportado *Received() const { return m_received; }
    TLDGTotalesFacturaIVARepercutido *Issued() const { return m_issued; }

protected:
    void DoDefineVariables(dataset::MemTable &variables) override;
    void DoAfterOpenQuery(TfwQueryMaker &maker) override;
    void CompanyPrepared() override;

private:
    TLDGTotalesFacturaIVASoportado *m_received = nullptr;
    TLDGTotalesFacturaIVARepercutido *m_issued = nullptr;
};

} // namespace talvo::tax
