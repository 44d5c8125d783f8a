/*
 * Answers the ledger's questions about accounts, fiscal years, entries and balances with SQL, and
 * carries out a few bulk changes to the chart of accounts. The classes derived from
 * TLDGQueryObject hand it their statement, which it prepares once in its constructor; a call then
 * sets the parameters, runs the query and reads the result by column position. Those constructed
 * with company 0 receive the company with the call instead. RegenerateLedgerBalanceViews recreates
 * the summary views that the balance queries read. TLDGSaldoActualCuentas differs in that it
 * copies the balances into memory on Load and serves look-ups and iteration from there.
 */
#include "accounting/qmLDG.h"

#include <QDateTime>
#include <QVariant>
#include <algorithm>

#include "accounting/LedgerQueries.h"
#include "accounting/dmLDG.h"
#include "accounting/dmLDGCentros.h"
#include "accounting/kvLDGIntercambioCuentas.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/sql/SqlLiteral.h"
#include "shell/core/AccountCodes.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/ViewRegeneration.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/sql/SqlDataSet.h"

namespace talvo {

using ledger::OpenOrRequery;
using ledger::QueryConnection;

namespace {

// Midnight of the day, so the value compares equal to a date column stored without a time of day.
QDateTime dayStart(const QDate &date)
{
    return QDateTime(date, QTime(0, 0));
}

// The two sums of the first row of an open balance statement.
void readTotals(TfwQuery &query, TDebeHaber &totales)
{
    // With no row the totals are left untouched, which is why the callers reset them first. The
    // statement must select the debit sum first and the credit sum second.
    if (query.IsEmpty())
        return;
    totales.Debe = query.Fields().at(0)->AsCurrency();
    totales.Haber = query.Fields().at(1)->AsCurrency();
}

// Shows a status text for the lifetime of the object. The destructor clears it on every way out,
// including an exception, and copying is barred because a copy's destructor would clear the text
// too early.
class StatusText final {
public:
    explicit StatusText(const QString &text) { ShowRegenerationStatus(text); }
    ~StatusText() { ShowRegenerationStatus(QString()); }
    StatusText(const StatusText &) = delete;
    StatusText &operator=(const StatusText &) = delete;
};

// The roll-up of the summary to every account prefix of one to six
// characters: the levels' own summary, then the sub-accounts' rows, where a
// code of six characters or fewer leaves out its own row when it only
// repeats its level's row.
QString accountBalancesViewSql()
{
    return QStringLiteral(
        "CREATE VIEW LDGCuentasSaldos AS SELECT Empresa, Ejercicio, Estado, Cuenta, Centro, Proyecto, Mes, Debe, "
        "Haber FROM LDGCuentasSaldosNiveles UNION ALL SELECT S.Empresa, S.Ejercicio, S.Estado, S.Cuenta, S.Centro, "
        "S.Proyecto, S.Mes, S.Debe, S.Haber FROM LDGSubcuentasSaldos S WITH (NOEXPAND) WHERE LEN(S.Cuenta) > 6 OR "
        "NOT EXISTS (SELECT 1 FROM LDGCuentasSaldosNiveles N WHERE N.Empresa = S.Empresa AND N.Ejercicio = "
        "S.Ejercicio AND N.Estado = S.Estado AND N.Cuenta = S.Cuenta AND (N.Centro = S.Centro OR (N.Centro IS NULL "
        "AND S.Centro IS NULL)) AND (N.Proyecto = S.Proyecto OR (N.Proyecto IS NULL AND S.Proyecto IS NULL)) AND "
        "N.Mes = S.Mes AND N.Debe = S.Debe AND N.Haber = S.Haber)");
}

} // namespace

// ---- TLDGQueryObject

TLDGQueryObject::TLDGQueryObject(QObject *owner, TfwConnection *connection, int company, const QString &sql)
    : QObject(owner)
    , m_company(company)
{
    m_connection = QueryConnection(this, connection);
    // The query is a child of this object, so Qt deletes it together with it.
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(m_connection);
    m_query->SetSQLText(sql);
    m_query->Prepare();
}

void TLDGQueryObject::SetCompanyParam()
{
    // FindParam lets a statement do without this parameter. Objects built with company 0 must not
    // rely on this method: it would write that 0 into PARAM_EMPRESA.
    if (dataset::SqlParameter *p = m_query->FindParam(QStringLiteral("PARAM_EMPRESA")))
        p->setValue(m_company);
}

void TLDGQueryObject::Run()
{
    OpenOrRequery(*m_query);
}

QVariant TLDGQueryObject::FirstValue() const
{
    // No row and a NULL in the first column both give an invalid QVariant. Callers need this
    // because Max and Min over no rows still return one row, holding NULL. The query stays open
    // afterwards.
    if (m_query->IsEmpty())
        return QVariant();
    const dataset::Field *f = m_query->Fields().at(0);
    return f->IsNull() ? QVariant() : f->Value();
}

// ---- TLDGBuscarEjercicio

TLDGBuscarEjercicio::TLDGBuscarEjercicio(QObject *owner, TfwConnection *connection, int company)
    : TLDGQueryObject(owner, connection, company,
        QStringLiteral("SELECT Ejercicio FROM LDGEjercicios WHERE Empresa = :PARAM_EMPRESA"
                       " AND FechaApertura <= :PARAM_FECHA1 AND FechaCierre >= :PARAM_FECHA2"))
{
}

// Finds the fiscal year whose opening and closing dates enclose the given date, both ends
// included. When there is none the result is 0, or an error is raised if raiseIfNone is set.
qint16 TLDGBuscarEjercicio::Execute(bool raiseIfNone, const QDate &fecha)
{
    SetCompanyParam();
    // The statement names the date twice, so both parameters need the same value.
    m_query->ParamByName(QStringLiteral("PARAM_FECHA1"))->setValue(dayStart(fecha));
    m_query->ParamByName(QStringLiteral("PARAM_FECHA2"))->setValue(dayStart(fecha));
    Run();
    const QVariant year = FirstValue();
    if (year.isNull()) {
        if (raiseIfNone)
            RaiseNoFiscalYearForDate(fecha);
        return 0;
    }
    return qint16(year.toInt());
}

// ---- the chart of accounts

namespace {

void setParam(TfwQuery *query, const char *name, const QVariant &value)
{
    // The parameter is used without a check, so the name has to exist in the statement exactly as
    // spelled there, including variants such as PARA_ and PARAN_.
    query->ParamByName(QString::fromLatin1(name))->setValue(value);
}

// Runs a query returning one number, reads it (NULL: 0) and closes it.
qint64 singleNumber(TfwQuery *query)
{
    OpenOrRequery(*query);
    const dataset::Field *f = query->IsEmpty() ? nullptr : query->Fields().at(0);
    // Must be read before Close, as the field belongs to the open query. Max over no rows yields
    // NULL and so 0, which callers cannot tell from a stored 0.
    const qint64 n = !f || f->IsNull() ? 0 : f->Value().toLongLong();
    query->Close();
    return n;
}

// The tail shared by the look-ups of one account. It starts with a blank because it is appended
// directly to a column list.
const QString kAccountByCode
    = QStringLiteral(" FROM LDGCuentas WHERE Empresa = :PARAM_EMPRESA AND Cuenta = :PARAM_CUENTA");

} // namespace

TLDGExisteCuenta::TLDGExisteCuenta(QObject *owner, TfwConnection *connection, int company)
    : TLDGQueryObject(owner, connection, company, QStringLiteral("SELECT Titulo") + kAccountByCode)
{
}

bool TLDGExisteCuenta::Execute(const QString &cuenta, QString &titulo)
{
    // Cleared before any return, so the caller never keeps the title of a previous account.
    titulo.clear();
    if (cuenta.trimmed().isEmpty())
        return false;
    SetCompanyParam();
    setParam(m_query, "PARAM_CUENTA", cuenta);
    Run();
    if (m_query->IsEmpty())
        return false;
    // The row alone decides existence: an account with an empty title still returns true.
    titulo = m_query->Fields().at(0)->AsString();
    return true;
}

TLDGGetNombreCuenta::TLDGGetNombreCuenta(QObject *owner, TfwConnection *connection, int company)
    : TLDGQueryObject(owner, connection, company, QStringLiteral("SELECT Titulo, NombreComercial") + kAccountByCode)
{
}

void TLDGGetNombreCuenta::Execute(const QString &cuenta, QString &nombre)
{
    // A blank or unknown account leaves the name empty, with no other signal to the caller.
    nombre.clear();
    if (cuenta.trimmed().isEmpty())
        return;
    SetCompanyParam();
    setParam(m_query, "PARAM_CUENTA", cuenta);
    Run();
    if (!m_query->IsEmpty())
        nombre = AccountDisplayName(m_query->Fields().at(0)->AsString(), m_query->Fields().at(1)->AsString());
}

// The length condition keeps the comparison among codes of equal length, where text order and
// numeric order agree. The bound itself is excluded by "<".
TLDGBuscarCuentaLibreSiguiente::TLDGBuscarCuentaLibreSiguiente(QObject *owner, TfwConnection *connection, int company)
    : TLDGQueryObject(owner, connection, company,
        QStringLiteral("SELECT Max(Cuenta) FROM LDGCuentas WHERE Empresa = :PARAM_EMPRESA AND Cuenta < :PARAM_CUENTA"
                       " AND LEN(Cuenta) = :PARAM_LEN"))
{
}

void TLDGBuscarCuentaLibreSiguiente::Execute(const QString &cuentaIn, QString &libre)
{
    libre.clear();
    QString cuenta = cuentaIn.trimmed();
    if (cuenta.isEmpty())
        return;
    const TAccountParameters p = AccountParameters();
    // A sub-account is replaced by its parent, so asking from any sibling gives the same answer as
    // asking from the parent.
    if (IsSubaccountCode(cuenta, p))
        cuenta = ParentAccountCode(cuenta, p);
    const int k = SubaccountCodeDigits(p.subaccountLength, p.levels);
    // True when the children of this account are sub-accounts, which have a fixed length;
    // otherwise a child is the code plus one more digit.
    const bool underSubaccounts = AccountLevel(cuenta, p) == p.levels - 1;
    // The search looks below this code. For account 4300 with k = 5 the text expanded is
    // "4300.9990", so codes from there upwards do not count as the highest. For account 43, whose
    // children have three digits, the bound is "439".
    const QString bound = underSubaccounts
        ? ExpandAccountCode(cuenta + u'.' + QString(k - 2, u'9') + u'0', p.subaccountLength)
        : cuenta + u'9';
    SetCompanyParam();
    setParam(m_query, "PARAM_CUENTA", bound);
    // Taken from the bound and not from the account, because the codes searched for are the
    // children.
    setParam(m_query, "PARAM_LEN", int(bound.size()));
    Run();
    const QVariant highest = FirstValue();
    const QString found = highest.isNull() ? QString() : highest.toString().trimmed();
    if (underSubaccounts) {
        // Starts from the first sub-account, whose digits after the dot are k - 1 zeros, and keeps
        // it when the account has no sub-accounts yet. The prefix test is needed because the query
        // takes the highest code below the bound, which may belong to an earlier account. With
        // 43000017 found, the answer is 43000018.
        libre = ExpandAccountCode(cuenta + u'.' + QString(k - 2, u'0') + u'0', p.subaccountLength);
        if (found.startsWith(cuenta) && IsSubaccountCode(found, p))
            libre = QString::number(found.toLongLong() + 1);
    } else {
        // With 435 as the highest three-digit code below 439, the answer is 436.
        libre = QString::number(found.toLongLong() + 1);
    }
}

TLDGBuscarCuentaSiguiente::TLDGBuscarCuentaSiguiente(QObject *owner, TfwConnection *connection, int company)
    : TLDGQueryObject(owner, connection, company,
        QStringLiteral("SELECT Min(Cuenta) FROM LDGCuentas WHERE Empresa = :PARAM_EMPRESA AND Cuenta > :PARAM_CUENTA"))
{
}

// Next means next in text order, so 430 comes after 43 and before 44. After the last account the
// result is empty.
void TLDGBuscarCuentaSiguiente::Execute(const QString &cuenta, QString &siguiente)
{
    SetCompanyParam();
    setParam(m_query, "PARAM_CUENTA", cuenta);
    Run();
    const QVariant next = FirstValue();
    siguiente = next.isNull() ? QString() : next.toString();
}

TLDGGruposContables::TLDGGruposContables(QObject *owner, TfwConnection *connection, int company)
    : TLDGQueryObject(owner, connection, company,
        QStringLiteral("SELECT Cuenta, Titulo FROM LDGCuentas WHERE Empresa = :PARAM_EMPRESA"
                       " AND LEN(Cuenta) < :PARAM_LEN_CUENTA ORDER BY Cuenta"))
{
}

// The length limit is strict: with five levels the list holds codes of one to four characters and
// no sub-accounts. The returned query stays open and belongs to this object, so the caller must
// not delete it, and another call runs it again under the caller's hands.
TfwQuery *TLDGGruposContables::Open()
{
    SetCompanyParam();
    setParam(m_query, "PARAM_LEN_CUENTA", AccountParameters().levels);
    Run();
    return m_query;
}

TLDGVerificarCuenta::TLDGVerificarCuenta(QObject *owner, TfwConnection *connection, int company)
    : TLDGQueryObject(owner, connection, company, QStringLiteral("SELECT FechaBloqueo") + kAccountByCode)
{
}

// The return value says whether the account exists; the lock is reported apart, in bloqueada. An
// unknown account therefore returns false with bloqueada false as well.
bool TLDGVerificarCuenta::Execute(const QString &cuenta, bool &bloqueada, const QDate &fecha)
{
    bloqueada = false;
    if (cuenta.trimmed().isEmpty())
        return false;
    SetCompanyParam();
    setParam(m_query, "PARAM_CUENTA", cuenta);
    Run();
    if (m_query->IsEmpty())
        return false;
    const dataset::Field *lock = m_query->Fields().at(0);
    const QDate lockDate = lock->IsNull() ? QDate() : lock->Value().toDateTime().date();
    // The account is locked up to and including the lock date: with a lock on 31 March, an entry
    // of 31 March is blocked and one of 1 April is not. A date of 30 December 1899 or earlier
    // counts as no lock.
    bloqueada = lockDate.isValid() && lockDate > QDate(1899, 12, 30) && lockDate >= fecha;
    return true;
}

TLDGSaldoCartera::TLDGSaldoCartera(QObject *owner, TfwConnection *connection, int company)
    : TLDGQueryObject(owner, connection, company,
        QStringLiteral("SELECT SUM(ImportePdte) FROM Efectos WHERE Empresa = :PARAM_EMPRESA"
                       " AND Cuenta = :PARAM_CUENTA AND Cancelado = 0"))
{
}

// Adds up what is still pending on the account's bills, leaving out the cancelled ones.
Currency TLDGSaldoCartera::Execute(const QString &cuenta)
{
    SetCompanyParam();
    setParam(m_query, "PARAM_CUENTA", cuenta);
    Run();
    return m_query->IsEmpty() ? Currency() : m_query->Fields().at(0)->AsCurrency();
}

TLDGBorrarCuentasNivel::TLDGBorrarCuentasNivel(QObject *owner, TfwConnection *connection)
    : TLDGQueryObject(owner, connection, 0,
        QStringLiteral("DELETE FROM LDGCuentas WHERE EMPRESA = :PARAM_EMPRESA AND LEN(Cuenta) = :PARAM_LONG_SUBCUENTA"))
{
}

// Deletes the company's accounts with codes of exactly this length in a single statement, without
// going through TdcLDGCuentas. It uses ExecSQL and not Run because there is no result to read.
void TLDGBorrarCuentasNivel::Execute(quint8 longitud, int empresa)
{
    setParam(m_query, "PARAM_EMPRESA", empresa);
    setParam(m_query, "PARAM_LONG_SUBCUENTA", int(longitud));
    m_query->ExecSQL();
}

// Cuts each sub-account to its first characters and keeps the distinct prefixes for which no
// account of that length exists. The same length appears under three parameter names, and the
// company under two.
TLDGRegenerarCuentasNivelMayor::TLDGRegenerarCuentasNivelMayor(QObject *owner, TfwConnection *connection)
    : TLDGQueryObject(owner, connection, 0,
        QStringLiteral("SELECT DISTINCT SUBSTRING(Cuenta, 1, :PARAM_NIVEL_M1) AS CUENTA_M FROM LDGCuentas"
                       " WHERE Empresa = :PARAM_EMPRESA1 AND LEN(Cuenta) = :PARAM_LONG_SUBCUENTA"
                       " AND SUBSTRING(Cuenta, 1, :PARAM_NIVEL_M2) NOT IN (SELECT G.Cuenta FROM LDGCuentas G"
                       " WHERE G.Empresa = :PARAM_EMPRESA2 AND LEN(G.Cuenta) = :PARAM_NIVEL_M3)"
                       " ORDER BY CUENTA_M"))
{
}

// Creates the missing parent accounts of a company's sub-accounts, from the shortest code up. If
// 43000001 exists but 430 does not, the pass for length 3 adds 430. Accounts that already exist
// are left alone, so running it again adds nothing new.
void TLDGRegenerarCuentasNivelMayor::Execute(int empresa)
{
    const StatusText status(QStringLiteral("Generando cuenta de nivel superior..."));
    bool ok = false;
    // Read for the company given, which need not be the open one. A missing, unreadable or
    // non-positive value falls back to five levels.
    int levels = GetCompanyParameter(m_connection, empresa, QStringLiteral("ContableNivelesPC")).toInt(&ok);
    if (!ok || levels <= 0)
        levels = 5;
    // The length saved for that company, which may differ from the open one's.
    int subaccountLength
        = GetCompanyParameter(m_connection, empresa, QStringLiteral("ContableSubcuentasLong")).toInt(&ok);
    if (!ok || subaccountLength <= 0)
        subaccountLength = AccountParameters().subaccountLength;
    std::unique_ptr<TdcLDGCuentas> accounts(
        TfwDataComponent::Create<TdcLDGCuentas>(nullptr, QString(), m_connection, TfwContext {.Company = empresa}));
    accounts->SetGroupMode(true);
    // Lengths 1 to levels - 1 are the parent levels; the last level is the sub-accounts
    // themselves, from which the prefixes are taken.
    for (int b = 1; b < levels; ++b) {
        setParam(m_query, "PARAM_EMPRESA1", empresa);
        setParam(m_query, "PARAM_EMPRESA2", empresa);
        setParam(m_query, "PARAM_NIVEL_M1", b);
        setParam(m_query, "PARAM_NIVEL_M2", b);
        setParam(m_query, "PARAM_NIVEL_M3", b);
        setParam(m_query, "PARAM_LONG_SUBCUENTA", subaccountLength);
        Run();
        // The prefixes are copied out before anything is added, because the loop below inserts
        // into the same table the query reads.
        QStringList prefixes;
        for (m_query->First(); !m_query->Eof(); m_query->Next())
            prefixes << m_query->Fields().at(0)->AsString();
        for (const QString &prefix : prefixes) {
            accounts->OpenAndAppend();
            // Company and code are the only fields given here, so a regenerated account has no
            // title from this method.
            accounts->GetCompanyField()->setValue(empresa);
            accounts->Cuenta->setValue(prefix);
            accounts->Post();
        }
    }
    m_query->Close();
    accounts->Close();
}

TLDGAmpliarLongSubcuentas::TLDGAmpliarLongSubcuentas(QObject *owner, TfwConnection *connection)
    : TLDGQueryObject(owner, connection, 0,
        QStringLiteral("SELECT Cuenta FROM LDGCuentas WHERE EMPRESA = :PARAM_EMPRESA1"
                       " AND LEN(Cuenta) = :PARAM_LONG_SUBCUENTA ORDER BY Cuenta"))
{
}

QString TLDGAmpliarLongSubcuentas::LengthenedCode(const QString &old, int zeros)
{
    // The zeros go in after the fourth character, which keeps the four-digit parent and the final
    // digits: 43000017 with two zeros becomes 4300000017.
    return old.left(4) + QString(zeros, u'0') + old.mid(4, 10);
}

// Rewrites a company's sub-accounts to a longer code, moving their data and references, inside one
// transaction. The progress object is optional and may be null.
bool TLDGAmpliarLongSubcuentas::Execute(
    int empresa, quint16 longitudActual, quint16 longitudNueva, IAccountExchangeProgress *progress)
{
    // Both checks come before the transaction starts, so a refused length changes nothing.
    if (longitudNueva < 8 || longitudNueva > 12)
        RaiseStop(QStringLiteral("Nueva Longitud Cuenta Incorrecta: ") + QString::number(longitudNueva));
    if (longitudActual >= longitudNueva)
        RaiseStop(
            QStringLiteral("No es posible disminuir la longitud de las subcuentas una vez la empresa esta creada"));
    setParam(m_query, "PARAM_EMPRESA1", empresa);
    setParam(m_query, "PARAM_LONG_SUBCUENTA", int(longitudActual));
    TLDGIntercambioCuentas exchange(nullptr, m_connection);
    TfwTransaction transaction(*m_connection);
    Run();
    // The codes are collected and the query closed before the first change, so the new accounts
    // cannot appear in the list being processed.
    QStringList codes;
    for (m_query->First(); !m_query->Eof(); m_query->Next())
        codes << m_query->Fields().at(0)->AsString();
    m_query->Close();
    if (progress) {
        progress->Begin(int(codes.size()));
        progress->SetPhase(QStringLiteral("Cambiando Longitud Subcuentas"));
    }
    std::unique_ptr<TdcLDGCuentas> oldAccount(
        TfwDataComponent::Create<TdcLDGCuentas>(nullptr, QString(), m_connection, TfwContext {.Company = empresa}));
    std::unique_ptr<TdcLDGCuentas> newAccount(
        TfwDataComponent::Create<TdcLDGCuentas>(nullptr, QString(), m_connection, TfwContext {.Company = empresa}));
    oldAccount->SetGroupMode(true);
    newAccount->SetGroupMode(true);
    const int zeros = longitudNueva - longitudActual;
    for (const QString &old : codes) {
        const QString lengthened = LengthenedCode(old, zeros);
        if (progress)
            progress->SetTask(old + QStringLiteral(" --> ") + lengthened);
        // The order within a code matters: the new account is posted first so that the exchange
        // has a target, then the references move, and the old account is deleted last, once its
        // references have been moved.
        oldAccount->SelectByPKInCompanyOrRaise(empresa, old);
        newAccount->OpenAndAppend();
        CopyRecordFields(oldAccount->DataSet(), newAccount->DataSet(), QStringLiteral("Cuenta;FechaCreacion"), true);
        // Company and code are set after the copy, so they prevail over whatever the copy brought.
        newAccount->GetCompanyField()->setValue(empresa);
        newAccount->Cuenta->setValue(lengthened);
        newAccount->Post();
        exchange.Exchange(old, lengthened, empresa, TAccountCheck::Skip);
        oldAccount->Delete();
        if (progress)
            progress->Step();
    }
    // Reached only when every code has been converted; an exception in the loop leaves the
    // transaction without its commit.
    transaction.Commit();
    return true;
}

TLDGActivarAnalitica::TLDGActivarAnalitica(QObject *owner, TfwConnection *connection, int company)
    : TLDGQueryObject(owner, connection, company,
        QStringLiteral("UPDATE LDGAsientosLin SET Centro = :PARAN_CENTRO WHERE Empresa = :PARAM_EMPRESA"
                       " AND Centro IS NULL AND SUBSTRING(Cuenta, 1, 1) = :PARAM_GRUPO"))
{
}

// Gives a default cost centre to the entry lines that have none, for the account groups listed.
// Lines that already have a centre are not touched, so a second run affects only lines left or
// added without one.
void TLDGActivarAnalitica::Execute(const QString &grupos, const TfwAskText &askText)
{
    if (grupos.trimmed().isEmpty())
        RaiseStop(QStringLiteral("No ha asignado ningún grupo contable como analitico."));
    std::unique_ptr<TdcLDGCentros> centres(
        TfwDataComponent::Create<TdcLDGCentros>(nullptr, QString(), m_connection, TfwContext {.Company = m_company}));
    // The proposal is the code of a centre of type 0 when one is found, and 001 otherwise.
    QString centre = QStringLiteral("001");
    if (centres->SelectWhere(QStringLiteral("Tipo"), 0, QStringLiteral("Codigo"), 0, QStringLiteral("=")))
        centre = centres->Codigo->AsString();
    const std::optional<QString> given = AskText(askText,
        {.Caption = QStringLiteral("Analítica"),
            .Prompt = QStringLiteral("Centro por defecto para las cuentas analiticas"),
            .Value = centre});
    // Both a cancelled question and a blank answer end the operation before anything is written.
    if (!given)
        return;
    centre = given->trimmed();
    if (centre.isEmpty())
        return;
    // The centre must exist before the lines refer to it, so an unknown code typed by the user is
    // created as a centre of type 0.
    if (!centres->SelectByPK(centre)) {
        centres->OpenAndAppend();
        centres->Codigo->setValue(centre);
        centres->Descripcion->setValue(QString(QStringLiteral("CENTRO ") + centre));
        centres->Tipo->setAsInteger(0);
        centres->Post();
    }
    // The list is separated by semicolons, and "6;7" runs the update twice. The statement compares
    // a group with the first character of the account, so an item longer than one character
    // matches nothing.
    for (const QString &group : grupos.split(u';', Qt::SkipEmptyParts)) {
        SetCompanyParam();
        setParam(m_query, "PARAN_CENTRO", centre);
        setParam(m_query, "PARAM_GRUPO", group.trimmed());
        m_query->ExecSQL();
    }
}

// ---- fiscal years and entries

TLDGBuscarUltimoEjercicioCreado::TLDGBuscarUltimoEjercicioCreado(QObject *owner, TfwConnection *connection, int company)
    : TLDGQueryObject(owner, connection, company,
        QStringLiteral("SELECT Max(Ejercicio) FROM LDGEjercicios WHERE Empresa = :PARAM_EMPRESA"))
{
}

// Returns 0 when the company has no fiscal year.
qint16 TLDGBuscarUltimoEjercicioCreado::Execute()
{
    SetCompanyParam();
    return qint16(singleNumber(m_query));
}

TLDGBuscarPrimerEjercicioActivo::TLDGBuscarPrimerEjercicioActivo(QObject *owner, TfwConnection *connection, int company)
    : TLDGQueryObject(owner, connection, company,
        QStringLiteral("SELECT Min(Ejercicio) FROM LDGEjercicios WHERE Empresa = :PARAM_EMPRESA AND Estado = 0"))
{
}

// The earliest year with Estado 0, the same state the current-balance queries take as open; 0 when
// there is none.
qint16 TLDGBuscarPrimerEjercicioActivo::Execute()
{
    SetCompanyParam();
    return qint16(singleNumber(m_query));
}

TLDGBuscarUltimoNumeroAsiento::TLDGBuscarUltimoNumeroAsiento(QObject *owner, TfwConnection *connection, int company)
    : TLDGQueryObject(owner, connection, company,
        QStringLiteral("SELECT Max(Numero) FROM LDGAsientosCab WHERE Empresa = :PARAM_EMPRESA"
                       " AND Ejercicio = :PARA_EJERCICIO"))
{
}

// Returns 0 for a year without entries.
int TLDGBuscarUltimoNumeroAsiento::Execute(qint16 ejercicio)
{
    SetCompanyParam();
    setParam(m_query, "PARA_EJERCICIO", int(ejercicio));
    return int(singleNumber(m_query));
}

// Registration numbers are counted per company, year and book. As the object is built with company
// 0, PARAM_EMPRESA has to be set explicitly before the query runs.
TLDGBuscarUltimoNumeroRegistroFactura::TLDGBuscarUltimoNumeroRegistroFactura(QObject *owner, TfwConnection *connection)
    : TLDGQueryObject(owner, connection, 0,
        QStringLiteral("SELECT Max(Numero) FROM LDGFacturasCab WHERE Empresa = :PARAM_EMPRESA"
                       " AND Ejercicio = :PARA_EJERCICIO AND Libro = :PARAM_LIBRO"))
{
}

TLDGBuscarUltimaLineaAsiento::TLDGBuscarUltimaLineaAsiento(QObject *owner, TfwConnection *connection, int company)
    : TLDGQueryObject(owner, connection, company,
        QStringLiteral("SELECT Max(Linea) FROM LDGAsientosLin WHERE Empresa = :PARAM_EMPRESA"
                       " AND Ejercicio = :PARA_EJERCICIO AND Numero = :PARA_ASIENTO"))
{
}

// Returns 0 for an entry without lines.
int TLDGBuscarUltimaLineaAsiento::Execute(qint16 ejercicio, int numero)
{
    SetCompanyParam();
    setParam(m_query, "PARA_EJERCICIO", int(ejercicio));
    setParam(m_query, "PARA_ASIENTO", numero);
    return int(singleNumber(m_query));
}

TLDGTotalesAsiento::TLDGTotalesAsiento(QObject *owner, TfwConnection *connection, int company)
    : TLDGQueryObject(owner, connection, company,
        QStringLiteral("SELECT SUM(Debe) AS Debe, Sum(Haber) AS Haber FROM LDGAsientosLin"
                       " WHERE Empresa = :PARAM_EMPRESA AND Ejercicio = :PARAM_EJERCICIO AND Numero = :PARAM_ASIENTO"))
{
}

void TLDGTotalesAsiento::Execute(qint16 ejercicio, int numero, TDebeHaber &totales)
{
    // Reset first, because readTotals writes nothing when the query has no row.
    totales = TDebeHaber();
    SetCompanyParam();
    setParam(m_query, "PARAM_EJERCICIO", int(ejercicio));
    setParam(m_query, "PARAM_ASIENTO", numero);
    Run();
    readTotals(*m_query, totales);
}

TLDGContarAsientos::TLDGContarAsientos(QObject *owner, TfwConnection *connection, int company)
    : TLDGQueryObject(owner, connection, company,
        QStringLiteral(
            "SELECT Count(*) FROM LDGAsientosCab WHERE Empresa = :PARAM_EMPRESA AND Ejercicio = :PARA_EJERCICIO"))
{
}

int TLDGContarAsientos::Execute(qint16 ejercicio)
{
    SetCompanyParam();
    setParam(m_query, "PARA_EJERCICIO", int(ejercicio));
    // Opens a closed connection itself, since this method calls Open on the query directly and
    // does not go through Run.
    if (m_connection && !m_connection->Connected())
        m_connection->Open();
    m_query->Open();
    const int n = m_query->IsEmpty() ? 0 : m_query->Fields().at(0)->Value().toInt();
    m_query->Close();
    return n;
}

// An entry counts as a draft when its state is not 1. State 1 is the one the balance queries below
// add up.
TLDGContarAsientosEnElBorradorEjercicio::TLDGContarAsientosEnElBorradorEjercicio(
    QObject *owner, TfwConnection *connection, int company)
    : TLDGQueryObject(owner, connection, company,
        QStringLiteral("SELECT Count(*) FROM LDGAsientosCab WHERE Empresa = :PARAM_EMPRESA"
                       " AND Ejercicio = :PARA_EJERCICIO AND ESTADO <> 1"))
{
}

int TLDGContarAsientosEnElBorradorEjercicio::Execute(qint16 ejercicio)
{
    SetCompanyParam();
    setParam(m_query, "PARA_EJERCICIO", int(ejercicio));
    return int(singleNumber(m_query));
}

TLDGContarAsientosEnElBorrador::TLDGContarAsientosEnElBorrador(QObject *owner, TfwConnection *connection, int company)
    : TLDGQueryObject(owner, connection, company,
        QStringLiteral("SELECT Count(*) FROM LDGAsientosCab WHERE Empresa = :PARAM_EMPRESA AND ESTADO <> 1"))
{
}

int TLDGContarAsientosEnElBorrador::Execute()
{
    SetCompanyParam();
    return int(singleNumber(m_query));
}

// Counts lines and not entries: a draft with three invoice lines counts as 3. The caller only
// tests for zero, so this makes no difference. The condition on FacturaNumero also drops entries
// without lines, whose joined columns are NULL.
TLDGVerificarAsientosEnElBorradorConRegistroFactura::TLDGVerificarAsientosEnElBorradorConRegistroFactura(
    QObject *owner, TfwConnection *connection, int company)
    : TLDGQueryObject(owner, connection, company,
        QStringLiteral("SELECT Count(*) FROM LDGAsientosCab LEFT JOIN LDGAsientosLin"
                       " ON LDGAsientosCab.Empresa = LDGAsientosLin.Empresa"
                       " AND LDGAsientosCab.Ejercicio = LDGAsientosLin.Ejercicio"
                       " AND LDGAsientosCab.Numero = LDGAsientosLin.Numero"
                       " WHERE LDGAsientosCab.Empresa = :PARAM_EMPRESA AND LDGAsientosCab.ESTADO <> 1"
                       " AND (LDGAsientosLin.FacturaNumero <> 0)"))
{
}

int TLDGVerificarAsientosEnElBorradorConRegistroFactura::Count()
{
    SetCompanyParam();
    return int(singleNumber(m_query));
}

void TLDGVerificarAsientosEnElBorradorConRegistroFactura::Execute(const TfwAsk &ask)
{
    // Counts again after each visit to the window, so the question returns until no draft with
    // invoices is left. Answering no leaves through Abort().
    while (Count() > 0) {
        if (!AskYes(ask,
                QStringLiteral("¿Pasar asientos del borrador al diario?") + QStringLiteral("\r\n\r\n")
                    + QStringLiteral("Hay asientos con registro de facturas pendientes de pasar al diario. Para poder "
                                     "poder continuar es necesario pasar estos asientos del borrador al diario. "),
                1, TfwRuleLook::Caution))
            Abort();
        OpenModuleWindow(QStringLiteral("TkvLDG522"), QVariant(), true);
    }
}

TLDGListaAsientosDeApertura::TLDGListaAsientosDeApertura(QObject *owner, TfwConnection *connection, int company)
    : TLDGListaAsientosDeApertura(owner, connection, company, 0)
{
}

// The entry type is written into the statement and not bound as a parameter. The public
// constructor passes 0 for opening entries, and TLDGListaAsientosDeCierre reuses the class with 2
// for closing entries.
TLDGListaAsientosDeApertura::TLDGListaAsientosDeApertura(
    QObject *owner, TfwConnection *connection, int company, int tipo)
    : TLDGQueryObject(owner, connection, company,
        QStringLiteral("SELECT Numero FROM LDGAsientosCab WHERE Empresa = :PARAM_EMPRESA"
                       " AND Ejercicio = :PARA_EJERCICIO AND Tipo = %1 ORDER BY LDGAsientosCab.Numero")
            .arg(tipo))
{
}

// The list is emptied first and filled in order of entry number. The return value tells whether it
// holds anything.
bool TLDGListaAsientosDeApertura::Execute(qint16 ejercicio, QStringList &list)
{
    list.clear();
    SetCompanyParam();
    setParam(m_query, "PARA_EJERCICIO", int(ejercicio));
    Run();
    for (m_query->First(); !m_query->Eof(); m_query->Next())
        list << m_query->Fields().at(0)->AsString();
    m_query->Close();
    return !list.isEmpty();
}

TLDGListaAsientosDeCierre::TLDGListaAsientosDeCierre(QObject *owner, TfwConnection *connection, int company)
    : TLDGListaAsientosDeApertura(owner, connection, company, 2)
{
}

// Count over a column skips NULL, so lines without a value in FacturaNumero are left out.
TLDGBuscarLineasVinculadasAFacturas::TLDGBuscarLineasVinculadasAFacturas(
    QObject *owner, TfwConnection *connection, int company)
    : TLDGQueryObject(owner, connection, company,
        QStringLiteral("SELECT Count(FacturaNumero) FROM LDGAsientosLin WHERE Empresa = :PARAM_EMPRESA"
                       " AND Ejercicio = :PARA_EJERCICIO AND Numero = :PARA_ASIENTO"))
{
}

int TLDGBuscarLineasVinculadasAFacturas::Execute(qint16 ejercicio, int numero)
{
    SetCompanyParam();
    setParam(m_query, "PARA_EJERCICIO", int(ejercicio));
    setParam(m_query, "PARA_ASIENTO", numero);
    return int(singleNumber(m_query));
}

TLDGListaSaldoActualSubcuentas::TLDGListaSaldoActualSubcuentas(QObject *owner, TfwConnection *connection, int company)
    : TLDGListaSaldoActualSubcuentas(owner, connection, company, false)
{
}

// The base constructor receives an empty statement here, because the real text depends on the
// levels and prefix given to Open.
TLDGListaSaldoActualSubcuentas::TLDGListaSaldoActualSubcuentas(
    QObject *owner, TfwConnection *connection, int company, bool perCentre)
    : TLDGQueryObject(owner, connection, company, QString())
    , m_perCentre(perCentre)
{
}

// Builds and runs the list of balances of one fiscal year, counting entries of state 1. The level
// filter is placed between parentheses unconditionally, so niveles has to produce a condition. The
// returned query belongs to this object and is replaced by the next call.
TfwQuery *TLDGListaSaldoActualSubcuentas::Open(qint16 ejercicio, const QString &niveles, const QString &prefijo)
{
    m_query->Close();
    // The same column list serves SELECT, GROUP BY and ORDER BY, which keeps them consistent. With
    // centres the sums move one position to the right, so reading them by index depends on this
    // flag.
    const QString columns = m_perCentre ? QStringLiteral("LDGCuentasSaldos.Cuenta, LDGCuentasSaldos.Centro")
                                        : QStringLiteral("LDGCuentasSaldos.Cuenta");
    QString sql = QStringLiteral("SELECT ") + columns
        + QStringLiteral(", Sum(Debe) AS DEBE, Sum(Haber) AS HABER, Sum(Debe)-Sum(Haber) AS SALDO FROM "
                         "LDGCuentasSaldos WHERE LDGCuentasSaldos.Empresa = %1 AND LDGCuentasSaldos.Ejercicio = %2"
                         " AND LDGCuentasSaldos.Estado = 1 AND ( ")
              .arg(m_company)
              .arg(int(ejercicio))
        + AccountLevelsFilter(niveles, QStringLiteral("LDGCuentasSaldos")) + QStringLiteral(" )");
    const QString prefix = prefijo.trimmed();
    // The prefix length is taken from the text itself: "43" compares the first two characters of
    // the code with '43'. The value goes through quotedString because it becomes part of the SQL
    // text.
    if (!prefix.isEmpty())
        sql += QStringLiteral(" AND (SUBSTRING(LDGCuentasSaldos.Cuenta, 1, %1) = ").arg(prefix.size())
            + sql::quotedString(prefix) + u')';
    sql += QStringLiteral(" GROUP BY ") + columns + QStringLiteral(" ORDER BY ") + columns;
    m_query->SetSQLText(sql);
    m_query->Prepare();
    Run();
    return m_query;
}

TLDGListaSaldoActualSubcuentasCentros::TLDGListaSaldoActualSubcuentasCentros(
    QObject *owner, TfwConnection *connection, int company)
    : TLDGListaSaldoActualSubcuentas(owner, connection, company, true)
{
}

// ---- balances

void RegenerateLedgerBalanceViews(TfwConnection &connection)
{
    // Recreates both balance views in dependency order: the sub-account view with its index and
    // contents first, then the levels, and last the view that joins the two. Drops and creations
    // share one transaction, so the views are replaced together.
    const StatusText status(QStringLiteral("Regenerando Saldos..."));
    TfwDBCommand command;
    command.SetDBConnection(&connection);
    command.SetCommandTimeout(0);
    const auto run = [&command](const QString &sql) {
        command.SetCommandText(sql);
        command.Execute();
    };
    // Used for the DROP statements only; a failing CREATE or rebuild must stop the regeneration
    // and does so through run.
    const auto runIgnoringErrors = [&run](const QString &sql) {
        try {
            run(sql);
        } catch (const std::exception &) {
            // The view may not exist yet.
        }
    };
    TfwTransaction transaction(connection);
    // SQL Server requires this setting when an indexed view is created.
    run(QStringLiteral("SET QUOTED_IDENTIFIER ON"));
    runIgnoringErrors(QStringLiteral("DROP VIEW LDGSubcuentasSaldos"));
    // SCHEMABINDING, the two-part dbo names and count_big(*) are conditions SQL Server sets for
    // indexing a grouped view. Removing the Apuntes column as unused would make the index below
    // fail.
    run(QStringLiteral("CREATE VIEW LDGSubcuentasSaldos (Empresa, Ejercicio, Estado, Cuenta, Centro, Proyecto, Mes, "
                       "Debe, Haber, Apuntes) WITH SCHEMABINDING AS SELECT L.Empresa, L.Ejercicio, C.Estado, "
                       "L.Cuenta, L.Centro, L.Proyecto, C.Mes, Sum(L.Debe), Sum(L.Haber), count_big(*) "
                       "FROM dbo.LDGAsientosLin L INNER JOIN dbo.LDGAsientosCab C ON L.Empresa = C.Empresa "
                       "AND L.Ejercicio = C.Ejercicio AND L.Numero = C.Numero "
                       "GROUP BY L.Empresa, L.Ejercicio, C.Estado, L.Cuenta, L.Centro, L.Proyecto, C.Mes"));
    // The key is the full list of grouping columns, which is what makes each row unique.
    run(QStringLiteral("CREATE UNIQUE CLUSTERED INDEX LDGSubcuentasSaldos_INDEX ON LDGSubcuentasSaldos "
                       "(Empresa, Ejercicio, Estado, Cuenta, Centro, Proyecto, Mes)"));
    // Here the view is a summary table the statements above leave alone:
    // it is rebuilt from its definition.
    run(QStringLiteral("EXEC talvo_summary_rebuild ") + sql::quotedString(QStringLiteral("LDGSubcuentasSaldos")));
    // The levels follow the sub-accounts' rows as they are rewritten; their
    // own rebuild mends a level that had drifted by itself.
    run(QStringLiteral("EXEC talvo_summary_rebuild ") + sql::quotedString(QStringLiteral("LDGCuentasSaldosNiveles")));
    // Recreated last because its definition reads the two summaries handled above.
    runIgnoringErrors(QStringLiteral("DROP VIEW LDGCuentasSaldos"));
    run(accountBalancesViewSql());
    transaction.Commit();
}

// Adds up every open fiscal year of the company (E.Estado = 0), not just the latest, and takes
// entries of state 1 only. NOEXPAND makes SQL Server read the view's own index instead of the
// entry tables.
TLDGSaldoActualSubCuenta::TLDGSaldoActualSubCuenta(QObject *owner, TfwConnection *connection)
    : TLDGQueryObject(owner, connection, 0,
        QStringLiteral("SELECT Sum(S.DEBE) AS DEBE, Sum(S.HABER) AS HABER FROM LDGSubcuentasSaldos S WITH (NOEXPAND) "
                       "INNER JOIN LDGEjercicios E ON S.Empresa = E.Empresa AND S.Ejercicio = E.Ejercicio "
                       "WHERE S.Empresa = :PARAM_EMPRESA AND E.Estado = 0 AND S.Estado = 1 "
                       "AND S.Cuenta = :PARAM_CUENTA"))
{
}

void TLDGSaldoActualSubCuenta::Execute(int empresa, const QString &cuenta, TDebeHaber &totales)
{
    totales = TDebeHaber();
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(empresa);
    m_query->ParamByName(QStringLiteral("PARAM_CUENTA"))->setValue(cuenta);
    Run();
    readTotals(*m_query, totales);
}

// Unlike the current balance, this one takes a single year whatever its state. Both months are
// included: 1 and 3 cover the first quarter, and equal values give one month.
TLDGSaldoSubCuenta::TLDGSaldoSubCuenta(QObject *owner, TfwConnection *connection)
    : TLDGQueryObject(owner, connection, 0,
        QStringLiteral("SELECT Sum(S.DEBE) AS DEBE, Sum(S.HABER) AS HABER FROM LDGSubcuentasSaldos S WITH (NOEXPAND) "
                       "WHERE S.Empresa = :PARAM_EMPRESA AND S.Estado = 1 AND S.Ejercicio = :PARAM_EJERCICIO "
                       "AND S.Mes >= :PARAM_DESDE_MES AND S.Mes <= :PARAM_HASTA_MES AND S.Cuenta = :PARAM_CUENTA"))
{
}

void TLDGSaldoSubCuenta::Execute(
    int empresa, const QString &cuenta, quint16 ejercicio, quint16 desdeMes, quint16 hastaMes, TDebeHaber &totales)
{
    totales = TDebeHaber();
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(empresa);
    m_query->ParamByName(QStringLiteral("PARAM_CUENTA"))->setValue(cuenta);
    m_query->ParamByName(QStringLiteral("PARAM_EJERCICIO"))->setValue(int(ejercicio));
    m_query->ParamByName(QStringLiteral("PARAM_DESDE_MES"))->setValue(int(desdeMes));
    m_query->ParamByName(QStringLiteral("PARAM_HASTA_MES"))->setValue(int(hastaMes));
    Run();
    readTotals(*m_query, totales);
}

// Not derived from TLDGQueryObject, since its statement is built anew on each Load and there is
// nothing to prepare here.
TLDGSaldoActualCuentas::TLDGSaldoActualCuentas(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    m_connection = QueryConnection(this, connection);
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(m_connection);
}

// Reads the current balances of the company's sub-accounts in one query, so that many accounts can
// then be looked up without going back to the database. Later postings are not seen until Load is
// called again.
void TLDGSaldoActualCuentas::Load(qint16 empresa, const QString &niveles, const QString &filtroCuenta)
{
    m_query->Close();
    // The old rows go before the new statement runs, so a failure leaves the object empty and at
    // Eof, not holding figures of another company.
    Unload();
    QString where = QStringLiteral("S.Empresa = %1 AND E.Estado = 0 AND S.Estado = 1").arg(int(empresa));
    const QString levels = AccountLevelsFilter(niveles, QStringLiteral("S"));
    // An empty level filter adds no condition, which avoids an empty pair of parentheses in the
    // SQL.
    if (!levels.isEmpty())
        where += QStringLiteral(" AND ( ") + levels + QStringLiteral(" )");
    if (!filtroCuenta.trimmed().isEmpty()) {
        TfwFieldFilterParser parser;
        // The field is given with its table alias, S.Cuenta, and has to reach the SQL in that
        // form.
        parser.SetUseFieldNameAsIs(true);
        if (parser.Parse(filtroCuenta, QStringLiteral("S.Cuenta"), FilterFieldType::String, QString(), true)
            && !parser.SQLText().isEmpty())
            where += QStringLiteral(" AND ( ") + parser.SQLText() + QStringLiteral(" )");
    }
    m_query->SetSQLText(
        QStringLiteral("SELECT S.Cuenta, Sum(DEBE) AS DEBE, Sum(HABER) AS HABER FROM LDGSubcuentasSaldos S WITH "
                       "(NOEXPAND) JOIN LDGEjercicios E ON (S.Empresa = E.Empresa AND S.Ejercicio "
                       "= E.Ejercicio) WHERE ( ")
        + where + QStringLiteral(" ) GROUP BY S.Cuenta ORDER BY S.Cuenta"));
    OpenOrRequery(*m_query);
    for (m_query->First(); !m_query->Eof(); m_query->Next())
        m_rows.push_back({m_query->Fields().at(0)->AsString(), m_query->Fields().at(1)->AsCurrency(),
            m_query->Fields().at(2)->AsCurrency()});
    // The statement orders by the database's collation; the look-ups go by
    // exact code.
    std::sort(m_rows.begin(), m_rows.end(), [](const Row &a, const Row &b) { return a.cuenta < b.cuenta; });
    m_loaded = true;
    // Must follow the sort, as it takes the amounts of whichever row is then at position 0.
    First();
    m_query->Close();
}

QString TLDGSaldoActualCuentas::LastSQL() const
{
    // The text set by the last Load remains available although the query is closed.
    return m_query->SQL().Text();
}

void TLDGSaldoActualCuentas::Unload()
{
    m_query->Close();
    m_rows.clear();
    m_loaded = false;
    m_pos = 0;
    m_debe = Currency();
    m_haber = Currency();
}

// Copies the amounts of the current row, or zeros past the end. Each method that moves the
// position has to call it, or the amounts would belong to another row.
void TLDGSaldoActualCuentas::takeCurrent()
{
    m_debe = Currency();
    m_haber = Currency();
    if (m_pos < m_rows.size()) {
        m_debe = m_rows[m_pos].debe;
        m_haber = m_rows[m_pos].haber;
    }
}

// Finds an account by exact code with a binary search, which relies on the order set in Load. When
// the account is missing the amounts become zero but the position does not move, so Cuenta() still
// names the earlier row.
bool TLDGSaldoActualCuentas::Locate(const QString &cuenta)
{
    m_debe = Currency();
    m_haber = Currency();
    const auto it = std::lower_bound(
        m_rows.begin(), m_rows.end(), cuenta, [](const Row &row, const QString &code) { return row.cuenta < code; });
    // lower_bound stops at the first code not below the one sought, which may be a different
    // account: seeking 43000002 among 43000001 and 43000005 stops at the latter. Hence the
    // comparison.
    if (it == m_rows.end() || it->cuenta != cuenta)
        return false;
    m_pos = size_t(it - m_rows.begin());
    takeCurrent();
    return true;
}

void TLDGSaldoActualCuentas::First()
{
    m_pos = 0;
    takeCurrent();
}

void TLDGSaldoActualCuentas::Next()
{
    // The position stops one past the last row, so further calls at the end are harmless and keep
    // the amounts at zero.
    if (m_pos < m_rows.size())
        ++m_pos;
    takeCurrent();
}

bool TLDGSaldoActualCuentas::Eof() const
{
    // Also true before the first Load and after Unload, so a loop over the rows does nothing then.
    return !m_loaded || m_pos >= m_rows.size();
}

QString TLDGSaldoActualCuentas::Cuenta() const
{
    // Empty past the last row, and so also when nothing is loaded.
    return m_pos < m_rows.size() ? m_rows[m_pos].cuenta : QString();
}

} // namespace talvo
