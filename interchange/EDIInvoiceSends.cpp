/*
 * Builds and writes two EDI messages about sales invoices: the invoices themselves and a relation
 * that groups several under one number. Both read the tables through statements whose columns are
 * declared in small structs, take EAN codes from customer, ship-to address and master tables, and
 * collect records that are then written to files. Each also stamps its invoices in a transaction
 * whose commit is passed to WriteFiles. The invoice send works inside the transaction from the
 * first invoice on; the relation checks and collects everything first and opens the transaction
 * only for its number and stamps.
 */
#include "interchange/EDIInvoiceSends.h"

#include <QSqlQuery>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwRowReader.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwUtilsDates.h"
#include "masterdata/CounterCodes.h"
#include "masterdata/dmConta.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

// ---------------------------------------------------------------------------
// What the sends read, each statement's columns declared once.

struct EdiInvoiceColumns : TfwColumns {
    TfwColumn<QString> Numero {this, "Numero"};
    TfwColumn<QDate> Fecha {this, "Fecha"};
    TfwColumn<int> Cliente {this, "Cliente"};
    TfwColumn<QString> Nombre {this, "Nombre"};
    TfwColumn<QString> NombreFiscal {this, "NombreFiscal"};
    TfwColumn<QString> Direc1 {this, "Direc1"};
    TfwColumn<QString> Direc2 {this, "Direc2"};
    TfwColumn<QString> Poblacion {this, "Poblacion"};
    TfwColumn<QString> CPostal {this, "CPostal"};
    TfwColumn<QString> NIF {this, "NIF"};
    TfwColumn<QString> CentralCompras {this, "CentralCompras"};
    TfwColumn<QString> PuntoOperacional {this, "PuntoOperacional"};
    TfwColumn<QString> FormaPago {this, "FormaPago"};
    TfwColumn<int> RegimenIVA {this, "RegimenIVA"};
    TfwColumn<Currency> ImporteNeto {this, "ImporteNeto"};
    TfwColumn<Currency> ImporteDtos {this, "ImporteDtos"};
    TfwColumn<Currency> PorcFinan {this, "PorcFinan"};
    TfwColumn<Currency> ImporteFinan {this, "ImporteFinan"};
    TfwColumn<Currency> ImporteIRPF {this, "ImporteIRPF"};
    TfwColumn<Currency> ImporteIVA {this, "ImporteIVA"};
    TfwColumn<Currency> ImporteIPV {this, "ImporteIPV"};
    TfwColumn<Currency> ImporteSuplidos {this, "ImporteSuplidos"};
    TfwColumn<QString> FacturaAbonada {this, "FacturaAbonada"};
    // Sql must stay the last member: members are initialised in declaration order, and Select can
    // only work with columns that already exist. The same holds for the structs below.
    const QString Sql = Select("FROM FacturasVentas WHERE Empresa = :EMPRESA AND Numero = :NUMERO");
};
const EdiInvoiceColumns kEdiInvoice;

struct EdiCustomerColumns : TfwColumns {
    TfwColumn<QString> EDI_Pide {this, "EDI_Pide"};
    TfwColumn<QString> EDI_Recibe {this, "EDI_Recibe"};
    TfwColumn<QString> EDI_Factura {this, "EDI_Factura"};
    TfwColumn<QString> SuCodigo {this, "SuCodigo"};
    const QString Sql = Select("FROM Clientes WHERE Empresa = :EMPRESA AND Codigo = :CODIGO");
};
const EdiCustomerColumns kEdiCustomer;

struct EdiShipToColumns : TfwColumns {
    TfwColumn<QString> EDI_Pide {this, "EDI_Pide"};
    TfwColumn<QString> EDI_Recibe {this, "EDI_Recibe"};
    TfwColumn<QString> EDI_Factura {this, "EDI_Factura"};
    const QString Sql
        = Select("FROM ClientesDirEnvio WHERE Empresa = :EMPRESA AND Cliente = :CLIENTE AND Codigo = :CODIGO");
};
const EdiShipToColumns kEdiShipTo;

struct EdiNoteColumns : TfwColumns {
    // Both numbers are read because of the LEFT JOIN: a.NumAlbaran is what the invoice names,
    // c.Numero is null when no such note exists. addInvoice tells the two cases apart by them. The
    // ORDER BY also matters, since the first note fills the invoice header.
    TfwColumn<QString> NumAlbaran {this, "a.NumAlbaran"};
    TfwColumn<QString> Numero {this, "c.Numero"};
    TfwColumn<QString> Departamento {this, "c.Departamento"};
    TfwColumn<QString> SuReferencia {this, "c.SuReferencia"};
    TfwColumn<int> VenCliente {this, "c.VenCliente"};
    TfwColumn<QString> EnvCodigo {this, "c.EnvCodigo"};
    const QString Sql = Select("FROM FacturasVentasAlba a LEFT JOIN AlbaranesVentasCab c"
                               " ON c.Empresa = a.Empresa AND c.Numero = a.NumAlbaran"
                               " WHERE a.Empresa = :EMPRESA AND a.Numero = :NUMERO ORDER BY a.NumAlbaran");
};
const EdiNoteColumns kEdiNote;

struct EdiVatColumns : TfwColumns {
    TfwColumn<Currency> Base {this, "Base"};
    TfwColumn<Currency> PorcIVA {this, "PorcIVA"};
    TfwColumn<Currency> CuotaIVA {this, "CuotaIVA"};
    // The order by Tipo decides which slot of the header each rate takes, and which one is first
    // and so may be marked "EXT".
    const QString Sql = Select("FROM FacturasVentasIVA WHERE Empresa = :EMPRESA AND Numero = :NUMERO ORDER BY Tipo");
};
const EdiVatColumns kEdiVat;

struct EdiBillColumns : TfwColumns {
    TfwColumn<QDate> FechaVto {this, "FechaVto"};
    TfwColumn<Currency> ImportePdte {this, "ImportePdte"};
    // Earliest due date first, so the header's due date slots fill in order of time; Numero
    // settles bills due on the same day.
    const QString Sql = Select("FROM Efectos WHERE Empresa = :EMPRESA AND Cartera = 0 AND Factura = :NUMERO"
                               " ORDER BY FechaVto, Numero");
};
const EdiBillColumns kEdiBill;

struct EdiLineColumns : TfwColumns {
    TfwColumn<QString> Numero {this, "Numero"};
    TfwColumn<QString> Producto {this, "Producto"};
    TfwColumn<QString> Descripcion {this, "Descripcion"};
    TfwColumn<QString> CodigoClienteProducto {this, "CodigoClienteProducto"};
    TfwColumn<QString> NumeroSerie {this, "NumeroSerie"};
    TfwColumn<Currency> Cantidad {this, "Cantidad"};
    TfwColumn<Currency> CantAFacturar {this, "CantAFacturar"};
    TfwColumn<Currency> IVA {this, "IVA"};
    TfwColumn<Currency> IPV {this, "IPV"};
    TfwColumn<Currency> PrecioVenta {this, "PrecioVenta"};
    TfwColumn<Currency> PrecioNetoDL {this, "PrecioNetoDL"};
    TfwColumn<Currency> DtoLinea1 {this, "DtoLinea1"};
    TfwColumn<Currency> DtoLinea2 {this, "DtoLinea2"};
    TfwColumn<Currency> DtoLinea3 {this, "DtoLinea3"};
    TfwColumn<Currency> DtoCantidad {this, "DtoCantidad"};
    TfwColumn<Currency> DtoCliente {this, "DtoCliente"};
    TfwColumn<Currency> Importe {this, "Importe"};
    const QString Sql = Select("FROM AlbaranesVentasLin WHERE Empresa = :EMPRESA AND Numero = :NUMERO ORDER BY Linea");
};
const EdiLineColumns kEdiLine;

const QString kEdiEmpresa = QStringLiteral("EMPRESA");
const QString kEdiNumero = QStringLiteral("NUMERO");
const QString kEdiCodigo = QStringLiteral("CODIGO");

sql::SqlSession &ediSession(TfwConnection &connection)
{
    // Opens the connection on first use, so the sends can be given one that is still closed.
    if (!connection.Connected())
        connection.Open();
    return connection.ADOConnection();
}

// The row of `sql` for the key, positioned; the framework's key error when
// there is none.
QSqlQuery ediRowByKey(TfwConnection &connection, const QString &sql, const sql::SqlParams &params, const QVariant &key,
    const QString &table)
{
    QSqlQuery q = ediSession(connection).exec(sql, params);
    // Moves to the row as well as testing for it: callers read value(0) or build a TfwRow without
    // calling next() themselves.
    if (!q.next())
        throw EfwDCRecordNotFound::forKey({key}, table);
    return q;
}

// The EAN of a master of code and EAN (CentralesCompra, PuntosOperacionales);
// an empty code has none, a code that does not exist is the key error.
QString ediMasterEAN(TfwConnection &connection, int company, const QString &table, const QString &code)
{
    if (code.trimmed().isEmpty())
        return QString();
    // A table name cannot be bound as a parameter, so it is joined into the text; the callers here
    // pass literals. The code itself is bound.
    const QSqlQuery q = ediRowByKey(connection,
        QStringLiteral("SELECT EAN FROM ") + table + QStringLiteral(" WHERE Empresa = :EMPRESA AND Codigo = :CODIGO"),
        {{kEdiEmpresa, company}, {kEdiCodigo, code}}, code, table);
    return q.value(0).toString();
}

// The three EANs of the customer's side. In both messages Pide becomes EAN_Comprador, Recibe
// becomes EAN_Receptor and Factura becomes EAN_Facturado.
struct EdiParties {
    QString Pide, Recibe, Factura;
};

// The ship-to row's EDI codes replace the given ones where they are filled;
// nothing is looked up without a ship-to code or when the row is missing.
void ediShipToOverrides(
    TfwConnection &connection, int company, int customer, const QString &shipTo, EdiParties &parties)
{
    if (shipTo.trimmed().isEmpty())
        return;
    QSqlQuery q = ediSession(connection)
                      .exec(kEdiShipTo.Sql,
                          {{kEdiEmpresa, company}, {QStringLiteral("CLIENTE"), customer}, {kEdiCodigo, shipTo}});
    if (!q.next())
        return;
    const TfwRow row(q);
    // Each code is decided separately: if the address has only EDI_Factura filled, Pide and Recibe
    // keep the values the caller put in.
    for (auto [value, column] :
        {std::pair {&parties.Pide, &kEdiShipTo.EDI_Pide}, std::pair {&parties.Recibe, &kEdiShipTo.EDI_Recibe},
            std::pair {&parties.Factura, &kEdiShipTo.EDI_Factura}})
        if (const QString text = row[*column]; !text.trimmed().isEmpty())
            *value = text;
}

void ediStamp(TfwConnection &connection, const QString &sql, const sql::SqlParams &params)
{
    // Runs on the same session as the reads, so when the caller has a transaction open the update
    // is part of it.
    ediSession(connection).execute(sql, params);
}

} // namespace

// ---------------------------------------------------------------------------
// Invoices

TEDIInvoiceSend::TEDIInvoiceSend(TfwConnection &connection, const TfwContext &context)
    : m_connection(connection)
    , m_context(context)
{
}

// A provider, when set, fixes the day; otherwise it is the current one.
QDate TEDIInvoiceSend::today() const
{
    return TodayProvider ? TodayProvider() : Today();
}

// The records are cleared first, so they hold this send alone, also after an earlier one that
// stopped halfway. Invoices are added in the order given, and an exception from any of them leaves
// before WriteFiles, so neither files nor commit follow for the others.
void TEDIInvoiceSend::Send(const QStringList &invoices, const QString &folder, QString &writtenFolder)
{
    m_records.Clear();
    const int company = m_context.Company;
    // Read once per send, since the supplier is the same on all the invoices. The values are
    // placed by position, so they must follow the order of the struct's fields.
    m_supplier = {GetCompanyParameter(&m_connection, company, QStringLiteral("NombreFiscal")),
        GetCompanyParameter(&m_connection, company, QStringLiteral("DomicilioFiscal")),
        GetCompanyParameter(&m_connection, company, QStringLiteral("Poblacion")),
        GetCompanyParameter(&m_connection, company, QStringLiteral("CPostal")),
        GetCompanyParameter(&m_connection, company, QStringLiteral("RegistroMercantil")),
        CompanySettings(m_connection, m_context)->NIF};
    TfwTransaction transaction(m_connection);
    for (const QString &numero : invoices)
        addInvoice(numero);
    m_records.WriteFiles(folder, writtenFolder, [&transaction] { transaction.Commit(); });
}

// Adds one header and the lines of its delivery notes to the records and stamps the invoice. It
// expects the caller's transaction to be open, because errors may still come after the stamp.
void TEDIInvoiceSend::addInvoice(const QString &numero)
{
    const int company = m_context.Company;
    if (Status)
        Status(QStringLiteral("Factura: ") + numero);
    // Shared by the invoice, delivery note and VAT statements, which all take the company and the
    // invoice number.
    const sql::SqlParams key {{kEdiEmpresa, company}, {kEdiNumero, numero}};
    // The query is kept in a named variable because the row reads its values through it; it has to
    // live as long as `invoice` is used.
    QSqlQuery invoiceQuery = ediRowByKey(m_connection, kEdiInvoice.Sql, key, numero, QStringLiteral("FacturasVentas"));
    const TfwRow invoice(invoiceQuery);
    const int cliente = invoice[kEdiInvoice.Cliente];
    QSqlQuery customerQuery = ediRowByKey(m_connection, kEdiCustomer.Sql,
        {{kEdiEmpresa, company}, {kEdiCodigo, cliente}}, cliente, QStringLiteral("Clientes"));
    const TfwRow customer(customerQuery);

    const QString punto = invoice[kEdiInvoice.PuntoOperacional];
    // Has to be tested here: ediMasterEAN answers a blank code with an empty EAN, not with an
    // error.
    if (punto.trimmed().isEmpty())
        RaiseStop(QStringLiteral("Falta Punto Operacional en Factura: ") + numero);
    const QString eanPunto = ediMasterEAN(m_connection, company, QStringLiteral("PuntosOperacionales"), punto);
    const QString eanCentral
        = ediMasterEAN(m_connection, company, QStringLiteral("CentralesCompra"), invoice[kEdiInvoice.CentralCompras]);
    QString formaPagoEDI;
    // An invoice without a payment form goes out with an empty equivalence; a form that does not
    // exist is a key error.
    if (const QString formaPago = invoice[kEdiInvoice.FormaPago]; !formaPago.trimmed().isEmpty())
        formaPagoEDI = ediRowByKey(m_connection,
            QStringLiteral("SELECT EquivalenciaEDI FROM FormasPago WHERE Empresa = :EMPRESA AND Codigo = :CODIGO"),
            {{kEdiEmpresa, company}, {kEdiCodigo, formaPago}}, formaPago, QStringLiteral("FormasPago"))
                           .value(0)
                           .toString();

    struct Note {
        QString numero, suReferencia;
    };
    // Kept for the end of the method, where the lines are read note by note and each needs its
    // note's own reference.
    QList<Note> notes;
    TEDIFacturaCab &cab = m_records.Cabeceras.Add();
    // The receiver starts as the purchasing central's EAN, not as the customer's EDI_Recibe. The
    // first note's ship-to address may still replace any of the three.
    EdiParties parties {customer[kEdiCustomer.EDI_Pide], eanCentral, customer[kEdiCustomer.EDI_Factura]};
    {
        QSqlQuery q = ediSession(m_connection).exec(kEdiNote.Sql, key);
        const TfwRow row(q);
        while (q.next()) {
            // A note the invoice names but the table lacks is the key error.
            if (row.IsNull(kEdiNote.Numero))
                throw EfwDCRecordNotFound::forKey({row[kEdiNote.NumAlbaran]}, QStringLiteral("AlbaranesVentasCab"));
            // Only the first note reaches the header. With notes A1 and A2, department, reference,
            // note number and ship-to codes come from A1, while the lines of A2 still carry the
            // number and reference of A2.
            if (notes.isEmpty()) {
                cab.Departamento = row[kEdiNote.Departamento];
                cab.SuReferencia = row[kEdiNote.SuReferencia];
                cab.NumAlbaran = row[kEdiNote.Numero];
                ediShipToOverrides(m_connection, company, row[kEdiNote.VenCliente], row[kEdiNote.EnvCodigo], parties);
            }
            notes.append({row[kEdiNote.Numero], row[kEdiNote.SuReferencia]});
        }
        // The lines come only from delivery notes, so an invoice without any cannot be sent.
        if (notes.isEmpty())
            throw EfwDCRecordNotFound::forKey({numero}, QStringLiteral("FacturasVentasAlba"));
    }

    cab.NumFactura = numero;
    cab.EAN_PuntoOperacional = eanPunto;
    cab.EAN_Comprador = parties.Pide;
    cab.EAN_Receptor = parties.Recibe;
    cab.EAN_Facturado = parties.Factura;
    cab.Fecha = invoice[kEdiInvoice.Fecha];
    const Currency neto = invoice[kEdiInvoice.ImporteNeto];
    // Strictly below zero: an invoice with a net amount of 0 is sent as an ordinary one, with the
    // document type the record starts with.
    const bool abono = neto < Currency();
    const QString abonada = invoice[kEdiInvoice.FacturaAbonada];
    if (abono) {
        cab.TipoDocumento = QStringLiteral("381");
        cab.CodigoAbono = QStringLiteral("1A");
        // The reference qualifier goes with the number of the credited invoice, so both are left
        // alone when that number is blank.
        if (!abonada.trimmed().isEmpty()) {
            cab.CalificadorReferencia = QStringLiteral("5");
            cab.FacturaAbonada = abonada;
        }
    }
    const QString nombreFiscal = invoice[kEdiInvoice.NombreFiscal];
    // Nombre stands in only when the fiscal name is empty.
    cab.ClienteNombre = nombreFiscal.isEmpty() ? invoice[kEdiInvoice.Nombre] : nombreFiscal;
    cab.ClienteDireccion = invoice[kEdiInvoice.Direc1] + u' ' + invoice[kEdiInvoice.Direc2];
    cab.ClientePoblacion = invoice[kEdiInvoice.Poblacion];
    cab.ClienteCPostal = invoice[kEdiInvoice.CPostal];
    cab.ClienteNIF = invoice[kEdiInvoice.NIF];
    cab.FormaPagoEDI = formaPagoEDI;
    // The gross amount is worked back from the net: a net of 90 with discounts of 10 gives 100.
    cab.ImporteBruto = neto + invoice[kEdiInvoice.ImporteDtos];
    cab.ImporteNeto = neto;
    const Currency finan = invoice[kEdiInvoice.ImporteFinan];
    // The sign chooses the kind: 5 is a discount ("A", "EAB"), -5 is a charge ("C", "FI") and
    // keeps its minus sign in the record. With 0 none of the fields is touched.
    if (finan > Currency()) {
        cab.DescuentoProntoPago = finan;
        cab.IndicadorCargoDescuento = QStringLiteral("A");
        cab.CodigoCargoDescuento = QStringLiteral("EAB");
    } else if (finan < Currency()) {
        cab.CargoFinanciero = finan;
        cab.IndicadorCargoDescuento = QStringLiteral("C");
        cab.CodigoCargoDescuento = QStringLiteral("FI");
    }
    // Common to both kinds: the sequence, percentage and amount are given only when there is a
    // discount or a charge to describe.
    if (finan.raw() != 0) {
        cab.SecuenciaCargoDescuento = 1;
        cab.PorcCargoDescuento = invoice[kEdiInvoice.PorcFinan];
        cab.ImporteCargoDescuento = finan;
    }
    // Worked out by the same function and from the same five amounts as in the relation, so an
    // invoice shows one total in both messages. A change here belongs there too.
    cab.TotalFactura = CalcInvoiceTotal(neto, invoice[kEdiInvoice.ImporteIVA], invoice[kEdiInvoice.ImporteIRPF], finan,
        invoice[kEdiInvoice.ImporteSuplidos]);
    {
        QSqlQuery q = ediSession(m_connection).exec(kEdiVat.Sql, key);
        const TfwRow row(q);
        // The slot test comes first, so no row is fetched once the slots are full, and slots
        // without a row keep their initial values. The totals add up the rows placed here: bases
        // of 100 and 50 with quotas of 21 and 5 give 150 and 26.
        for (size_t i = 0; i < cab.IVA.size() && q.next(); ++i) {
            TEDIFacturaIVA &vat = cab.IVA[i];
            vat.Base = row[kEdiVat.Base];
            vat.PorcIVA = row[kEdiVat.PorcIVA];
            vat.CuotaIVA = row[kEdiVat.CuotaIVA];
            // The comparison binds tighter than the conditional, so "EXT" needs both the first
            // slot and a RegimenIVA other than 0; all else is "VAT".
            vat.TipoImpuesto
                = i == 0 && invoice[kEdiInvoice.RegimenIVA] != 0 ? QStringLiteral("EXT") : QStringLiteral("VAT");
            cab.TotalBases = cab.TotalBases + vat.Base;
            cab.TotalCuotas = cab.TotalCuotas + vat.CuotaIVA;
        }
    }
    {
        QSqlQuery q = ediSession(m_connection).exec(kEdiBill.Sql, {{kEdiEmpresa, company}, {kEdiNumero, numero}});
        const TfwRow row(q);
        // Filled like the VAT slots: one bill per slot, ending at whichever runs out first.
        for (size_t i = 0; i < cab.Vencimientos.size() && q.next(); ++i)
            cab.Vencimientos[i] = {row[kEdiBill.FechaVto], row[kEdiBill.ImportePdte]};
    }
    cab.ProveedorNombre = m_supplier.Nombre;
    cab.ProveedorDireccion = m_supplier.Direccion;
    cab.ProveedorPoblacion = m_supplier.Poblacion;
    cab.ProveedorCPostal = m_supplier.CPostal;
    cab.ProveedorRegistroMercantil = m_supplier.RegistroMercantil;
    cab.ProveedorNIF = m_supplier.NIF;
    cab.EAN_CentralCompras = eanCentral;
    cab.SuCodigoProveedor = customer[kEdiCustomer.SuCodigo];

    // Stamped before the lines are built. A product without barcode further down still undoes it,
    // because the commit comes only after all the invoices have been added.
    ediStamp(m_connection,
        QStringLiteral(
            "UPDATE FacturasVentas SET EDIFechaEnvio = :FECHA WHERE Empresa = :EMPRESA AND Numero = :NUMERO"),
        {{QStringLiteral("FECHA"), today().startOfDay()}, {kEdiEmpresa, company}, {kEdiNumero, numero}});

    // Lines follow the order of the notes by number and, within a note, that of Linea.
    for (const Note &note : notes) {
        QSqlQuery q = ediSession(m_connection).exec(kEdiLine.Sql, {{kEdiEmpresa, company}, {kEdiNumero, note.numero}});
        const TfwRow row(q);
        while (q.next()) {
            const QString producto = row[kEdiLine.Producto];
            // Lines without a product are left out, since there would be no barcode to identify
            // them by.
            if (producto.trimmed().isEmpty())
                continue;
            // Two different failures: a product that is missing from the table is a key error, one
            // with a blank barcode stops with a text that names the note and the product.
            const QString ean = ediRowByKey(m_connection,
                QStringLiteral("SELECT CodBarras FROM Productos WHERE Empresa = :EMPRESA AND Codigo = :CODIGO"),
                {{kEdiEmpresa, company}, {kEdiCodigo, producto}}, producto, QStringLiteral("Productos"))
                                    .value(0)
                                    .toString();
            if (ean.trimmed().isEmpty())
                RaiseStop(QStringLiteral("Albaran: ") + note.numero + QStringLiteral(" El Producto: ") + producto
                    + QStringLiteral(" No tiene definido el Codigo de Barras EAN-13"));
            TEDIFacturaLin &lin = m_records.Lineas.Add();
            lin.NumFactura = numero;
            lin.EAN_Producto = ean;
            lin.CodigoClienteProducto = row[kEdiLine.CodigoClienteProducto];
            lin.Producto = producto;
            lin.Descripcion = row[kEdiLine.Descripcion];
            lin.CantAFacturar = row[kEdiLine.CantAFacturar];
            lin.Cantidad = row[kEdiLine.Cantidad];
            lin.PrecioVenta = row[kEdiLine.PrecioVenta];
            lin.PrecioNeto = row[kEdiLine.PrecioNetoDL];
            lin.IVA = row[kEdiLine.IVA];
            lin.DtoLinea1 = row[kEdiLine.DtoLinea1];
            lin.DtoLinea2 = row[kEdiLine.DtoLinea2];
            // The customer's discount takes the third place only when the line has no third
            // discount: 0 and 5 send 5, while 2 and 5 send 2 and the customer's 5 does not appear
            // in this field.
            const Currency dto3 = row[kEdiLine.DtoLinea3];
            lin.DtoLinea3 = dto3.raw() != 0 ? dto3 : row[kEdiLine.DtoCliente];
            lin.DtoCantidad = row[kEdiLine.DtoCantidad];
            lin.Importe = row[kEdiLine.Importe];
            lin.IPV = row[kEdiLine.IPV];
            // The line has the reference of its own note, which may differ from the one in the
            // header.
            lin.SuReferencia = note.suReferencia;
            lin.NumAlbaran = row[kEdiLine.Numero];
            lin.NumeroSerie = row[kEdiLine.NumeroSerie];
            // Called last, when the quantities, prices and discounts of the line are in place.
            lin.CalculateAmounts();
        }
    }
}

// ---------------------------------------------------------------------------
// Relation

QString EDIOperationalPointDescription(TfwConnection &connection, int company, const QString &code)
{
    // For display: a code that is not found gives an empty text, not an error as in the sends.
    QSqlQuery q = connection.ADOConnection().exec(
        QStringLiteral("SELECT Descripcion FROM PuntosOperacionales WHERE Empresa = :EMPRESA AND Codigo = :CODIGO"),
        {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("CODIGO"), code}});
    return q.next() ? q.value(0).toString() : QString();
}

// Stops at the first blank value, so with both blank the message is about the period. Text of
// spaces alone counts as blank.
void CheckRelationFilters(const QString &period, const QString &operationalPoint)
{
    const auto require = [](const QString &value, const QString &caption) {
        if (value.trimmed().isEmpty())
            RaiseStop(QStringLiteral("El campo \"") + caption + QStringLiteral("\" no puede quedar vacio."));
    };
    require(period, QStringLiteral("Periodo Relación"));
    require(operationalPoint, QStringLiteral("P. Operacional"));
}

TEDIInvoiceRelation::TEDIInvoiceRelation(TfwConnection &connection, const TfwContext &context)
    : m_connection(connection)
    , m_context(context)
{
}

QDate TEDIInvoiceRelation::today() const
{
    return TodayProvider ? TodayProvider() : Today();
}

// Checks and collects everything before any write, then takes the number, stamps the invoices and
// writes the files in one transaction. It returns the relation's number. A stop in the first part
// therefore uses up no number.
int TEDIInvoiceRelation::Send(const QList<TEDIRelationRow> &rows, const QString &period, const QString &point,
    const QString &folder, QString &writtenFolder)
{
    const int company = m_context.Company;
    m_records.Clear();
    // One central heads the relation: a selection of invoices of several
    // centrals cannot be one relation.
    const QString central = rows.isEmpty() ? QString() : rows.constFirst().CentralCompras;
    // Codes are compared trimmed and without regard to case, so "c1 " and "C1" are the same
    // central. This is done before any lookup.
    for (const TEDIRelationRow &row : rows)
        if (row.CentralCompras.trimmed().compare(central.trimmed(), Qt::CaseInsensitive) != 0)
            RaiseStop(
                QStringLiteral("En una relación de Facturas, todas tienen que ser de la misma Central de Compras"));
    m_records.EAN_CentralCompras = ediMasterEAN(m_connection, company, QStringLiteral("CentralesCompra"), central);
    // Read by key directly and not through ediMasterEAN: here a blank point is a key error, where
    // a blank central only gives an empty EAN.
    m_records.EAN_PuntoOperacional = ediRowByKey(m_connection,
        QStringLiteral("SELECT EAN FROM PuntosOperacionales WHERE Empresa = :EMPRESA AND Codigo = :CODIGO"),
        {{kEdiEmpresa, company}, {kEdiCodigo, point}}, point, QStringLiteral("PuntosOperacionales"))
                                         .value(0)
                                         .toString();

    for (int i = 0; i < rows.size(); ++i) {
        const TEDIRelationRow &source = rows.at(i);
        if (Status)
            Status(QStringLiteral("Factura: ") + source.Numero);
        TEDIRelacionFacturasLin &lin = m_records.Add();
        QSqlQuery invoiceQuery = ediRowByKey(m_connection, kEdiInvoice.Sql,
            {{kEdiEmpresa, company}, {kEdiNumero, source.Numero}}, source.Numero, QStringLiteral("FacturasVentas"));
        const TfwRow invoice(invoiceQuery);
        const int cliente = invoice[kEdiInvoice.Cliente];
        QSqlQuery customerQuery = ediRowByKey(m_connection, kEdiCustomer.Sql,
            {{kEdiEmpresa, company}, {kEdiCodigo, cliente}}, cliente, QStringLiteral("Clientes"));
        const TfwRow customer(customerQuery);

        // Unlike the invoice send, the receiver starts from the customer's own EDI_Recibe and not
        // from the central's EAN. The ship-to code is the one of the selected row, looked up under
        // the invoice's customer.
        EdiParties parties {
            customer[kEdiCustomer.EDI_Pide], customer[kEdiCustomer.EDI_Recibe], customer[kEdiCustomer.EDI_Factura]};
        ediShipToOverrides(m_connection, company, cliente, source.EnvCodigo, parties);
        lin.EAN_PuntoOperacional = m_records.EAN_PuntoOperacional;
        lin.EAN_Facturado = parties.Factura;
        lin.EAN_Comprador = parties.Pide;
        lin.EAN_Receptor = parties.Recibe;

        // Trimmed only to find out whether it is blank; the code is stored and compared below
        // exactly as it was given.
        const QString formaPago = source.EquivalenciaEDI.trimmed();
        if (formaPago.isEmpty())
            RaiseStop(QStringLiteral("No es posible relacionar la Factura: ") + source.Numero
                + QStringLiteral(" porque no tiene en la forma de pago su Equivalencia EDI"));
        lin.NumFactura = source.Numero;
        lin.FechaFactura = invoice[kEdiInvoice.Fecha];
        lin.FechaVto = source.FechaVto;
        // The first invoice sets the due date and payment code of the whole relation, and each
        // later one must match them. If the first is due on the 10th and the third on the 15th,
        // the third stops the send.
        if (i == 0) {
            m_records.FechaVto = source.FechaVto;
            m_records.FormaPagoEDI = source.EquivalenciaEDI;
        } else {
            if (source.FechaVto != m_records.FechaVto)
                RaiseStop(QStringLiteral(
                    "En una relación de Facturas, todas tienen que tener la misma fecha de vencimiento"));
            if (source.EquivalenciaEDI != m_records.FormaPagoEDI)
                RaiseStop(QStringLiteral("En una relación de facturas todas tienen tener el mismo CÓdigo de "
                                         "Equivalencia EDI en su Forma de Pago"));
        }
        lin.ImporteTotal = CalcInvoiceTotal(invoice[kEdiInvoice.ImporteNeto], invoice[kEdiInvoice.ImporteIVA],
            invoice[kEdiInvoice.ImporteIRPF], invoice[kEdiInvoice.ImporteFinan], invoice[kEdiInvoice.ImporteSuplidos]);
        lin.ImporteNeto = invoice[kEdiInvoice.ImporteNeto];
        lin.ImporteDtos = invoice[kEdiInvoice.ImporteDtos];
        // The three taxes are added with the signs they are stored with: 21, 5.20 and 0 give
        // 26.20.
        lin.ImporteImpuestos
            = invoice[kEdiInvoice.ImporteIVA] + invoice[kEdiInvoice.ImporteIPV] + invoice[kEdiInvoice.ImporteIRPF];
        // Tested on the total and not on the net amount: an invoice whose amounts cancel out is
        // refused as well.
        if (lin.ImporteTotal.raw() == 0)
            RaiseStop(QStringLiteral("El Importe de la Factura: ") + source.Numero + QStringLiteral(" es 0"));
    }

    QDate desde, hasta;
    // The period's name is first resolved against today into the text of a date range, which is
    // then split into its two ends.
    ParseDateRangeText(ResolvePeriodName(period, today()), desde, hasta);
    m_records.PeriodoDesde = desde;
    m_records.PeriodoHasta = hasta;
    // One value for the record's date, the counter and the stamps, so that the three cannot fall
    // on different days.
    const QDate hoy = today();
    m_records.FechaRelacion = hoy;

    // The number is taken in the send's transaction, whose rollback gives it
    // back.
    TfwTransaction transaction(m_connection);
    // Owns the counter component and is declared after the transaction, so the component is gone
    // before the transaction ends.
    QObject owner;
    auto *counters
        = TfwDataComponent::Create<TdcContadores>(&owner, QStringLiteral("Contadores"), &m_connection, m_context);
    QString number;
    counters->NextNumber(ccEDIRelacionFacturas, 0, hoy, false, QStringLiteral("000000"), company, number);
    bool numeric = false;
    // The counter answers with text: "000042" becomes 42, and text that is not a whole number
    // gives 0.
    const int relation = number.trimmed().toInt(&numeric);
    m_records.NumRelacion = numeric ? relation : 0;
    // Goes through the collected records, so exactly the invoices in the message are stamped. The
    // number is written without leading zeros, "42" in the example above, which is the form to
    // search for in EDINumRelacion.
    for (int i = 0; i < m_records.Count(); ++i)
        ediStamp(m_connection,
            QStringLiteral("UPDATE FacturasVentas SET EDINumRelacion = :RELACION, EDIFechaRelacion = :FECHA"
                           " WHERE Empresa = :EMPRESA AND Numero = :NUMERO"),
            {{QStringLiteral("RELACION"), QString::number(m_records.NumRelacion)},
                {QStringLiteral("FECHA"), hoy.startOfDay()}, {kEdiEmpresa, company},
                {kEdiNumero, m_records.Items(i).NumFactura}});
    // The number and the stamps become permanent only through this callback; an exception before
    // it runs leaves the invoices unstamped.
    m_records.WriteFiles(folder, writtenFolder, [&transaction] { transaction.Commit(); });
    return m_records.NumRelacion;
}

} // namespace talvo
