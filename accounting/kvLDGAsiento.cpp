/*
 * Posts an accounting entry held in memory: brings its accounts up to date, writes the header and
 * lines, and writes an invoice register record for a line that carries VAT. Write runs those steps
 * in one transaction and passes the year and number between them through the result structure.
 * When late numbers are in use, entries and sales registers get negative provisional numbers, and
 * Renumber must later turn them into final ones from the year's counters. The file also chooses
 * the company an invoice series is posted into and copies a customer's or supplier's data to its
 * account outside a posting.
 */
#include "accounting/kvLDGAsiento.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>

#include <QRandomGenerator>
#include <QSqlQuery>

#include "accounting/AccountingServices.h"
#include "accounting/dmLDG.h"
#include "accounting/dmLDGAsientos.h"
#include "accounting/dmLDGFacturas.h"
#include "accounting/kvDiagnosisAsiento.h"
#include "accounting/qmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwException.h"
#include "framework/util/fwUtilsDates.h"
#include "masterdata/CounterLock.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/AccountCodes.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

// The text columns of an account that follow the customer's or supplier's
// record, with the field of the account item each one takes.
using TAccountText = std::pair<TfwStringField * TdcLDGCuentas::*, QString TAsientoCuenta::*>;
const std::array<TAccountText, 16> &accountTexts()
{
    // Comparison and copying both walk this table, so a column added here is compared and copied
    // alike. The array size must grow with it; a size larger than the list would leave null member
    // pointers that the loops would then follow.
    static const std::array<TAccountText, 16> texts {{
        {&TdcLDGCuentas::Titulo, &TAsientoCuenta::Titulo},
        {&TdcLDGCuentas::NombreComercial, &TAsientoCuenta::NombreComercial},
        {&TdcLDGCuentas::Responsable, &TAsientoCuenta::Responsable},
        {&TdcLDGCuentas::NIF, &TAsientoCuenta::NIF},
        {&TdcLDGCuentas::DirFiscal1, &TAsientoCuenta::DirFiscal1},
        {&TdcLDGCuentas::DirFiscal2, &TAsientoCuenta::DirFiscal2},
        {&TdcLDGCuentas::Poblacion, &TAsientoCuenta::Poblacion},
        {&TdcLDGCuentas::CPostal, &TAsientoCuenta::CPostal},
        {&TdcLDGCuentas::Estado, &TAsientoCuenta::Estado},
        {&TdcLDGCuentas::Pais, &TAsientoCuenta::Pais},
        {&TdcLDGCuentas::DireccionPostal, &TAsientoCuenta::DireccionPostal},
        {&TdcLDGCuentas::Telefono1, &TAsientoCuenta::Telefono1},
        {&TdcLDGCuentas::Telefono2, &TAsientoCuenta::Telefono2},
        {&TdcLDGCuentas::Telefono3, &TAsientoCuenta::Telefono3},
        {&TdcLDGCuentas::Fax, &TAsientoCuenta::Fax},
        {&TdcLDGCuentas::EMail1, &TAsientoCuenta::EMail1},
    }};
    return texts;
}

// Accented letters match their capitals, as the account's texts are typed.
bool sameText(const QString &a, const QString &b)
{
    // "García" equals "GARCÍA" but not "GARCIA", and a null string equals an empty one. A change
    // of case alone therefore does not count as a difference and causes no rewrite.
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// Compared as text, so a column that reads as empty text differs from 0, which a comparison of
// integers could hide.
bool sameNumber(const dataset::Field *column, int value)
{
    return sameText(column->AsString(), QString::number(value));
}

// Stops at the first differing text; the callers use the answer to avoid editing a row that
// already holds the same data.
bool accountTextsDiffer(const TdcLDGCuentas &row, const TAsientoCuenta &item)
{
    // A text longer than its column is stored cut (Field::FitText): the
    // stored row is compared with the text as it would be stored.
    for (const auto &[column, field] : accountTexts()) {
        // Without the fitting, a 60 character title in a 50 character column would differ at each
        // posting and the account would be rewritten each time.
        if (!sameText((row.*column)->AsString(), (row.*column)->FitText(item.*field)))
            return true;
    }
    return false;
}

// The columns an edited or new account receives from the item in both the
// writer and the synchronisation.
void copyAccountData(TdcLDGCuentas &row, const TAsientoCuenta &item)
{
    // These two columns are not compared by the callers, so an existing account receives them
    // together with some other change.
    row.GestionFicha->setAsInteger(item.GestionFicha);
    row.GestionCodigo->setAsInteger(item.GestionCodigo);
    for (const auto &[column, field] : accountTexts())
        (row.*column)->setAsString(item.*field);
    row.RegimenIVA->setAsInteger(item.RegimenIVA);
}

// Selects the account or starts a new row of its code; true when it exists.
bool selectOrAppendAccount(TdcLDGCuentas &row, const QString &code)
{
    // On true the row is selected but not yet in edit: the caller has to call Edit before setting
    // columns.
    if (row.SelectByPK(code))
        return true;
    // On false the row is in append with its code already set, and the caller fills the rest and
    // posts it.
    row.OpenAndAppend();
    row.Cuenta->setAsString(code);
    return false;
}

// Accepts null and does nothing to a component that is closed or just browsing, so error handlers
// can call it without knowing how far the write got.
void cancelIfPending(TfwDataComponent *dc)
{
    if (dc && dc->Active() && dc->State() != dataset::DataSetState::Browse)
        dc->Cancel();
}

// The invoice kind of each book for the register's TipoFactura.
int invoiceKind(bool received, int tipoFactura)
{
    // The same TipoFactura can give a different kind in each book: 4 becomes 2 when received and 4
    // when issued, 6 becomes 6 and 5. A value not listed becomes 0. The received kind 2 is what
    // makes writeLine call the cloner.
    switch (tipoFactura) {
    case 4:
        return received ? 2 : 4;
    case 5:
        return 3;
    case 6:
        return received ? 6 : 5;
    case 7:
        return 7;
    case 8:
        return 8;
    default:
        return 0;
    }
}

// A connection created here is a child of the owner and is destroyed with it; one passed in stays
// with the caller.
TfwConnection *ownOrGiven(QObject *owner, TfwConnection *connection)
{
    return connection ? connection : new TfwConnection(owner);
}

// Called at the start of the work, not in the constructors, so an object can be built on a
// connection that is still closed.
void openIfNeeded(TfwConnection &connection)
{
    if (!connection.Connected())
        connection.Open();
}

} // namespace

std::unique_ptr<TkvClonarIntracomunitario> CreateIntraCommunityCloner(TfwConnection &connection)
{
    // The maker is looked up at the time of the call. Null comes back when none is registered, and
    // the caller must allow for it.
    const TIntraCommunityClonerMaker maker = AccountingServices::Get(&TAccountingServices::intraCommunityCloner);
    return maker ? maker(connection) : nullptr;
}

TLDGAsiento::Parameters TLDGAsiento::Parameters::Of(TfwConnection &connection, int company)
{
    // One read of the company's record serves the three settings below.
    const TkvParametrosEmpresa record(&connection, company);
    const TCompanyParameterList &list = record.Parameters();
    Parameters p;
    p.cashBasis = TCompanyParameter<bool>(QStringLiteral("RegimenCriterioIVACaja")).Of(list, company);
    p.siiActive = TCompanyParameter<bool>(QStringLiteral("SII_Activo")).Of(list, company);
    p.siiDays = TCompanyParameter<int>(QStringLiteral("SII_DiasPlazoEnvioFacturas")).Of(list, company);
    return p;
}

TLDGAsiento::TLDGAsiento(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(ownOrGiven(this, connection))
{
    // Each write names its company (useCompany); none until the first.
    const TfwContext none {};
    // m_invoices is not created with the others: useCompany makes it for the company of the first
    // write.
    m_header = TfwDataComponent::Create<TdcLDGAsientosCab>(this, QString(), m_connection, none);
    m_lines = TfwDataComponent::Create<TdcLDGAsientosLin>(this, QString(), m_connection, none);
    m_invoiceLines = TfwDataComponent::Create<TdcLDGFacturasIVA>(this, QString(), m_connection, none);
    m_accounts = TfwDataComponent::Create<TdcLDGCuentas>(this, QString(), m_connection, none);
    m_years = TfwDataComponent::Create<TdcLDGEjercicios>(this, QString(), m_connection, none);
    for (TfwDataComponent *dc :
        std::initializer_list<TfwDataComponent *> {m_header, m_lines, m_invoiceLines, m_accounts})
        dc->DisableControls();
    m_findYear = new TLDGBuscarEjercicio(this, m_connection, 0);
    m_diagnosis = new TkvDiagnosisAsiento(this, m_connection);
    // The diagnosis works on these same two components, so it sees whatever entry Write leaves
    // selected in them.
    m_diagnosis->SetEntry(m_header, m_lines);
}

TLDGAsiento::~TLDGAsiento() = default;

void TLDGAsiento::useCompany(int company)
{
    // Entries posted one after another into the same company keep their components; the contexts
    // are replaced and m_invoices is rebuilt when the number changes.
    if (company == m_company)
        return;
    m_company = company;
    const TfwContext context {.Company = company};
    for (TfwDataComponent *dc :
        std::initializer_list<TfwDataComponent *> {m_header, m_lines, m_invoiceLines, m_accounts, m_years})
        dc->SetContext(context);
    m_findYear->SetCompany(company);
    // The component keeps the company's VAT settlement date once read: a
    // write into another company gets a component of its own.
    delete m_invoices;
    m_invoices = TfwDataComponent::Create<TdcLDGFacturasCab>(this, QString(), m_connection, context);
    m_invoices->DisableControls();
}

// A code found stays found for the rest of the transaction: a run that
// posts thousands of entries asks once per account, not once per line. One
// not found is asked again (the run itself may create it).
bool TLDGAsiento::exists(const QString &table, const QString &column, const QString &code)
{
    // A blank code counts as not found without a query, so writeLine leaves the matching column
    // unset.
    if (code.trimmed().isEmpty())
        return false;
    sql::SqlSession &session = m_connection->ADOConnection();
    // The column is not part of the key, which works because each table is asked about through one
    // column. A call on the same table with another column would share the remembered answers.
    const QString key = table + u'|' + QString::number(m_company) + u'|' + code;
    if (m_known.find(session, key))
        return true;
    // The table and column names are joined into the statement as text and come from literals in
    // writeLine; the company and the code are bound as parameters.
    const bool found
        = session
              .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE Empresa = :EMPRESA AND ")
                      + column + QStringLiteral(" = :CODIGO"),
                  {{QStringLiteral("EMPRESA"), m_company}, {QStringLiteral("CODIGO"), code}})
              .toInt()
        > 0;
    if (found)
        m_known.insert(session, key, true);
    return found;
}

void DeferLedgerBalances(TfwConnection &connection)
{
    // Uses the connection as it stands; unlike Write, it does not open it first.
    connection.ADOConnection().execute(QStringLiteral("EXEC talvo_ldg_saldos_diferir"));
}

// A component left in edit or append after a failure would carry its half filled row into the next
// write, so each one that may be pending is cancelled.
void TLDGAsiento::cancelPending()
{
    for (TfwDataComponent *dc :
        std::initializer_list<TfwDataComponent *> {m_header, m_lines, m_invoices, m_invoiceLines, m_accounts, m_years})
        cancelIfPending(dc);
}

// The accounts, header, lines and invoice records succeed or fail together, except that a failed
// account is tolerated by writeAccounts. On an exception the result may be partly filled and
// should not be used.
void TLDGAsiento::Write(
    int empresa, const TAsiento &asiento, quint8 origen, const QString &origenDocumento, TResultadoAsiento &resultado)
{
    openIfNeeded(*m_connection);
    useCompany(empresa);
    // Cleared first because writeLine and writeInvoice read the year and number from it, and
    // values of an earlier entry must not reach this one.
    resultado = TResultadoAsiento {.Empresa = empresa};
    // A run that writes thousands of entries into one company reads its
    // settings and finds the year of a date once.
    sql::SqlSession &session = m_connection->ADOConnection();
    const QString company = QString::number(empresa);
    const Parameters parameters
        = m_parameters.value(session, company, [&] { return Parameters::Of(*m_connection, empresa); });
    // Declared outside the try, so the handler below cancels the pending rows while the
    // transaction still exists; its destructor runs after that.
    TfwTransaction transaction(*m_connection);
    try {
        // Has to come before the lines: writeLine looks each account up, and a new customer's
        // account not yet written would send its code to CuentaError.
        writeAccounts(asiento, parameters);

        const QDate fecha = asiento.Fecha();
        const qint16 year = m_yearOfDate.value(
            session, company + u'|' + fecha.toString(Qt::ISODate), [&] { return m_findYear->Execute(true, fecha); });
        resultado.Ejercicio = year;
        // Nothing before this call places m_years on the year, and the dates read next, as well as
        // the counters used later, come from that row. It must stay ahead of them.
        m_years->CheckEntryDate(year, 1, fecha);
        const QDate opening = m_years->FechaApertura->AsDateTime().date();
        const QDate closing = m_years->FechaCierre->AsDateTime().date();

        m_header->OpenAndAppend();
        m_header->Ejercicio->setAsInteger(year);
        // A provisional number is negative and leaves the year's counter alone until Renumber;
        // without late numbers the counter is used here.
        resultado.Numero = LateNumbers ? LateNumbers->Entry(empresa, year) : m_years->NextEntryNumber();
        m_header->Numero->setAsInteger(resultado.Numero);
        m_header->Fecha->setAsDateTime(fecha.startOfDay());
        // The same 1 goes to CheckEntryDate above and CalcEntryMonth below; the three have to
        // change together.
        m_header->Tipo->setAsInteger(1);
        m_header->Mes->setAsInteger(CalcEntryMonth(1, fecha, opening, closing));
        m_header->Origen->setAsInteger(origen);
        m_header->OrigenDocumento->setAsString(origenDocumento);
        m_header->Comentario->setAsString(asiento.Comentario);
        m_header->Post();

        const QVariantList key {year, resultado.Numero};
        // The number has just been given, so no lines are expected; the selection opens the
        // component on this entry for the appends in writeLine.
        m_lines->SelectWhere(QVariantList {QStringLiteral("Ejercicio"), QStringLiteral("Numero")}, 0,
            QStringLiteral("Linea"), key, QVariantList {QStringLiteral("="), QStringLiteral("=")});
        // Lines are counted from 1, so the first one is stored as 10000.
        for (int i = 0; i < asiento.Count(); ++i)
            writeLine(*asiento.GetLinea(i), i + 1, parameters, resultado);

        transaction.Commit();
    } catch (...) {
        // The exception is passed on after the clean-up, so the caller learns of the failure and
        // this object can be used for another entry.
        cancelPending();
        throw;
    }
    // Positioned for the check that may follow: the header written and its lines.
    m_header->SelectByPK(QVariantList {resultado.Ejercicio, resultado.Numero});
    // These selections run after the commit: an exception here reaches the caller although the
    // transaction of this method is already committed.
    m_lines->SelectWhere(QVariantList {QStringLiteral("Ejercicio"), QStringLiteral("Numero")}, 0,
        QStringLiteral("Linea"), QVariantList {resultado.Ejercicio, resultado.Numero},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
}

void TLDGAsiento::WriteAndCheck(
    int empresa, const TAsiento &asiento, quint8 origen, const QString &origenDocumento, TResultadoAsiento &resultado)
{
    Write(empresa, asiento, origen, origenDocumento, resultado);
    // The check comes after the commit, so its outcome goes to ToJournal and does not undo the
    // entry.
    if (m_diagnosis->CheckEntry(true))
        m_diagnosis->ToJournal();
}

void TLDGAsiento::writeAccounts(const TAsiento &asiento, const Parameters &parameters)
{
    // An entry may carry no account data at all; this test comes before the pointer below is
    // followed.
    if (!asiento.HasCuentas())
        return;
    const TAsientoCuentas &items = *asiento.Cuentas();
    for (int i = 0; i < items.Count(); ++i) {
        const TAsientoCuenta &item = *items.GetItem(i);
        if (item.Cuenta.isEmpty())
            continue;
        // Each account in a level of its own: one that fails is undone alone
        // and leaves the caller's transaction usable.
        try {
            // The guard is created before the level and so is destroyed after it: the level is
            // closed while the guard is still in force.
            const sql::SqlSession::Guarded guarded(m_connection->ADOConnection());
            TfwTransaction level(*m_connection);
            writeAccount(item, parameters);
            level.Commit();
        } catch (const std::exception &) {
            // The failure is dropped on purpose of the entry: posting goes on, and a line whose
            // account still does not exist keeps its code in CuentaError. By this point the level
            // has already been closed by its destructor.
            cancelIfPending(m_accounts);
        }
    }
}

void TLDGAsiento::writeAccount(const TAsientoCuenta &item, const Parameters &parameters)
{
    // A new account is filled and posted at once; the comparison and the lock handling below
    // concern accounts that already exist.
    if (!selectOrAppendAccount(*m_accounts, item.Cuenta)) {
        copyAccountData(*m_accounts, item);
        m_accounts->Post();
        return;
    }
    // Under the cash basis setting a different RegimenIVA alone does not cause a rewrite, though
    // it is copied along when a text differs.
    const bool differs = accountTextsDiffer(*m_accounts, item)
        || (!parameters.cashBasis && !sameNumber(m_accounts->RegimenIVA, item.RegimenIVA));
    if (!differs)
        return;
    // Another session's run may be bringing the same account up to date,
    // its row locked until that run ends: waiting for it would queue every
    // run that posts for the customer behind the first. The texts are the
    // customer's own, copied again at each posting; a locked account is
    // left to the run that holds it (the failed write undoes this level).
    sql::SqlSession &session = m_connection->ADOConnection();
    // With a timeout of 0 the server refuses a locked row at once with an error instead of
    // waiting; writeAccounts catches it and carries on with the next account.
    session.execute(QStringLiteral("SET LOCK_TIMEOUT 0"));
    m_accounts->Edit();
    copyAccountData(*m_accounts, item);
    m_accounts->Post();
    // A value of -1 means waiting without limit, for the statements that follow this write.
    session.execute(QStringLiteral("SET LOCK_TIMEOUT -1"));
}

// Fills the line, writes its invoice record if it has VAT, posts the line, and then does the work
// that needs the finished record: the cloner and the link from the bills.
void TLDGAsiento::writeLine(
    const TLineaAsiento &line, int n, const Parameters &parameters, TResultadoAsiento &resultado)
{
    m_lines->Append();
    m_lines->Ejercicio->setAsInteger(resultado.Ejercicio);
    m_lines->Numero->setAsInteger(resultado.Numero);
    m_lines->Linea->setAsInteger(10000 * n);
    // An unknown account does not stop the posting: its code goes to CuentaError and Cuenta stays
    // unset. An empty code sets neither.
    if (exists(QStringLiteral("LDGCuentas"), QStringLiteral("Cuenta"), line.Cuenta))
        m_lines->Cuenta->setAsString(line.Cuenta);
    else if (!line.Cuenta.isEmpty())
        m_lines->CuentaError->setAsString(line.Cuenta);
    // An unknown centre is left out with no trace on the line, unlike an unknown account.
    if (exists(QStringLiteral("LDGCentros"), QStringLiteral("Codigo"), line.Centro))
        m_lines->Centro->setAsString(line.Centro);
    m_lines->Proyecto->setAsString(line.Proyecto);
    m_lines->Concepto->setAsString(line.Concepto);
    m_lines->Documento->setAsString(line.Documento);
    // A null character becomes empty text, not a string holding a zero character.
    m_lines->Signo->setAsString(line.Signo.isNull() ? QString() : QString(line.Signo));
    m_lines->Importe->setAsCurrency(line.Importe);
    // With 0 the column is left untouched, so no bill is recorded as number 0.
    if (line.Efecto != 0)
        m_lines->Efecto->setAsInteger(line.Efecto);
    if (!line.HasIVA()) {
        m_lines->Post();
        return;
    }

    // The register first: the line is written once, naming it.
    const TAsientoIVA &register_ = *line.IVA();
    // Leaves m_invoices on the record it wrote; the book, number and kind used below are read from
    // there.
    writeInvoice(register_, parameters, resultado);
    TdcLDGFacturasCab &invoice = *m_invoices;
    const bool received = invoice.Libro->AsInteger() == 0;
    // The line numbers the books one higher than the register does: Libro 0 is stored as 1 and
    // Libro 1 as 2. Renumber relies on the 2 to find the lines of sales invoices.
    m_lines->FacturaLibro->setAsInteger(received ? 1 : 2);
    m_lines->FacturaNumero->setAsInteger(invoice.Numero->AsInteger());
    m_lines->Post();

    // In the received book kind 2 comes from TipoFactura 4. The cloner is created at the first
    // such invoice and kept for later ones; with none registered the step is passed over.
    if (received && invoice.Tipo->AsInteger() == 2) {
        if (!m_cloner)
            m_cloner = CreateIntraCommunityCloner(*m_connection);
        if (m_cloner)
            m_cloner->Execute(invoice, *m_invoiceLines, *m_years);
    }
    if (line.HasEfectos() && LinksBills) {
        // The bills store the register's own book value, 0 or 1, not the line's 1 or 2. A sales
        // number may still be provisional here and is changed by Renumber when it is called with
        // bills.
        const TAsientoEfectos &bills = *line.Efectos();
        for (int i = 0; i < bills.Count(); ++i) {
            // A bill number the portfolio does not hold is skipped.
            m_connection->ADOConnection().execute(
                QStringLiteral("UPDATE Efectos SET FraContableEjercicio = :EJERCICIO, FraContableLibro = :LIBRO, "
                               "FraContableNumero = :NUMERO WHERE Empresa = :EMPRESA AND Numero = :EFECTO"),
                {{QStringLiteral("EJERCICIO"), resultado.Ejercicio}, {QStringLiteral("LIBRO"), received ? 0 : 1},
                    {QStringLiteral("NUMERO"), invoice.Numero->AsInteger()}, {QStringLiteral("EMPRESA"), m_company},
                    {QStringLiteral("EFECTO"), bills.GetItem(i)->Numero}});
        }
    }
}

void TLDGAsiento::writeInvoice(const TAsientoIVA &register_, const Parameters &parameters, TResultadoAsiento &resultado)
{
    // Any other letter is treated as issued.
    const bool received = register_.Libro == QLatin1Char('S');
    const QDate today = Today();
    // Checked before the invoice component is touched. A deadline of 0 days turns the check off;
    // for a received invoice the reference is today, for an issued one its register date.
    if (parameters.siiActive && parameters.siiDays > 0) {
        const QDate reference = received ? today : register_.Fecha;
        if (!IsWithinSIIDeadline(parameters.siiDays, reference, register_.Fecha, today))
            throw EfwException(QStringLiteral(
                "La Fecha del Registro Contable de la Factura esta fuera del Plazo de Presentación del SII"));
    }
    // Today itself is accepted. An issued invoice with a later date is not stopped by this test.
    if (received && register_.Fecha > today)
        throw EfwException(QStringLiteral("La Fecha del Registro de unaa Factura de Recibida no puede ser del Futuro"));

    TdcLDGFacturasCab &invoice = *m_invoices;
    // The book is chosen before the row is appended and is read back from Libro afterwards.
    invoice.SetBook(!received);
    invoice.OpenAndAppend();
    invoice.Ejercicio->setAsInteger(resultado.Ejercicio);
    invoice.Fecha->setAsDateTime(register_.Fecha.startOfDay());
    if (register_.Naturaleza)
        invoice.Naturaleza->setAsInteger(1);
    // An invoice without a valid issue date takes the register date, so the column is filled in
    // either case.
    invoice.FechaEmision->setAsDateTime(
        (register_.FechaEmision.isValid() ? register_.FechaEmision : register_.Fecha).startOfDay());
    // Needs the dates set above and comes before the number is taken, so an invoice refused here
    // uses up no number.
    invoice.CheckSettledPeriod();
    // Purchase invoices take their final number at once even with late numbers, since Renumber
    // changes registers of Libro 1 alone.
    if (received)
        invoice.Numero->setAsInteger(m_years->NextPurchaseInvoiceNumber());
    else
        invoice.Numero->setAsInteger(LateNumbers ? LateNumbers->SalesRegister(m_company, resultado.Ejercicio)
                                                 : m_years->NextSalesInvoiceNumber());
    const int kind = invoiceKind(received, register_.TipoFactura);
    invoice.Tipo->setAsInteger(kind);
    // Set just for TipoFactura 4, with 1 for received and 2 for issued; for other types the column
    // is not touched.
    if (register_.TipoFactura == 4)
        invoice.TipoOperacion349->setAsInteger(received ? 1 : 2);
    invoice.Serie->setAsString(register_.Serie);
    invoice.Documento->setAsString(register_.Documento);
    invoice.Cuenta->setAsString(register_.Cuenta);
    invoice.Nombre->setAsString(register_.Nombre);
    invoice.NIF->setAsString(register_.NIF);
    invoice.Pais->setAsString(register_.Pais);
    invoice.TipoNIF->setAsInteger(register_.TipoNIF);
    // The amount decides for all three: a zero amount leaves the base and the rate unset too.
    if (register_.IRPFImporte.raw() != 0) {
        invoice.IRPFBase->setAsCurrency(register_.IRPFBase);
        invoice.IRPFImporte->setAsCurrency(register_.IRPFImporte);
        invoice.IRPFPorc->setAsCurrency(register_.IRPFPorc);
    }
    invoice.Suplidos->setAsCurrency(register_.Suplidos);
    invoice.FinanciacionImporte->setAsCurrency(register_.FinanciacionImporte);
    invoice.PPagoImporte->setAsCurrency(register_.PPagoImporte);
    invoice.ImporteFactura->setAsCurrency(register_.ImporteFactura);
    invoice.DescripcionOperacion->setAsString(register_.DescripcionOperacion);
    // May be a provisional entry number, which Renumber changes together with the register's own.
    invoice.Asiento->setAsInteger(resultado.Numero);
    invoice.Post();
    // An entry with several VAT lines ends with the book and number of the last one in the result.
    resultado.Libro = static_cast<qint16>(invoice.Libro->AsInteger());
    resultado.NumeroRegistro = invoice.Numero->AsInteger();

    // Opens the rate lines on the new record's key, so the appends below work on this invoice's
    // set.
    m_invoiceLines->SelectWhere(
        QVariantList {QStringLiteral("Ejercicio"), QStringLiteral("Libro"), QStringLiteral("Numero")}, 0,
        QStringLiteral("Lin"), QVariantList {resultado.Ejercicio, resultado.Libro, resultado.NumeroRegistro},
        QVariantList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")});
    for (int k = 0; k < register_.Count(); ++k) {
        const TAsientoIVALin &rate = *register_.GetLinea(k);
        m_invoiceLines->Append();
        m_invoiceLines->Ejercicio->setAsInteger(resultado.Ejercicio);
        m_invoiceLines->Libro->setAsInteger(resultado.Libro);
        m_invoiceLines->Numero->setAsInteger(resultado.NumeroRegistro);
        // Numbered like the entry lines: the second rate is stored as 20000.
        m_invoiceLines->Lin->setAsInteger(10000 * (k + 1));
        m_invoiceLines->Base->setAsCurrency(rate.Base);
        m_invoiceLines->PorcIVA->setAsCurrency(rate.PorcIVA);
        m_invoiceLines->CuotaIVA->setAsCurrency(rate.CuotaIVA);
        m_invoiceLines->PorcRE->setAsCurrency(rate.PorcRE);
        m_invoiceLines->CuotaRE->setAsCurrency(rate.CuotaRE);
        m_invoiceLines->Post();
    }
}

// The upper bound is exclusive, so the largest number of the highest band still fits in 32 bits.
// The random choice spreads runs over different bands, as their provisional rows share the same
// tables.
TLDGLateNumbers::TLDGLateNumbers()
    : m_band(int(QRandomGenerator::global()->bounded(1, std::numeric_limits<qint32>::max() / kBandSize)))
{
}

// The member pointer selects the counter to advance, so entries and sales registers of a company
// and year are counted apart but share one band.
int TLDGLateNumbers::next(int company, int year, int Range::*counter)
{
    auto found = std::find_if(
        m_ranges.begin(), m_ranges.end(), [&](const Range &r) { return r.company == company && r.year == year; });
    if (found == m_ranges.end()) {
        m_ranges.push_back({.company = company, .year = year});
        // Adding to the list can invalidate the iterator, so it is taken again from the end.
        found = std::prev(m_ranges.end());
    }
    int &given = (*found).*counter;
    // Tested before counting, so a range gives at most kBandSize - 1 numbers and does not run into
    // the next band.
    if (given + 1 >= kBandSize)
        throw EfwException(QStringLiteral("Demasiados asientos en un mismo proceso: divida la facturación."));
    // With m_band * kBandSize equal to 5000, the first three numbers are -5001, -5002 and -5003.
    // Being negative, they stay apart from the positive final numbers.
    return -(m_band * kBandSize + ++given);
}

// Meant for the end of the run, inside its transaction: from the counter update on, other runs
// wait for the year's row, so the later it comes the shorter they wait. It adds each range's count
// to the counters and then moves the rows to their final numbers.
void TLDGLateNumbers::Renumber(TfwConnection &connection, const QString &documents, bool bills)
{
    sql::SqlSession &db = connection.ADOConnection();
    // A column's document number as mapped, or as it is.
    const auto mapped = [&documents](const char *table, const char *column) {
        // Without a mapping table the statement gets no extra assignment, and the document columns
        // stay as they are.
        if (documents.isEmpty())
            return QString();
        // For a table #m and the column Documento of LDGFacturasCab, this adds an assignment that
        // looks the current value up as Provisional and takes Final. COALESCE keeps the current
        // value when there is no match; without it such documents would become null.
        return QStringLiteral(", %2 = COALESCE((SELECT m.Final FROM %3 m WHERE m.Provisional = %1.%2), %1.%2)")
            .arg(QLatin1String(table), QLatin1String(column), documents);
    };
    for (Range &r : m_ranges) {
        // A range that gave no numbers has no rows to move and need not lock the counters.
        if (r.entries == 0 && r.registers == 0)
            continue;
        // The company and year come first in the list, and the offsets used further down to leave
        // them out depend on that order.
        const auto params = [&r](std::initializer_list<std::pair<QString, QVariant>> more) {
            sql::SqlParams out {{QStringLiteral("EMPRESA"), r.company}, {QStringLiteral("EJERCICIO"), r.year}};
            out.insert(out.end(), more.begin(), more.end());
            return out;
        };
        int updated = 0;
        try {
            // Adding before reading takes the lock on the row, so within a transaction no other
            // run can change the counters between this and the SELECT. COALESCE lets a counter
            // that is still null start from 0.
            updated = db.execute(QStringLiteral("UPDATE LDGEjercicios SET ContadorAsientos = "
                                                "COALESCE(ContadorAsientos, 0) + :ASIENTOS, ContadorFrasVenta = "
                                                "COALESCE(ContadorFrasVenta, 0) + :REGISTROS "
                                                "WHERE Empresa = :EMPRESA AND Ejercicio = :EJERCICIO"),
                params({{QStringLiteral("ASIENTOS"), r.entries}, {QStringLiteral("REGISTROS"), r.registers}}));
        } catch (const sql::SqlError &e) {
            // A timeout waiting for the counter becomes a message the user can act on; any other
            // database error goes on unchanged.
            if (CounterWaitTimedOut(e))
                throw EfwException(QStringLiteral("El contador de asientos del ejercicio ") + QString::number(r.year)
                    + QStringLiteral(" está siendo usado por otro usuario y no se ha podido obtener un número a "
                                     "tiempo. No se ha guardado nada; inténtelo de nuevo."));
            throw;
        }
        // No row updated means the company has no such year, so there is no counter to number
        // from.
        if (updated == 0)
            throw EfwException(
                QStringLiteral("El ejercicio ") + QString::number(r.year) + QStringLiteral(" no existe."));
        QSqlQuery counters = db.exec(QStringLiteral("SELECT ContadorAsientos, ContadorFrasVenta FROM LDGEjercicios "
                                                    "WHERE Empresa = :EMPRESA AND Ejercicio = :EJERCICIO"),
            params({}));
        counters.next();
        // Provisional -(band + k) becomes first + k - 1, first being the
        // counter's value before this run's numbers were added.
        const qint64 band = qint64(m_band) * kBandSize;
        // With 120 in the counter before the run, 3 entries and a band start of 5000, the counter
        // now reads 123 and the shift is 123 - 3 - 5000 = -4880. Entry -5001 becomes -4880 + 5001
        // = 121 and -5003 becomes 123, so order is kept and the counter ends on the last number.
        r.entryShift = int(counters.value(0).toLongLong() - r.entries - band);
        r.registerShift = int(counters.value(1).toLongLong() - r.registers - band);
        // The numbers are negative, so the last one given is the lowest and belongs on the left of
        // BETWEEN.
        const sql::SqlParams entries = params({{QStringLiteral("S"), r.entryShift},
            {QStringLiteral("LO"), Lowest(r.entries)}, {QStringLiteral("HI"), Highest()}});
        const sql::SqlParams registers = params({{QStringLiteral("RS"), r.registerShift},
            {QStringLiteral("RLO"), Lowest(r.registers)}, {QStringLiteral("RHI"), Highest()}});
        sql::SqlParams both = entries;
        // The first two register parameters are the company and year, already present from the
        // entries, and are skipped to avoid naming them twice.
        both.insert(both.end(), registers.begin() + 2, registers.end());
        // Headers first, then their lines: the balance triggers take the
        // lines out under the old keys and back in under the new ones.
        if (r.entries > 0) {
            db.execute(QStringLiteral("UPDATE LDGAsientosCab SET Numero = :S - Numero")
                    + mapped("LDGAsientosCab", "OrigenDocumento")
                    + QStringLiteral(" WHERE Empresa = :EMPRESA AND Ejercicio = :EJERCICIO AND Numero BETWEEN :LO "
                                     "AND :HI"),
                entries);
            // FacturaNumero changes just on lines of the sales book that hold a number of this
            // run; a line of a purchase invoice already has its final number.
            db.execute(QStringLiteral("UPDATE LDGAsientosLin SET Numero = :S - Numero, FacturaNumero = CASE WHEN "
                                      "FacturaLibro = 2 AND FacturaNumero BETWEEN :RLO AND :RHI THEN :RS - "
                                      "FacturaNumero ELSE FacturaNumero END")
                    + mapped("LDGAsientosLin", "Documento")
                    + QStringLiteral(" WHERE Empresa = :EMPRESA AND Ejercicio = :EJERCICIO AND Numero BETWEEN :LO "
                                     "AND :HI"),
                both);
        }
        if (r.registers > 0) {
            // The entry number inside the record is moved by the entries' shift, which differs
            // from the registers' shift when the two counters differ. An Asiento outside this
            // run's range is kept.
            db.execute(QStringLiteral("UPDATE LDGFacturasCab SET Numero = :RS - Numero, Asiento = CASE WHEN Asiento "
                                      "BETWEEN :LO AND :HI THEN :S - Asiento ELSE Asiento END")
                    + mapped("LDGFacturasCab", "Documento")
                    + QStringLiteral(" WHERE Empresa = :EMPRESA AND Ejercicio = :EJERCICIO AND Libro = 1 AND Numero "
                                     "BETWEEN :RLO AND :RHI"),
                both);
            // The rate lines carry the register number in their key and take the same shift, so
            // they stay with their invoice.
            db.execute(QStringLiteral("UPDATE LDGFacturasIVA SET Numero = :RS - Numero WHERE Empresa = :EMPRESA "
                                      "AND Ejercicio = :EJERCICIO AND Libro = 1 AND Numero BETWEEN :RLO AND :RHI"),
                registers);
            // The bills' link to the record: a bill's company is the
            // invoice's, which need not be the one posted into.
            if (bills)
                db.execute(QStringLiteral("UPDATE Efectos SET FraContableNumero = :RS - FraContableNumero WHERE "
                                          "FraContableEjercicio = :EJERCICIO AND FraContableLibro = 1 AND "
                                          "FraContableNumero BETWEEN :RLO AND :RHI"),
                    sql::SqlParams(registers.begin() + 1, registers.end()));
        }
    }
}

int GetPostingCompany(TfwConnection &connection, int company, int serie)
{
    const TCompanySettings settings = CompanySettings(connection, company);
    const TkvRegistroEmpresa &record = *settings;
    // With an exempt series of 9 and company 4 set for it, series 9 posts into 4 and any other
    // series into the company passed in. An exempt series of 0 or less turns the redirection off.
    if (record.SerieIVAExento > 0 && record.SerieIVAExento == serie) {
        if (record.EmpresaIVAExento == 0)
            RaiseStop(QStringLiteral(
                "No se ha definido la empresa para las Facturas con IVA Exento. Para poder contabilizar estas facturas "
                "vaya al mantenimiento de los datos de la empresa e indique el número de empresa para esta serie."));
        return record.EmpresaIVAExento;
    }
    return company;
}

TLDGSincronizacionGestionConCuentas::TLDGSincronizacionGestionConCuentas(
    QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_connection(ownOrGiven(this, connection))
    , m_company(company)
{
    // The company is fixed for the life of the object, so the context is given once here instead
    // of at each write.
    m_accounts
        = TfwDataComponent::Create<TdcLDGCuentas>(this, QString(), m_connection, TfwContext {.Company = company});
    m_accounts->DisableControls();
}

std::optional<int> TLDGSincronizacionGestionConCuentas::withholdingGroup(const QString &code)
{
    // No value means there is no type to take a group from, which Execute treats differently from
    // a type whose group is 0.
    if (code.trimmed().isEmpty())
        return std::nullopt;
    const QVariant group = m_connection->ADOConnection().scalar(
        QStringLiteral("SELECT COALESCE(Grupo, 0) FROM TiposIRPF WHERE Empresa = :EMPRESA AND Codigo = :CODIGO"),
        {{QStringLiteral("EMPRESA"), m_company}, {QStringLiteral("CODIGO"), code}});
    // Reached when no type has the code; a type with a null group has already become 0 in the
    // query.
    if (!group.isValid() || group.isNull())
        return std::nullopt;
    return group.toInt();
}

// The caller fills the member Cuenta first. A new account is written straight away, an existing
// one just when some compared value differs.
void TLDGSincronizacionGestionConCuentas::Execute()
{
    if (Cuenta.Cuenta.isEmpty())
        return;
    openIfNeeded(*m_connection);
    const bool withCode = !Cuenta.TipoIRPF.trimmed().isEmpty();
    const std::optional<int> group = withholdingGroup(Cuenta.TipoIRPF);
    if (selectOrAppendAccount(*m_accounts, Cuenta.Cuenta)) {
        const TdcLDGCuentas &row = *m_accounts;
        // LibreEntero1 holds the withholding group. With 2 on the row, a code of group 3 differs
        // and so does a blank code; a code with no matching type does not count as a difference.
        const int rowGroup = row.LibreEntero1->AsInteger();
        // A code whose type exists must give the row's group; a group on the
        // row without a code is stale.
        const bool groupDiffers = withCode ? (group && *group != rowGroup) : rowGroup != 0;
        // RegimenIVA counts here whatever the cash basis setting, unlike in writeAccount.
        const bool differs = accountTextsDiffer(row, Cuenta) || !sameNumber(row.RegimenIVA, Cuenta.RegimenIVA)
            || !sameText(row.FormaPago->AsString(), Cuenta.FormaPago) || !sameNumber(row.DiaPago1, Cuenta.DiaPago1)
            || !sameNumber(row.DiaPago2, Cuenta.DiaPago2) || !sameNumber(row.DiaPago3, Cuenta.DiaPago3)
            || !sameNumber(row.TipoNIF, Cuenta.TipoNIF) || groupDiffers;
        if (!differs)
            return;
        m_accounts->Edit();
    }
    // Covers both the edited and the appended row. A failure is passed to the caller after the
    // cancel, whereas a posting drops it and goes on.
    try {
        copyAccountData(*m_accounts, Cuenta);
        m_accounts->LibreEntero1->setAsInteger(group.value_or(0));
        m_accounts->FormaPago->setAsString(Cuenta.FormaPago);
        m_accounts->DiaPago1->setAsInteger(Cuenta.DiaPago1);
        m_accounts->DiaPago2->setAsInteger(Cuenta.DiaPago2);
        m_accounts->DiaPago3->setAsInteger(Cuenta.DiaPago3);
        m_accounts->TipoNIF->setAsInteger(Cuenta.TipoNIF);
        m_accounts->Post();
    } catch (...) {
        cancelIfPending(m_accounts);
        throw;
    }
}

} // namespace talvo
