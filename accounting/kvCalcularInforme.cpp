/*
 * Calculates an accounting report for a year and the year before it, and explains single figures
 * token by token. Calculate loads the definition and both years' balances, then evaluates the left
 * and right formulas of each line and appends the amounts to a result table. The parser calls back
 * onValue for each token, which supplies balances or running totals and, depending on the dispatch
 * mode, also collects detail rows. BuildLineDetail evaluates a stored formula again, so it needs
 * an earlier Calculate. The free functions at the end carry the detail rows to another window as a
 * variant and rebuild them there.
 */
#include "accounting/kvCalcularInforme.h"

#include <cmath>

#include "accounting/ParserLDG.h"
#include "accounting/dmLDG.h"
#include "accounting/dmLDGModelos.h"
#include "accounting/kvLDGSaldos.h"
#include "accounting/qmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwDBQuery.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwUtilsNumbers.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/AccountCodes.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

using dataset::FieldType;

const QString kFormulaDetailWindow = QStringLiteral("TkvLDG542D");
const QString kNoAccountTitle = QStringLiteral("  (No existe) ");
// The indent of an account detail row's text.
const QString kAccountDetailIndent = QString(11, u' ');
// The indent of a line's text.
const QString kLineTextIndent = QString(5, u' ');

// The result fields hold two decimals: a four-decimal amount reaches them
// rounded half away from zero, never cut.
Currency statementStored(Currency amount)
{
    return amount.roundHalfAwayFromZero(2);
}

// The evaluator's value as an amount of four decimals.
Currency statementAmount(long double value)
{
    return Currency::fromDouble(double(value));
}

void statementAmountField(TfwMemoryDataSet *table, const QString &name)
{
    table->addFieldDef(name, FieldType::BCD);
}

TfwMemoryDataSet *createStatementResult(QObject *owner)
{
    auto *table = new TfwMemoryDataSet(owner);
    table->setObjectName(QStringLiteral("InformeResultado"));
    table->addFieldDef(QStringLiteral("Linea"), FieldType::Integer);
    table->addFieldDef(QStringLiteral("TextoI"), FieldType::String, 100);
    statementAmountField(table, QStringLiteral("ImporteEjercicioActualI"));
    statementAmountField(table, QStringLiteral("ImporteEjercicioAnteriorI"));
    table->addFieldDef(QStringLiteral("TextoD"), FieldType::String, 100);
    statementAmountField(table, QStringLiteral("ImporteEjercicioActualD"));
    statementAmountField(table, QStringLiteral("ImporteEjercicioAnteriorD"));
    table->addFieldDef(QStringLiteral("SubCuentaI"), FieldType::String, 12);
    table->addFieldDef(QStringLiteral("SubCuentaD"), FieldType::String, 12);
    table->CreateTable();
    return table;
}

TfwMemoryDataSet *createStatementDetailList(QObject *owner, const QString &name)
{
    auto *table = new TfwMemoryDataSet(owner);
    table->setObjectName(name);
    table->addFieldDef(QStringLiteral("Texto"), FieldType::String, 100);
    statementAmountField(table, QStringLiteral("ImporteEjercicioActual"));
    statementAmountField(table, QStringLiteral("ImporteEjercicioAnterior"));
    table->addFieldDef(QStringLiteral("SubCuenta"), FieldType::String, 12);
    table->CreateTable();
    return table;
}

// The label a token's row of the formula detail carries.
QString statementTokenLabel(quint8 kind, const QString &token)
{
    switch (kind) {
    case tkBalance:
        return token;
    case tkDebit:
        return u'D' + token;
    case tkCredit:
        return u'H' + token;
    case tkFigureI:
        return u'I' + token;
    case tkPositiveBalance:
        return QStringLiteral("(+") + token + u')';
    case tkPositiveDebit:
        return QStringLiteral("(+D") + token + u')';
    case tkPositiveCredit:
        return QStringLiteral("(+H") + token + u')';
    case tkPositiveFigureI:
        return QStringLiteral("(+I") + token + u')';
    case tkNegativeBalance:
        return QStringLiteral("(-") + token + u')';
    case tkNegativeDebit:
        return QStringLiteral("(-D") + token + u')';
    case tkNegativeCredit:
        return QStringLiteral("(-H") + token + u')';
    case tkNegativeFigureI:
        return QStringLiteral("(-I") + token + u')';
    case tkTotalRight:
        return QStringLiteral("TD") + token;
    case tkTotalLeft:
        return QStringLiteral("TI") + token;
    case tkResetRight:
        return QStringLiteral("@TD") + token;
    case tkResetLeft:
        return QStringLiteral("@TI") + token;
    default:
        return token;
    }
}

// The companies consolidated as the balance loads read them ("2|3"); a
// list written with ";" means the same.
QString statementCompanies(const QString &text)
{
    QString companies = text.trimmed();
    companies.replace(u';', u'|');
    return companies;
}

dataset::Field *statementField(const dataset::DataSet &table, const char *name)
{
    return table.FieldByName(QLatin1String(name));
}

} // namespace

// ---- TLDGCalcularInforme

TLDGCalcularInforme::TLDGCalcularInforme(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
{
    // Everything created here is a child of this object, so the defaulted destructor has nothing
    // to free by hand. Two year components are needed because the current and the previous year
    // stay selected at the same time.
    m_cab = TfwDataComponent::Create<TdcLDGInformesCab>(this, QStringLiteral("LDGInformesCab"), connection, context);
    m_lin = TfwDataComponent::Create<TdcLDGInformesLin>(this, QStringLiteral("LDGInformesLin"), connection, context);
    m_year = TfwDataComponent::Create<TdcLDGEjercicios>(this, QStringLiteral("LDGEjercicios"), connection, context);
    m_previousYear = TfwDataComponent::Create<TdcLDGEjercicios>(
        this, QStringLiteral("LDGEjerciciosAnterior"), connection, context);
    m_result = createStatementResult(this);
    m_detail = CreateFormulaDetailTable(this);
    m_detailLeft = createStatementDetailList(this, QStringLiteral("DetalleI"));
    m_detailRight = createStatementDetailList(this, QStringLiteral("DetalleD"));
    m_saldos[0] = new TLDGSaldosCuentas(this, connection);
    m_saldos[1] = new TLDGSaldosCuentas(this, connection);
    m_group = new TLDGSaldoGrupoCuentas(this, connection);
    m_exists = new TLDGExisteCuenta(this, connection, context.Company);
    m_parser = new TParserLDG(this);
}

TLDGCalcularInforme::~TLDGCalcularInforme() = default;

QString TLDGCalcularInforme::Nombre() const
{
    return m_cab->DataSet()->Active() ? m_cab->Nombre->AsString() : QString();
}

// Built from the parsed range and not from the text the user gave, so months 1 to 3 always read
// "1..3".
QString TLDGCalcularInforme::MonthsText() const
{
    return QString::number(m_fromMonth) + QStringLiteral("..") + QString::number(m_toMonth);
}

void TLDGCalcularInforme::warn(const QString &text) const
{
    TfwRuleNotes notes;
    notes.Warn(text);
    AskNotes(Ask, notes);
}

// The position is the parser's current one, so this must be called after a failed Evaluate and
// before another formula is evaluated.
QString TLDGCalcularInforme::formulaError() const
{
    return QStringLiteral("Error en Formula: \"") + m_parser->Formula + QStringLiteral("\" en posición: ")
        + QString::number(m_parser->Position());
}

// Evaluates the formulas only to see their tokens; the handler supplies no values and results are
// ignored, so a faulty formula is not reported until its line is calculated. With sub-accounts of
// 9 characters, "430000001" counts and "4300" does not. The scan moves the line cursor, and
// Calculate therefore rewinds it afterwards.
bool TLDGCalcularInforme::ScanForSubaccounts()
{
    m_subaccountFound = false;
    m_parser->OnValue = [this](TParserLDG *, quint8 kind, Currency &, const QString &token) {
        if (IsAccountToken(kind) && token.size() == m_subaccountLength)
            m_subaccountFound = true;
    };
    dataset::DataSet *lines = m_lin->DataSet();
    for (lines->First(); !lines->Eof() && !m_subaccountFound; lines->Next()) {
        for (const QString &formula : {m_lin->FormulaI->AsString(), m_lin->FormulaD->AsString()}) {
            m_parser->Formula = formula;
            m_parser->Evaluate();
            if (m_subaccountFound)
                break;
        }
    }
    m_parser->OnValue = nullptr;
    return m_subaccountFound;
}

// The connection must not be null, since the company settings are read through it. The parameters
// are stored only after the report and the year have been found, so a missing one leaves the
// stored parameters of the previous calculation.
void TLDGCalcularInforme::Calculate(const TLDGInformeParams &params)
{
    // 1-2: what must exist, before anything changes.
    m_cab->SelectByPKOrRaise(params.Codigo);
    m_lin->SelectWhere(QStringLiteral("Codigo"), 0, QStringLiteral("Linea"), params.Codigo, QStringLiteral("="));
    m_year->SelectByPKOrRaise(int(params.Ejercicio));
    // Unlike the requested year, the previous one may be missing without stopping the calculation.
    m_previousYear->SelectByPK(int(params.Ejercicio) - 1);
    quint16 fromMonth = 0;
    quint16 toMonth = 12;
    ParseMonthRange(params.Meses, fromMonth, toMonth);

    m_params = params;
    m_code = params.Codigo;
    m_fromMonth = fromMonth;
    m_toMonth = toMonth;
    const TCompanySettings settings = CompanySettings(*m_connection, m_context);
    m_decimals = settings->Decimales;
    m_subaccountLength = settings->ContableSubcuentasLong;
    m_levelsPC = settings->ContableNivelesPC;

    // 3-5: the balances, of group levels alone unless a formula needs a
    // sub-account.
    TAccountParameters accounts;
    accounts.levels = m_levelsPC;
    accounts.subaccountLength = m_subaccountLength;
    m_levels = ScanForSubaccounts() ? QString() : GroupLevelsList(accounts);
    // Index 0 is the requested year and index 1 the one before: for 2024 the second load asks for
    // 2023. The same index later picks balances, running totals and amounts.
    for (int index = 0; index < 2; ++index)
        m_saldos[index]->Load(qint16(m_context.Company), qint16(params.Ejercicio - index), fromMonth, toMonth, m_levels,
            params.Centro, params.ImputarIndirectos, params.Proyecto, QString(), statementCompanies(params.Empresas));

    // 6: the titles come from a first line not printed.
    m_parser->OnValue
        = [this](TParserLDG *, quint8 kind, Currency &value, const QString &token) { onValue(kind, value, token); };
    dataset::DataSet *lines = m_lin->DataSet();
    lines->First();
    m_titleLeft = QStringLiteral(" TITULO");
    m_titleRight = QStringLiteral(" TITULO");
    if (!lines->Eof()) {
        if (m_lin->ImprimirI->AsInteger() == 1)
            m_titleLeft = m_lin->TextoI->AsString();
        if (m_lin->ImprimirD->AsInteger() == 1)
            m_titleRight = m_lin->TextoD->AsString();
    }

    // 7-9
    resetAccumulators();
    // The line cursor is still on the first line, so a line that gave the titles is calculated too
    // and gets a row with its hidden texts blank.
    m_result->EmptyTable();
    for (; !lines->Eof(); lines->Next())
        calculateLine();
    m_result->First();
}

void TLDGCalcularInforme::resetAccumulators()
{
    for (auto &year : m_accumulators)
        for (auto &column : year)
            for (Accumulator &a : column)
                a = Accumulator {};
}

TLDGCalcularInforme::Accumulator &TLDGCalcularInforme::accumulator(bool right, const QString &token)
{
    // The number is forced into range before it becomes an index: "0" or a text that is no number
    // uses total 1, and anything above kAccumulators uses the last one.
    const int n = std::clamp(token.toInt(), 1, kAccumulators);
    return m_accumulators[m_yearIndex][right ? 1 : 0][n - 1];
}

void TLDGCalcularInforme::calculateLine()
{
    const bool leftHidden = m_lin->ImprimirI->AsInteger() == 1;
    const bool rightHidden = m_lin->ImprimirD->AsInteger() == 1;
    m_texts[0] = leftHidden ? QString() : kLineTextIndent + m_lin->TextoI->AsString();
    m_texts[1] = rightHidden ? QString() : kLineTextIndent + m_lin->TextoD->AsString();
    // Within a year the left column goes first, so a right formula that reads a left total already
    // sees this line's left amount. The years do not mix, because each has its own running totals.
    for (const int year : {0, 1}) {
        m_yearIndex = year;
        evaluateColumn(false);
        evaluateColumn(true);
    }

    const dataset::DataSet &r = *m_result;
    m_result->Append();
    statementField(r, "Linea")->setAsInteger(m_lin->Linea->AsInteger());
    statementField(r, "TextoI")->setAsString(m_texts[0]);
    statementField(r, "TextoD")->setAsString(m_texts[1]);
    statementField(r, "ImporteEjercicioActualI")->setAsCurrency(statementStored(m_amounts[0][0]));
    statementField(r, "ImporteEjercicioActualD")->setAsCurrency(statementStored(m_amounts[0][1]));
    statementField(r, "ImporteEjercicioAnteriorI")->setAsCurrency(statementStored(m_amounts[1][0]));
    statementField(r, "ImporteEjercicioAnteriorD")->setAsCurrency(statementStored(m_amounts[1][1]));
    m_result->Post();

    // The line's own row must be posted first, so that its account rows follow it in the result.
    if (m_params.Detalle != 0)
        AddAccountDetailLines();
}

void TLDGCalcularInforme::evaluateColumn(bool right)
{
    const int side = right ? 1 : 0;
    m_right = right;
    // Assumed for each formula; onValue switches it off when the formula reads or restarts a
    // total, and then the line is not added to the running totals.
    m_accumulate = true;
    Currency &amount = m_amounts[m_yearIndex][side];
    // Cleared before evaluating, so a failed formula shows zero and not the amount of the line
    // before.
    amount = Currency();
    m_parser->Formula = (right ? m_lin->FormulaD : m_lin->FormulaI)->AsString();
    if (!m_parser->Evaluate()) {
        const QString text = formulaError();
        warn(text);
        // The error takes the place of the line's text, and the early return keeps the failed line
        // out of the running totals. Each year is evaluated separately, so one bad formula can
        // warn twice.
        m_texts[side] = text;
        return;
    }
    const long double value = m_parser->Value();
    Currency computed;
    // A hidden column, mode 1, falls to the default and yields zero, yet its formula has been
    // evaluated so that its restarts and totals take effect. In mode 2 a result of -50 becomes 0,
    // and 0 is also what the running totals receive.
    switch ((right ? m_lin->ImprimirD : m_lin->ImprimirI)->AsInteger()) {
    case 0:
        computed = statementAmount(value);
        break;
    case 2:
        computed = value > 0 ? statementAmount(value) : Currency();
        break;
    case 3:
        computed = value < 0 ? statementAmount(value) : Currency();
        break;
    default:
        break;
    }
    amount = computed;
    if (!m_params.Centro.trimmed().isEmpty() && m_params.ImputarIndirectos)
        amount = RoundCurrency(m_decimals, computed);
    if (!m_accumulate)
        return;
    // The running totals take the amount before that rounding.
    for (Accumulator &a : m_accumulators[m_yearIndex][side])
        if (a.open)
            a.total += computed;
}

Currency TLDGCalcularInforme::figure(quint8 kind, const QString &account)
{
    // Relies on the account kinds being numbered in three runs of four, plain, positive and
    // negative, in the same order: the positive credit lies 6 after tkBalance, and 6 % 4 = 2
    // selects the credit. Changing that order in the enumeration would pick the wrong figure.
    const int base = (kind - tkBalance) % 4; // balance, debit, credit, "I"
    Currency value;
    TLDGSaldosCuentas *saldos = m_saldos[m_yearIndex];
    // An account that is not among the loaded balances, and the "I" figure in every form, give
    // zero.
    if (base != 3 && saldos->Locate(account))
        value = base == 0 ? saldos->Saldo() : base == 1 ? saldos->Debe() : saldos->Haber();
    if (kind >= tkPositiveBalance && kind <= tkPositiveFigureI)
        return value > Currency() ? value : Currency();
    // An open-ended test is enough because onValue sends only account tokens here.
    if (kind >= tkNegativeBalance)
        return value < Currency() ? value : Currency();
    return value;
}

// Writes the token's figure into value, which the parser passes by reference, and then offers the
// same figure to the detail collectors.
void TLDGCalcularInforme::onValue(quint8 kind, Currency &value, const QString &token)
{
    const QString label = statementTokenLabel(kind, token);
    if (IsAccountToken(kind)) {
        value = figure(kind, token);
        DetailDispatch(label, token, true, value);
        return;
    }
    switch (kind) {
    case tkTotalRight:
    case tkTotalLeft: {
        Accumulator &a = accumulator(kind == tkTotalRight, token);
        // Reading a total also closes it. After @TI1, left lines of 100 and 50 make TI1 return
        // 150, and later lines no longer add to it until another @TI1.
        a.open = false;
        value = a.total;
        m_accumulate = false;
        break;
    }
    case tkResetRight:
    case tkResetLeft: {
        Accumulator &a = accumulator(kind == tkResetRight, token);
        // A restart opens the total at zero and is worth zero itself, so it does not alter the
        // amount of the formula that contains it.
        a.open = true;
        a.total = Currency();
        value = Currency();
        m_accumulate = false;
        break;
    }
    default:
        break;
    }
    DetailDispatch(label, QString(), false, value);
}

// In an ordinary calculation no mode is set and nothing is collected. A line detail records each
// token, while an account detail takes account tokens only, since totals have no accounts to list.
void TLDGCalcularInforme::DetailDispatch(const QString &label, const QString &account, bool hasAccount, Currency value)
{
    if (m_dispatch == Dispatch::LineDetail)
        AddDetailToken(label, account, hasAccount, value);
    else if (m_dispatch == Dispatch::AccountDetail && hasAccount && !account.isEmpty())
        CollectAccountDetail(account);
}

void TLDGCalcularInforme::AddDetailToken(const QString &label, const QString &account, bool hasAccount, Currency value)
{
    QString title;
    if (hasAccount && !m_exists->Execute(account, title))
        title = kNoAccountTitle;
    const dataset::DataSet &d = *m_detail;
    m_detail->Append();
    statementField(d, "Detalle")->setAsString(QString(label + QStringLiteral("  ") + title).trimmed());
    statementField(d, "Importe")->setAsCurrency(value);
    // Totals leave the account null, and a blank account is what CheckFormulaDetailRow refuses.
    if (hasAccount)
        statementField(d, "Cuenta")->setAsString(account);
    // The row carries the year its figure belongs to, so a detail of the previous-year column of
    // 2024 is marked 2023.
    statementField(d, "Ejercicio")->setAsInteger(m_params.Ejercicio - m_yearIndex);
    statementField(d, "Centro")->setAsString(m_params.Centro);
    statementField(d, "Proyecto")->setAsString(m_params.Proyecto);
    statementField(d, "ImputarIndirectos")->setAsBoolean(m_params.ImputarIndirectos);
    m_detail->Post();
}

// Lists the accounts behind one formula token on the side being read. Rows are added as tokens
// arrive and are not merged, so an account named twice in a formula is listed twice.
void TLDGCalcularInforme::CollectAccountDetail(const QString &account)
{
    TfwMemoryDataSet *list = m_detailRightSide ? m_detailRight : m_detailLeft;
    TfwQuery *codes = m_group->Open(qint16(m_context.Company), m_params.Ejercicio, m_fromMonth, m_toMonth,
        m_params.Centro, m_params.ImputarIndirectos, m_params.Proyecto, account, statementCompanies(m_params.Empresas));
    for (codes->First(); !codes->Eof(); codes->Next()) {
        const QString code = m_group->Cuenta();
        const int length = int(code.size());
        // Levels 1 and 2 list codes of exactly 3 and 4 characters. Level 3 lists codes at least
        // m_levelsPC long: with 5 levels, a length above 4. Any other value lists nothing.
        const bool listed = m_params.Detalle == 1 ? length == 3
            : m_params.Detalle == 2               ? length == 4
            : m_params.Detalle == 3               ? length > m_levelsPC - 1
                                                  : false;
        if (!listed)
            continue;
        const Currency current = m_group->Saldo();
        const Currency previous = m_group->SaldoAnterior();
        // An account is skipped only when both years are zero; one with a balance in either year
        // stays.
        if (current == Currency() && previous == Currency())
            continue;
        const dataset::DataSet &l = *list;
        list->Append();
        statementField(l, "Texto")->setAsString(kAccountDetailIndent + code + u' ' + m_group->Titulo());
        statementField(l, "ImporteEjercicioActual")->setAsCurrency(current);
        statementField(l, "ImporteEjercicioAnterior")->setAsCurrency(previous);
        statementField(l, "SubCuenta")->setAsString(code);
        list->Post();
    }
    codes->Close();
}

// Evaluates both formulas of the current line again in collecting mode and then appends the
// accounts found below that line. The line cursor must still be on the line just calculated.
void TLDGCalcularInforme::AddAccountDetailLines()
{
    // Reading the formulas again must leave the running totals as the line
    // left them.
    const auto accumulators = m_accumulators;
    // The destructor also runs when an exception leaves the function, so later evaluations do not
    // go on collecting and the lists do not keep old rows.
    struct Restore {
        TLDGCalcularInforme *self;
        ~Restore()
        {
            self->m_dispatch = Dispatch::None;
            self->m_detailLeft->EmptyTable();
            self->m_detailRight->EmptyTable();
        }
    } restore {this};
    m_detailLeft->EmptyTable();
    m_detailRight->EmptyTable();
    m_dispatch = Dispatch::AccountDetail;
    // One pass is enough, because the rows read for an account bring both years' balances.
    m_yearIndex = 0;
    m_detailRightSide = false;
    m_parser->Formula = m_lin->FormulaI->AsString();
    m_parser->Evaluate();
    m_detailRightSide = true;
    m_parser->Formula = m_lin->FormulaD->AsString();
    m_parser->Evaluate();
    m_accumulators = accumulators;

    m_detailLeft->First();
    m_detailRight->First();
    // The two lists are laid side by side: with three accounts on the left and one on the right,
    // three rows are added and the last two leave the right side unset.
    while (!m_detailLeft->Eof() || !m_detailRight->Eof()) {
        const dataset::DataSet &r = *m_result;
        m_result->Append();
        // Line number 0 marks an account row, as it belongs to no line of the definition.
        statementField(r, "Linea")->setAsInteger(0);
        if (!m_detailLeft->Eof()) {
            const dataset::DataSet &l = *m_detailLeft;
            statementField(r, "TextoI")->setAsString(statementField(l, "Texto")->AsString());
            statementField(r, "ImporteEjercicioActualI")
                ->setAsCurrency(statementStored(statementField(l, "ImporteEjercicioActual")->AsCurrency()));
            statementField(r, "ImporteEjercicioAnteriorI")
                ->setAsCurrency(statementStored(statementField(l, "ImporteEjercicioAnterior")->AsCurrency()));
            statementField(r, "SubCuentaI")->setAsString(statementField(l, "SubCuenta")->AsString());
            m_detailLeft->Next();
        }
        if (!m_detailRight->Eof()) {
            const dataset::DataSet &d = *m_detailRight;
            statementField(r, "TextoD")->setAsString(statementField(d, "Texto")->AsString());
            statementField(r, "ImporteEjercicioActualD")
                ->setAsCurrency(statementStored(statementField(d, "ImporteEjercicioActual")->AsCurrency()));
            statementField(r, "ImporteEjercicioAnteriorD")
                ->setAsCurrency(statementStored(statementField(d, "ImporteEjercicioAnterior")->AsCurrency()));
            statementField(r, "SubCuentaD")->setAsString(statementField(d, "SubCuenta")->AsString());
            m_detailRight->Next();
        }
        m_result->Post();
    }
}

// Fills the detail table with one row per token of a single cell of the report. It returns false,
// leaving the table as it was, when nothing has been calculated or the line is not found.
bool TLDGCalcularInforme::BuildLineDetail(const TLDGLineDetailAt &at)
{
    dataset::DataSet *lines = m_lin->DataSet();
    if (m_code.isEmpty() || !lines->Active() || !lines->Locate(QStringLiteral("Linea"), at.Linea))
        return false;
    // The tokens show the running totals as the calculation left them, and
    // leave them so for the next detail.
    const auto accumulators = m_accumulators;
    struct Restore {
        TLDGCalcularInforme *self;
        ~Restore() { self->m_dispatch = Dispatch::None; }
    } restore {this};
    m_right = at.Derecha;
    // Chosen before evaluating, since it decides which year's balances and totals the tokens read.
    m_yearIndex = at.EjercicioAnterior ? 1 : 0;
    m_parser->Formula = (at.Derecha ? m_lin->FormulaD : m_lin->FormulaI)->AsString();
    m_detail->EmptyTable();
    m_dispatch = Dispatch::LineDetail;
    const bool evaluated = m_parser->Evaluate();
    m_accumulators = accumulators;
    if (!evaluated)
        warn(formulaError());
    // The closing "=" row appears from three tokens on: two tokens give two rows, three give four.
    if (m_detail->RecordCount() > 2) {
        m_detail->Append();
        statementField(*m_detail, "Detalle")->setAsString(QStringLiteral("="));
        statementField(*m_detail, "Importe")->setAsCurrency(statementAmount(m_parser->Value()));
        m_detail->Post();
    }
    m_detail->First();
    return true;
}

void TLDGCalcularInforme::ShowLineDetail(const TLDGLineDetailAt &at)
{
    if (!BuildLineDetail(at))
        return;
    // The window receives copies of the rows inside the key, so later changes to the table here do
    // not reach it.
    OpenModuleWindow(kFormulaDetailWindow, FormulaDetailKey(*m_detail, m_params.Empresas, MonthsText()), true);
}

// ---- the formula detail window's table and key

TfwMemoryDataSet *CreateFormulaDetailTable(QObject *owner)
{
    auto *table = new TfwMemoryDataSet(owner);
    table->setObjectName(QStringLiteral("DetalleFormula"));
    table->addFieldDef(QStringLiteral("Detalle"), FieldType::String, 100);
    table->addFieldDef(QStringLiteral("Importe"), FieldType::BCD);
    table->addFieldDef(QStringLiteral("Cuenta"), FieldType::String, 12);
    table->addFieldDef(QStringLiteral("Ejercicio"), FieldType::Integer);
    table->addFieldDef(QStringLiteral("Centro"), FieldType::String, 12);
    table->addFieldDef(QStringLiteral("Proyecto"), FieldType::String, 12);
    table->addFieldDef(QStringLiteral("ImputarIndirectos"), FieldType::Boolean);
    table->CreateTable();
    table->FieldByName(QStringLiteral("Importe"))->setDisplayFormat(QStringLiteral("#,##0.00"));
    return table;
}

// Stores each row as a plain list of values in field order, without names, so the reader needs a
// table with the same columns in the same order.
QVariant FormulaDetailKey(const TfwMemoryDataSet &table, const QString &empresas, const QString &meses)
{
    // Reading the rows moves the cursor, which a const table does not allow. The table is left on
    // its first row and not where it was before.
    auto &rows = const_cast<TfwMemoryDataSet &>(table);
    QVariantList filas;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        QVariantList values;
        for (int i = 0; i < rows.FieldCount(); ++i)
            values << rows.Fields().at(i)->Value();
        filas << QVariant(values);
    }
    rows.First();
    return QVariantMap {
        {QStringLiteral("Filas"), filas}, {QStringLiteral("Empresas"), empresas}, {QStringLiteral("Meses"), meses}};
}

// A key of another type gives a default-built result, so callers need no separate check before
// filling a table.
TLDGFormulaDetailKey ReadFormulaDetailKey(const QVariant &key)
{
    TLDGFormulaDetailKey read;
    if (key.typeId() != QMetaType::QVariantMap)
        return read;
    const QVariantMap map = key.toMap();
    read.Filas = map.value(QStringLiteral("Filas")).toList();
    read.Empresas = map.value(QStringLiteral("Empresas")).toString();
    read.Meses = map.value(QStringLiteral("Meses")).toString();
    return read;
}

// Adds to the rows the table already has. When a row's length differs from the column count,
// surplus values are ignored and columns without a value are left unset.
void FillFormulaDetailTable(TfwMemoryDataSet &table, const TLDGFormulaDetailKey &key)
{
    for (const QVariant &row : key.Filas) {
        const QVariantList values = row.toList();
        table.Append();
        for (int i = 0; i < table.FieldCount() && i < values.size(); ++i)
            table.Fields().at(i)->setValue(values.at(i));
        table.Post();
    }
    table.First();
}

// The consolidation check comes first, so with several companies the user gets that message even
// on a row without an account.
void CheckFormulaDetailRow(const QString &empresas, const QString &cuenta)
{
    if (!empresas.trimmed().isEmpty())
        RaiseStop(QStringLiteral("No es psoible ver el Detalle cuando se consolidan empresas"));
    if (cuenta.trimmed().isEmpty())
        RaiseStop(QStringLiteral("Seleccione una linea con cuenta para ver el Detalle"));
}

QVariant SingleBalanceKey(const TLDGSingleBalanceKey &key)
{
    return QVariantMap {{QStringLiteral("Cuenta"), key.Cuenta}, {QStringLiteral("Ejercicio"), key.Ejercicio},
        {QStringLiteral("Mes"), key.Mes}, {QStringLiteral("Centro"), key.Centro},
        {QStringLiteral("ImputarIndirectos"), key.ImputarIndirectos}};
}

// The presence of Cuenta tells this key from other maps. On false the output is untouched; on
// true, entries missing from the map come back empty, 0 or false.
bool ReadSingleBalanceKey(const QVariant &key, TLDGSingleBalanceKey &out)
{
    if (key.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap map = key.toMap();
    if (!map.contains(QStringLiteral("Cuenta")))
        return false;
    out.Cuenta = map.value(QStringLiteral("Cuenta")).toString();
    out.Ejercicio = map.value(QStringLiteral("Ejercicio")).toInt();
    out.Mes = map.value(QStringLiteral("Mes")).toString();
    out.Centro = map.value(QStringLiteral("Centro")).toString();
    out.ImputarIndirectos = map.value(QStringLiteral("ImputarIndirectos")).toBool();
    return true;
}

} // namespace talvo
