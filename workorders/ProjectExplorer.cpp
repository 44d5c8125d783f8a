/*
 * Gathers what hangs on one project into a fixed list of coded lines, and describes the window
 * that opens behind a line. Explore starts from the empty lines of ProjectExplorerLines, then runs
 * its grouped statements one after another through a single shared query. Each result row is
 * turned into a line code and added to that line, so the statements meet only in the result.
 * ProjectExplorerDetail goes the other way, from a line code to a window class and preset filters,
 * so its cases have to select the same records that Explore counted. The codes below tie the three
 * functions together.
 */
#include "workorders/ProjectExplorer.h"

#include <functional>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "platform/dataset/core/Field.h"

namespace talvo::workorders {

namespace {

using customers::TCustomerExplorerLook;
using ExplorerFields = QList<dataset::Field *>;

// The journal statement names its parameter differently from the others. The name given to open
// must be the one written in that statement's text.
const QString kProjectParam = QStringLiteral("PAM_Proyecto");
const QString kLedgerProjectParam = QStringLiteral("PAN_Proyecto");

// These codes identify the lines in ProjectExplorerLines, in the additions of Explore and in the
// switch of ProjectExplorerDetail. They must stay distinct from each other and from the title
// codes written as plain numbers in the list, such as 10, 60 or 199.
constexpr int kHistoricNotes = 11;
constexpr int kPendingQuotes = 21;
constexpr int kHistoricQuotes = 22;
constexpr int kPendingOrders = 31;
constexpr int kHistoricOrders = 32;
constexpr int kNotesToInvoice = 41;
constexpr int kInvoices = 52;
constexpr int kDebit = 61;
constexpr int kCredit = 62;
constexpr int kBalance = 63;
constexpr int kPendingBills = 71;
constexpr int kUnpaidBills = 72;
constexpr int kPendingCredits = 73;
constexpr int kOnAccount = 74;
constexpr int kPendingActivities = 81;
constexpr int kFinishedActivities = 82;
constexpr int kAppointments = 91;
constexpr int kWorkshopQuotes = 92;
constexpr int kOpenWorkOrders = 93;
constexpr int kClosedWorkOrders = 94;
constexpr int kRentalQuotes = 101;
constexpr int kCurrentContracts = 102;
constexpr int kHistoricContracts = 103;
// A base, not a line: the movement's origin number is added to it. The five codes below must
// therefore stay at 200 plus their origin, so renumbering one of them would send its movements
// elsewhere.
constexpr int kMovements = 200;
constexpr int kTransfers = 202;
constexpr int kProduction = 203;
constexpr int kPurchases = 204;
constexpr int kSales = 205;
constexpr int kWorkshop = 208;

// Kept apart from the list because the line starts with an empty label and gets this text only
// when bills on account turn up.
const char *const kOnAccountText = "     a Cuenta";

using customers::ExplorerCount;
using customers::ExplorerDate;
using customers::ExplorerLine;

// The line of a workshop document's class and state; 0: none.
int workshopLine(int clase, int estado)
{
    // Classes 0 and 1 have a line for state 0 only, while class 2 splits into open and closed. So
    // class 2 with state 3 gives 94, and class 1 with state 1 gives 0, which the callers skip.
    switch (clase) {
    case 0:
        return estado == 0 ? kAppointments : 0;
    case 1:
        return estado == 0 ? kWorkshopQuotes : 0;
    case 2:
        return estado == 0 ? kOpenWorkOrders : kClosedWorkOrders;
    default:
        return 0;
    }
}

// The line of a sales document's kind and state; 0: none.
int salesDocumentLine(int tipoDoc, int estado)
{
    // A state other than 0 counts as historic: kind 1 with state 0 gives 21, kind 2 with state 1
    // gives 32. Other kinds give 0 and are left out of the exploration.
    switch (tipoDoc) {
    case 1:
        return estado != 0 ? kHistoricQuotes : kPendingQuotes;
    case 2:
        return estado != 0 ? kHistoricOrders : kPendingOrders;
    default:
        return 0;
    }
}

} // namespace

QList<TCustomerExplorerRow> ProjectExplorerLines()
{
    // The order here is the order of the result. Separators share the code -1, so a code
    // identifies a line only among the other rows. The line for kOnAccount has no label yet and
    // stands where other groups have their separator, so it reads as a blank line until Explore
    // names it.
    return {ExplorerLine(10, " VENTAS"), ExplorerLine(kPendingQuotes, "     Presupuestos Pdtes."),
        ExplorerLine(kHistoricQuotes, "     Presupuestos Histórico"),
        ExplorerLine(kPendingOrders, "     Pedidos Pdtes."), ExplorerLine(kHistoricOrders, "     Pedidos Histórico"),
        ExplorerLine(kNotesToInvoice, "     Albaranes Pdtes. Facturar"),
        ExplorerLine(kHistoricNotes, "     Albaranes Histórico"),
        ExplorerLine(kInvoices, "     Facturas Total (con Impuestos)"), ExplorerLine(-1, " "),
        ExplorerLine(60, " CONTABILIDAD"), ExplorerLine(kDebit, "     Debe"), ExplorerLine(kCredit, "     Haber"),
        ExplorerLine(kBalance, "     Saldo"), ExplorerLine(-1, " "), ExplorerLine(70, " CARTERA COBROS"),
        ExplorerLine(kPendingBills, "     Efectos Pdtes."), ExplorerLine(kUnpaidBills, "     Impagados Pdtes."),
        ExplorerLine(kPendingCredits, "     Abonos Pdtes."), ExplorerLine(kOnAccount, ""),
        ExplorerLine(199, " MOVIMIENTOS ALMACÉN"), ExplorerLine(kPurchases, "     Compras"),
        ExplorerLine(kSales, "     Ventas"), ExplorerLine(kWorkshop, "     Taller"),
        ExplorerLine(kProduction, "     Producción"), ExplorerLine(kTransfers, "     Traspasos"), ExplorerLine(-1, " "),
        ExplorerLine(90, " TALLER"), ExplorerLine(kAppointments, "     Citas Pdtes."),
        ExplorerLine(kWorkshopQuotes, "     Presupuestos Pdtes."), ExplorerLine(kOpenWorkOrders, "     O.T. Abiertas"),
        ExplorerLine(kClosedWorkOrders, "     O.T. Cerradas"), ExplorerLine(-1, " "), ExplorerLine(100, " ALQUILERES"),
        ExplorerLine(kRentalQuotes, "     Presupuestos Pdtes."),
        ExplorerLine(kCurrentContracts, "     Contratos Vigentes"),
        ExplorerLine(kHistoricContracts, "     Contratos Históricos"), ExplorerLine(-1, " "), ExplorerLine(80, " CRM"),
        ExplorerLine(kPendingActivities, "     Actividades Pdtes."),
        ExplorerLine(kFinishedActivities, "     Actividades Finalizadas")};
}

QString ProjectExplorerEmptyStop()
{
    return QStringLiteral("Debe rellenar al menos uno de los Filtros");
}

TProjectExplorer::TProjectExplorer(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(connection)
    , m_query(new TfwQuery(this))
{
    // Set once for the life of the explorer; open changes only the text and the parameter. The
    // connection is kept as a plain pointer and must outlive the explorer.
    m_query->SetDBConnection(m_connection);
    m_query->SetCursorType(1);
    m_query->setReadOnly(true);
}

void TProjectExplorer::open(const QString &sql, const QString &param, const QString &proyecto)
{
    // The order matters: the previous result is closed before its text is replaced, and the
    // parameter can be found only once the new text is in place. The project travels as a
    // parameter, so a quote inside its code cannot break the statement.
    m_query->Close();
    m_query->SetSQLText(sql);
    m_query->ParamByName(param)->setValue(proyecto);
    m_query->Open();
}

TCustomerExploration TProjectExplorer::Explore(int company, const QString &proyecto)
{
    TCustomerExploration result;
    // From here on the trimmed code is used, so " P1 " finds the records of "P1" and a code of
    // blanks counts as empty.
    const QString project = proyecto.trimmed();
    if (project.isEmpty()) {
        // An empty project returns before the query is touched, with the stop text set and no
        // rows, not even the empty lines.
        result.Stop = ProjectExplorerEmptyStop();
        return result;
    }
    result.Rows = ProjectExplorerLines();
    // The company is an int, so its digits can go straight into the SQL text.
    const QString n = QString::number(company);
    // Captures the trimmed project by reference and takes the usual parameter name unless told
    // otherwise. Each run discards the previous result, so its rows must have been read by then.
    const auto run = [&](const QString &sql, const QString &param = kProjectParam) { open(sql, param, project); };
    // Reads forward once, as the cursor allows, and closes the query at the end. If a callback
    // throws, the query stays open until the next open closes it.
    const auto forEachRow = [this](const std::function<void(const ExplorerFields &)> &add) {
        for (m_query->First(); !m_query->Eof(); m_query->Next())
            add(m_query->Fields());
        m_query->Close();
    };
    // Several result rows may land on one line, so figures are added to it rather than set.
    // Statements that bring only an amount pass 0 records and no date, which keeps the count from
    // being doubled.
    const auto add = [&result](int codigo, qint64 registros, Currency importe, const QDateTime &fecha = {}) {
        customers::AddToCustomerExplorerRow(result, codigo, registros, importe, fecha);
    };
    // Every computed column is named: the result's fields are read by position.
    const auto notesLine
        = [](const dataset::Field *estado) { return estado->AsInteger() > 1 ? kHistoricNotes : kNotesToInvoice; };

    // (a, b) Delivery notes: invoiced or historic apart from the rest.
    run(QStringLiteral("SELECT COUNT(*) AS Registros, MAX(Fecha) AS Fecha, Estado FROM  AlbaranesVentasCab"
                       " WHERE Empresa = ")
        + n + QStringLiteral(" AND Proyecto = :PAM_Proyecto GROUP BY Estado"));
    // States 0 and 1 go to the notes to invoice, 2 and above to the historic ones. States 2 and 3
    // come as two groups and meet in the same line.
    forEachRow([&](const ExplorerFields &r) {
        add(notesLine(r.at(2)), ExplorerCount(r.at(0)), Currency(), ExplorerDate(r.at(1)));
    });
    // The amounts need a statement of their own: joining the lines repeats the header for each of
    // them, so one note with three lines would be counted as three.
    run(QStringLiteral("SELECT Sum(AlbaranesVentasLin.Importe) AS Importe, AlbaranesVentasCab.Estado AS Estado"
                       " FROM  AlbaranesVentasCab"
                       " LEFT JOIN AlbaranesVentasLin ON (AlbaranesVentasCab.Empresa = AlbaranesVentasLin.Empresa)"
                       " AND (AlbaranesVentasCab.Numero = AlbaranesVentasLin.Numero)"
                       " WHERE AlbaranesVentasCab.Empresa = ")
        + n + QStringLiteral(" AND AlbaranesVentasCab.Proyecto = :PAM_Proyecto GROUP BY AlbaranesVentasCab.Estado"));
    // Must use the same notesLine as the count above, or the amount would end up beside the count
    // of other notes.
    forEachRow([&](const ExplorerFields &r) { add(notesLine(r.at(1)), 0, r.at(0)->AsCurrency()); });

    // (c) The journal: posted entries only.
    run(QStringLiteral("SELECT COUNT(*) AS Registros, Sum(Debe) AS Debe, Sum(Haber) AS Haber, Max(Fecha) AS Fecha"
                       " FROM  LDGAsientosLin"
                       " LEFT JOIN LDGAsientosCab ON (LDGAsientosLin.Empresa = LDGAsientosCab.Empresa"
                       " AND LDGAsientosLin.Ejercicio = LDGAsientosCab.Ejercicio"
                       " AND LDGAsientosLin.Numero = LDGAsientosCab.Numero) WHERE LDGAsientosLin.Empresa = ")
            + n + QStringLiteral(" AND LDGAsientosLin.Proyecto = :PAN_Proyecto AND Estado = 1"),
        kLedgerProjectParam);
    // Without GROUP BY the statement yields exactly one row, even when nothing matches. Its count
    // and latest date serve the three ledger lines alike, and the balance is debit less credit:
    // 1000 against 400 gives 600.
    forEachRow([&](const ExplorerFields &r) {
        const qint64 registros = ExplorerCount(r.at(0));
        const QDateTime fecha = ExplorerDate(r.at(3));
        add(kDebit, registros, r.at(1)->AsCurrency(), fecha);
        add(kCredit, registros, r.at(2)->AsCurrency(), fecha);
        add(kBalance, registros, r.at(1)->AsCurrency() - r.at(2)->AsCurrency(), fecha);
    });

    // (d, e) Quotes and orders. The header's kind is named in full: the
    // lines have one as well.
    run(QStringLiteral("SELECT TipoDoc, Estado, COUNT(*) AS Registros, Max(Fecha) AS Fecha FROM  DocumentosVentasCab"
                       " WHERE Empresa = ")
        + n + QStringLiteral(" AND Proyecto = :PAM_Proyecto GROUP BY TipoDoc, Estado"));
    // Kinds without a line give 0 and are passed over silently; they never reach add.
    forEachRow([&](const ExplorerFields &r) {
        if (const int codigo = salesDocumentLine(r.at(0)->AsInteger(), r.at(1)->AsInteger()))
            add(codigo, ExplorerCount(r.at(2)), Currency(), ExplorerDate(r.at(3)));
    });
    // The join compares the kind as well as the number, so quote 15 does not take in the lines of
    // order 15. Kind and state are read from positions 0 and 1, as in the count above.
    run(QStringLiteral("SELECT DocumentosVentasLin.TipoDoc AS TipoDoc, DocumentosVentasCab.Estado AS Estado,"
                       " Sum(DocumentosVentasLin.Importe) AS Importe FROM  DocumentosVentasCab"
                       " LEFT JOIN DocumentosVentasLin ON (DocumentosVentasCab.Empresa = DocumentosVentasLin.Empresa)"
                       " AND (DocumentosVentasCab.Numero = DocumentosVentasLin.Numero)"
                       " AND (DocumentosVentasCab.TipoDoc = DocumentosVentasLin.TipoDoc)"
                       " WHERE DocumentosVentasCab.Empresa = ")
        + n
        + QStringLiteral(" AND DocumentosVentasCab.Proyecto = :PAM_Proyecto"
                         " GROUP BY DocumentosVentasLin.TipoDoc, DocumentosVentasCab.Estado"));
    forEachRow([&](const ExplorerFields &r) {
        // A header without lines has no line kind: nothing to add.
        if (r.at(0)->IsNull())
            return;
        if (const int codigo = salesDocumentLine(r.at(0)->AsInteger(), r.at(1)->AsInteger()))
            add(codigo, 0, r.at(2)->AsCurrency());
    });

    // (f) Invoices with their taxes.
    run(QStringLiteral("SELECT COUNT(*) AS Registros, Sum(TotalFactura) AS Importe, Max(Fecha) AS Fecha"
                       " FROM  FacturasVentas WHERE Empresa = ")
        + n + QStringLiteral(" AND Proyecto = :PAM_Proyecto"));
    // Again a single row without grouping. The total is on the invoice itself, so one statement
    // gives count, amount and date with no join.
    forEachRow([&](const ExplorerFields &r) {
        add(kInvoices, ExplorerCount(r.at(0)), r.at(1)->AsCurrency(), ExplorerDate(r.at(2)));
    });

    // (g) Bills receivable still open, by situation.
    run(QStringLiteral("SELECT COUNT(*) AS Registros, Sum(ImportePdte) AS Importe, Max(FechaFra) AS Fecha, Situacion"
                       " FROM  Efectos WHERE Empresa = ")
        + n + QStringLiteral(" AND Proyecto = :PAM_Proyecto AND Cartera = 0 AND Cancelado = 0 GROUP BY Situacion"));
    forEachRow([&](const ExplorerFields &r) {
        const int situacion = r.at(3)->IsNull() ? 0 : r.at(3)->AsInteger();
        const int codigo = situacion == 1 ? kUnpaidBills
            : situacion == 2              ? kPendingCredits
            : situacion == 3              ? kOnAccount
                                          : kPendingBills;
        add(codigo, ExplorerCount(r.at(0)), r.at(1)->AsCurrency(), ExplorerDate(r.at(2)));
        // Grouping yields no row for a situation without bills, so the label appears only when at
        // least one bill is on account. Otherwise the line stays blank.
        if (codigo == kOnAccount)
            for (TCustomerExplorerRow &row : result.Rows)
                if (row.Codigo == kOnAccount)
                    row.Tipo = QString::fromUtf8(kOnAccountText);
    });

    // (h) Stock movements by origin; entries and exits add alike.
    run(QStringLiteral("SELECT Origen, COUNT(*) AS Registros, Sum(Importe) AS Importe, Max(Fecha) AS Fecha, Tipo,"
                       " Sum(Unidades) AS Unidades FROM  Movimientos WHERE Movimientos.Empresa = ")
        + n + QStringLiteral(" AND Movimientos.Proyecto = :PAM_Proyecto GROUP BY Origen, Tipo"));
    // The origin picks the line by arithmetic: origin 4 gives 204, purchases, and origin 8 gives
    // 208, workshop. No check for a missing line is made here, so origin 1 goes to add as 201, a
    // code the list does not have. Grouping by type as well can bring two rows for one origin, and
    // both add to its line.
    forEachRow([&](const ExplorerFields &r) {
        add(kMovements + r.at(0)->AsInteger(), ExplorerCount(r.at(1)), r.at(2)->AsCurrency(), ExplorerDate(r.at(3)));
    });

    // (i, j) Workshop documents by class and state.
    run(QStringLiteral("SELECT Clase, Estado, COUNT(*) AS Registros, Max(Fecha) AS Fecha FROM  OTOrdenCab"
                       " WHERE Empresa = ")
        + n + QStringLiteral(" AND Proyecto = :PAM_Proyecto GROUP BY Clase, Estado"));
    // Classes and states without a line are dropped here, and the amounts below apply the same
    // test.
    forEachRow([&](const ExplorerFields &r) {
        if (const int codigo = workshopLine(r.at(0)->AsInteger(), r.at(1)->AsInteger()))
            add(codigo, ExplorerCount(r.at(2)), Currency(), ExplorerDate(r.at(3)));
    });
    run(QStringLiteral("SELECT OTOrdenCab.Clase AS Clase, OTOrdenCab.Estado AS Estado,"
                       " Sum(OTOrdenLin.Importe) AS Importe FROM  OTOrdenCab"
                       " LEFT JOIN OTOrdenLin ON (OTOrdenCab.Empresa = OTOrdenLin.Empresa)"
                       " AND (OTOrdenCab.Numero = OTOrdenLin.Numero) AND (OTOrdenCab.Clase = OTOrdenLin.Clase)"
                       " WHERE OTOrdenCab.Empresa = ")
        + n + QStringLiteral(" AND OTOrdenCab.Proyecto = :PAM_Proyecto GROUP BY OTOrdenCab.Clase, OTOrdenCab.Estado"));
    // The class comes from the header, not from the joined lines, so it is known even for a
    // document without lines and needs no null check as the sales documents do.
    forEachRow([&](const ExplorerFields &r) {
        if (const int codigo = workshopLine(r.at(0)->AsInteger(), r.at(1)->AsInteger()))
            add(codigo, 0, r.at(2)->AsCurrency());
    });

    // (k) CRM activities.
    run(QStringLiteral("SELECT Estado, COUNT(*) AS Registros, Max(FechaInicio) AS Fecha FROM  CRMActividades"
                       " WHERE Empresa = ")
        + n + QStringLiteral(" AND Proyecto = :PAM_Proyecto GROUP BY Estado"));
    // State 0 is pending and any other state finished. The date shown is the latest start date.
    forEachRow([&](const ExplorerFields &r) {
        add(r.at(0)->AsInteger() != 0 ? kFinishedActivities : kPendingActivities, ExplorerCount(r.at(1)), Currency(),
            ExplorerDate(r.at(2)));
    });

    // (l, m) Rental contracts, in the contract's currency times its rate.
    const auto contractLine
        = [](const dataset::Field *estado) { return estado->AsInteger() > 1 ? kHistoricContracts : kCurrentContracts; };
    run(QStringLiteral("SELECT Estado, COUNT(*) AS Registros, Max(Fecha) AS Fecha FROM  ALContratosCab"
                       " WHERE Empresa = ")
        + n + QStringLiteral(" AND Proyecto = :PAM_Proyecto GROUP BY Estado"));
    // States 0 and 1 count as current, 2 and above as historic. The amounts below go through the
    // same contractLine.
    forEachRow([&](const ExplorerFields &r) {
        add(contractLine(r.at(0)), ExplorerCount(r.at(1)), Currency(), ExplorerDate(r.at(2)));
    });
    // The rate is on the header and multiplies each line inside the sum: a price of 100 for 2
    // units at a rate of 1.1 adds 220.
    run(QStringLiteral("SELECT ALContratosCab.Estado AS Estado,"
                       " Sum(ALContratosLin.Precio * ALContratosLin.CantAFacturar * ALContratosCab.Cotizacion)"
                       " AS Importe FROM  ALContratosCab"
                       " LEFT JOIN ALContratosLin ON (ALContratosCab.Empresa = ALContratosLin.Empresa)"
                       " AND (ALContratosCab.Numero = ALContratosLin.Numero)"
                       " WHERE ALContratosCab.Empresa = ")
        + n + QStringLiteral(" AND ALContratosCab.Proyecto = :PAM_Proyecto GROUP BY ALContratosCab.Estado"));
    forEachRow([&](const ExplorerFields &r) { add(contractLine(r.at(0)), 0, r.at(1)->AsCurrency()); });

    // (n, o) Rental quotes still pending.
    run(QStringLiteral("SELECT Estado, COUNT(*) AS Registros, Max(Fecha) AS Fecha FROM  ALPresupuestosCab"
                       " WHERE Empresa = ")
        + n + QStringLiteral(" AND Proyecto = :PAM_Proyecto GROUP BY Estado"));
    // The statement groups every state, but only state 0 has a line. The same test guards the
    // amounts below, so both figures speak of the same quotes.
    forEachRow([&](const ExplorerFields &r) {
        if (r.at(0)->AsInteger() == 0)
            add(kRentalQuotes, ExplorerCount(r.at(1)), Currency(), ExplorerDate(r.at(2)));
    });
    run(QStringLiteral("SELECT ALPresupuestosCab.Estado AS Estado,"
                       " Sum(ALPresupuestosLin.Precio * ALPresupuestosLin.CantAFacturar*ALPresupuestosCab.Cotizacion)"
                       " AS Importe FROM  ALPresupuestosCab"
                       " LEFT JOIN ALPresupuestosLin ON (ALPresupuestosCab.Empresa = ALPresupuestosLin.Empresa)"
                       " AND (ALPresupuestosCab.Numero = ALPresupuestosLin.Numero)"
                       " WHERE ALPresupuestosCab.Empresa = ")
        + n + QStringLiteral(" AND ALPresupuestosCab.Proyecto = :PAM_Proyecto GROUP BY ALPresupuestosCab.Estado"));
    // Quotes in other states are read and ignored, as in the count.
    forEachRow([&](const ExplorerFields &r) {
        if (r.at(0)->AsInteger() == 0)
            add(kRentalQuotes, 0, r.at(1)->AsCurrency());
    });
    return result;
}

TCustomerExplorerLook ProjectExplorerLook(const TCustomerExplorerRow &row, const QDate &today, int diasCirculante)
{
    // The project's lines have no credit line: the customer explorer's
    // drawing is the same.
    return customers::CustomerExplorerLook(row, today, diasCirculante);
}

std::optional<TCustomerExplorerDetail> ProjectExplorerDetail(const TCustomerExplorerRow &row, const QString &proyecto)
{
    const QString project = proyecto.trimmed();
    TCustomerExplorerDetail detail;
    // The project on the first table named, then the line's own values.
    const auto on = [&](const char *className, const char *table) {
        // Must run before fixed, since it appends the project filter whose table fixed then
        // borrows.
        detail.ClassName = QString::fromLatin1(className);
        detail.Filters.append({QString::fromLatin1(table), QStringLiteral("Proyecto"), project});
    };
    const auto fixed = [&detail](const char *field, const char *value) {
        // Takes the table from the first filter, so the list may not be empty here. Values are
        // read as UTF-8 because some carry accents, such as "Edición"; as Latin-1 they would be
        // garbled and match no state.
        detail.Filters.append({detail.Filters.first().Table, QString::fromLatin1(field), QString::fromUtf8(value)});
    };
    switch (row.Codigo) {
    case kHistoricNotes:
    case kNotesToInvoice:
        on("TkvVE301", "AlbaranesVentasCab");
        // Values are state names, with a comparison in front where a line covers several states.
        // They have to divide the notes where notesLine does, between states 1 and 2, or the
        // window would list other notes than those counted.
        fixed("Estado", row.Codigo == kHistoricNotes ? ">Impreso" : "<Facturado");
        return detail;
    case kPendingQuotes:
    case kHistoricQuotes:
        // Quotes and orders share a table and the same state names; the window class is what tells
        // them apart here.
        on("TkvVE101", "DocumentosVentasCab");
        fixed("Estado", row.Codigo == kPendingQuotes ? "Edición" : "Histórico");
        return detail;
    case kPendingOrders:
    case kHistoricOrders:
        on("TkvVE201", "DocumentosVentasCab");
        fixed("Estado", row.Codigo == kPendingOrders ? "Edición" : "Histórico");
        return detail;
    case kInvoices:
        // No state filter, because the line counts the project's invoices in any state.
        on("TkvVE401", "FacturasVentas");
        return detail;
    case kDebit:
    case kCredit:
    case kBalance:
        // Debit, credit and balance come from the same entries, so they open the same window. This
        // is the one group that also names a required module.
        on("TkvLDG541DCuenta", "LDGAsientosLin");
        detail.RequiredModule = QStringLiteral("LDG531");
        return detail;
    case kPendingBills:
    case kUnpaidBills:
    case kPendingCredits:
    case kOnAccount:
        on("TkvCA602", "Efectos");
        // Matches the condition Cancelado = 0 of the bills statement.
        fixed("Cancelado", "No");
        // Pending bills pass a single blank, not an empty text. The last branch is reached by
        // kOnAccount alone, given the case labels above.
        fixed("Situacion",
            row.Codigo == kPendingBills         ? " "
                : row.Codigo == kUnpaidBills    ? "Impagado"
                : row.Codigo == kPendingCredits ? "Abono"
                                                : "A Cuenta");
        return detail;
    case kPendingActivities:
    case kFinishedActivities:
        on("TkvCRM004", "CRMActividades");
        fixed("Estado", row.Codigo == kPendingActivities ? "Pendiente" : "Finalizada");
        return detail;
    case kAppointments:
        on("TkvOT006", "OTOrdenCab");
        fixed("Estado", "Pendiente");
        return detail;
    case kWorkshopQuotes:
        on("TkvOT016", "OTOrdenCab");
        fixed("Estado", "Edición");
        return detail;
    case kOpenWorkOrders:
    case kClosedWorkOrders:
        on("TkvOT001", "OTOrdenCab");
        // Closed takes in everything from that state on, as workshopLine puts any state other than
        // 0 in the closed line.
        fixed("Estado", row.Codigo == kOpenWorkOrders ? "Abierta" : ">=Cerrada");
        return detail;
    case kRentalQuotes:
        on("TkvAL202", "ALPresupuestosCab");
        fixed("Estado", "Edición");
        return detail;
    case kCurrentContracts:
    case kHistoricContracts:
        on("TkvAL302", "ALContratosCab");
        // The current line covers two states, 0 and 1, hence the comparison; it follows
        // contractLine.
        fixed("Estado", row.Codigo == kCurrentContracts ? "<=Vigente" : "Finalizado");
        return detail;
    case kTransfers:
    case kProduction:
    case kPurchases:
    case kSales:
    case kWorkshop: {
        on("TkvPR002H", "Movimientos");
        // Turns the line back into the name of its origin. A further stock line needs its own
        // branch here as well as a case label, or it would be filtered as "OT".
        const char *origin = row.Codigo == kTransfers ? "Traspaso"
            : row.Codigo == kProduction               ? "Producción"
            : row.Codigo == kPurchases                ? "Compra"
            : row.Codigo == kSales                    ? "Venta"
                                                      : "OT";
        fixed("Origen", origin);
        return detail;
    }
    default:
        // Titles, separators and unknown codes end here, so the caller must test the result before
        // opening a window.
        return std::nullopt;
    }
}

} // namespace talvo::workorders
