/*
 * Builds the journal entry of one purchase invoice and hands it to the ledger writer. ProcessItem
 * drives the work: it reads the invoice and its supplier, gathers the delivery-note lines into
 * m_grupos, credits the supplier, then adds the VAT, bill, withholding, financing and purchase
 * lines before write. The steps share the entry m_asiento and two lists, m_grupos for purchase
 * amounts and m_contrapartidas for VAT lines, and both lists have to be filled before the loops
 * that turn them into entry lines. An unknown invoice or supplier is reported as an incidence and
 * nothing is written for it.
 */
#include "purchases/kvAsientoCompras.h"

#include <QSqlQuery>
#include <QVariant>

#include "accounting/kvLDGAsiento.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwUtilsNumbers.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::kvAsientoCompras {

namespace {

const QString kCuentaPPago = QStringLiteral("CuentaPPago");
const QString kCuentaFinan = QStringLiteral("CuentaFinan");
const QString kCuentaSuplidos = QStringLiteral("CuentaSuplidos");

bool blank(const QString &value)
{
    return documents::Blank(value);
}

QString eitherOf(const QString &first, const QString &second)
{
    return documents::EitherOf(first, second);
}

// A two-character numeric text as its number; -1 otherwise.
int twoDigits(const QString &value)
{
    // With ok starting as false, a text of another length gives -1 without being converted: "05"
    // gives 5, while "5" and "AB" give -1.
    bool ok = false;
    const int number = value.size() == 2 ? value.toInt(&ok) : 0;
    return ok ? number : -1;
}

} // namespace

namespace {

// Pairs the stored names with pointers into the caller's struct, so one list serves both reading
// and writing. The pointers are good no longer than parametros itself, and a new parameter has to
// be listed here to be loaded and saved.
QList<documents::TPostingValue> storedValues(TAsientoParametros &parametros)
{
    return {{kCuentaPPago, &parametros.CuentaPPago}, {kCuentaFinan, &parametros.CuentaFinan},
        {kCuentaSuplidos, &parametros.CuentaSuplidos}};
}

} // namespace

void LoadParameters(TfwConnection *connection, const QString &module, TAsientoParametros &parametros)
{
    // Back to the defaults first, so a value that is not stored does not keep what the caller's
    // struct held before.
    parametros = TAsientoParametros();
    documents::ReadPostingValues(connection, module, storedValues(parametros));
}

void SaveParameters(TfwConnection *connection, const QString &module, const TAsientoParametros &parametros)
{
    // storedValues points into a struct it may change, so the const argument is copied first.
    TAsientoParametros values = parametros;
    documents::WritePostingValues(connection, module, storedValues(values));
}

struct TpuAsiento::Invoice : documents::TPostedInvoice {
    QDate FechaFra;
    int Proveedor = 0;
    QString FraProveedor;
    Currency Total; // the header's computed total
    QString SupplierName; // the concept of every line

    // The supplier's invoice number, or ours when it has none.
    QString DocumentText() const { return blank(FraProveedor) ? Numero : FraProveedor; }
};

struct TpuAsiento::Supplier : documents::TPostedParty { };

namespace {

struct InvoiceColumns : documents::TPostedInvoiceColumns {
    TfwColumn<QDate> FechaFra {this, "FechaFra"};
    TfwColumn<int> Proveedor {this, "Proveedor"};
    TfwColumn<QString> FraProveedor {this, "FraProveedor"};
    // Declared after the columns: members are initialised in declaration order, and Select has to
    // run once the columns above exist.
    const QString Sql = Select("FROM FacturasCompras WHERE Empresa = :EMPRESA AND Numero = :NUMERO");
};
const InvoiceColumns kInvoice;

const documents::TPostedPartyColumns kSupplier;
const QString kSupplierSql = kSupplier.Select("FROM Proveedores WHERE Empresa = :EMPRESA AND Codigo = :CODIGO");

struct LineColumns : documents::TPostedLineColumns {
    TfwColumn<QString> Proyecto {this, "Proyecto"};
    const QString Sql = Select("FROM AlbaranesComprasLin WHERE Empresa = :EMPRESA AND Numero = :NUMERO ORDER BY Linea");
};
const LineColumns kLine;

// A bill's payment kind and bank: two-character numbers, else the kind by
// whether it has a bank account (2) or not (0) and no bank.
void billKind(TAsientoEfecto &bill, const documents::TPostedBill &row)
{
    const int kind = twoDigits(row.TipoEfecto);
    const int bank = twoDigits(row.Banco);
    bill.TipoEfecto = kind >= 0 ? kind : (blank(row.CCC) ? 0 : 2);
    bill.Banco = bank >= 0 ? bank : 0;
}

} // namespace

TpuAsiento::TpuAsiento(QObject *owner, const TfwContext &context)
    : TfwProcessUnit(owner)
    , TInvoicePosting(Side::Purchases, context, new TfwConnection(this))
    , FechaAsiento(QDate::currentDate())
{
    IncidencesTitle = QStringLiteral("Asientos");
    // The process unit and the posting share one connection, so the run's transaction covers what
    // the posting writes.
    ProcessConnection = m_connection;
}

TpuAsiento::~TpuAsiento() = default;

// Read on first use and then kept for the life of the unit, so a later change of the company's
// settings is not seen by it.
const TkvRegistroEmpresa &TpuAsiento::settings()
{
    if (!m_settings) {
        db();
        m_settings = CompanySettings(*m_connection, m_context);
    }
    return *m_settings;
}

void TpuAsiento::BeforeProcess()
{
    clearEntry();
}

// Adds a line with the supplier's name as its concept; signo is 'D' for a debit and 'H' for a
// credit.
TLineaAsiento *TpuAsiento::addLine(const Invoice &invoice, const QString &cuenta, char signo, Currency importe,
    const QString &documento, const QString &centro)
{
    return addEntryLine(cuenta, signo, importe, invoice.SupplierName, documento, centro);
}

void TpuAsiento::ProcessItem()
{
    // One unit posts many invoices, so the entry and its numbers are cleared before anything can
    // fail. An item that returns early then shows zeros and not the numbers of the previous entry.
    clearEntry();
    Empresa = 0;
    Ejercicio = 0;
    NumeroAsiento = 0;
    sql::SqlSession &session = db();
    const QVariant empresa = company();
    QSqlQuery q
        = session.exec(kInvoice.Sql, {{QStringLiteral("EMPRESA"), empresa}, {QStringLiteral("NUMERO"), NumFactura}});
    if (!q.next()) {
        Incidences()->Add(NumFactura + QStringLiteral(" Número de factura inexistente"), ikError);
        return;
    }
    Invoice invoice;
    {
        // The fields are copied out here because q is reused for the supplier below.
        const TfwRow row(q);
        kInvoice.Read(row, invoice);
        invoice.FechaFra = row[kInvoice.FechaFra];
        invoice.Proveedor = row[kInvoice.Proveedor];
        invoice.FraProveedor = row[kInvoice.FraProveedor];
    }
    invoice.Total = CalcInvoiceTotal(
        invoice.ImporteNeto, invoice.ImporteIVA, invoice.ImporteIRPF, invoice.ImporteFinan, invoice.ImporteSuplidos);

    q = session.exec(
        kSupplierSql, {{QStringLiteral("EMPRESA"), empresa}, {QStringLiteral("CODIGO"), invoice.Proveedor}});
    if (!q.next()) {
        Incidences()->Add(
            QString::number(invoice.Proveedor) + QStringLiteral(" Código de Proveedor inexistente"), ikError);
        return;
    }
    // The row reads through q, so q has to stay on this record until addPartyAccount has used it.
    const TfwRow supplierRow(q);
    Supplier supplier;
    kSupplier.Read(supplierRow, supplier);
    invoice.SupplierName = supplierRow[kSupplier.Nombre];
    // Set before the VAT register is filled, since fillVatRegister takes the date from m_asiento.
    m_asiento.SetFecha(FechaAsiento);

    // The supplier's ledger account is made or refreshed with its data.
    addPartyAccount(supplierRow, kSupplier, supplier);

    // Fills m_grupos besides giving the centre, so it has to run before the groups are totalled.
    const QString centre = collectPurchases(invoice);
    // The supplier's credit comes first and its pointer is kept, because the VAT register and the
    // bills are attached to this line.
    TLineaAsiento *supplierLine = addLine(invoice, supplier.CuentaContable, 'H', invoice.Total, invoice.DocumentText());
    addVatRegister(*supplierLine, invoice, supplier);

    // A sum of the lines below the invoice's net goes on the last group.
    const Currency groups = m_grupos.Total();
    // With a net of 100.00 and groups adding up to 99.98, the last group gets 0.02 more. Without a
    // group there is none to adjust.
    if (groups < invoice.ImporteNeto && m_grupos.Count() > 0)
        m_grupos.GetItem(m_grupos.Count() - 1)->Importe1 += invoice.ImporteNeto - groups;

    const QString contado = settings().FormaPagoContado;
    // An invoice in the company's cash payment method gets no bills; two more lines at the end of
    // the entry settle it instead.
    const bool cash = invoice.FormaPago == contado;
    if (!cash)
        addBills(*supplierLine, invoice, supplier);

    if (invoice.ImporteIRPF.raw() != 0) {
        // The withholding is credited to the second account of the pair. An unknown type is just a
        // warning, and the line goes in with a blank account.
        QString cuenta;
        if (const auto accounts = withholdingAccounts(invoice.TipoIRPF))
            cuenta = accounts->second;
        else
            Incidences()->Add(invoice.TipoIRPF + QStringLiteral(" Tipo IRPF Inexistente"), ikWarning);
        addLine(invoice, cuenta, 'H', invoice.ImporteIRPF, invoice.Numero);
    }
    if (invoice.ImporteSuplidos.raw() != 0)
        addLine(invoice, Parametros.CuentaSuplidos, 'D', invoice.ImporteSuplidos, invoice.Numero);
    // The sign picks account and side, and the line's amount is made positive: 5.00 is credited to
    // CuentaPPago, -5.00 is debited to CuentaFinan as 5.00.
    if (invoice.ImporteFinan.raw() > 0)
        addLine(invoice, Parametros.CuentaPPago, 'H', invoice.ImporteFinan, invoice.DocumentText(), centre);
    else if (invoice.ImporteFinan.raw() < 0)
        addLine(invoice, Parametros.CuentaFinan, 'D', -invoice.ImporteFinan, invoice.DocumentText(), centre);
    for (int i = 0; i < m_contrapartidas.Count(); ++i) {
        // addVatRegister left the account in Clave1 and the side, 'D' or 'H', in Marca.
        const TContrapartida &tax = *m_contrapartidas.GetItem(i);
        addLine(invoice, tax.Clave1, char(tax.Marca), tax.Importe, invoice.DocumentText());
    }
    addPurchaseLines(invoice, centre);
    if (cash) {
        // This debit cancels the supplier's credit of the first line; the counterpart account of
        // the payment method is credited in its place.
        addLine(invoice, supplier.CuentaContable, 'D', invoice.Total, invoice.DocumentText());
        addLine(invoice, paymentCounterpart(invoice.FormaPago), 'H', invoice.Total, invoice.DocumentText());
    }
    write(invoice);
    // Reached once the entry is written. The early returns above skip DoItemProcessed, so it is
    // called for posted invoices and not for refused ones.
    FechaEntrada = m_asiento.Fecha();
    NombreFactura = invoice.Nombre;
    DoItemProcessed();
}

// Adds every line of the invoice's delivery notes to the groups and gives
// the analytic centre of the invoice.
QString TpuAsiento::collectPurchases(const Invoice &invoice)
{
    sql::SqlSession &session = db();
    const QVariant empresa = company();
    const bool analytics = settings().ContableAnaliticaActivada;
    struct Note {
        QString numero;
        QString grupo;
        QString centro;
    };
    QList<Note> read;
    QString centre;
    bool centreFound = false;
    for (const documents::TPostedNote &note : notes(invoice.Numero)) {
        // A link to a note that is gone adds nothing.
        if (!note.Numero)
            continue;
        if (analytics && !centreFound && !blank(note.Centro)) {
            // The first note that names a centre decides. If that centre does not exist, the
            // result stays empty and later notes are not tried.
            centreFound = true;
            if (note.CentroExiste)
                centre = eitherOf(note.CentroContable, note.Centro);
        }
        read.append({*note.Numero, note.GrupoContable, note.Centro});
    }
    // Lines are gathered by the note's account group, the line's account group, the centre and the
    // project; addPurchaseLines reads the groups back as Clave1 and Clave2 and the project as
    // Clave4.
    for (const Note &each : read) {
        QSqlQuery lines
            = session.exec(kLine.Sql, {{QStringLiteral("EMPRESA"), empresa}, {QStringLiteral("NUMERO"), each.numero}});
        // Made once, before the loop: it follows the query, so its values change with next().
        const TfwRow line(lines);
        while (lines.next())
            m_grupos.Add(each.grupo, line[kLine.GrupoContable], each.centro, line[kLine.Proyecto], line[kLine.Importe],
                line[kLine.ImporteRecargo], Currency());
    }
    return centre;
}

void TpuAsiento::fillVatRegister(TAsientoIVA &vat, const Invoice &invoice, const Supplier &supplier)
{
    // Qualified because this method hides the base one of the same name, which fills the common
    // part.
    TInvoicePosting::fillVatRegister(
        vat, invoice, supplier.CuentaContable, invoice.DocumentText(), m_asiento.Fecha(), invoice.FechaFra);
    // The register keeps the sign, unlike the entry's lines: a positive amount goes to
    // PPagoImporte, zero or a negative one to FinanciacionImporte.
    if (invoice.ImporteFinan.raw() > 0)
        vat.PPagoImporte = invoice.ImporteFinan;
    else
        vat.FinanciacionImporte = invoice.ImporteFinan;
}

// Chooses by VAT regime what the register gets, and queues the matching entry lines in
// m_contrapartidas for ProcessItem to add later. Regime 2 and an invoice without VAT rows return
// before GetIVA is called.
void TpuAsiento::addVatRegister(TLineaAsiento &line, const Invoice &invoice, const Supplier &supplier)
{
    const TkvRegistroEmpresa &registro = settings();
    switch (invoice.RegimenIVA) {
    case 2:
        return;
    case 4: {
        // Self-assessment: the VAT is both input and output.
        TAsientoIVA &vat = *line.GetIVA();
        fillVatRegister(vat, invoice, supplier);
        const QString tipo = registro.TipoIVA;
        if (blank(tipo))
            return;
        const auto type = vatType(tipo);
        if (!type) {
            Incidences()->Add(
                tipo + QStringLiteral(" Tipo IVA Inexistente para calculo IVA Intracomunitario"), ikError);
            return;
        }
        // A net of 1000.00 at 21 gives a cuota of 210.00, rounded to the company's decimals. It is
        // queued as a debit and a credit of 210.00, which cancel out in the entry.
        const Currency porc = type->IVA;
        const Currency cuota
            = RoundCurrency(registro.Decimales, invoice.ImporteNeto.mulRoundEven(porc.toDouble() / 100.0));
        vat.AddLine(type->CtaSoportado, invoice.ImporteNeto, porc, cuota, Currency(), Currency());
        m_contrapartidas.Add(type->CtaSoportado, QString(), 'D', cuota);
        m_contrapartidas.Add(type->CtaRepercutido, QString(), 'H', cuota);
        return;
    }
    case 5: {
        TAsientoIVA &vat = *line.GetIVA();
        fillVatRegister(vat, invoice, supplier);
        // The invoice's total goes in as the base, with no account, rate or VAT amount, and no
        // entry line is queued.
        vat.AddLine(QString(), invoice.Total, Currency(), Currency(), Currency(), Currency());
        return;
    }
    default:
        break;
    }
    const QList<documents::TPostedVatRow> rows = vatRows(invoice.Numero);
    if (rows.isEmpty())
        return;
    TAsientoIVA &vat = *line.GetIVA();
    fillVatRegister(vat, invoice, supplier);
    for (const documents::TPostedVatRow &row : rows) {
        QString cuenta;
        // Regime 7 takes one account from the company's settings for its rows, whatever their VAT
        // type.
        if (invoice.RegimenIVA == 7) {
            cuenta = registro.ContableCuentaIVASoportadoCriterioCaja;
        } else if (!blank(row.Tipo)) {
            if (const auto type = vatType(row.Tipo))
                cuenta = type->CtaSoportado;
            else
                Incidences()->Add(row.Tipo + QStringLiteral(" Tipo IVA Inexistente"), ikWarning);
        }
        // One debit covers both amounts while the register keeps them apart: 21.00 and 5.20 give a
        // debit of 26.20.
        m_contrapartidas.Add(cuenta, QString(), 'D', row.CuotaIVA + row.CuotaRE);
        vat.AddLine(cuenta, row.Base, row.PorcIVA, row.CuotaIVA, row.PorcRE, row.CuotaRE);
    }
}

void TpuAsiento::addBills(TLineaAsiento &line, const Invoice &invoice, const Supplier &supplier)
{
    // The base method may give no list, hence the test; a list it gives takes the entry's series.
    if (TAsientoEfectos *list = TInvoicePosting::addBills(
            line, bills(invoice.Numero), invoice.DocumentText(), supplier.CuentaContable, billKind))
        list->Serie = m_asiento.Serie();
}

void TpuAsiento::addPurchaseLines(const Invoice &invoice, const QString &centre)
{
    const Currency all = m_grupos.Total();
    for (int i = 0; i < m_grupos.Count(); ++i) {
        const TContrapartidaGrupo &group = *m_grupos.GetItem(i);
        const QString name = group.Clave1 + u'.' + group.Clave2;
        const auto accounts = groupAccounts(group.Clave1, group.Clave2);
        const bool zero = group.Importe1.raw() == 0 && group.Importe2.raw() == 0;
        if (!accounts) {
            // A group without accounts stops the posting when it has an amount to post; with zero
            // it is passed over.
            if (group.Importe1.raw() != 0)
                RaiseStop(QStringLiteral("Grupo de Cuentas no definidas: ") + name);
            continue;
        }
        // Groups of 100.00 and 0.00 give one line. When the total itself is zero the zero groups
        // are kept, so the entry still has its purchase lines.
        if (zero && all.raw() != 0)
            continue;
        if (blank(accounts->CtaCompras))
            RaiseStop(QStringLiteral("Cuenta de Compras no definida para el Grupo de Cuentas: ") + name);
        TLineaAsiento *line
            = addLine(invoice, accounts->CtaCompras, 'D', group.Importe1, invoice.DocumentText(), centre);
        line->Proyecto = group.Clave4;
    }
}

void TpuAsiento::write(const Invoice &invoice)
{
    // Made per entry: the run's connection is opened by the run.
    TLDGAsiento writer(nullptr, m_connection);
    writeEntry(writer, invoice, static_cast<quint8>(TOrigenAsiento::FacturaCompras), false);
}

} // namespace talvo::kvAsientoCompras
