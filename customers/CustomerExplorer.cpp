/*
 * Sums up what a customer, a document number or a project has across sales, ledger, receivables,
 * CRM, workshop and rentals. Explore checks the filter, finds the customer, lays out the rows at
 * zero and then runs its steps, adding counts, amounts and latest dates to the row with the
 * matching code. CustomerExplorerLook turns a finished row into a display style, and
 * CustomerExplorerDetail into the window and filters that show its records; the row codes tie the
 * three together. Statements go through open, which leaves the current one in m_query, so a step
 * must be read to its end before the next one starts.
 */
#include "customers/CustomerExplorer.h"

#include <functional>

#include "accounting/qmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo::customers {

namespace {

using ExplorerParams = QList<std::pair<QString, QVariant>>;
using ExplorerFields = QList<dataset::Field *>;

// params() finds out what to bind by searching the SQL for a colon and one of these names, with
// exact case. Statements should therefore build the names from these constants, and no name may be
// the beginning of another.
const QString kCustomerParam = QStringLiteral("PAM_CLIENTE");
const QString kAccountParam = QStringLiteral("PAN_CUENTA");
const QString kDocumentParam = QStringLiteral("PAM_DOCUMENTO");
const QString kProjectParam = QStringLiteral("PAM_Proyecto");

// The company is part of the statement text, so the number of texts grows with the companies
// explored; open drops all the queries when this limit is passed.
constexpr qsizetype kMaxPreparedStatements = 200;

// Shared by all the blank separator rows, so it identifies no single row; nothing is ever added to
// it.
constexpr int kSpacer = -1;
// The code is the link between a row and its meaning: Explore adds by it, CustomerExplorerLook and
// CustomerExplorerDetail branch on it. No row may use 0, which the mapping lambdas in Explore
// return for "no row".
constexpr int kHistoricNotes = 11;
constexpr int kPendingQuotes = 21;
constexpr int kHistoricQuotes = 22;
constexpr int kPendingOrders = 31;
constexpr int kHistoricOrders = 32;
constexpr int kNotesToInvoice = 41;
constexpr int kNetInvoices = 51;
constexpr int kTotalInvoices = 52;
constexpr int kLedger = 63;
constexpr int kPendingBills = 71;
constexpr int kUnpaidBills = 72;
constexpr int kPendingCredits = 73;
constexpr int kOnAccount = 74;
constexpr int kCredit = 75;
constexpr int kPendingActivities = 81;
constexpr int kFinishedActivities = 82;
constexpr int kAppointments = 91;
constexpr int kWorkshopQuotes = 92;
constexpr int kOpenWorkOrders = 93;
constexpr int kClosedWorkOrders = 94;
constexpr int kRentalQuotes = 101;
constexpr int kCurrentContracts = 102;
constexpr int kHistoricContracts = 103;

// The lines of an exploration, in the order they are shown.
QList<TCustomerExplorerRow> explorerLines(const TCustomerExplorerFilter &f, const QString &account)
{
    // These two flags must agree with the conditions in Explore: a step that adds to a row left
    // out here produces a warning instead of a figure. A customer alone gives 31 rows, a project
    // alone 18, because the portfolio, CRM and workshop blocks go and three historic lines come
    // in.
    const bool document = !f.Documento.isEmpty();
    const bool project = !f.Proyecto.isEmpty();
    // With a customer that has no account the headings end in " ()"; without a customer they get
    // no suffix.
    const QString ofAccount = f.Cliente.isEmpty() ? QString() : QStringLiteral(" (") + account + u')';
    // The leading blanks carry meaning: CustomerExplorerLook takes a text that does not start with
    // two blanks for a heading.
    QList<TCustomerExplorerRow> rows {
        ExplorerLine(10, " VENTAS"),
        ExplorerLine(kPendingQuotes, "     Presupuestos Pdtes."),
        ExplorerLine(kPendingOrders, "     Pedidos Pdtes."),
        ExplorerLine(kNotesToInvoice, "     Albaranes Pdtes. Facturar"),
        ExplorerLine(kNetInvoices, "     Facturas (Importe Neto)"),
        ExplorerLine(kTotalInvoices, "     Facturas Total (con Impuestos)"),
    };
    // The historic lines appear only with a number or a project, the same case in which Explore
    // reads historic documents.
    if (document || project)
        rows << ExplorerLine(kSpacer, " ") << ExplorerLine(kHistoricQuotes, "     Presupuestos Histórico")
             << ExplorerLine(kHistoricOrders, "     Pedidos Histórico")
             << ExplorerLine(kHistoricNotes, "     Albaranes Histórico");
    TCustomerExplorerRow ledgerHeading = ExplorerLine(60, " CONTABILIDAD");
    ledgerHeading.Tipo += ofAccount;
    rows << ExplorerLine(kSpacer, " ") << ledgerHeading << ExplorerLine(kLedger, "     Saldo");
    if (!project) {
        TCustomerExplorerRow portfolioHeading = ExplorerLine(70, " CARTERA");
        portfolioHeading.Tipo += ofAccount;
        // The on-account line starts without a text; Explore writes it when it meets such
        // receivables.
        rows << ExplorerLine(kSpacer, " ") << portfolioHeading << ExplorerLine(kPendingBills, "     Efectos Pdtes.")
             << ExplorerLine(kUnpaidBills, "     Impagados Pdtes.")
             << ExplorerLine(kPendingCredits, "     Abonos Pdtes.") << ExplorerLine(kOnAccount, "");
        if (!document)
            rows << ExplorerLine(kCredit, " CRÉDITO DISPONIBLE");
        rows << ExplorerLine(kSpacer, " ") << ExplorerLine(80, " CRM")
             << ExplorerLine(kPendingActivities, "     Actividades Pdtes.")
             << ExplorerLine(kFinishedActivities, "     Actividades Finalizadas") << ExplorerLine(kSpacer, " ")
             << ExplorerLine(90, " TALLER") << ExplorerLine(kAppointments, "     Citas Pdtes.")
             << ExplorerLine(kWorkshopQuotes, "     Presupuestos Pdtes.")
             << ExplorerLine(kOpenWorkOrders, "     O.T. Abiertas")
             << ExplorerLine(kClosedWorkOrders, "     O.T. Cerradas");
    }
    rows << ExplorerLine(kSpacer, " ") << ExplorerLine(100, " ALQUILERES")
         << ExplorerLine(kRentalQuotes, "     Presupuestos Pdtes.")
         << ExplorerLine(kCurrentContracts, "     Contratos Vigentes")
         << ExplorerLine(kHistoricContracts, "     Contratos Históricos");
    return rows;
}

// The conditions every step adds for the given filters, and their values.
struct ExplorerStepFilter {
    // Held by reference, so this object must not outlive the filter it was made from; Explore
    // keeps both for the length of one call.
    const TCustomerExplorerFilter &filter;
    // Stays 0 without a customer, and is not bound then, because customerCondition leaves its
    // parameter out of the SQL.
    int customer;
    QString account;

    // " AND <column> = :PAM_CLIENTE" with a customer.
    QString customerCondition(const char *column) const
    {
        // The column name is written into the SQL as it is, while the value travels as a
        // parameter; the callers pass literals.
        return filter.Cliente.isEmpty()
            ? QString()
            : QStringLiteral(" AND ") + QLatin1String(column) + QStringLiteral(" = :") + kCustomerParam;
    }
    // " AND (Cuenta = :PAN_CUENTA)" with a customer: its account, even empty.
    QString accountCondition(const char *column, bool parenthesised = false) const
    {
        // The test is on the customer, not on the account. Leaving the condition out for a
        // customer with an empty account would bring in the entries of all the accounts.
        if (filter.Cliente.isEmpty())
            return QString();
        const QString c = QLatin1String(column) + QStringLiteral(" = :") + kAccountParam;
        return QStringLiteral(" AND ") + (parenthesised ? u'(' + c + u')' : c);
    }
    QString documentCondition(const char *column) const
    {
        // Takes the SQL half of the condition; params() takes the value half from the same
        // function, so "LIKE" and the "%" in the value cannot drift apart.
        return CustomerFilterCondition(filter.Documento, QLatin1String(column), kDocumentParam).Sql;
    }
    QString projectCondition(const char *column) const
    {
        return CustomerFilterCondition(filter.Proyecto, QLatin1String(column), kProjectParam).Sql;
    }
    // The document and project conditions of one table.
    QString conditions(const char *documentColumn, const char *projectColumn = nullptr) const
    {
        return documentCondition(documentColumn) + (projectColumn ? projectCondition(projectColumn) : QString());
    }
    // The parameters of `sql`, only those it names.
    ExplorerParams params(const QString &sql) const
    {
        ExplorerParams out;
        // Going by the SQL text lets one function serve all the steps: a statement that leaves out
        // the project, as the receivables do, simply gets no project value.
        if (sql.contains(u':' + kCustomerParam))
            out.append({kCustomerParam, customer});
        if (sql.contains(u':' + kAccountParam))
            out.append({kAccountParam, account});
        // Column and parameter name are empty because just Value is used, and it does not depend
        // on them.
        if (sql.contains(u':' + kDocumentParam))
            out.append({kDocumentParam, CustomerFilterCondition(filter.Documento, QString(), QString()).Value});
        if (sql.contains(u':' + kProjectParam))
            out.append({kProjectParam, CustomerFilterCondition(filter.Proyecto, QString(), QString()).Value});
        return out;
    }
};

// The customer of the node: its code is a number, anything else names no customer.
[[noreturn]] void raiseNoExplorerCustomer(const TdcClientes &customers, int company, const QString &text)
{
    // The usual not-found message is made first and thrown again with the company at its end, as
    // in " (De la Empresa: 3)".
    const EfwDCRecordNotFound e = EfwDCRecordNotFound::forKey({text}, customers.GetCaption());
    throw EfwDCRecordNotFound(e.message() + QStringLiteral(" (De la Empresa: ") + QString::number(company) + u')');
}

} // namespace

// Explore uses its filter as given, and there a text of blanks counts as filled in; a caller with
// typed texts can trim them through this first.
TCustomerExplorerFilter TCustomerExplorerFilter::Trimmed() const
{
    return {Cliente.trimmed(), Documento.trimmed(), Proyecto.trimmed()};
}

// Returns the first row with the code, or nullptr. The pointer leads into Rows and is good until
// that list changes. Several rows may share the separator code, so asking for that one gives just
// the first.
const TCustomerExplorerRow *TCustomerExploration::Row(int codigo) const
{
    for (const TCustomerExplorerRow &row : Rows)
        if (row.Codigo == codigo)
            return &row;
    return nullptr;
}

// The text is read as UTF-8, which the accented labels need. Count, amount and date keep their
// defaults until AddToCustomerExplorerRow fills them.
TCustomerExplorerRow ExplorerLine(int codigo, const char *text)
{
    TCustomerExplorerRow row;
    row.Codigo = codigo;
    row.Tipo = QString::fromUtf8(text);
    return row;
}

qint64 ExplorerCount(const dataset::Field *field)
{
    return field->IsNull() ? 0 : field->AsLargeInt();
}

// MAX over no records gives NULL, which becomes an invalid date here; AddToCustomerExplorerRow
// ignores those, so an empty step cannot wipe out a date already found.
QDateTime ExplorerDate(const dataset::Field *field)
{
    return field->IsNull() ? QDateTime() : field->AsDateTime();
}

// Reads the current record by column name, so the order of the columns does not matter here, while
// Explore's own statements are read by position.
TCustomerExplorerRow ExplorerResultRow(const dataset::DataSet &table)
{
    TCustomerExplorerRow row;
    row.Codigo = table.FieldByName(QStringLiteral("Codigo"))->AsInteger();
    row.Tipo = table.FieldByName(QStringLiteral("Descripcion"))->AsString();
    row.Registros = table.FieldByName(QStringLiteral("Registros"))->AsLargeInt();
    row.Importe = table.FieldByName(QStringLiteral("Importe"))->AsCurrency();
    row.Fecha = ExplorerDate(table.FieldByName(QStringLiteral("Fecha")));
    return row;
}

// "1250" gives " AND Numero = :PAM_DOCUMENTO" with the value "1250"; "12*" gives " AND Numero LIKE
// :PAM_DOCUMENTO" with "12%". A "%" typed by the user works as a wildcard as well. An empty text
// leaves both parts empty, so the condition can be appended without a test.
TCustomerFilterCondition CustomerFilterCondition(const QString &text, const QString &column, const QString &param)
{
    TCustomerFilterCondition c;
    if (text.isEmpty())
        return c;
    c.Value = text;
    c.Value.replace(u'*', u'%');
    c.Sql = QStringLiteral(" AND ") + column
        + (c.Value.contains(u'%') ? QStringLiteral(" LIKE :") : QStringLiteral(" = :")) + param;
    return c;
}

// Adds instead of assigning, because a row is often fed by several calls: one step may bring 3
// records and a date with amount 0, the next 0 records and 450.00, and the row ends with 3 and
// 450.00. Of the dates the latest stays. A code without a row is noted in Warnings and the
// exploration goes on.
void AddToCustomerExplorerRow(
    TCustomerExploration &exploration, int codigo, qint64 registros, Currency importe, const QDateTime &fecha)
{
    for (TCustomerExplorerRow &row : exploration.Rows) {
        if (row.Codigo != codigo)
            continue;
        row.Registros += registros;
        row.Importe += importe;
        if (fecha.isValid() && (!row.Fecha.isValid() || fecha > row.Fecha))
            row.Fecha = fecha;
        return;
    }
    exploration.Warnings.append(QStringLiteral("No se ha definido el Origen: ") + QString::number(codigo));
}

// The credit calculator is not made here because it belongs to one company; Explore creates it
// when a customer first needs it.
TCustomerExplorer::TCustomerExplorer(QObject *owner, TfwConnection *connection, const TCreditCheckSettings &credit)
    : QObject(owner)
    , m_connection(connection)
    , m_creditSettings(credit)
    // Only its caption is read (in the not-found message): each exploration
    // names its company.
    , m_customers(TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), connection, TfwContext {}))
    , m_balance(new TLDGSaldoActualSubCuenta(this, connection))
{
}

// Each statement text keeps a query of its own, so the next exploration of
// the same filters runs the statements already prepared instead of
// preparing and dropping every one of them again. The texts differ only by
// company and by which filters are given: a handful.
void TCustomerExplorer::open(const QString &sql, const ExplorerParams &params)
{
    // The lookup inserts a null entry for a new text, and `query` refers to that entry, so
    // assigning to it below stores the query in the container.
    TfwQuery *&query = m_queries[sql];
    if (!query) {
        // The new null entry is already counted, so the 201st text triggers the purge. Clearing
        // destroys the entry `query` refers to, hence the fresh call and the return. That call
        // finds a single entry and cannot purge again.
        if (m_queries.size() > kMaxPreparedStatements) {
            qDeleteAll(m_queries);
            m_queries.clear();
            // m_query pointed at one of the deleted queries.
            m_query = nullptr;
            open(sql, params);
            return;
        }
        query = new TfwQuery(this);
        query->SetDBConnection(m_connection);
        query->SetCursorType(1);
        query->setReadOnly(true);
        query->SetSQLText(sql);
    }
    m_query = query;
    // A query taken from the container may still be open with the values of its last run, for
    // instance after an error, so it is closed before the new values go in.
    m_query->Close();
    // The same text names the same parameters, so a reused query gets all its values replaced and
    // none is left from an earlier customer.
    for (const auto &[name, value] : params)
        m_query->ParamByName(name)->setValue(value);
    m_query->Open();
}

TCustomerExploration TCustomerExplorer::Explore(int company, int decimales, const TCustomerExplorerFilter &filter)
{
    TCustomerExploration result;
    const TCustomerExplorerFilter &f = filter;
    // A wholly empty filter would sum up the entire company. The reason comes back in Stop,
    // without rows; an unknown customer, by contrast, throws.
    if (f.Cliente.isEmpty() && f.Documento.isEmpty() && f.Proyecto.isEmpty()) {
        result.Stop = QStringLiteral("Debe rellenar al menos uno de los Filtros");
        return result;
    }
    // After the return above, an exploration without number and project surely has a customer, so
    // customerOnly below implies hasCustomer and the summary statements always carry the customer
    // condition.
    const bool hasCustomer = !f.Cliente.isEmpty();
    const bool document = !f.Documento.isEmpty();
    const bool project = !f.Proyecto.isEmpty();
    // A customer alone reads the per-customer summaries; a number or a
    // project narrows the headers and sums their lines.
    const bool customerOnly = !document && !project;
    int customer = 0;
    int facturarA = 0;
    Currency limite;
    if (hasCustomer) {
        bool isNumber = false;
        // "120" becomes 120, while "12A" or a wildcard such as "12*" is no number and raises the
        // not-found error. Wildcards work in the other two filters only.
        customer = f.Cliente.toInt(&isNumber);
        if (!isNumber)
            raiseNoExplorerCustomer(*m_customers, company, f.Cliente);
        // Only the columns the exploration uses: a customer row is wide.
        open(QStringLiteral("SELECT Nombre, CuentaContable, FacturarA, LimiteCredito FROM  Clientes WHERE Empresa = ")
                + QString::number(company) + QStringLiteral(" AND Codigo = :") + kCustomerParam,
            {{kCustomerParam, customer}});
        if (m_query->Eof())
            raiseNoExplorerCustomer(*m_customers, company, QString::number(customer));
        // Positions follow the SELECT list above; a column inserted there shifts these indexes.
        const ExplorerFields &r = m_query->Fields();
        result.Nombre = r.at(0)->AsString();
        result.CuentaContable = r.at(1)->AsString();
        // NULL becomes 0, so the later comparison with the customer's own code fails for any code
        // other than 0 and no credit is worked out.
        facturarA = r.at(2)->IsNull() ? 0 : r.at(2)->AsInteger();
        limite = r.at(3)->AsCurrency();
        m_query->Close();
    }
    // Done after the customer is read, because two headings show its account, and before the first
    // step, because add needs its row to exist.
    result.Rows = explorerLines(f, result.CuentaContable);

    const ExplorerStepFilter step {f, customer, result.CuentaContable};
    const QString n = QString::number(company);
    // Picks the parameters from the statement itself, so a step states its conditions once.
    const auto run = [&](const QString &sql) { open(sql, step.params(sql)); };
    const auto forEachRow = [this](const std::function<void(const ExplorerFields &)> &add) {
        // Closes m_query when done. The callbacks must not run another statement: open would
        // change m_query in the middle of the loop.
        for (m_query->First(); !m_query->Eof(); m_query->Next())
            add(m_query->Fields());
        m_query->Close();
    };
    const auto add = [&result](int codigo, qint64 registros, Currency importe, const QDateTime &fecha = {}) {
        AddToCustomerExplorerRow(result, codigo, registros, importe, fecha);
    };

    // Every computed column is named: the result's fields are read by position.

    // Delivery notes still to invoice.
    run(QStringLiteral("SELECT COUNT(*) AS Registros, MAX(Fecha) AS Fecha FROM  AlbaranesVentasCab WHERE Empresa = ")
        + n + QStringLiteral(" AND Estado < 2") + step.customerCondition("VenCliente")
        + step.conditions("AlbaranesVentasCab.Numero", "AlbaranesVentasCab.Proyecto"));
    // Counts and dates come from the headers alone. Joined to the lines, a note with 5 lines would
    // count 5 times, so the amount is read in a statement of its own.
    forEachRow([&](const ExplorerFields &r) {
        add(kNotesToInvoice, ExplorerCount(r.at(0)), Currency(), ExplorerDate(r.at(1)));
    });
    // NOEXPAND makes SQL Server read the view's own index instead of working the sums out again
    // from its tables. The joined form serves the number and project filters.
    if (customerOnly)
        run(QStringLiteral("SELECT Sum(Importe) AS Importe FROM  VistaAlbaranesVentasClientes WITH (NOEXPAND)"
                           " WHERE Empresa = ")
            + n + step.customerCondition("VenCliente") + QStringLiteral(" AND Estado < 2"));
    else
        run(QStringLiteral("SELECT Sum(AlbaranesVentasLin.Importe) AS Importe FROM  AlbaranesVentasCab"
                           " LEFT JOIN AlbaranesVentasLin ON (AlbaranesVentasCab.Empresa = AlbaranesVentasLin.Empresa)"
                           " AND (AlbaranesVentasCab.Numero = AlbaranesVentasLin.Numero)"
                           " WHERE AlbaranesVentasCab.Empresa = ")
            + n + QStringLiteral(" AND AlbaranesVentasCab.Estado < 2")
            + step.customerCondition("AlbaranesVentasCab.VenCliente")
            + step.conditions("AlbaranesVentasCab.Numero", "AlbaranesVentasCab.Proyecto"));
    // Passes 0 records because the step before has already counted the notes.
    forEachRow([&](const ExplorerFields &r) { add(kNotesToInvoice, 0, r.at(0)->AsCurrency()); });

    // The ledger: the account's balance for a customer alone, its entries otherwise.
    if (hasCustomer && !result.CuentaContable.isEmpty() && customerOnly) {
        // Execute gives totals only, so count and date of the balance line stay empty in this
        // branch. Debe 1500 and Haber 1200 show 300, a debit balance.
        TDebeHaber totals;
        m_balance->Execute(company, result.CuentaContable, totals);
        add(kLedger, 0, totals.Debe - totals.Haber);
    } else {
        run(QStringLiteral("SELECT COUNT(*) AS Registros, Sum(Debe) AS Debe, Sum(Haber) AS Haber, Max(Fecha) AS Fecha"
                           " FROM  LDGAsientosLin"
                           " LEFT JOIN LDGAsientosCab ON (LDGAsientosLin.Empresa = LDGAsientosCab.Empresa"
                           " AND LDGAsientosLin.Ejercicio = LDGAsientosCab.Ejercicio"
                           " AND LDGAsientosLin.Numero = LDGAsientosCab.Numero) WHERE LDGAsientosLin.Empresa = ")
            + n + QStringLiteral(" AND Estado = 1") + step.accountCondition("Cuenta")
            + step.conditions("Documento", "Proyecto"));
        // Same sign as above, Debe minus Haber, but limited to the entries that match the number
        // or project, with their count and latest date.
        forEachRow([&](const ExplorerFields &r) {
            add(kLedger, ExplorerCount(r.at(0)), r.at(1)->AsCurrency() - r.at(2)->AsCurrency(), ExplorerDate(r.at(3)));
        });
    }

    // Quotes and orders: the pending ones, and with a number or a project
    // the historic ones too. The header's kind is named in full: the lines
    // have one as well.
    const auto documentRow = [customerOnly](int tipoDoc, int estado) {
        // Returns the row for a header, or 0 to skip it. With a customer alone the historic rows
        // do not exist, so 0 avoids a warning. For TipoDoc 1 and Estado 2 the answer is the
        // historic quotes row with a project, and 0 without one.
        if (tipoDoc == 1)
            return estado == 0 ? kPendingQuotes : customerOnly ? 0 : kHistoricQuotes;
        if (tipoDoc == 2)
            return estado == 0 ? kPendingOrders : customerOnly ? 0 : kHistoricOrders;
        return 0;
    };
    run(QStringLiteral("SELECT TipoDoc, Estado, COUNT(*) AS Registros, Max(Fecha) AS Fecha FROM  DocumentosVentasCab"
                       " WHERE Empresa = ")
        + n + step.customerCondition("VenCliente")
        + step.conditions("DocumentosVentasCab.Numero", "DocumentosVentasCab.Proyecto")
        + (customerOnly ? QStringLiteral(" AND Estado < 1") : QString()) + QStringLiteral(" GROUP BY TipoDoc, Estado"));
    // Several groups may fall on one row: orders in Estado 1 and Estado 2 both go to the historic
    // line, where counts add up and the later date stays.
    forEachRow([&](const ExplorerFields &r) {
        if (const int row = documentRow(r.at(0)->AsInteger(), r.at(1)->AsInteger()))
            add(row, ExplorerCount(r.at(2)), Currency(), ExplorerDate(r.at(3)));
    });
    // The amounts, split by kind and state like the counts, so that documentRow sends both to the
    // same rows.
    if (customerOnly)
        run(QStringLiteral("SELECT TipoDoc, Estado, Importe FROM  VistaDocumentosVentasClientes WITH (NOEXPAND)"
                           " WHERE Empresa = ")
            + n + step.customerCondition("VenCliente") + QStringLiteral(" AND Estado < 1"));
    else
        run(QStringLiteral(
                "SELECT DocumentosVentasLin.TipoDoc, DocumentosVentasCab.Estado,"
                " Sum(DocumentosVentasLin.Importe) AS Importe FROM  DocumentosVentasCab"
                " LEFT JOIN DocumentosVentasLin ON (DocumentosVentasCab.Empresa = DocumentosVentasLin.Empresa)"
                " AND (DocumentosVentasCab.Numero = DocumentosVentasLin.Numero)"
                " AND (DocumentosVentasCab.TipoDoc = DocumentosVentasLin.TipoDoc)"
                " WHERE DocumentosVentasCab.Empresa = ")
            + n + step.customerCondition("DocumentosVentasCab.VenCliente")
            + step.conditions("DocumentosVentasCab.Numero", "DocumentosVentasCab.Proyecto")
            + QStringLiteral(" GROUP BY DocumentosVentasLin.TipoDoc, DocumentosVentasCab.Estado"));
    forEachRow([&](const ExplorerFields &r) {
        // A header without lines joins none: no kind, nothing to add.
        if (r.at(0)->IsNull())
            return;
        if (const int row = documentRow(r.at(0)->AsInteger(), r.at(1)->AsInteger()))
            add(row, 0, r.at(2)->AsCurrency());
    });

    // Invoices: net and total.
    run(QStringLiteral("SELECT COUNT(*) AS Registros, Sum(TotalFactura) AS TotalFactura, Max(Fecha) AS Fecha,"
                       " SUM(ImporteNeto) AS ImporteNeto FROM  FacturasVentas WHERE Empresa = ")
        + n + step.customerCondition("Cliente") + step.conditions("Numero", "Proyecto"));
    // Both lines get the same count and date and differ in the amount alone. The indexes follow
    // the SELECT list: total at 1, date at 2, net at 3.
    forEachRow([&](const ExplorerFields &r) {
        add(kNetInvoices, ExplorerCount(r.at(0)), r.at(3)->AsCurrency(), ExplorerDate(r.at(2)));
        add(kTotalInvoices, ExplorerCount(r.at(0)), r.at(1)->AsCurrency(), ExplorerDate(r.at(2)));
    });

    // Historic delivery notes, with a number or a project: the joined lines are counted.
    if (!customerOnly) {
        run(QStringLiteral("SELECT COUNT(*) AS Registros, Sum(AlbaranesVentasLin.Importe) AS Importe,"
                           " MAX(AlbaranesVentasCab.Fecha) AS Fecha FROM  AlbaranesVentasCab"
                           " LEFT JOIN AlbaranesVentasLin ON (AlbaranesVentasCab.Empresa = AlbaranesVentasLin.Empresa)"
                           " AND (AlbaranesVentasCab.Numero = AlbaranesVentasLin.Numero)"
                           " WHERE AlbaranesVentasCab.Empresa = ")
            + n + QStringLiteral(" AND AlbaranesVentasCab.Estado >= 2")
            + step.customerCondition("AlbaranesVentasCab.VenCliente")
            + step.conditions("AlbaranesVentasCab.Numero", "AlbaranesVentasCab.Proyecto"));
        // Estado 2 and above here completes the Estado below 2 of the notes to invoice, so no note
        // is in both rows.
        forEachRow([&](const ExplorerFields &r) {
            add(kHistoricNotes, ExplorerCount(r.at(0)), r.at(1)->AsCurrency(), ExplorerDate(r.at(2)));
        });
    }

    // With a project explorerLines leaves out the portfolio, CRM and workshop rows; running these
    // steps regardless would end in warnings.
    if (!project) {
        // Receivables not cancelled, by situation.
        run(QStringLiteral(
                "SELECT COUNT(*) AS Registros, Sum(ImportePdte) AS ImportePdte, Max(FechaFra) AS FechaFra, Situacion"
                " FROM  Efectos WHERE Empresa = ")
            + n + step.accountCondition("Cuenta", true) + step.documentCondition("Documento")
            + QStringLiteral(" AND Cartera = 0  AND Cancelado = 0  GROUP BY Situacion"));
        forEachRow([&](const ExplorerFields &r) {
            // NULL and any value other than 1, 2 or 3 count as pending bills, so no receivable is
            // lost from the summary.
            const int situacion = r.at(3)->IsNull() ? 0 : r.at(3)->AsInteger();
            const int row = situacion == 1 ? kUnpaidBills
                : situacion == 2           ? kPendingCredits
                : situacion == 3           ? kOnAccount
                                           : kPendingBills;
            // The label is written only when such receivables turn up; otherwise the line stays
            // blank.
            if (row == kOnAccount)
                for (TCustomerExplorerRow &line : result.Rows)
                    if (line.Codigo == kOnAccount)
                        line.Tipo = QStringLiteral("     a Cuenta");
            add(row, ExplorerCount(r.at(0)), r.at(1)->AsCurrency(), ExplorerDate(r.at(2)));
        });

        // The credit left to a customer that invoices to itself and has a limit.
        if (!document && hasCustomer && customer == facturarA && limite != Currency()) {
            // Kept between explorations and replaced when the company changes, since it is built
            // for a single company. The first time m_credit is still null and deleting it does
            // nothing.
            if (!m_credit || m_creditCompany != company) {
                delete m_credit;
                m_credit = new TcCreditoDisponibleCliente(this, m_connection, company, m_creditSettings);
                m_creditCompany = company;
            }
            // The 1 is no real count: it marks the credit as worked out. CustomerExplorerLook
            // relies on it to tell an available credit of exactly 0, shown as an alert, from a row
            // that was never filled.
            add(kCredit, 1, RoundCurrency(decimales, m_credit->GetAvailableCredit(customer)));
        }

        // The workshop: appointments, workshop quotes and work orders.
        const auto workshopRow = [](int clase, int estado) {
            // Appointments and workshop quotes have a row for Estado 0 only, and later states give
            // 0 and are skipped. Work orders have both rows, so Estado 0 is open and anything else
            // closed.
            if (clase == 0)
                return estado == 0 ? kAppointments : 0;
            if (clase == 1)
                return estado == 0 ? kWorkshopQuotes : 0;
            if (clase == 2)
                return estado == 0 ? kOpenWorkOrders : kClosedWorkOrders;
            return 0;
        };
        run(QStringLiteral("SELECT Clase, Estado, COUNT(*) AS Registros, Max(Fecha) AS Fecha FROM  OTOrdenCab"
                           " WHERE Empresa = ")
            + n + step.customerCondition("VenCliente") + step.documentCondition("OTOrdenCab.Numero")
            + QStringLiteral(" GROUP BY Clase, Estado"));
        // Counts come from the order headers alone, before the amounts are read from the view or
        // the lines.
        forEachRow([&](const ExplorerFields &r) {
            if (const int row = workshopRow(r.at(0)->AsInteger(), r.at(1)->AsInteger()))
                add(row, ExplorerCount(r.at(2)), Currency(), ExplorerDate(r.at(3)));
        });
        // No condition on Estado here, unlike the summaries of notes and quotes, because the
        // closed work orders are shown for a customer alone too.
        if (customerOnly)
            run(QStringLiteral("SELECT Clase, Estado, Importe FROM  VistaOT_Clientes WITH (NOEXPAND) WHERE Empresa = ")
                + n + step.customerCondition("VenCliente"));
        else
            run(QStringLiteral("SELECT OTOrdenCab.Clase, OTOrdenCab.Estado, Sum(OTOrdenLin.Importe) AS Importe"
                               " FROM  OTOrdenCab LEFT JOIN OTOrdenLin ON (OTOrdenCab.Empresa = OTOrdenLin.Empresa)"
                               " AND (OTOrdenCab.Numero = OTOrdenLin.Numero) AND (OTOrdenCab.Clase = OTOrdenLin.Clase)"
                               " WHERE OTOrdenCab.Empresa = ")
                + n + step.customerCondition("OTOrdenCab.VenCliente") + step.documentCondition("OTOrdenCab.Numero")
                + QStringLiteral(" GROUP BY OTOrdenCab.Clase, OTOrdenCab.Estado"));
        forEachRow([&](const ExplorerFields &r) {
            if (const int row = workshopRow(r.at(0)->AsInteger(), r.at(1)->AsInteger()))
                add(row, 0, r.at(2)->AsCurrency());
        });

        // CRM activities: pending and finished.
        run(QStringLiteral("SELECT Estado, COUNT(*) AS Registros, Max(FechaInicio) AS FechaInicio FROM  CRMActividades"
                           " WHERE Empresa = ")
            + n + step.customerCondition("Cliente") + step.conditions("VinculoDocumento", "Proyecto")
            + QStringLiteral(" GROUP BY Estado"));
        // Any state other than 0 counts as finished, so several groups may add to that line.
        // Activities show no amount, which makes one statement enough.
        forEachRow([&](const ExplorerFields &r) {
            add(r.at(0)->AsInteger() == 0 ? kPendingActivities : kFinishedActivities, ExplorerCount(r.at(1)),
                Currency(), ExplorerDate(r.at(2)));
        });
    }

    // Rentals: contracts current (editing and in force) and finished, then
    // the quotes still being edited.
    const auto contractRow = [](int estado) { return estado > 1 ? kHistoricContracts : kCurrentContracts; };
    run(QStringLiteral(
            "SELECT Estado, COUNT(*) AS Registros, Max(Fecha) AS Fecha FROM  ALContratosCab WHERE Empresa = ")
        + n + step.customerCondition("VenCliente") + step.conditions("ALContratosCab.Numero", "ALContratosCab.Proyecto")
        + QStringLiteral(" GROUP BY Estado"));
    // Estado 0 and 1 go to the current contracts, 2 and above to the historic ones. Both rows are
    // present under any filter, so contractRow never has to skip a group.
    forEachRow([&](const ExplorerFields &r) {
        add(contractRow(r.at(0)->AsInteger()), ExplorerCount(r.at(1)), Currency(), ExplorerDate(r.at(2)));
    });
    // The joined form works the amount out from the lines, as Precio by CantAFacturar by the
    // header's Cotizacion: 20 by 3 by 1 gives 60. The view supplies it ready made.
    if (customerOnly)
        run(QStringLiteral("SELECT Estado, Importe FROM  VistaALContratosClientes WITH (NOEXPAND) WHERE Empresa = ") + n
            + step.customerCondition("VenCliente"));
    else
        run(QStringLiteral("SELECT ALContratosCab.Estado,"
                           " Sum(ALContratosLin.Precio * ALContratosLin.CantAFacturar * ALContratosCab.Cotizacion)"
                           " AS Importe FROM  ALContratosCab"
                           " LEFT JOIN ALContratosLin ON (ALContratosCab.Empresa = ALContratosLin.Empresa)"
                           " AND (ALContratosCab.Numero = ALContratosLin.Numero)"
                           " WHERE ALContratosCab.Empresa = ")
            + n + step.customerCondition("ALContratosCab.VenCliente")
            + step.conditions("ALContratosCab.Numero", "ALContratosCab.Proyecto")
            + QStringLiteral(" GROUP BY ALContratosCab.Estado"));
    forEachRow([&](const ExplorerFields &r) { add(contractRow(r.at(0)->AsInteger()), 0, r.at(1)->AsCurrency()); });

    run(QStringLiteral("SELECT Estado, COUNT(*) AS Registros, Max(Fecha) AS Fecha FROM  ALPresupuestosCab"
                       " WHERE Empresa = ")
        + n + step.customerCondition("VenCliente")
        + step.conditions("ALPresupuestosCab.Numero", "ALPresupuestosCab.Proyecto")
        + QStringLiteral(" GROUP BY Estado"));
    // The statement returns all the states, and this test keeps the quotes in Estado 0, the only
    // ones with a row here.
    forEachRow([&](const ExplorerFields &r) {
        if (r.at(0)->AsInteger() == 0)
            add(kRentalQuotes, ExplorerCount(r.at(1)), Currency(), ExplorerDate(r.at(2)));
    });
    if (customerOnly)
        run(QStringLiteral("SELECT Estado, Importe FROM  VistaALPresupuestosClientes WITH (NOEXPAND) WHERE Empresa = ")
            + n + step.customerCondition("VenCliente"));
    else
        run(QStringLiteral(
                "SELECT ALPresupuestosCab.Estado,"
                " Sum(ALPresupuestosLin.Precio * ALPresupuestosLin.CantAFacturar*ALPresupuestosCab.Cotizacion)"
                " AS Importe FROM  ALPresupuestosCab"
                " LEFT JOIN ALPresupuestosLin ON (ALPresupuestosCab.Empresa = ALPresupuestosLin.Empresa)"
                " AND (ALPresupuestosCab.Numero = ALPresupuestosLin.Numero)"
                " WHERE ALPresupuestosCab.Empresa = ")
            + n + step.customerCondition("ALPresupuestosCab.VenCliente")
            + step.conditions("ALPresupuestosCab.Numero", "ALPresupuestosCab.Proyecto")
            + QStringLiteral(" GROUP BY ALPresupuestosCab.Estado"));
    // Needs the same test as the count above; without it the line would show amounts of quotes it
    // does not count.
    forEachRow([&](const ExplorerFields &r) {
        if (r.at(0)->AsInteger() == 0)
            add(kRentalQuotes, 0, r.at(1)->AsCurrency());
    });
    return result;
}

// The order of the tests decides: headings first, then empty rows, and only then the alerts, so
// unpaid bills with nothing in them do not raise one.
TCustomerExplorerLook CustomerExplorerLook(const TCustomerExplorerRow &row, const QDate &today, int diasCirculante)
{
    // Covers the blank separators and an on-account line without its text. The credit line starts
    // with a single blank like a heading, and is let through by its code.
    if (!row.Tipo.startsWith(QLatin1String("  ")) && row.Codigo != kCredit)
        return TCustomerExplorerLook::Heading;
    if (row.Registros == 0 && row.Importe == Currency())
        return TCustomerExplorerLook::Empty;
    // Fecha is the latest invoice date among the pending bills, so the alert means that even the
    // newest is too old. With diasCirculante at 30, a bill of 30 days is still normal and one of
    // 31 days alerts.
    if (row.Codigo == kPendingBills && row.Fecha.isValid() && row.Fecha.date().daysTo(today) > diasCirculante)
        return TCustomerExplorerLook::Alert;
    if (row.Codigo == kUnpaidBills)
        return TCustomerExplorerLook::Alert;
    // An available credit of exactly 0 is an alert as well: nothing is left to sell on.
    if (row.Codigo == kCredit && row.Registros > 0)
        return row.Importe > Currency() ? TCustomerExplorerLook::Good : TCustomerExplorerLook::Alert;
    return TCustomerExplorerLook::Normal;
}

QString CustomerExplorerLedgerRefusal()
{
    return QStringLiteral("No tiene permisos para acceder a este modulo. Para acceder a este módulo este usuario tiene "
                          "que tener permisos para entrar en Contable-Histórico-Extracto");
}

// Gives the window that shows the records behind a row, with filters that mirror the conditions
// Explore used for it. A change to a step's states or tables has to be repeated here, or the
// window would list other records than those summed up.
std::optional<TCustomerExplorerDetail> CustomerExplorerDetail(
    const TCustomerExplorerRow &row, const TCustomerExplorerFilter &filter, const QString &cuentaContable)
{
    // Trimmed here, so the caller may pass the texts as typed. A "*" stays as it is, since the
    // filters get the user's text and not the SQL value.
    const TCustomerExplorerFilter f = filter.Trimmed();
    // Without a customer the account is ignored even when one is passed, as in the headings of the
    // exploration.
    const QString account = f.Cliente.isEmpty() ? QString() : cuentaContable.trimmed();
    TCustomerExplorerDetail detail;
    // The node texts go only when given; the fixed values always.
    const auto given = [&detail](const QString &table, const char *field, const QString &value) {
        // An empty text adds no filter at all, instead of one that asks for an empty column.
        if (!value.isEmpty())
            detail.Filters.append({table, QString::fromLatin1(field), value});
    };
    const auto fixed = [&detail](const QString &table, const char *field, const char *value) {
        // No test for blanks here: the pending bills need their " " for Situacion. The value is
        // read as UTF-8 because of words such as "Edición".
        detail.Filters.append({table, QString::fromLatin1(field), QString::fromUtf8(value)});
    };
    // Customer, number and project of a document table.
    const auto documentFilters = [&](const QString &table, const char *customerField, bool withProject = true) {
        given(table, customerField, f.Cliente);
        given(table, "Numero", f.Documento);
        if (withProject)
            given(table, "Proyecto", f.Proyecto);
    };
    switch (row.Codigo) {
    case kHistoricNotes:
    case kNotesToInvoice: {
        const QString notes = QStringLiteral("AlbaranesVentasCab");
        detail.ClassName = QStringLiteral("TkvVE301");
        documentFilters(notes, "Vencliente");
        // The states are given as filter texts with their comparison, and split the notes in two
        // just as Explore's "Estado >= 2" and "Estado < 2" do.
        fixed(notes, "Estado", row.Codigo == kHistoricNotes ? ">Impreso" : "<Facturado");
        return detail;
    }
    case kPendingQuotes:
    case kHistoricQuotes:
    case kPendingOrders:
    case kHistoricOrders: {
        const QString documents = QStringLiteral("DocumentosVentasCab");
        const bool quotes = row.Codigo == kPendingQuotes || row.Codigo == kHistoricQuotes;
        detail.ClassName = quotes ? QStringLiteral("TkvVE101") : QStringLiteral("TkvVE201");
        documentFilters(documents, "Vencliente");
        fixed(documents, "Estado",
            row.Codigo == kPendingQuotes || row.Codigo == kPendingOrders ? "Edición" : "Histórico");
        return detail;
    }
    case kNetInvoices:
    case kTotalInvoices:
        detail.ClassName = QStringLiteral("TkvVE401");
        documentFilters(QStringLiteral("FacturasVentas"), "Cliente");
        return detail;
    case kLedger: {
        // Only names the module the user must have; the check itself is left to the caller.
        detail.RequiredModule = QStringLiteral("LDG531");
        // Follows the two ledger branches of Explore: a customer alone opens the account by Key,
        // while a number or project opens the list of entries by Filters.
        if (f.Documento.isEmpty() && f.Proyecto.isEmpty()) {
            detail.ClassName = QStringLiteral("TkvLDG531D");
            detail.Key = account;
            return detail;
        }
        const QString lines = QStringLiteral("LDGAsientosLin");
        detail.ClassName = QStringLiteral("TkvLDG541D");
        given(lines, "Cuenta", account);
        given(lines, "Documento", f.Documento);
        given(lines, "Proyecto", f.Proyecto);
        return detail;
    }
    case kPendingBills:
    case kUnpaidBills:
    case kPendingCredits:
    case kOnAccount: {
        const QString bills = QStringLiteral("Efectos");
        detail.ClassName = QStringLiteral("TkvCA602");
        given(bills, "Cuenta", account);
        given(bills, "Documento", f.Documento);
        fixed(bills, "Cancelado", "No");
        // The words match the Situacion codes sorted in Explore: 1 unpaid, 2 credit notes, 3 on
        // account, and blank for the pending rest.
        fixed(bills, "Situacion",
            row.Codigo == kPendingBills         ? " "
                : row.Codigo == kUnpaidBills    ? "Impagado"
                : row.Codigo == kPendingCredits ? "Abono"
                                                : "A Cuenta");
        return detail;
    }
    case kCredit:
        // The window opens on a customer code, so without one there is nothing to show.
        if (f.Cliente.isEmpty())
            return std::nullopt;
        detail.ClassName = QStringLiteral("TkvVE002E");
        detail.Key = f.Cliente;
        detail.Modal = true;
        return detail;
    case kPendingActivities:
    case kFinishedActivities: {
        const QString activities = QStringLiteral("CRMActividades");
        detail.ClassName = QStringLiteral("TkvCRM004");
        given(activities, "Cliente", f.Cliente);
        given(activities, "VinculoDocumento", f.Documento);
        given(activities, "Proyecto", f.Proyecto);
        fixed(activities, "Estado", row.Codigo == kPendingActivities ? "Pendiente" : "Finalizada");
        return detail;
    }
    case kAppointments:
    case kWorkshopQuotes:
    case kOpenWorkOrders:
    case kClosedWorkOrders: {
        const QString orders = QStringLiteral("OTOrdenCab");
        detail.ClassName = row.Codigo == kAppointments ? QStringLiteral("TkvOT006")
            : row.Codigo == kWorkshopQuotes            ? QStringLiteral("TkvOT016")
                                                       : QStringLiteral("TkvOT001");
        // The project is left out because Explore does not filter work orders by project, and
        // these lines are absent when a project is given.
        documentFilters(orders, "Vencliente", false);
        fixed(orders, "Estado",
            row.Codigo == kAppointments         ? "Pendiente"
                : row.Codigo == kWorkshopQuotes ? "Edición"
                : row.Codigo == kOpenWorkOrders ? "Abierta"
                                                : ">=Cerrada");
        return detail;
    }
    case kRentalQuotes: {
        const QString quotes = QStringLiteral("ALPresupuestosCab");
        detail.ClassName = QStringLiteral("TkvAL202");
        given(quotes, "Vencliente", f.Cliente);
        given(quotes, "Numero", f.Documento);
        fixed(quotes, "Estado", "Edición");
        given(quotes, "Proyecto", f.Proyecto);
        return detail;
    }
    case kCurrentContracts:
    case kHistoricContracts: {
        const QString contracts = QStringLiteral("ALContratosCab");
        detail.ClassName = QStringLiteral("TkvAL302");
        documentFilters(contracts, "Vencliente");
        // "<=Vigente" takes in the contracts being edited too, like contractRow, which puts Estado
        // 0 and 1 on one line.
        fixed(contracts, "Estado", row.Codigo == kCurrentContracts ? "<=Vigente" : "Finalizado");
        return detail;
    }
    // Headings, separators and unknown codes have no window to open.
    default:
        return std::nullopt;
    }
}

} // namespace talvo::customers
