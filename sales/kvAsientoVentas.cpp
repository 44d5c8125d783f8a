/*
 * Turns one stored sales invoice into a double-entry ledger entry and sends it to the ledger or to
 * an interchange file. PostInvoice is the way in: it reads the invoice and its customer, lets
 * collectSales sum the delivery-note lines into m_grupos, opens the entry with the customer's
 * line, and then adds withholding, taxes, sales and collections before write() delivers it. The
 * steps share m_asiento, m_grupos and m_contrapartidas, so each collection has to be filled before
 * the step that turns it into entry lines. Missing or inconsistent data stops the run through
 * RaiseStop, ahead of delivery.
 */
#include "sales/kvAsientoVentas.h"

#include <QSqlQuery>
#include <QVariant>

#include "accounting/LedgerExport.h"
#include "accounting/kvLDGAsiento.h"
#include "documents/SalesLineAmounts.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwUtilsNumbers.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::kvAsientoVentas {

namespace {

const QString kCuentaPPago = QStringLiteral("CuentaPPago");
const QString kCuentaFinan = QStringLiteral("CuentaFinan");
const QString kCuentaIRPF = QStringLiteral("CuentaIRPF");
const QString kCuentaSuplidos = QStringLiteral("CuentaSuplidos");
const QString kCuentaImpuestoEspecial = QStringLiteral("CuentaImpuestoEspecial");
const QString kContabilizarExistencias = QStringLiteral("ContabilizarExistencias");

bool blank(const QString &value)
{
    return documents::Blank(value);
}

// Series 1 gives "A" and 26 gives "Z"; a number outside that range gives an empty string rather
// than a wrong character.
QString seriesLetter(int serie)
{
    return serie >= 1 && serie <= 26 ? QString(QChar(u'A' + serie - 1)) : QString();
}

} // namespace

namespace {

// Ties each stored key to the field that holds it, for loading and saving alike, so a new
// parameter added here is both read and written. The list points into `parametros`, which must
// outlive it.
QList<documents::TPostingValue> storedValues(TAsientoParametros &parametros)
{
    return {{kCuentaPPago, &parametros.CuentaPPago}, {kCuentaFinan, &parametros.CuentaFinan},
        {kCuentaIRPF, &parametros.CuentaIRPF}, {kCuentaSuplidos, &parametros.CuentaSuplidos},
        {kCuentaImpuestoEspecial, &parametros.CuentaImpuestoEspecial},
        {.Key = kContabilizarExistencias, .Flag = &parametros.ContabilizarExistencias}};
}

} // namespace

void LoadPostingParameters(TfwConnection *connection, TAsientoParametros &parametros)
{
    // Starting from the defaults keeps values of an earlier load from surviving under a key the
    // read leaves untouched.
    parametros = TAsientoParametros();
    documents::ReadPostingValues(connection, kModuloParametros, storedValues(parametros));
}

void SavePostingParameters(TfwConnection *connection, const TAsientoParametros &parametros)
{
    // storedValues needs writable fields, so the save works on a copy and leaves the caller's
    // constant record alone.
    TAsientoParametros values = parametros;
    documents::WritePostingValues(connection, kModuloParametros, storedValues(values));
}

TAsientoVentasEmpresa TAsientoVentasEmpresa::Of(const TkvRegistroEmpresa &record)
{
    return {
        .Decimales = record.Decimales,
        .ContableAnaliticaActivada = record.ContableAnaliticaActivada,
        .CuentaIVACriterioCaja = record.ContableCuentaIVARepercutidoCriterioCaja,
        .SerieAbonos = record.SerieAbonos,
        .SubcuentasLong = record.ContableSubcuentasLong,
    };
}

// What the posting steps need of the invoice, copied out of the query. Centro is empty until
// collectSales has returned, so the VAT and early-payment or finance lines that use it must come
// later.
struct TpuAsiento::Invoice : documents::TPostedInvoice {
    QDate Fecha;
    int Cliente = 0;
    QString Proyecto;
    Currency ImporteCobrado;
    bool PreciosConIVAIncluido = false;
    QString Centro; // of the last delivery note read
    bool Repetido = false; // posted already: written to the file again
};

struct TpuAsiento::Customer : documents::TPostedParty {
    QString PartidaContable;
};

namespace {

// A bill's payment kind: a two-character numeric TipoEfecto, else whether it
// has a bank account (2) or not (0).
void billKind(TAsientoEfecto &bill, const documents::TPostedBill &row)
{
    const QString kind = row.TipoEfecto.trimmed();
    bool ok = false;
    // Only a text of exactly two characters is taken as a number: "04" gives 4, while "4" or "AB"
    // falls back to the bank account test.
    const int value = kind.size() == 2 ? kind.toInt(&ok) : 0;
    bill.TipoEfecto = ok ? value : (blank(row.CCC) ? 0 : 2);
}

struct InvoiceColumns : documents::TPostedInvoiceColumns {
    TfwColumn<QDate> Fecha {this, "Fecha"};
    TfwColumn<int> Estado {this, "Estado"};
    TfwColumn<int> Cliente {this, "Cliente"};
    TfwColumn<QString> Proyecto {this, "Proyecto"};
    TfwColumn<Currency> ImporteCobrado {this, "ImporteCobrado"};
    TfwColumn<bool> PreciosConIVAIncluido {this, "PreciosConIVAIncluido"};
    // Members are initialised in declaration order and this text is put together from the columns,
    // so it has to stay after them.
    const QString Sql = Select("FROM FacturasVentas WHERE Empresa = :EMPRESA AND Numero = :NUMERO");
};
const InvoiceColumns kInvoice;

struct CustomerColumns : documents::TPostedPartyColumns {
    TfwColumn<QString> PartidaContable {this, "PartidaContable"};
    const QString Sql = Select("FROM Clientes WHERE Empresa = :EMPRESA AND Codigo = :CODIGO");
};
const CustomerColumns kCustomer;

struct LineColumns : documents::TPostedLineColumns {
    TfwColumn<QString> Producto {this, "Producto"};
    TfwColumn<Currency> Cantidad {this, "Cantidad"};
    TfwColumn<Currency> PrecioCosteDL {this, "PrecioCosteDL"};
    TfwColumn<Currency> PrecioCosteManualDL {this, "PrecioCosteManualDL"};
    const QString Sql = Select("FROM AlbaranesVentasLin WHERE Empresa = :EMPRESA AND Numero = :NUMERO ORDER BY Linea");
};
const LineColumns kLine;

} // namespace

// Company settings and posting parameters are read once, here; values stored later do not reach a
// posting object that already exists.
TpuAsiento::TpuAsiento(QObject *owner, TfwConnection &connection, const TfwContext &context)
    : QObject(owner)
    , TInvoicePosting(Side::Sales, context, &connection)
    , Ajustes(TAsientoVentasEmpresa::Of(*CompanySettings(connection, context)))
{
    m_writer = new TLDGAsiento(this, m_connection);
    LoadPostingParameters(m_connection, Parametros);
}

TpuAsiento::~TpuAsiento() = default;

// Matters only when posting to the ledger, since the file modes never go through m_writer. The
// pointer is handed on as it is, so its object must stay alive while the writer can use it.
void TpuAsiento::SetLateNumbers(TLDGLateNumbers *numbers)
{
    m_writer->LateNumbers = numbers;
}

// Adds one line with the invoice's name, number and project. `signo` is 'D' for debit or 'H' for
// credit; the amount is passed on with its own sign, so a negative one is not moved to the other
// side here.
TLineaAsiento *TpuAsiento::addLine(
    const Invoice &invoice, const QString &cuenta, char signo, Currency importe, const QString &centro)
{
    TLineaAsiento *line = addEntryLine(cuenta, signo, importe, invoice.Nombre, invoice.Numero, centro);
    line->Proyecto = invoice.Proyecto;
    return line;
}

void TpuAsiento::PostInvoice(const QString &numFactura)
{
    sql::SqlSession &session = db();
    const QVariant empresa = company();

    QSqlQuery q
        = session.exec(kInvoice.Sql, {{QStringLiteral("EMPRESA"), empresa}, {QStringLiteral("NUMERO"), numFactura}});
    if (!q.next())
        RaiseStop(numFactura + QStringLiteral(" Número de factura inexistente"));
    const TfwRow row(q);
    // A posted invoice goes again only to an interchange file, on request;
    // the ledger never takes it twice.
    const bool repetido = row[kInvoice.Estado] > 2;
    // An invoice in state 3 passes with RepetirAsiento set and an LDG or A3 file as target, but
    // stops when the target is the ledger.
    if (repetido && (!RepetirAsiento || ModoExportacion == TModoExportacion::Contabilidad))
        RaiseStop(numFactura + QStringLiteral(" Esta factura ya esta asentada"));
    Invoice invoice;
    invoice.Repetido = repetido;
    // All invoice columns are copied out before `q` is used again for the customer, because a row
    // reads whatever its query currently stands on.
    kInvoice.Read(row, invoice);
    invoice.Fecha = row[kInvoice.Fecha];
    invoice.Cliente = row[kInvoice.Cliente];
    invoice.Proyecto = row[kInvoice.Proyecto];
    invoice.ImporteCobrado = row[kInvoice.ImporteCobrado];
    invoice.PreciosConIVAIncluido = row[kInvoice.PreciosConIVAIncluido];

    q = session.exec(
        kCustomer.Sql, {{QStringLiteral("EMPRESA"), empresa}, {QStringLiteral("CODIGO"), invoice.Cliente}});
    if (!q.next())
        RaiseStop(QString::number(invoice.Cliente) + QStringLiteral(" Código de Cliente inexistente"));
    const TfwRow customerRow(q);
    Customer customer;
    kCustomer.Read(customerRow, customer);
    customer.PartidaContable = customerRow[kCustomer.PartidaContable];

    // The object can post several invoices in turn, so the entry and the results of the previous
    // run are reset before anything is added.
    clearEntry();
    m_asiento.SetSerie(SerieAsiento.isEmpty() ? QLatin1Char('A') : SerieAsiento.at(0));
    m_asiento.SetFecha(invoice.Fecha);
    Empresa = 0;
    Ejercicio = 0;
    NumeroAsiento = 0;
    FicheroExportacion.clear();

    addPartyAccount(customerRow, kCustomer, customer);
    // Fills m_grupos for addSalesLines below. It runs before the customer's account is checked, so
    // a missing delivery note is reported ahead of a missing account.
    invoice.Centro = collectSales(invoice, customer);

    if (blank(customer.CuentaContable))
        RaiseStop(QStringLiteral("No ha definido la cuenta Contable de Cliente: ") + QString::number(customer.Codigo));
    // The entry balances only if this total equals net plus taxes plus ImporteSuplidos, less
    // withholding and ImporteFinan. With net 1000, VAT 210 and withholding 150, the customer is
    // debited 1060 and the withholding account 150, against credits of 1210.
    const Currency total = CalcInvoiceTotal(
        invoice.ImporteNeto, invoice.ImporteIVA, invoice.ImporteIRPF, invoice.ImporteFinan, invoice.ImporteSuplidos);
    // The customer's line is kept at hand because the VAT register and the bills are attached to
    // it.
    TLineaAsiento *customerLine = addLine(invoice, customer.CuentaContable, 'D', total);
    addVatRegister(*customerLine, invoice, customer, invoice.Centro);
    addBills(*customerLine, invoice, customer);

    if (invoice.ImporteIRPF.raw() != 0) {
        // The general withholding account serves only invoices without a TipoIRPF; a type given
        // but not found stops the posting instead of falling back to it.
        QString cuenta = Parametros.CuentaIRPF;
        if (!blank(invoice.TipoIRPF)) {
            const auto accounts = withholdingAccounts(invoice.TipoIRPF);
            if (!accounts)
                RaiseStop(invoice.TipoIRPF + QStringLiteral(" Tipo IRPF Inexistente"));
            cuenta = accounts->first;
        }
        addLine(invoice, cuenta, 'D', invoice.ImporteIRPF);
    }
    if (invoice.ImporteSuplidos.raw() != 0)
        addLine(invoice, Parametros.CuentaSuplidos, 'H', invoice.ImporteSuplidos);
    // The sign picks both account and side: 20 debits CuentaPPago by 20, while -20 credits
    // CuentaFinan by 20. Zero adds no line.
    if (invoice.ImporteFinan.raw() > 0)
        addLine(invoice, Parametros.CuentaPPago, 'D', invoice.ImporteFinan, invoice.Centro);
    else if (invoice.ImporteFinan.raw() < 0)
        addLine(invoice, Parametros.CuentaFinan, 'H', -invoice.ImporteFinan, invoice.Centro);

    // These tax credits were gathered by addVatRegister, which therefore has to run first. An item
    // is dropped only when it has neither account nor amount.
    for (int i = 0; i < m_contrapartidas.Count(); ++i) {
        const TContrapartida &tax = *m_contrapartidas.GetItem(i);
        if (!blank(tax.Clave1) || tax.Importe.raw() != 0)
            addLine(invoice, tax.Clave1, 'H', tax.Importe);
    }
    addSalesLines(invoice);

    // The amount already collected is credited to the customer and debited to the payment method's
    // counterpart. Both lines carry the same amount, so the pair leaves the balance of the entry
    // unchanged.
    if (invoice.ImporteCobrado.raw() != 0) {
        addLine(invoice, customer.CuentaContable, 'H', invoice.ImporteCobrado);
        addLine(invoice, paymentCounterpart(invoice.FormaPago), 'D', invoice.ImporteCobrado);
    }

    write(invoice);
    // Set only once write() has returned, so a stopped posting does not get this far.
    FechaEntrada = m_asiento.Fecha();
    NombreFactura = invoice.Nombre;
}

// Adds every line of the invoice's delivery notes to the groups, corrects the
// first group by the rounding of prices with VAT, and gives the centre of
// the last note.
QString TpuAsiento::collectSales(const Invoice &invoice, const Customer &customer)
{
    sql::SqlSession &session = db();
    const QVariant empresa = company();
    struct Note {
        QString numero;
        QString grupo;
        QString proyecto;
        QString centro;
    };
    // Every note is resolved before any line is read, so a missing one stops the run while no
    // group has been added yet.
    QList<Note> read;
    for (const documents::TPostedNote &note : notes(invoice.Numero)) {
        if (!note.Numero)
            RaiseStop(note.NumAlbaran + QStringLiteral(" Número de albarán inexistente"));
        QString centro;
        // The customer's PartidaContable wins, then the CentroContable of the note's centre, then
        // the note's own Centro. With a blank PartidaContable, Centro "10" and CentroContable
        // "C1", the result is "C1". Without analytic accounting the centre stays empty.
        if (Ajustes.ContableAnaliticaActivada) {
            centro = customer.PartidaContable;
            if (blank(centro)) {
                centro = note.Centro;
                if (note.CentroExiste && !blank(note.CentroContable))
                    centro = note.CentroContable;
            }
        }
        read.append({*note.Numero, note.GrupoContable, note.Proyecto, centro});
    }
    Currency lineSum;
    for (const Note &each : read) {
        QSqlQuery lines
            = session.exec(kLine.Sql, {{QStringLiteral("EMPRESA"), empresa}, {QStringLiteral("NUMERO"), each.numero}});
        const TfwRow line(lines);
        while (lines.next()) {
            const bool product = !blank(line[kLine.Producto]);
            // The cost is rounded line by line before it is summed. A line without a product takes
            // its cost price from PrecioCosteManualDL.
            const Currency cost = RoundCurrency(Ajustes.Decimales,
                documents::SalesLineCost(
                    line[kLine.Cantidad], product ? line[kLine.PrecioCosteDL] : line[kLine.PrecioCosteManualDL]));
            const Currency importe = line[kLine.Importe];
            lineSum += importe;
            // The note's group, the line's group and the centre come back in addSalesLines as
            // Clave1 to Clave3, and the amount, cost and surcharge as Importe1 to Importe3.
            m_grupos.Add(each.grupo, line[kLine.GrupoContable], each.centro, each.proyecto, importe, cost,
                line[kLine.ImporteRecargo]);
        }
    }
    // Lines adding up to 99.98 under a net amount of 100.00 put 0.02 on the first group, so that
    // sales match the invoice. A gap of 0.51 or more in either direction is no rounding matter and
    // is left as it is.
    const Currency difference = invoice.ImporteNeto - lineSum;
    if (invoice.PreciosConIVAIncluido && difference.raw() != 0 && difference < Currency::parse(QStringLiteral("0.51"))
        && -difference < Currency::parse(QStringLiteral("0.51")) && m_grupos.Count() > 0)
        m_grupos.GetItem(0)->Importe1 += difference;
    return read.isEmpty() ? QString() : read.last().centro;
}

// The VAT rows give the tax credits in every entry series; the register of
// issued invoices goes only with series "A". Leaving the credits out of a
// series "B" entry too would leave it unbalanced by the invoice's VAT.
void TpuAsiento::addVatRegister(
    TLineaAsiento &line, const Invoice &invoice, const Customer &customer, const QString &centre)
{
    const bool withRegister = SerieAsiento.trimmed().compare(QStringLiteral("A"), Qt::CaseInsensitive) == 0;
    const QList<documents::TPostedVatRow> rows = vatRows(invoice.Numero);
    if (rows.isEmpty())
        return;
    // Other series fill this throwaway register, so the loop below runs the same way and still
    // gathers the credits in m_contrapartidas.
    TAsientoIVA scratch;
    TAsientoIVA &vat = withRegister ? *line.GetIVA() : scratch;
    fillVatRegister(vat, invoice, customer.CuentaContable, invoice.Numero, invoice.Fecha, invoice.Fecha);
    vat.Serie = seriesLetter(invoice.Serie);
    // Marks invoices of the credit-note series. A SerieAbonos of 0 means there is none, so no
    // invoice is marked then.
    vat.Naturaleza = Ajustes.SerieAbonos > 0 && invoice.Serie == Ajustes.SerieAbonos;
    for (const documents::TPostedVatRow &row : rows) {
        QString cuentaIVA;
        QString cuentaRE;
        // Regime 7 takes its account from the company settings without looking up the VAT type. No
        // surcharge account is set, so a surcharge goes to that same account below.
        if (invoice.RegimenIVA == 7) {
            cuentaIVA = Ajustes.CuentaIVACriterioCaja;
        } else if (!blank(row.Tipo)) {
            const auto type = vatType(row.Tipo);
            if (!type)
                RaiseStop(row.Tipo + QStringLiteral(" Tipo IVA Inexistente"));
            cuentaIVA = type->CtaRepercutido;
            cuentaRE = type->CtaRepercutidoRE;
        }
        vat.AddLine(cuentaIVA, row.Base, row.PorcIVA, row.CuotaIVA, row.PorcRE, row.CuotaRE);
        // The register takes every row, but only amounts other than zero become credits. A row
        // with VAT 21.00 and surcharge 5.20 gives two, the second on the VAT account if the type
        // has no surcharge account.
        if (row.CuotaIVA.raw() != 0)
            m_contrapartidas.Add(cuentaIVA, centre, 'H', row.CuotaIVA);
        if (row.CuotaRE.raw() != 0)
            m_contrapartidas.Add(blank(cuentaRE) ? cuentaIVA : cuentaRE, centre, 'H', row.CuotaRE);
    }
}

void TpuAsiento::addBills(TLineaAsiento &line, const Invoice &invoice, const Customer &customer)
{
    TInvoicePosting::addBills(line, bills(invoice.Numero), invoice.Numero, customer.CuentaContable, billKind);
}

// Credits sales group by group, and needs m_grupos complete with the rounding correction already
// made.
void TpuAsiento::addSalesLines(const Invoice &invoice)
{
    const Currency all = m_grupos.Total();
    for (int i = 0; i < m_grupos.Count(); ++i) {
        const TContrapartidaGrupo &group = *m_grupos.GetItem(i);
        const Currency amount = group.Importe1;
        const Currency cost = group.Importe2;
        const Currency surcharge = group.Importe3;
        const QString name = group.Clave1 + u'.' + group.Clave2;
        const auto accounts = groupAccounts(group.Clave1, group.Clave2);
        if (!accounts) {
            // A group without accounts stops the posting only if it has an amount or a cost; an
            // empty one is passed over.
            if (amount.raw() != 0 || cost.raw() != 0)
                RaiseStop(QStringLiteral("Grupo de Cuentas no definidas: ") + name);
            continue;
        }
        // Empty groups are left out as long as the groups' total is not zero. When it is zero they
        // stay, so an invoice worth nothing still gets its sales lines.
        if (amount.raw() == 0 && cost.raw() == 0 && all.raw() != 0)
            continue;
        if (blank(accounts->CtaVentas))
            RaiseStop(QStringLiteral("Cuenta de Ventas no definida para el Grupo de Cuentas: ") + name);
        Currency sales = amount;
        // The surcharge is part of the group's amount, so what goes to its own account must leave
        // sales: 110 with a surcharge of 10 gives 10 and 100. Without CuentaImpuestoEspecial the
        // full 110 stays in sales.
        if (surcharge.raw() != 0 && !blank(Parametros.CuentaImpuestoEspecial)) {
            addLine(invoice, Parametros.CuentaImpuestoEspecial, 'H', surcharge, group.Clave3);
            sales -= surcharge;
        }
        addLine(invoice, accounts->CtaVentas, 'H', sales, group.Clave3);
        // Cost of sales is debited and stock credited by the same cost, so this optional pair
        // cannot unbalance the entry.
        if (Parametros.ContabilizarExistencias) {
            addLine(invoice, accounts->CtaCostes, 'D', cost, group.Clave3);
            addLine(invoice, accounts->CtaExistencias, 'H', cost, group.Clave3);
        }
    }
}

void TpuAsiento::write(const Invoice &invoice)
{
    switch (ModoExportacion) {
    case TModoExportacion::FicheroLDG:
        FicheroExportacion = ExportarAsientoLDG(&m_asiento, CarpetaExportacion);
        Empresa = company();
        // An invoice written again was already posted, so its mark is left alone. Marking comes
        // after the export, so a file that fails with an exception leaves the invoice unmarked.
        if (!invoice.Repetido)
            markExported(invoice.Numero);
        return;
    case TModoExportacion::FicheroA3:
        FicheroExportacion = ExportarAsientoA3(&m_asiento, CarpetaExportacion, EmpresaA3, DigitosA3,
            {.Empresa = company(), .SubcuentasLong = Ajustes.SubcuentasLong});
        Empresa = company();
        if (!invoice.Repetido)
            markExported(invoice.Numero);
        return;
    case TModoExportacion::Contabilidad:
        break;
    }
    // Reached only in ledger mode, as both file modes have returned by now.
    writeEntry(*m_writer, invoice, static_cast<quint8>(TOrigenAsiento::FacturaVentas), Comprobar);
}

} // namespace talvo::kvAsientoVentas
