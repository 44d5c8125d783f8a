/*
 * Reads what an invoice needs for its accounting entry, fills that entry in memory and writes it,
 * for sales and purchases alike. The constructor settles the side once, as codes and SQL text, and
 * the readers run that SQL for one invoice number of the current company. clearEntry empties the
 * shared entry, the add methods fill it, and writeEntry hands it to the ledger writer and then
 * records the result on the invoice and its bills. Accounts by VAT type and by accounting group go
 * through keyed caches that clearEntry leaves alone. Parameters of a module are read and written
 * by two free functions.
 */
#include "documents/InvoicePosting.h"

#include <memory>

#include "accounting/kvLDGAsiento.h"
#include "framework/data/fwDB.h"
#include "framework/forms/core/fwUserStore.h"
#include "framework/forms/store/fwFormStore.h"
#include "platform/sql/SqlSession.h"

namespace talvo::documents {

namespace {

// One set serves both ends of a query: it writes the select list of m_vatRowsSql and names the
// values when vatRows reads them, so a new column is declared once.
struct VatRowColumns : TfwColumns {
    TfwColumn<QString> Tipo {this, "Tipo"};
    TfwColumn<Currency> Base {this, "Base"};
    TfwColumn<Currency> PorcIVA {this, "PorcIVA"};
    TfwColumn<Currency> CuotaIVA {this, "CuotaIVA"};
    TfwColumn<Currency> PorcRE {this, "PorcRE"};
    TfwColumn<Currency> CuotaRE {this, "CuotaRE"};
};
const VatRowColumns kVatRow;

// The prefixes a, c and cen are the table aliases in m_notesSql and must change with them.
struct NoteColumns : TfwColumns {
    TfwColumn<QString> NumAlbaran {this, "a.NumAlbaran"};
    TfwColumn<QString> Numero {this, "c.Numero"};
    TfwColumn<QString> GrupoContable {this, "c.GrupoContable"};
    TfwColumn<QString> Proyecto {this, "c.Proyecto"};
    TfwColumn<QString> Centro {this, "c.Centro"};
    // Read only to see whether the join found the centre; its value is not passed on.
    TfwColumn<QString> CentroCodigo {this, "cen.Codigo"};
    TfwColumn<QString> CentroContable {this, "cen.CentroContable"};
};
const NoteColumns kNote;

struct VatTypeColumns : TfwColumns {
    TfwColumn<Currency> IVA {this, "IVA"};
    TfwColumn<QString> CtaSoportado {this, "CtaSoportado"};
    TfwColumn<QString> CtaRepercutido {this, "CtaRepercutido"};
    TfwColumn<QString> CtaRepercutidoRE {this, "CtaRepercutidoRE"};
    // Members are initialised in declaration order, so Sql has to stay below the columns it lists.
    const QString Sql = Select("FROM TiposIVA WHERE Empresa = :EMPRESA AND Nombre = :NOMBRE");
};
const VatTypeColumns kVatType;

struct GroupColumns : TfwColumns {
    TfwColumn<QString> CtaVentas {this, "CtaVentas"};
    TfwColumn<QString> CtaCostes {this, "CtaCostes"};
    TfwColumn<QString> CtaExistencias {this, "CtaExistencias"};
    TfwColumn<QString> CtaCompras {this, "CtaCompras"};
    // Several rows can fit one pair of groups; TOP 1 with the order on Contador makes the lowest
    // one win each time. COALESCE is there because a null group would not compare equal to a
    // parameter.
    const QString Sql = QStringLiteral("SELECT TOP 1 ") + List()
        + QStringLiteral(" FROM GruposContablesCtas WHERE Empresa = :EMPRESA "
                         "AND COALESCE(GrupoContableNegocio, '') = :NEGOCIO "
                         "AND COALESCE(GrupoContableProducto, '') = :PRODUCTO ORDER BY Contador");
};
const GroupColumns kGroup;

struct WithholdingColumns : TfwColumns {
    TfwColumn<QString> CtaVentas {this, "CtaVentas"};
    TfwColumn<QString> CtaCompras {this, "CtaCompras"};
    const QString Sql = Select("FROM TiposIRPF WHERE Empresa = :EMPRESA AND Codigo = :CODIGO");
};
const WithholdingColumns kWithholding;

struct PaymentColumns : TfwColumns {
    TfwColumn<QString> Contrapartida {this, "Contrapartida"};
    const QString Sql = Select("FROM FormasPago WHERE Empresa = :EMPRESA AND Codigo = :CODIGO");
};
const PaymentColumns kPayment;

struct BillColumns : TfwColumns {
    TfwColumn<int> Numero {this, "Numero"};
    TfwColumn<QDate> FechaFra {this, "FechaFra"};
    TfwColumn<QString> Cuenta {this, "Cuenta"};
    TfwColumn<QDate> FechaVto {this, "FechaVto"};
    // The amount is taken from the column ImportePdte, although the member is called Importe.
    TfwColumn<Currency> Importe {this, "ImportePdte"};
    TfwColumn<QString> TipoEfecto {this, "TipoEfecto"};
    TfwColumn<QString> Banco {this, "Banco"};
    TfwColumn<QString> CCC {this, "CCC"};
    TfwColumn<int> Cancelado {this, "Cancelado"};
    TfwColumn<QString> Comentario {this, "Comentario"};
};
const BillColumns kBill;

} // namespace

void ReadPostingValues(TfwConnection *connection, const QString &module, const QList<TPostingValue> &values)
{
    TfwManageModuleParam store(nullptr, module, connection);
    for (const TPostingValue &value : values) {
        // The present content of the target is the default when the key is not stored, so callers
        // set their defaults before the call. An entry may have a text target, a flag target or
        // both; a null pointer is passed over.
        if (value.Text)
            *value.Text = store.ReadString(value.Key, *value.Text);
        // The flag travels as an integer, with 1 or 0 as its default, and any stored value other
        // than 0 reads as true.
        if (value.Flag)
            *value.Flag = store.ReadInteger(value.Key, *value.Flag ? 1 : 0) != 0;
    }
}

void WritePostingValues(TfwConnection *connection, const QString &module, const QList<TPostingValue> &values)
{
    // Owns the connection made when the caller passes none. It is declared before `store`, which
    // uses its session, and so is destroyed after it.
    std::unique_ptr<TfwConnection> own;
    if (!connection) {
        own = std::make_unique<TfwConnection>();
        connection = own.get();
    }
    if (!connection->Connected())
        connection->Open();
    TfwModuleUserStore store(&connection->ADOConnection(), module, TfwModuleUserStore::CommonUser);
    store.Load();
    for (const TPostingValue &value : values) {
        if (value.Text)
            store.WriteStringOrRaise(value.Key, *value.Text);
        if (value.Flag)
            store.WriteBool(value.Key, *value.Flag);
    }
}

bool Blank(const QString &value)
{
    return value.trimmed().isEmpty();
}

QString EitherOf(const QString &first, const QString &second)
{
    // The chosen text is returned untrimmed. When both are blank the second comes back as it is.
    return Blank(first) ? second : first;
}

void TPostedPartyColumns::Read(const TfwRow &row, TPostedParty &party) const
{
    // Only code and account are copied; addPartyAccount takes the address and names straight from
    // the row, which must therefore still stand on the party.
    party.Codigo = row[Codigo];
    party.CuentaContable = row[CuentaContable];
}

void TPostedInvoiceColumns::Read(const TfwRow &row, TPostedInvoice &invoice) const
{
    // The row must be on a record, and the query behind it must select every column named here. A
    // new field of the invoice needs its column in the set as well as a line here.
    invoice.Numero = row[Numero];
    invoice.Serie = row[Serie];
    invoice.Nombre = row[Nombre];
    invoice.NombreFiscal = row[NombreFiscal];
    invoice.NIF = row[NIF];
    invoice.TipoNIF = row[TipoNIF];
    invoice.Pais = row[Pais];
    invoice.FormaPago = row[FormaPago];
    invoice.RegimenIVA = row[RegimenIVA];
    invoice.TipoIRPF = row[TipoIRPF];
    invoice.ImporteNeto = row[ImporteNeto];
    invoice.ImporteIVA = row[ImporteIVA];
    invoice.ImporteIRPF = row[ImporteIRPF];
    invoice.PorcIRPF = row[PorcIRPF];
    invoice.ImporteFinan = row[ImporteFinan];
    invoice.ImporteSuplidos = row[ImporteSuplidos];
    invoice.TotalFactura = row[TotalFactura];
    invoice.DescripcionOperacion = row[DescripcionOperacion];
}

TInvoicePosting::TInvoicePosting(Side side, const TfwContext &context, TfwConnection *connection)
    : m_context(context)
    , m_connection(connection)
{
    // Everything that differs by side is fixed here. Sales use portfolio 0, book R and the tables
    // FacturasVentas, FacturasVentasIVA and FacturasVentasAlba; purchases use 1, S and the same
    // names with Compras. Only these values are joined into the SQL text; company and invoice
    // number are bound as parameters on each run.
    const bool sales = side == Side::Sales;
    m_cartera = sales ? 0 : 1;
    m_libro = sales ? 'R' : 'S';
    m_billsPortfolio = sales ? 'C' : 'P';
    m_gestionFicha = sales ? 1 : 2;
    const QString area = sales ? QStringLiteral("Ventas") : QStringLiteral("Compras");
    const QString invoices = QStringLiteral("Facturas") + area;
    const QString cartera = QString::number(m_cartera);
    m_vatRowsSql = kVatRow.Select("FROM ") + invoices
        + QStringLiteral("IVA WHERE Empresa = :EMPRESA AND Numero = :NUMERO ORDER BY Tipo");
    // Left joins keep each note listed for the invoice, even when its header or its centre has no
    // row. notes turns those gaps into values the caller can test.
    m_notesSql = kNote.Select("FROM ") + invoices + QStringLiteral("Alba a LEFT JOIN Albaranes") + area
        + QStringLiteral("Cab c ON c.Empresa = a.Empresa AND c.Numero = a.NumAlbaran "
                         "LEFT JOIN Centros cen ON cen.Empresa = c.Empresa AND cen.Codigo = c.Centro "
                         "WHERE a.Empresa = :EMPRESA AND a.Numero = :NUMERO ORDER BY a.NumAlbaran");
    // The due date order matters to addBills, which takes the invoice date and account from the
    // first bill.
    m_billsSql = kBill.Select("FROM Efectos WHERE Empresa = :EMPRESA AND Cartera = ") + cartera
        + QStringLiteral(" AND Factura = :NUMERO ORDER BY FechaVto, Numero");
    m_postedSql = QStringLiteral("UPDATE ") + invoices
        + QStringLiteral(" SET Estado = 3, AsientoEjercicio = :EJERCICIO, AsientoNumero = :ASIENTO "
                         "WHERE Empresa = :EMPRESA AND Numero = :NUMERO");
    // The invoice is the key here, not the bill, so one run links all its bills in this portfolio
    // to the register.
    m_billsPostedSql
        = QStringLiteral("UPDATE Efectos SET FraContableEjercicio = :EJERCICIO, FraContableLibro = :LIBRO, "
                         "FraContableNumero = :REGISTRO WHERE Empresa = :EMPRESA AND Cartera = ")
        + cartera + QStringLiteral(" AND Factura = :NUMERO");
    m_exportedSql = QStringLiteral("UPDATE ") + invoices
        + QStringLiteral(" SET Estado = 3 WHERE Empresa = :EMPRESA AND Numero = :NUMERO");
}

TInvoicePosting::~TInvoicePosting() = default;

sql::SqlSession &TInvoicePosting::db() const
{
    // Opens the connection on first use, so building the object does not touch the database. The
    // session returned belongs to the connection and must not outlive it.
    if (!m_connection->Connected())
        m_connection->Open();
    return m_connection->ADOConnection();
}

void TInvoicePosting::clearEntry()
{
    // The three are emptied together, since groups or counterparts left from one invoice would
    // otherwise mix with the lines of the next.
    m_asiento.Clear();
    m_grupos.Clear();
    m_contrapartidas.Clear();
}

TLineaAsiento *TInvoicePosting::addEntryLine(const QString &cuenta, char signo, Currency importe,
    const QString &concepto, const QString &documento, const QString &centro)
{
    // The line is created inside m_asiento; the pointer is for filling it further, as addBills
    // does through GetEfectos, and not for deleting.
    TLineaAsiento *line = m_asiento.AddLine();
    line->Cuenta = cuenta;
    line->Signo = QLatin1Char(signo);
    line->Importe = importe;
    line->Concepto = concepto;
    line->Documento = documento;
    line->Centro = centro;
    return line;
}

void TInvoicePosting::addPartyAccount(const TfwRow &row, const TPostedPartyColumns &columns, const TPostedParty &party)
{
    TAsientoCuenta *item = m_asiento.GetCuentas()->Add();
    // Account and code come from `party`, not from the row, so an account changed there after Read
    // is the one used.
    item->SetCuenta(party.CuentaContable);
    // The two names fall back on each other in opposite order. With Nombre "Sol" and NombreFiscal
    // "Sol Nuevo" the trade name is "Sol" and the title "Sol Nuevo"; with either blank, both take
    // the other.
    item->NombreComercial = EitherOf(row[columns.Nombre], row[columns.NombreFiscal]);
    item->Titulo = EitherOf(row[columns.NombreFiscal], row[columns.Nombre]);
    item->GestionFicha = m_gestionFicha;
    item->GestionCodigo = party.Codigo;
    item->Responsable = row[columns.Responsable];
    item->DirFiscal1 = row[columns.DirFiscal1];
    item->DirFiscal2 = row[columns.DirFiscal2];
    item->DireccionPostal = row[columns.DireccionPostal];
    item->Poblacion = row[columns.Poblacion];
    item->CPostal = row[columns.CPostal];
    item->Estado = row[columns.Estado];
    item->Pais = row[columns.Pais];
    item->Telefono1 = row[columns.Telefono1];
    item->Telefono2 = row[columns.Telefono2];
    item->Telefono3 = row[columns.Telefono3];
    item->Fax = row[columns.Fax];
    item->NIF = row[columns.NIF];
    item->EMail1 = row[columns.EMail1];
    item->RegimenIVA = row[columns.RegimenIVA];
}

void TInvoicePosting::fillVatRegister(TAsientoIVA &vat, const TPostedInvoice &invoice, const QString &cuenta,
    const QString &documento, const QDate &fecha, const QDate &emision) const
{
    // Sets the data of the register as a whole. The base and amounts of each VAT rate are not set
    // here; they are read by vatRows. Account, document and both dates are the caller's choice,
    // the rest follows the invoice.
    vat.Libro = QLatin1Char(m_libro);
    vat.TipoFactura = invoice.RegimenIVA;
    vat.Cuenta = cuenta;
    vat.Nombre = EitherOf(invoice.NombreFiscal, invoice.Nombre);
    vat.NIF = invoice.NIF;
    vat.TipoNIF = invoice.TipoNIF;
    vat.Pais = invoice.Pais;
    vat.Documento = documento;
    vat.Fecha = fecha;
    vat.FechaEmision = emision;
    vat.IRPFImporte = invoice.ImporteIRPF;
    // The withholding base is the net amount of the invoice, next to the withholding amount and
    // percentage stored with it.
    vat.IRPFBase = invoice.ImporteNeto;
    vat.IRPFPorc = invoice.PorcIRPF;
    vat.Suplidos = invoice.ImporteSuplidos;
    vat.ImporteFactura = invoice.TotalFactura;
    vat.DescripcionOperacion = invoice.DescripcionOperacion;
}

QList<TPostedVatRow> TInvoicePosting::vatRows(const QString &numero) const
{
    QSqlQuery q = db().exec(m_vatRowsSql, {{QStringLiteral("EMPRESA"), company()}, {QStringLiteral("NUMERO"), numero}});
    QList<TPostedVatRow> rows;
    // Made once before the loop: it reads whichever record the query stands on, so its values are
    // valid only after a next() that returned true. The values below fill TPostedVatRow by
    // position, so their order must follow its members.
    const TfwRow row(q);
    while (q.next())
        rows.append({row[kVatRow.Tipo], row[kVatRow.Base], row[kVatRow.PorcIVA], row[kVatRow.CuotaIVA],
            row[kVatRow.PorcRE], row[kVatRow.CuotaRE]});
    return rows;
}

QList<TPostedNote> TInvoicePosting::notes(const QString &numero) const
{
    QSqlQuery q = db().exec(m_notesSql, {{QStringLiteral("EMPRESA"), company()}, {QStringLiteral("NUMERO"), numero}});
    QList<TPostedNote> read;
    const TfwRow row(q);
    // A note whose header is gone gets no Numero, and a centre without a row sets CentroExiste to
    // false. This keeps a missing row apart from one whose text is just blank.
    while (q.next())
        read.append({.NumAlbaran = row[kNote.NumAlbaran],
            .Numero = row.IsNull(kNote.Numero) ? std::nullopt : std::optional(row[kNote.Numero]),
            .GrupoContable = row[kNote.GrupoContable],
            .Proyecto = row[kNote.Proyecto],
            .Centro = row[kNote.Centro],
            .CentroExiste = !row.IsNull(kNote.CentroCodigo),
            .CentroContable = row[kNote.CentroContable]});
    return read;
}

std::optional<TPostedVatType> TInvoicePosting::vatType(const QString &tipo)
{
    sql::SqlSession &session = db();
    // The key joins company and type, as in "1|General", because the same name can carry other
    // accounts in another company. The lambda captures local variables by reference and is meant
    // to run only within this call.
    return m_vatTypes.value(session, QString::number(company()) + u'|' + tipo, [&]() -> std::optional<TPostedVatType> {
        QSqlQuery q
            = session.exec(kVatType.Sql, {{QStringLiteral("EMPRESA"), company()}, {QStringLiteral("NOMBRE"), tipo}});
        if (!q.next())
            return std::nullopt;
        const TfwRow row(q);
        return TPostedVatType {row[kVatType.IVA], row[kVatType.CtaSoportado], row[kVatType.CtaRepercutido],
            row[kVatType.CtaRepercutidoRE]};
    });
}

std::optional<TPostedGroupAccounts> TInvoicePosting::groupAccounts(const QString &negocio, const QString &producto)
{
    sql::SqlSession &session = db();
    // Both groups are trimmed here and again in the parameters, so " NAC " and "NAC" share one
    // entry and ask the same question. Key and parameters have to be normalised alike.
    const QString key = QString::number(company()) + u'|' + negocio.trimmed() + u'|' + producto.trimmed();
    return m_groupAccounts.value(session, key, [&]() -> std::optional<TPostedGroupAccounts> {
        QSqlQuery q = session.exec(kGroup.Sql,
            {{QStringLiteral("EMPRESA"), company()}, {QStringLiteral("NEGOCIO"), negocio.trimmed()},
                {QStringLiteral("PRODUCTO"), producto.trimmed()}});
        if (!q.next())
            return std::nullopt;
        const TfwRow row(q);
        return TPostedGroupAccounts {
            row[kGroup.CtaVentas], row[kGroup.CtaCostes], row[kGroup.CtaExistencias], row[kGroup.CtaCompras]};
    });
}

std::optional<std::pair<QString, QString>> TInvoicePosting::withholdingAccounts(const QString &tipo) const
{
    QSqlQuery q
        = db().exec(kWithholding.Sql, {{QStringLiteral("EMPRESA"), company()}, {QStringLiteral("CODIGO"), tipo}});
    if (!q.next())
        return std::nullopt;
    const TfwRow row(q);
    // The first of the pair is the sales account and the second the purchase account, whatever the
    // side of this posting; the caller picks.
    return std::pair {row[kWithholding.CtaVentas], row[kWithholding.CtaCompras]};
}

QString TInvoicePosting::paymentCounterpart(const QString &formaPago) const
{
    QSqlQuery q
        = db().exec(kPayment.Sql, {{QStringLiteral("EMPRESA"), company()}, {QStringLiteral("CODIGO"), formaPago}});
    // An unknown payment method and one without a counterpart both come back blank, so the caller
    // cannot tell them apart.
    return q.next() ? TfwRow(q)[kPayment.Contrapartida] : QString();
}

QList<TPostedBill> TInvoicePosting::bills(const QString &numero) const
{
    QSqlQuery q = db().exec(m_billsSql, {{QStringLiteral("EMPRESA"), company()}, {QStringLiteral("NUMERO"), numero}});
    QList<TPostedBill> read;
    const TfwRow row(q);
    // Cancelado is true only for a stored 1. Importe carries the pending amount, as the column set
    // maps it.
    while (q.next())
        read.append({.Numero = row[kBill.Numero],
            .FechaFra = row[kBill.FechaFra],
            .Cuenta = row[kBill.Cuenta],
            .FechaVto = row[kBill.FechaVto],
            .Importe = row[kBill.Importe],
            .TipoEfecto = row[kBill.TipoEfecto],
            .Banco = row[kBill.Banco],
            .CCC = row[kBill.CCC],
            .Cancelado = row[kBill.Cancelado] == 1,
            .Comentario = row[kBill.Comentario]});
    return read;
}

TAsientoEfectos *TInvoicePosting::addBills(TLineaAsiento &line, const QList<TPostedBill> &read,
    const QString &documento, const QString &cuentaParty, void (*kind)(TAsientoEfecto &bill, const TPostedBill &row))
{
    // Without bills the line is left as it was, and the null result tells the caller there is no
    // list to complete.
    if (read.isEmpty())
        return nullptr;
    TAsientoEfectos &list = *line.GetEfectos();
    list.Cartera = QLatin1Char(m_billsPortfolio);
    list.Documento = documento;
    // The list has one invoice date and one account for all bills. Both come from the first row,
    // the earliest due when the rows are from bills, and a blank account falls back on the
    // party's.
    list.FechaFactura = read.first().FechaFra;
    list.Cuenta = EitherOf(read.first().Cuenta, cuentaParty);
    for (const TPostedBill &row : read) {
        TAsientoEfecto &bill = *list.Add();
        bill.Numero = row.Numero;
        bill.FechaVto = row.FechaVto;
        bill.Importe = row.Importe;
        // The callback supplies what depends on the side, with TipoEfecto and Banco at hand in
        // `row`, as neither is copied here. It can change number, date and amount, but what it
        // sets in ConCCC, Cancelado, Comentario or CCC is overwritten below.
        kind(bill, row);
        bill.ConCCC = Blank(row.CCC) ? 0 : 1;
        bill.Cancelado = row.Cancelado;
        bill.Comentario = row.Comentario;
        bill.CCC = row.CCC;
    }
    return &list;
}

void TInvoicePosting::writeEntry(TLDGAsiento &writer, const TPostedInvoice &invoice, quint8 origen, bool check)
{
    sql::SqlSession &session = db();
    // The company that receives the entry is looked up from the series and may differ from
    // company(). The entry is written under Empresa, while the updates below use company(), where
    // the invoice and its bills are kept.
    Empresa = GetPostingCompany(*m_connection, company(), invoice.Serie);
    TResultadoAsiento resultado;
    // The bills are linked to the register below, all of the invoice's at once.
    writer.LinksBills = false;
    if (check)
        writer.WriteAndCheck(Empresa, m_asiento, origen, invoice.Numero, resultado);
    else
        writer.Write(Empresa, m_asiento, origen, invoice.Numero, resultado);
    // Year and number are known only once the writer returns, so the updates must follow it. They
    // also stay in the members for the caller to read.
    Ejercicio = resultado.Ejercicio;
    NumeroAsiento = resultado.Numero;
    session.execute(m_postedSql,
        {{QStringLiteral("EJERCICIO"), Ejercicio}, {QStringLiteral("ASIENTO"), NumeroAsiento},
            {QStringLiteral("EMPRESA"), company()}, {QStringLiteral("NUMERO"), invoice.Numero}});
    // Bills are tied to the VAT register, by year, book and register number, and not to the entry
    // number stored on the invoice. An invoice without bills simply updates no rows.
    session.execute(m_billsPostedSql,
        {{QStringLiteral("EJERCICIO"), resultado.Ejercicio}, {QStringLiteral("LIBRO"), resultado.Libro},
            {QStringLiteral("REGISTRO"), resultado.NumeroRegistro}, {QStringLiteral("EMPRESA"), company()},
            {QStringLiteral("NUMERO"), invoice.Numero}});
}

void TInvoicePosting::markExported(const QString &numero) const
{
    // Sets the same Estado as a posted invoice, but leaves the entry's year and number and the
    // bills untouched.
    db().execute(m_exportedSql, {{QStringLiteral("EMPRESA"), company()}, {QStringLiteral("NUMERO"), numero}});
}

} // namespace talvo::documents
