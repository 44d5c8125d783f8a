/*
 * Gathers purchase, ledger and payables figures for one supplier, one document number or both, and
 * tells how each resulting line looks and what it opens. Explore first builds the full list of
 * empty lines, then runs one query after another on a single shared query object and adds each
 * result to its line by code. The line codes are the link between the list, the sums, the look and
 * the detail window, so a code changed in one place has to change in all. Typed filter values
 * reach the SQL only as parameters; the company number and column names are written into the text.
 */
#include "purchases/SupplierExplorer.h"

#include <functional>

#include "accounting/qmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/Field.h"

namespace talvo::purchases {

namespace {

using ExplorerParams = QList<std::pair<QString, QVariant>>;

// These names are both written into the conditions and searched for in the finished SQL by
// ExplorerStepFilter::params, so a condition has to use the constants. None is the beginning of
// another, which keeps that text search unambiguous.
const QString kExplorerSupplierParam = QStringLiteral("PAM_Proveedor");
const QString kExplorerAccountParam = QStringLiteral("PAN_CUENTA");
const QString kExplorerDocumentParam = QStringLiteral("PAM_DOCUMENTO");

// Several lines share the spacer code, so it can't address one of them: a search by code stops at
// the first.
constexpr int kExplorerSpacer = -1;
constexpr int kExplorerHistoricOrders = 32;
constexpr int kExplorerHistoricNotes = 11;
constexpr int kExplorerLedger = 61;
constexpr int kExplorerPendingBills = 71;
constexpr int kExplorerPendingCredits = 73;

// Sums over no rows are NULL: nothing counted.
qint64 explorerCount(const dataset::Field *field)
{
    return field->IsNull() ? 0 : field->AsLargeInt();
}

QDateTime explorerDate(const dataset::Field *field)
{
    // An invalid date stands for NULL, and AddToSupplierExplorerRow ignores it when it looks for
    // the latest one.
    return field->IsNull() ? QDateTime() : field->AsDateTime();
}

TSupplierExplorerRow explorerLine(int codigo, const char *text)
{
    TSupplierExplorerRow row;
    row.Codigo = codigo;
    // The leading spaces of the text carry meaning: SupplierExplorerLook takes a line with fewer
    // than two for a heading. The text is read as UTF-8 because some captions have accents.
    row.Tipo = QString::fromUtf8(text);
    return row;
}

// The lines of an exploration, in the order they are shown.
QList<TSupplierExplorerRow> explorerLines(const TSupplierExplorerFilter &f, const QString &account)
{
    const bool supplier = !f.Proveedor.isEmpty();
    const bool document = !f.Documento.isEmpty();
    // Account 400012 makes the headings " CONTABILIDAD (400012)" and " CARTERA (400012)"; without
    // a supplier they stay bare.
    const QString ofAccount = supplier ? QStringLiteral(" (") + account + u')' : QString();
    QList<TSupplierExplorerRow> rows {
        explorerLine(10, " COMPRAS"),
        explorerLine(31, "     Pedidos Pdtes."),
        explorerLine(41, "     Albaranes Pdtes. Facturar"),
        explorerLine(51, "     Facturas (Importe Neto)"),
        explorerLine(52, "     Facturas Total (con Impuestos)"),
    };
    // The historic lines exist only with a document number. Explore has to add to their codes
    // under the same condition, or it would collect a warning instead of a figure.
    if (document)
        rows << explorerLine(kExplorerSpacer, " ") << explorerLine(kExplorerHistoricOrders, "     Pedidos Histórico")
             << explorerLine(kExplorerHistoricNotes, "     Albaranes Histórico");
    TSupplierExplorerRow ledgerHeading = explorerLine(60, " CONTABILIDAD");
    ledgerHeading.Tipo += ofAccount;
    TSupplierExplorerRow portfolioHeading = explorerLine(70, " CARTERA");
    portfolioHeading.Tipo += ofAccount;
    rows << explorerLine(kExplorerSpacer, " ") << ledgerHeading
         << explorerLine(kExplorerLedger, supplier && !document ? "     Saldo Contable" : "     Apuntes")
         << explorerLine(kExplorerSpacer, " ") << portfolioHeading
         << explorerLine(kExplorerPendingBills, "     Efectos Pdtes.")
         << explorerLine(kExplorerPendingCredits, "     Abonos Pdtes.");
    return rows;
}

// The conditions every step adds for the given filters, and their values.
struct ExplorerStepFilter {
    // Held by reference, so the filter has to outlive this object; Explore keeps both within one
    // call.
    const TSupplierExplorerFilter &filter;
    int supplier;
    QString account;

    // " AND <column> = :PAM_Proveedor" with a supplier.
    QString supplierCondition(const QString &column) const
    {
        // The test is on the filter text, not on the code, so the 0 that `supplier` holds when
        // none was given never reaches a query.
        return filter.Proveedor.isEmpty()
            ? QString()
            : QStringLiteral(" AND ") + column + QStringLiteral(" = :") + kExplorerSupplierParam;
    }
    QString accountCondition(const QString &column) const
    {
        // Depends on the supplier filter and not on the account: a supplier with an empty account
        // is still restricted to that empty account, instead of getting the entries of every
        // account.
        return filter.Proveedor.isEmpty()
            ? QString()
            : QStringLiteral(" AND ") + column + QStringLiteral(" = :") + kExplorerAccountParam;
    }
    // The parameters of `sql`, only those it names.
    ExplorerParams params(const QString &sql) const
    {
        // The finished SQL decides what is bound, so a step that leaves out a condition needs no
        // change here. The search is case-sensitive.
        ExplorerParams out;
        if (sql.contains(u':' + kExplorerSupplierParam))
            out.append({kExplorerSupplierParam, supplier});
        if (sql.contains(u':' + kExplorerAccountParam))
            out.append({kExplorerAccountParam, account});
        // Only the value is wanted here, with `*` already turned into `%`, so the column can stay
        // empty. It comes from the same function that chose between = and LIKE, which keeps text
        // and value in step.
        if (sql.contains(u':' + kExplorerDocumentParam))
            out.append({kExplorerDocumentParam, SupplierDocumentCondition(filter.Documento, QString()).Value});
        return out;
    }
};

// The supplier of the node: its code is a number, anything else names no supplier.
void selectExplorerSupplier(TdcProveedores &suppliers, int company, const QString &text, int &code)
{
    bool isNumber = false;
    // toInt refuses "12a" and numbers too large for an int, and leaves 0 in `code`; such a text is
    // reported like a supplier that is not found.
    code = text.toInt(&isNumber);
    if (!isNumber) {
        // The first exception is built only for its standard message, which is then extended with
        // the company and thrown anew.
        const EfwDCRecordNotFound e = EfwDCRecordNotFound::forKey({text}, suppliers.GetCaption());
        throw EfwDCRecordNotFound(e.message() + QStringLiteral(" (De la Empresa: ") + QString::number(company) + u')');
    }
    // Leaves the component on the supplier's record, from which Explore then reads the name and
    // the account.
    suppliers.SelectByPKInCompanyOrRaise(company, code);
}

} // namespace

TSupplierExplorerFilter TSupplierExplorerFilter::Trimmed() const
{
    return {Proveedor.trimmed(), Documento.trimmed()};
}

const TSupplierExplorerRow *TSupplierExploration::Row(int codigo) const
{
    // Gives the first line with the code, or null when there is none, as for the historic codes
    // without a document number. The pointer goes into Rows and is good only until that list
    // changes or is destroyed.
    for (const TSupplierExplorerRow &row : Rows)
        if (row.Codigo == codigo)
            return &row;
    return nullptr;
}

TSupplierDocumentCondition SupplierDocumentCondition(const QString &document, const QString &column)
{
    TSupplierDocumentCondition c;
    if (document.isEmpty())
        return c;
    // "A12*" gives the value "A12%" and a LIKE condition, while "A12" gives an equality. A `%`
    // typed directly also leads to LIKE. The column is pasted into the SQL, so it has to be a name
    // fixed in the code.
    c.Value = document;
    c.Value.replace(u'*', u'%');
    c.Sql = QStringLiteral(" AND ") + column
        + (c.Value.contains(u'%') ? QStringLiteral(" LIKE :") : QStringLiteral(" = :")) + kExplorerDocumentParam;
    return c;
}

void AddToSupplierExplorerRow(
    TSupplierExploration &exploration, int codigo, qint64 registros, Currency importe, const QDateTime &fecha)
{
    for (TSupplierExplorerRow &row : exploration.Rows) {
        if (row.Codigo != codigo)
            continue;
        // Figures accumulate, so one line can be filled by several queries or by several rows of
        // one query: a count with a zero amount first, then the amount with a zero count.
        row.Registros += registros;
        row.Importe += importe;
        if (fecha.isValid() && (!row.Fecha.isValid() || fecha > row.Fecha))
            row.Fecha = fecha;
        // Stops at the first match; reaching the end of the loop means that no line has this code.
        return;
    }
    exploration.Warnings.append(QStringLiteral("No se ha definido el Origen: ") + QString::number(codigo));
}

TSupplierExplorer::TSupplierExplorer(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_query(new TfwQuery(this))
    , m_suppliers(TfwDataComponent::Create<TdcProveedores>(this, QStringLiteral("Proveedores"), connection, context))
    , m_balance(new TLDGSaldoActualSubCuenta(this, connection))
{
    m_query->SetDBConnection(connection);
    m_query->SetCursorType(1);
    // One read-only query serves all the steps, so each result has to be read completely before
    // the next step opens.
    m_query->setReadOnly(true);
}

void TSupplierExplorer::open(const QString &sql, const ExplorerParams &params)
{
    // The query may still hold the previous step. It is closed before its text changes, and the
    // values are set after the text that names the parameters and before opening.
    m_query->Close();
    m_query->SetSQLText(sql);
    for (const auto &[name, value] : params)
        m_query->ParamByName(name)->setValue(value);
    m_query->Open();
}

TSupplierExploration TSupplierExplorer::Explore(int company, const TSupplierExplorerFilter &filter)
{
    TSupplierExploration result;
    const TSupplierExplorerFilter &f = filter;
    // Without this stop the queries would run with no supplier or document condition and sum the
    // whole company. It also guarantees that, further down, no document means a supplier was
    // given.
    if (f.Proveedor.isEmpty() && f.Documento.isEmpty()) {
        result.Stop = QStringLiteral("Debe rellenar al menos uno de los Filtros");
        return result;
    }
    const bool document = !f.Documento.isEmpty();
    int supplier = 0;
    if (!f.Proveedor.isEmpty()) {
        selectExplorerSupplier(*m_suppliers, company, f.Proveedor, supplier);
        // Both texts stay empty when only a document was given.
        result.Nombre = m_suppliers->Nombre->AsString();
        result.CuentaContable = m_suppliers->CuentaContable->AsString();
    }
    // Has to come before the first step, since figures are added only to lines that already exist.
    result.Rows = explorerLines(f, result.CuentaContable);

    const ExplorerStepFilter step {f, supplier, result.CuentaContable};
    const QString n = QString::number(company);
    // Parameters are derived from the complete SQL, after all its conditions have been joined.
    const auto run = [&](const QString &sql) { open(sql, step.params(sql)); };
    const auto condition
        = [&f](const char *column) { return SupplierDocumentCondition(f.Documento, QString::fromLatin1(column)).Sql; };
    // The callbacks take columns by position, so the order of each SELECT list has to match the
    // indexes used below it. They must not open another step, because the loop is still moving
    // through the same query.
    const auto forEachRow = [this](const std::function<void(const QList<dataset::Field *> &)> &add) {
        for (m_query->First(); !m_query->Eof(); m_query->Next())
            add(m_query->Fields());
        m_query->Close();
    };

    // Every computed column is named: the result's fields are found by name.

    // Delivery notes still to invoice.
    run(QStringLiteral("SELECT COUNT(*) AS Registros, MAX(Fecha) AS Fecha FROM  AlbaranesComprasCab WHERE Empresa = ")
        + n + QStringLiteral(" AND Estado < 2") + step.supplierCondition(QStringLiteral("ComProveedor"))
        + condition("AlbaranesComprasCab.Numero"));
    // An aggregate without GROUP BY returns one row even when nothing matches: the count is 0 and
    // the date NULL, so the line stays as it was. The amount is left at zero here and added by the
    // next query.
    forEachRow([&](const QList<dataset::Field *> &r) {
        AddToSupplierExplorerRow(result, 41, explorerCount(r.at(0)), Currency(), explorerDate(r.at(1)));
    });
    // With a number the lines' own amounts; a supplier's come from its summary.
    if (document)
        run(QStringLiteral(
                "SELECT Sum(AlbaranesComprasLin.Importe) AS Importe FROM  AlbaranesComprasCab"
                " LEFT JOIN AlbaranesComprasLin ON (AlbaranesComprasCab.Empresa = AlbaranesComprasLin.Empresa)"
                " AND (AlbaranesComprasCab.Numero = AlbaranesComprasLin.Numero)"
                " WHERE AlbaranesComprasCab.Empresa = ")
            + n + QStringLiteral(" AND AlbaranesComprasCab.Estado < 2")
            + step.supplierCondition(QStringLiteral("AlbaranesComprasCab.ComProveedor"))
            + condition("AlbaranesComprasCab.Numero"));
    else
        run(QStringLiteral("SELECT Importe FROM  VistaAlbaranesComprasProveedores WITH (NOEXPAND) WHERE Empresa = ") + n
            + step.supplierCondition(QStringLiteral("ComProveedor")) + QStringLiteral(" AND Estado < 2"));
    // The count is passed as 0 because the notes were counted above; three notes and then 250.00
    // end as 3 and 250.00. Counting in the joined query would have counted lines instead of notes.
    forEachRow(
        [&](const QList<dataset::Field *> &r) { AddToSupplierExplorerRow(result, 41, 0, r.at(0)->AsCurrency()); });

    // The ledger: the account's balance for a supplier alone, its entries otherwise.
    if (!f.Proveedor.isEmpty() && !result.CuentaContable.isEmpty() && !document) {
        TDebeHaber totals;
        m_balance->Execute(company, result.CuentaContable, totals);
        // Debit minus credit: 100 against 350 gives -250. The count remains 0 and the date empty,
        // and SupplierExplorerDetail relies on that zero count to open the account by key.
        AddToSupplierExplorerRow(result, kExplorerLedger, 0, totals.Debe - totals.Haber);
    } else {
        // Also used for a supplier whose account is empty, not only when a document number was
        // given. Only entries whose Estado is 1 take part.
        run(QStringLiteral("SELECT COUNT(*) AS Registros, Sum(Debe) AS Debe, Sum(Haber) AS Haber, Max(Fecha) AS Fecha"
                           " FROM  LDGAsientosLin"
                           " LEFT JOIN LDGAsientosCab ON (LDGAsientosLin.Empresa = LDGAsientosCab.Empresa"
                           " AND LDGAsientosLin.Ejercicio = LDGAsientosCab.Ejercicio"
                           " AND LDGAsientosLin.Numero = LDGAsientosCab.Numero) WHERE LDGAsientosLin.Empresa = ")
            + n + QStringLiteral(" AND Estado = 1") + step.accountCondition(QStringLiteral("Cuenta"))
            + condition("Documento"));
        // Same sign as the balance above, debit minus credit, but here with the number of entries
        // and their latest date.
        forEachRow([&](const QList<dataset::Field *> &r) {
            AddToSupplierExplorerRow(result, kExplorerLedger, explorerCount(r.at(0)),
                r.at(1)->AsCurrency() - r.at(2)->AsCurrency(), explorerDate(r.at(3)));
        });
    }

    // Purchase orders: open ones, and with a number the historic ones too.
    // The header's kind is named in full: the lines have one as well.
    const auto orderRow = [document](int estado) { return document && estado > 1 ? kExplorerHistoricOrders : 31; };
    run(QStringLiteral("SELECT TipoDoc, Estado, COUNT(*) AS Registros, Max(Fecha) AS Fecha FROM  DocumentosComprasCab"
                       " WHERE Empresa = ")
        + n + QStringLiteral(" AND TipoDoc = 2") + step.supplierCondition(QStringLiteral("ComProveedor"))
        + (document ? QString() : QStringLiteral(" AND Estado < 2")) + condition("DocumentosComprasCab.Numero")
        + QStringLiteral(" GROUP BY TipoDoc, Estado"));
    // There is one row per state, so several rows may land on the same line and add up.
    forEachRow([&](const QList<dataset::Field *> &r) {
        if (r.at(0)->AsInteger() == 2)
            AddToSupplierExplorerRow(
                result, orderRow(r.at(1)->AsInteger()), explorerCount(r.at(2)), Currency(), explorerDate(r.at(3)));
    });
    // As with the delivery notes, amounts come separately from counts, so an order with five lines
    // is still counted once.
    if (document)
        run(QStringLiteral(
                "SELECT DocumentosComprasLin.TipoDoc, DocumentosComprasCab.Estado,"
                " Sum(DocumentosComprasLin.Importe) AS Importe FROM  DocumentosComprasCab"
                " LEFT JOIN DocumentosComprasLin ON (DocumentosComprasCab.Empresa = DocumentosComprasLin.Empresa)"
                " AND (DocumentosComprasCab.Numero = DocumentosComprasLin.Numero)"
                " AND (DocumentosComprasCab.TipoDoc = DocumentosComprasLin.TipoDoc)"
                " WHERE DocumentosComprasCab.Empresa = ")
            + n + QStringLiteral(" AND DocumentosComprasCab.TipoDoc = 2")
            + step.supplierCondition(QStringLiteral("DocumentosComprasCab.ComProveedor"))
            + condition("DocumentosComprasCab.Numero")
            + QStringLiteral(" GROUP BY DocumentosComprasLin.TipoDoc, DocumentosComprasCab.Estado"));
    else
        run(QStringLiteral("SELECT TipoDoc, Estado, Importe FROM  VistaDocumentosComprasProveedores WITH (NOEXPAND)"
                           " WHERE Empresa = ")
            + n + step.supplierCondition(QStringLiteral("ComProveedor")) + QStringLiteral(" AND Estado < 2"));
    forEachRow([&](const QList<dataset::Field *> &r) {
        // The type comes from the joined lines, so orders without any line form a group with a
        // NULL type; it has no amount to add and is skipped.
        if (!r.at(0)->IsNull() && r.at(0)->AsInteger() == 2)
            AddToSupplierExplorerRow(result, orderRow(r.at(1)->AsInteger()), 0, r.at(2)->AsCurrency());
    });

    // Invoices: net and total.
    run(QStringLiteral("SELECT COUNT(*) AS Registros, Sum(TotalFactura) AS TotalFactura, Max(FechaFra) AS FechaFra,"
                       " SUM(ImporteNeto) AS ImporteNeto FROM  FacturasCompras"
                       " WHERE Empresa = ")
        + n + step.supplierCondition(QStringLiteral("Proveedor")) + condition("Numero"));
    // Both lines describe the same invoices, so they share count and date and differ only in the
    // amount: column 3 is the net sum, column 1 the total.
    forEachRow([&](const QList<dataset::Field *> &r) {
        AddToSupplierExplorerRow(result, 51, explorerCount(r.at(0)), r.at(3)->AsCurrency(), explorerDate(r.at(2)));
        AddToSupplierExplorerRow(result, 52, explorerCount(r.at(0)), r.at(1)->AsCurrency(), explorerDate(r.at(2)));
    });

    // Historic delivery notes, only for a number: the joined lines are counted.
    if (document) {
        // States from 2 up complement the "below 2" of the open notes, so a note adds to one of
        // the two lines and not to both. A note with four lines counts as 4 here, and one without
        // lines as 1, because of the left join.
        run(QStringLiteral(
                "SELECT COUNT(*) AS Registros, Sum(AlbaranesComprasLin.Importe) AS Importe,"
                " MAX(AlbaranesComprasCab.Fecha) AS Fecha"
                " FROM  AlbaranesComprasCab"
                " LEFT JOIN AlbaranesComprasLin ON (AlbaranesComprasCab.Empresa = AlbaranesComprasLin.Empresa)"
                " AND (AlbaranesComprasCab.Numero = AlbaranesComprasLin.Numero)"
                " WHERE AlbaranesComprasCab.Empresa = ")
            + n + QStringLiteral(" AND Estado >= 2")
            + step.supplierCondition(QStringLiteral("AlbaranesComprasCab.ComProveedor"))
            + condition("AlbaranesComprasCab.Numero"));
        forEachRow([&](const QList<dataset::Field *> &r) {
            AddToSupplierExplorerRow(
                result, kExplorerHistoricNotes, explorerCount(r.at(0)), r.at(1)->AsCurrency(), explorerDate(r.at(2)));
        });
    }

    // Payables not cancelled: credit notes apart.
    run(QStringLiteral(
            "SELECT COUNT(*) AS Registros, Sum(ImportePdte) AS ImportePdte, Max(FechaFra) AS FechaFra, Situacion"
            " FROM  Efectos WHERE Empresa = ")
        + n + (f.Proveedor.isEmpty() ? QString() : QStringLiteral(" AND (Cuenta = :") + kExplorerAccountParam + u')')
        + condition("Documento") + QStringLiteral(" AND Cartera = 1  AND Cancelado = 0  GROUP BY Situacion"));
    forEachRow([&](const QList<dataset::Field *> &r) {
        // Situacion 2 goes to the credits and every other value to the bills. Several groups can
        // therefore meet on the bills line, where amounts add up and the latest date stays. When
        // nothing matches there are no groups, and both lines keep their zeros.
        const int row = r.at(3)->AsInteger() == 2 ? kExplorerPendingCredits : kExplorerPendingBills;
        AddToSupplierExplorerRow(result, row, explorerCount(r.at(0)), r.at(1)->AsCurrency(), explorerDate(r.at(2)));
    });
    return result;
}

TSupplierExplorerLook SupplierExplorerLook(const TSupplierExplorerRow &row, const QDate &today, int diasCirculante)
{
    // Has to be tested first: headings and spacers have no figures either and would otherwise be
    // drawn as empty lines. " CARTERA" has one leading space, "     Apuntes" has five.
    if (!row.Tipo.startsWith(QLatin1String("  ")))
        return TSupplierExplorerLook::Heading;
    // Both have to be zero, because the ledger balance comes with a count of 0 and may still have
    // an amount.
    if (row.Registros == 0 && row.Importe == Currency())
        return TSupplierExplorerLook::Empty;
    // The limit itself is not overdue: with 90 days, a latest invoice 90 days old is Normal and
    // one 91 days old is Overdue. Only the date part counts, and only the bills line can turn red.
    if (row.Codigo == kExplorerPendingBills && row.Fecha.isValid() && row.Fecha.date().daysTo(today) > diasCirculante)
        return TSupplierExplorerLook::Overdue;
    return TSupplierExplorerLook::Normal;
}

QString SupplierExplorerLedgerRefusal()
{
    return QStringLiteral("No tiene permisos para acceder a este modulo. Para acceder a este módulo este usuario tiene "
                          "que tener permisos para entrar en Contable-Histórico-Extracto");
}

std::optional<TSupplierExplorerDetail> SupplierExplorerDetail(
    const TSupplierExplorerRow &row, const TSupplierExplorerFilter &filter, const QString &cuentaContable)
{
    // Trimmed here as well, so the texts may come just as they were typed, and a filter of blanks
    // counts as not given.
    const TSupplierExplorerFilter f = filter.Trimmed();
    // An account passed without a supplier is ignored, so it can't narrow the window by accident.
    const QString account = f.Proveedor.isEmpty() ? QString() : cuentaContable.trimmed();
    TSupplierExplorerDetail detail;
    // The node texts go only when given; the fixed values always.
    const auto given = [&detail](const QString &table, const char *field, const QString &value) {
        if (!value.isEmpty())
            detail.Filters.append({table, QString::fromLatin1(field), value});
    };
    const auto fixed = [&detail](const QString &table, const char *field, const char *value) {
        detail.Filters.append({table, QString::fromLatin1(field), QString::fromUtf8(value)});
    };
    switch (row.Codigo) {
    case kExplorerHistoricNotes: {
        const QString notes = QStringLiteral("AlbaranesComprasCab");
        detail.ClassName = QStringLiteral("TkvPV002H");
        given(notes, "ComProveedor", f.Proveedor);
        given(notes, "Numero", f.Documento);
        return detail;
    }
    case 31:
    case kExplorerHistoricOrders: {
        const QString orders = QStringLiteral("DocumentosComprasCab");
        detail.ClassName = QStringLiteral("TkvPV201");
        given(orders, "ComProveedor", f.Proveedor);
        given(orders, "Numero", f.Documento);
        // The open and historic order lines lead to the same window with the same supplier and
        // number; only this state text differs.
        fixed(orders, "Estado", row.Codigo == 31 ? "<=Impreso" : "<=Histórico");
        return detail;
    }
    case 41: {
        const QString notes = QStringLiteral("AlbaranesComprasCab");
        detail.ClassName = QStringLiteral("TkvPV301");
        given(notes, "ComProveedor", f.Proveedor);
        given(notes, "Numero", f.Documento);
        fixed(notes, "Estado", "<Facturado");
        return detail;
    }
    case 51:
    // Net and total are two sums over the same invoices, so both lines open the same list.
    case 52: {
        const QString invoices = QStringLiteral("FacturasCompras");
        detail.ClassName = QStringLiteral("TkvPV401");
        given(invoices, "Proveedor", f.Proveedor);
        given(invoices, "Numero", f.Documento);
        return detail;
    }
    case kExplorerLedger: {
        // Set before the branch, because both ledger windows need the permission.
        detail.RequiredModule = QStringLiteral("LDG531");
        // A count of 0 means that Explore took the balance, or found no entries: the window then
        // gets the account as its key and no filters. With five entries, say, the other window
        // opens filtered by account and document, each only when given.
        if (row.Registros == 0) {
            detail.ClassName = QStringLiteral("TkvLDG531D");
            detail.Key = account;
            return detail;
        }
        const QString lines = QStringLiteral("LDGAsientosLin");
        detail.ClassName = QStringLiteral("TkvLDG541D");
        given(lines, "Cuenta", account);
        given(lines, "Documento", f.Documento);
        return detail;
    }
    case kExplorerPendingBills:
    case kExplorerPendingCredits: {
        const QString bills = QStringLiteral("Efectos");
        detail.ClassName = QStringLiteral("TkvCA402");
        given(bills, "Cuenta", account);
        given(bills, "Documento", f.Documento);
        fixed(bills, "Cancelado", "No");
        // Separates bills from credits in the window, as the grouping by Situacion does in
        // Explore.
        fixed(bills, "Situacion", row.Codigo == kExplorerPendingBills ? " " : "Abono");
        return detail;
    }
    default:
        // Headings, spacers and unknown codes have nothing behind them.
        return std::nullopt;
    }
}

} // namespace talvo::purchases
