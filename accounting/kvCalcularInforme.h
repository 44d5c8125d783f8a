#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <array>

#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// The calculation of user-defined financial statements: every line's two
// formulas for a fiscal year and the year before, with running totals of
// earlier lines, optionally followed by the accounts behind each line, and
// the detail of one formula token by token.
namespace talvo {

class TdcLDGEjercicios;
class TdcLDGInformesCab;
class TdcLDGInformesLin;
class TfwConnection;
class TfwMemoryDataSet;
class TLDGExisteCuenta;
class TLDGSaldoGrupoCuentas;
class TLDGSaldosCuentas;
class TParserLDG;

// What a statement is calculated for.
struct TLDGInformeParams {
    QString Codigo {};
    qint16 Ejercicio = 0;
    QString Meses {}; // a month range: "00..12", "05"
    QString Centro {}; // centre filter text ("A01|A02"); counts with analytics on
    bool ImputarIndirectos = false;
    QString Proyecto {};
    QString Empresas {}; // further companies consolidated, "2|3"
    // 0 none, 1 "Cuentas 3 dígitos", 2 "Cuentas 4 dígitos", 3 "Subcuentas".
    int Detalle = 0;
};

// One column of one line for one year: the formula detail asked for.
struct TLDGLineDetailAt {
    int Linea = 0;
    bool EjercicioAnterior = false;
    bool Derecha = false;
};

class TLDGCalcularInforme final : public QObject {
    Q_OBJECT
public:
    // Every component and calculator works on `connection`; the company is
    // the context's.
    TLDGCalcularInforme(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TLDGCalcularInforme() override;

    // The warnings of formulas in error go through it (none: nobody sees them).
    TfwAsk Ask;

    // Fills the result table, left on its first row. A statement or fiscal
    // year that does not exist, or a bad month range, stops (EStop) before
    // the table is touched.
    void Calculate(const TLDGInformeParams &params);
    // Opens "Detalle Formula" (TkvLDG542D, modal) on one column of one line
    // as the last calculation left balances and running totals; a line the
    // statement does not have opens nothing.
    void ShowLineDetail(const TLDGLineDetailAt &at);
    // The rows ShowLineDetail shows, into DetailTable(); false for a line
    // the statement does not have.
    bool BuildLineDetail(const TLDGLineDetailAt &at);

    // One row per statement line (Linea above 0) and per account detail
    // row (Linea 0): Linea, TextoI, ImporteEjercicioActualI,
    // ImporteEjercicioAnteriorI, TextoD, ImporteEjercicioActualD,
    // ImporteEjercicioAnteriorD, SubCuentaI, SubCuentaD; amounts with two
    // decimals, rounded half away from zero.
    TfwMemoryDataSet *ResultTable() const { return m_result; }
    // The formula detail (the fields of CreateFormulaDetailTable).
    TfwMemoryDataSet *DetailTable() const { return m_detail; }
    // The statement's Nombre and the column titles of the last calculation.
    QString Nombre() const;
    QString TituloI() const { return m_titleLeft; }
    QString TituloD() const { return m_titleRight; }
    const TLDGInformeParams &Params() const { return m_params; }
    quint16 FromMonth() const { return m_fromMonth; }
    quint16 ToMonth() const { return m_toMonth; }
    // "1..12": the months of the last calculation, as the balance window reads them.
    QString MonthsText() const;
    // The account levels the balances were loaded with: empty (every code)
    // when a formula names a sub-account, else the group levels.
    QString Levels() const { return m_levels; }

    TdcLDGInformesCab *Cabecera() const { return m_cab; }
    TdcLDGInformesLin *Lineas() const { return m_lin; }
    TLDGSaldosCuentas *Saldos() const { return m_saldos[0]; }
    TLDGSaldosCuentas *SaldosAnterior() const { return m_saldos[1]; }

    // Some formula of the selected lines names a sub-account.
    bool ScanForSubaccounts();

private:
    enum class Dispatch { None, AccountDetail, LineDetail };
    struct Accumulator {
        Currency total;
        bool open = true;
    };
    static constexpr int kAccumulators = 24;

    void calculateLine();
    // Evaluates one column for the current year index into m_amount.
    void evaluateColumn(bool right);
    void onValue(quint8 kind, Currency &value, const QString &token);
    Currency figure(quint8 kind, const QString &account);
    // Every valued token, with its label and, for an account token, its
    // account (hasAccount), while a detail is being built.
    void DetailDispatch(const QString &label, const QString &account, bool hasAccount, Currency value);
    void AddDetailToken(const QString &label, const QString &account, bool hasAccount, Currency value);
    void CollectAccountDetail(const QString &account);
    void AddAccountDetailLines();
    QString formulaError() const;
    void warn(const QString &text) const;
    void resetAccumulators();
    Accumulator &accumulator(bool right, const QString &token);

    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    TdcLDGInformesCab *m_cab = nullptr;
    TdcLDGInformesLin *m_lin = nullptr;
    TdcLDGEjercicios *m_year = nullptr;
    TdcLDGEjercicios *m_previousYear = nullptr;
    TfwMemoryDataSet *m_result = nullptr;
    TfwMemoryDataSet *m_detail = nullptr;
    TfwMemoryDataSet *m_detailLeft = nullptr;
    TfwMemoryDataSet *m_detailRight = nullptr;
    std::array<TLDGSaldosCuentas *, 2> m_saldos {};
    TLDGSaldoGrupoCuentas *m_group = nullptr;
    TLDGExisteCuenta *m_exists = nullptr;
    TParserLDG *m_parser = nullptr;

    TLDGInformeParams m_params;
    QString m_code; // the statement calculated
    quint16 m_fromMonth = 0;
    quint16 m_toMonth = 12;
    QString m_levels;
    int m_decimals = 2;
    int m_subaccountLength = 8;
    int m_levelsPC = 5;
    QString m_titleLeft;
    QString m_titleRight;
    // The current line: its two texts and [year index][left, right] amounts.
    std::array<QString, 2> m_texts {};
    std::array<std::array<Currency, 2>, 2> m_amounts {};
    // [year index][0 left, 1 right][accumulator - 1]
    std::array<std::array<std::array<Accumulator, kAccumulators>, 2>, 2> m_accumulators {};
    int m_yearIndex = 0;
    bool m_right = false;
    bool m_accumulate = true;
    bool m_subaccountFound = false;
    Dispatch m_dispatch = Dispatch::None;
    bool m_detailRightSide = false;
};

// The table of "Detalle Formula", in this order: Detalle (100), Importe
// (four decimals), Cuenta (12), Ejercicio, Centro (12), Proyecto (12),
// ImputarIndirectos.
TfwMemoryDataSet *CreateFormulaDetailTable(QObject *owner);

// What "Detalle Formula" is opened with: its rows, the companies
// consolidated and the months.
struct TLDGFormulaDetailKey {
    QVariantList Filas {}; // each the values of one row in the table's order
    QString Empresas {};
    QString Meses {};
};
QVariant FormulaDetailKey(const TfwMemoryDataSet &table, const QString &empresas, const QString &meses);
// Empty for a key that is not one.
TLDGFormulaDetailKey ReadFormulaDetailKey(const QVariant &key);
// Appends the key's rows to an open table of CreateFormulaDetailTable.
void FillFormulaDetailTable(TfwMemoryDataSet &table, const TLDGFormulaDetailKey &key);

// Refuses (EStop) the balance of a detail row while companies are
// consolidated, or of a row without account.
void CheckFormulaDetailRow(const QString &empresas, const QString &cuenta);

// The trial balance of one account filter ("Balance", TkvLDG542DC) opened
// by class name: the filter on LDGCuentas.Cuenta and the four values the
// window takes over every view it loads.
struct TLDGSingleBalanceKey {
    QString Cuenta {}; // filter text: "430*", "43000001"
    int Ejercicio = 0;
    QString Mes {};
    QString Centro {};
    bool ImputarIndirectos = false;
};
QVariant SingleBalanceKey(const TLDGSingleBalanceKey &key);
// False for a key that is not one.
bool ReadSingleBalanceKey(const QVariant &key, TLDGSingleBalanceKey &out);

} // namespace talvo
