#include "sales/kvAsientoVentas.h"

#include <QSqlQuery>
#include <QVariant>
#include <memory>

#include "accounting/LedgerExport.h"
#include "accounting/kvLDGAsiento.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwUserStore.h"
#include "framework/forms/store/fwFormStore.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwUtilsNumbers.h"
#include "platform/sql/SqlSession.h"
#include "sales/SalesDocumentComponents.h"
#include "documents/SalesLineAmounts.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::kvAsientoVentas {

namespace {

const QString kCuentaPPago = QStringLiteral("CuentaPPago");
const QString kCuentaFinan = QStringLiteral("CuentaFinan");
const QString kCuentaIRPF = QStringLiteral("CuentaIRPF");
const QString kCuentaSuplidos = QStringLiteral("CuentaSuplidos");
const QString kCuentaImpuestoEspecial = QStringLiteral("CuentaImpuestoEspecial");
const QString kContabilizarExistencias = QStringLiteral("ContabilizarExistencias");

Currency money(const QVariant &value)
{
    return sales::CurrencyOfVariant(value);
}

QString text(const QVariant &value)
{
    return value.toString();
}

bool blank(const QString &value)
{
    return value.trimmed().isEmpty();
}

// The first of the two that is not blank.
QString eitherOf(const QString &first, const QString &second)
{
    return blank(first) ? second : first;
}

QString seriesLetter(int serie)
{
    return serie >= 1 && serie <= 26 ? QString(QChar(u'A' + serie - 1)) : QString();
}

// The payment kind of a bill: a two-character numeric TipoEfecto, else
// whether it has a bank account (2) or not (0).
int paymentKind(const QString &tipoEfecto, const QString &ccc)
{
    const QString kind = tipoEfecto.trimmed();
    bool ok = false;
    const int value = kind.size() == 2 ? kind.toInt(&ok) : 0;
    if (ok)
        return value;
    return blank(ccc) ? 0 : 2;
}

sql::SqlSession &sessionOf(TfwConnection &connection)
{
    if (!connection.Connected())
        connection.Open();
    return connection.ADOConnection();
}

} // namespace

void LoadPostingParameters(TfwConnection *connection, TAsientoParametros &parametros)
{
    const TAsientoParametros defaults;
    TfwManageModuleParam store(nullptr, kModuloParametros, connection);
    parametros.CuentaPPago = store.ReadString(kCuentaPPago, defaults.CuentaPPago);
    parametros.CuentaFinan = store.ReadString(kCuentaFinan, defaults.CuentaFinan);
    parametros.CuentaIRPF = store.ReadString(kCuentaIRPF, defaults.CuentaIRPF);
    parametros.CuentaSuplidos = store.ReadString(kCuentaSuplidos, defaults.CuentaSuplidos);
    parametros.CuentaImpuestoEspecial = store.ReadString(kCuentaImpuestoEspecial, defaults.CuentaImpuestoEspecial);
    parametros.ContabilizarExistencias = store.ReadInteger(kContabilizarExistencias, 0) != 0;
}

void SavePostingParameters(TfwConnection *connection, const TAsientoParametros &parametros)
{
    std::unique_ptr<TfwConnection> own;
    if (!connection) {
        own = std::make_unique<TfwConnection>();
        connection = own.get();
    }
    TfwModuleUserStore store(&sessionOf(*connection), kModuloParametros, TfwModuleUserStore::CommonUser);
    store.Load();
    store.WriteStringOrRaise(kCuentaPPago, parametros.CuentaPPago);
    store.WriteStringOrRaise(kCuentaFinan, parametros.CuentaFinan);
    store.WriteStringOrRaise(kCuentaIRPF, parametros.CuentaIRPF);
    store.WriteStringOrRaise(kCuentaSuplidos, parametros.CuentaSuplidos);
    store.WriteStringOrRaise(kCuentaImpuestoEspecial, parametros.CuentaImpuestoEspecial);
    store.WriteBool(kContabilizarExistencias, parametros.ContabilizarExistencias);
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

struct TpuAsiento::Invoice {
    QString Numero;
    int Serie = 1;
    QDate Fecha;
    int Estado = 0;
    int Cliente = 0;
    QString Nombre;
    QString NombreFiscal;
    QString NIF;
    int TipoNIF = 0;
    QString Pais;
    QString Proyecto;
    QString FormaPago;
    int RegimenIVA = 0;
    Currency ImporteNeto;
    Currency ImporteIVA;
    Currency ImporteIRPF;
    Currency PorcIRPF;
    Currency ImporteFinan;
    Currency ImporteSuplidos;
    Currency TotalFactura;
    Currency ImporteCobrado;
    QString TipoIRPF;
    bool PreciosConIVAIncluido = false;
    QString DescripcionOperacion;
    QString Centro; // of the last delivery note read
};

struct TpuAsiento::Customer {
    int Codigo = 0;
    QString CuentaContable;
    QString PartidaContable;
};

TpuAsiento::TpuAsiento(QObject *owner, TfwConnection &connection, const TfwContext &context)
    : QObject(owner)
    , Ajustes(TAsientoVentasEmpresa::Of(*CompanySettings(connection, context)))
    , m_connection(connection)
    , m_context(context)
{
    m_writer = new TLDGAsiento(this, &m_connection);
    LoadPostingParameters(&m_connection, Parametros);
}

TpuAsiento::~TpuAsiento() = default;

void TpuAsiento::SetLateNumbers(TLDGLateNumbers *numbers)
{
    m_writer->LateNumbers = numbers;
}

TLineaAsiento *TpuAsiento::addLine(
    const Invoice &invoice, const QString &cuenta, char signo, Currency importe, const QString &centro)
{
    TLineaAsiento *line = m_asiento.AddLine();
    line->Cuenta = cuenta;
    line->Signo = QLatin1Char(signo);
    line->Importe = importe;
    line->Concepto = invoice.Nombre;
    line->Documento = invoice.Numero;
    line->Proyecto = invoice.Proyecto;
    line->Centro = centro;
    return line;
}

void TpuAsiento::PostInvoice(const QString &numFactura)
{
    sql::SqlSession &db = sessionOf(m_connection);
    const QVariant company = m_context.Company;

    QSqlQuery q = db.exec(
        QStringLiteral("SELECT Numero, Serie, Fecha, Estado, Cliente, Nombre, NombreFiscal, NIF, TipoNIF, Pais, "
                       "Proyecto, FormaPago, RegimenIVA, ImporteNeto, ImporteIVA, ImporteIRPF, PorcIRPF, ImporteFinan, "
                       "ImporteSuplidos, TotalFactura, ImporteCobrado, TipoIRPF, PreciosConIVAIncluido, "
                       "DescripcionOperacion FROM FacturasVentas WHERE Empresa = :EMPRESA AND Numero = :NUMERO"),
        {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("NUMERO"), numFactura}});
    if (!q.next())
        RaiseStop(numFactura + QStringLiteral(" Número de factura inexistente"));
    Invoice invoice;
    invoice.Numero = text(q.value(0));
    invoice.Serie = q.value(1).toInt();
    invoice.Fecha = q.value(2).toDateTime().date();
    invoice.Estado = q.value(3).toInt();
    invoice.Cliente = q.value(4).toInt();
    invoice.Nombre = text(q.value(5));
    invoice.NombreFiscal = text(q.value(6));
    invoice.NIF = text(q.value(7));
    invoice.TipoNIF = q.value(8).toInt();
    invoice.Pais = text(q.value(9));
    invoice.Proyecto = text(q.value(10));
    invoice.FormaPago = text(q.value(11));
    invoice.RegimenIVA = q.value(12).toInt();
    invoice.ImporteNeto = money(q.value(13));
    invoice.ImporteIVA = money(q.value(14));
    invoice.ImporteIRPF = money(q.value(15));
    invoice.PorcIRPF = money(q.value(16));
    invoice.ImporteFinan = money(q.value(17));
    invoice.ImporteSuplidos = money(q.value(18));
    invoice.TotalFactura = money(q.value(19));
    invoice.ImporteCobrado = money(q.value(20));
    invoice.TipoIRPF = text(q.value(21));
    invoice.PreciosConIVAIncluido = q.value(22).toInt() != 0;
    invoice.DescripcionOperacion = text(q.value(23));
    if (invoice.Estado > 2)
        RaiseStop(numFactura + QStringLiteral(" Esta factura ya esta asentada"));

    q = db.exec(QStringLiteral("SELECT Codigo, CuentaContable, PartidaContable FROM Clientes "
                               "WHERE Empresa = :EMPRESA AND Codigo = :CODIGO"),
        {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("CODIGO"), invoice.Cliente}});
    if (!q.next())
        RaiseStop(QString::number(invoice.Cliente) + QStringLiteral(" Código de Cliente inexistente"));
    Customer customer;
    customer.Codigo = q.value(0).toInt();
    customer.CuentaContable = text(q.value(1));
    customer.PartidaContable = text(q.value(2));

    m_asiento.Clear();
    m_grupos.Clear();
    m_contrapartidas.Clear();
    m_asiento.SetSerie(SerieAsiento.isEmpty() ? QLatin1Char('A') : SerieAsiento.at(0));
    m_asiento.SetFecha(invoice.Fecha);
    Empresa = 0;
    Ejercicio = 0;
    NumeroAsiento = 0;
    FicheroExportacion.clear();

    addCustomerAccount(customer);
    invoice.Centro = collectSales(invoice, customer);

    if (blank(customer.CuentaContable))
        RaiseStop(QStringLiteral("No ha definido la cuenta Contable de Cliente: ") + QString::number(customer.Codigo));
    const Currency total = CalcInvoiceTotal(
        invoice.ImporteNeto, invoice.ImporteIVA, invoice.ImporteIRPF, invoice.ImporteFinan, invoice.ImporteSuplidos);
    TLineaAsiento *customerLine = addLine(invoice, customer.CuentaContable, 'D', total);
    addVatRegister(*customerLine, invoice, customer, invoice.Centro);
    addBills(*customerLine, invoice, customer);

    if (invoice.ImporteIRPF.raw() != 0) {
        QString cuenta = Parametros.CuentaIRPF;
        if (!blank(invoice.TipoIRPF)) {
            q = db.exec(QStringLiteral("SELECT CtaVentas FROM TiposIRPF WHERE Empresa = :EMPRESA AND Codigo = :CODIGO"),
                {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("CODIGO"), invoice.TipoIRPF}});
            if (!q.next())
                RaiseStop(invoice.TipoIRPF + QStringLiteral(" Tipo IRPF Inexistente"));
            cuenta = text(q.value(0));
        }
        addLine(invoice, cuenta, 'D', invoice.ImporteIRPF);
    }
    if (invoice.ImporteSuplidos.raw() != 0)
        addLine(invoice, Parametros.CuentaSuplidos, 'H', invoice.ImporteSuplidos);
    if (invoice.ImporteFinan.raw() > 0)
        addLine(invoice, Parametros.CuentaPPago, 'D', invoice.ImporteFinan, invoice.Centro);
    else if (invoice.ImporteFinan.raw() < 0)
        addLine(invoice, Parametros.CuentaFinan, 'H', -invoice.ImporteFinan, invoice.Centro);

    for (int i = 0; i < m_contrapartidas.Count(); ++i) {
        const TContrapartida &tax = *m_contrapartidas.GetItem(i);
        if (!blank(tax.Clave1) || tax.Importe.raw() != 0)
            addLine(invoice, tax.Clave1, 'H', tax.Importe);
    }
    addSalesLines(invoice);

    if (invoice.ImporteCobrado.raw() != 0) {
        addLine(invoice, customer.CuentaContable, 'H', invoice.ImporteCobrado);
        q = db.exec(
            QStringLiteral("SELECT Contrapartida FROM FormasPago WHERE Empresa = :EMPRESA AND Codigo = :CODIGO"),
            {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("CODIGO"), invoice.FormaPago}});
        addLine(invoice, q.next() ? text(q.value(0)) : QString(), 'D', invoice.ImporteCobrado);
    }

    write(invoice);
    FechaEntrada = m_asiento.Fecha();
    NombreFactura = invoice.Nombre;
}

void TpuAsiento::addCustomerAccount(const Customer &customer)
{
    QSqlQuery q
        = sessionOf(m_connection)
              .exec(QStringLiteral("SELECT Nombre, NombreFiscal, Responsable, DirFiscal1, DirFiscal2, "
                                   "DireccionPostal, Poblacion, CPostal, Estado, Pais, Telefono1, Telefono2, "
                                   "Telefono3, Fax, NIF, EMail1, RegimenIVA FROM Clientes "
                                   "WHERE Empresa = :EMPRESA AND Codigo = :CODIGO"),
                  {{QStringLiteral("EMPRESA"), m_context.Company}, {QStringLiteral("CODIGO"), customer.Codigo}});
    if (!q.next())
        return;
    TAsientoCuenta *item = m_asiento.GetCuentas()->Add();
    item->SetCuenta(customer.CuentaContable);
    item->NombreComercial = eitherOf(text(q.value(0)), text(q.value(1)));
    item->Titulo = eitherOf(text(q.value(1)), text(q.value(0)));
    item->GestionFicha = 1;
    item->GestionCodigo = customer.Codigo;
    item->Responsable = text(q.value(2));
    item->DirFiscal1 = text(q.value(3));
    item->DirFiscal2 = text(q.value(4));
    item->DireccionPostal = text(q.value(5));
    item->Poblacion = text(q.value(6));
    item->CPostal = text(q.value(7));
    item->Estado = text(q.value(8));
    item->Pais = text(q.value(9));
    item->Telefono1 = text(q.value(10));
    item->Telefono2 = text(q.value(11));
    item->Telefono3 = text(q.value(12));
    item->Fax = text(q.value(13));
    item->NIF = text(q.value(14));
    item->EMail1 = text(q.value(15));
    item->RegimenIVA = q.value(16).toInt();
}

// Adds every line of the invoice's delivery notes to the groups, corrects the
// first group by the rounding of prices with VAT, and gives the centre of
// the last note.
QString TpuAsiento::collectSales(const Invoice &invoice, const Customer &customer)
{
    sql::SqlSession &db = sessionOf(m_connection);
    const QVariant company = m_context.Company;
    QSqlQuery notes
        = db.exec(QStringLiteral("SELECT a.NumAlbaran, c.Numero, c.GrupoContable, c.Proyecto, c.Centro, cen.Codigo, "
                                 "cen.CentroContable FROM FacturasVentasAlba a "
                                 "LEFT JOIN AlbaranesVentasCab c ON c.Empresa = a.Empresa AND c.Numero = a.NumAlbaran "
                                 "LEFT JOIN Centros cen ON cen.Empresa = c.Empresa AND cen.Codigo = c.Centro "
                                 "WHERE a.Empresa = :EMPRESA AND a.Numero = :NUMERO ORDER BY a.NumAlbaran"),
            {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("NUMERO"), invoice.Numero}});
    struct Note {
        QString numero;
        QString grupo;
        QString proyecto;
        QString centro;
    };
    QList<Note> read;
    while (notes.next()) {
        if (notes.value(1).isNull())
            RaiseStop(text(notes.value(0)) + QStringLiteral(" Número de albarán inexistente"));
        QString centro;
        if (Ajustes.ContableAnaliticaActivada) {
            centro = customer.PartidaContable;
            if (blank(centro)) {
                centro = text(notes.value(4));
                if (!notes.value(5).isNull() && !blank(text(notes.value(6))))
                    centro = text(notes.value(6));
            }
        }
        read.append({text(notes.value(1)), text(notes.value(2)), text(notes.value(3)), centro});
    }
    Currency lineSum;
    for (const Note &note : read) {
        QSqlQuery lines
            = db.exec(QStringLiteral("SELECT Producto, Cantidad, PrecioCosteDL, PrecioCosteManualDL, GrupoContable, "
                                     "ImporteRecargo, Importe FROM AlbaranesVentasLin "
                                     "WHERE Empresa = :EMPRESA AND Numero = :NUMERO ORDER BY Linea"),
                {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("NUMERO"), note.numero}});
        while (lines.next()) {
            const bool product = !blank(text(lines.value(0)));
            const Currency cost = RoundCurrency(Ajustes.Decimales,
                documents::SalesLineCost(money(lines.value(1)), money(lines.value(product ? 2 : 3))));
            const Currency importe = money(lines.value(6));
            lineSum += importe;
            m_grupos.Add(
                note.grupo, text(lines.value(4)), note.centro, note.proyecto, importe, cost, money(lines.value(5)));
        }
    }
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
    sql::SqlSession &db = sessionOf(m_connection);
    const QVariant company = m_context.Company;
    QSqlQuery rows = db.exec(QStringLiteral("SELECT Tipo, Base, PorcIVA, CuotaIVA, PorcRE, CuotaRE FROM "
                                            "FacturasVentasIVA WHERE Empresa = :EMPRESA AND Numero = :NUMERO "
                                            "ORDER BY Tipo"),
        {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("NUMERO"), invoice.Numero}});
    if (!rows.next())
        return;
    TAsientoIVA scratch;
    TAsientoIVA &vat = withRegister ? *line.GetIVA() : scratch;
    vat.Libro = QLatin1Char('R');
    vat.TipoFactura = invoice.RegimenIVA;
    vat.Cuenta = customer.CuentaContable;
    vat.Nombre = eitherOf(invoice.NombreFiscal, invoice.Nombre);
    vat.NIF = invoice.NIF;
    vat.TipoNIF = invoice.TipoNIF;
    vat.Pais = invoice.Pais;
    vat.Serie = seriesLetter(invoice.Serie);
    vat.Documento = invoice.Numero;
    vat.Fecha = invoice.Fecha;
    vat.FechaEmision = invoice.Fecha;
    vat.IRPFImporte = invoice.ImporteIRPF;
    vat.IRPFBase = invoice.ImporteNeto;
    vat.IRPFPorc = invoice.PorcIRPF;
    vat.Suplidos = invoice.ImporteSuplidos;
    vat.ImporteFactura = invoice.TotalFactura;
    vat.Naturaleza = Ajustes.SerieAbonos > 0 && invoice.Serie == Ajustes.SerieAbonos;
    vat.DescripcionOperacion = invoice.DescripcionOperacion;
    do {
        const QString tipo = text(rows.value(0));
        QString cuentaIVA;
        QString cuentaRE;
        if (invoice.RegimenIVA == 7) {
            cuentaIVA = Ajustes.CuentaIVACriterioCaja;
        } else if (!blank(tipo)) {
            const QStringList accounts = m_vatAccounts.value(db, company.toString() + u'|' + tipo, [&] {
                QSqlQuery type = db.exec(QStringLiteral("SELECT CtaRepercutido, CtaRepercutidoRE FROM TiposIVA "
                                                        "WHERE Empresa = :EMPRESA AND Nombre = :NOMBRE"),
                    {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("NOMBRE"), tipo}});
                if (!type.next())
                    RaiseStop(tipo + QStringLiteral(" Tipo IVA Inexistente"));
                return QStringList {text(type.value(0)), text(type.value(1))};
            });
            cuentaIVA = accounts.at(0);
            cuentaRE = accounts.at(1);
        }
        const Currency cuotaIVA = money(rows.value(3));
        const Currency cuotaRE = money(rows.value(5));
        vat.AddLine(cuentaIVA, money(rows.value(1)), money(rows.value(2)), cuotaIVA, money(rows.value(4)), cuotaRE);
        if (cuotaIVA.raw() != 0)
            m_contrapartidas.Add(cuentaIVA, centre, 'H', cuotaIVA);
        if (cuotaRE.raw() != 0)
            m_contrapartidas.Add(blank(cuentaRE) ? cuentaIVA : cuentaRE, centre, 'H', cuotaRE);
    } while (rows.next());
}

void TpuAsiento::addBills(TLineaAsiento &line, const Invoice &invoice, const Customer &customer)
{
    QSqlQuery bills
        = sessionOf(m_connection)
              .exec(QStringLiteral("SELECT Numero, FechaFra, Cuenta, FechaVto, ImportePdte, TipoEfecto, "
                                   "CCC, Cancelado, Comentario FROM Efectos WHERE Empresa = :EMPRESA "
                                   "AND Cartera = 0 AND Factura = :NUMERO ORDER BY FechaVto, Numero"),
                  {{QStringLiteral("EMPRESA"), m_context.Company}, {QStringLiteral("NUMERO"), invoice.Numero}});
    bool first = true;
    while (bills.next()) {
        TAsientoEfectos &list = *line.GetEfectos();
        if (first) {
            list.Cartera = QLatin1Char('C');
            list.Documento = invoice.Numero;
            list.FechaFactura = bills.value(1).toDateTime().date();
            list.Cuenta = eitherOf(text(bills.value(2)), customer.CuentaContable);
            first = false;
        }
        TAsientoEfecto &bill = *list.Add();
        const QString ccc = text(bills.value(6));
        bill.Numero = bills.value(0).toInt();
        bill.FechaVto = bills.value(3).toDateTime().date();
        bill.Importe = money(bills.value(4));
        bill.TipoEfecto = paymentKind(text(bills.value(5)), ccc);
        bill.ConCCC = blank(ccc) ? 0 : 1;
        bill.Cancelado = bills.value(7).toInt() == 1;
        bill.Comentario = text(bills.value(8));
        bill.CCC = ccc;
    }
}

void TpuAsiento::addSalesLines(const Invoice &invoice)
{
    sql::SqlSession &db = sessionOf(m_connection);
    const Currency all = m_grupos.Total();
    for (int i = 0; i < m_grupos.Count(); ++i) {
        const TContrapartidaGrupo &group = *m_grupos.GetItem(i);
        const Currency amount = group.Importe1;
        const Currency cost = group.Importe2;
        const Currency surcharge = group.Importe3;
        const QString name = group.Clave1 + u'.' + group.Clave2;
        // Empty when the company has no such group.
        const QStringList accounts = m_groupAccounts.value(db,
            QString::number(m_context.Company) + u'|' + group.Clave1.trimmed() + u'|' + group.Clave2.trimmed(), [&] {
                QSqlQuery q
                    = db.exec(QStringLiteral("SELECT TOP 1 CtaVentas, CtaCostes, CtaExistencias FROM "
                                             "GruposContablesCtas WHERE Empresa = :EMPRESA "
                                             "AND COALESCE(GrupoContableNegocio, '') = :NEGOCIO "
                                             "AND COALESCE(GrupoContableProducto, '') = :PRODUCTO ORDER BY Contador"),
                        {{QStringLiteral("EMPRESA"), m_context.Company},
                            {QStringLiteral("NEGOCIO"), group.Clave1.trimmed()},
                            {QStringLiteral("PRODUCTO"), group.Clave2.trimmed()}});
                return q.next() ? QStringList {text(q.value(0)), text(q.value(1)), text(q.value(2))} : QStringList();
            });
        if (accounts.isEmpty()) {
            if (amount.raw() != 0 || cost.raw() != 0)
                RaiseStop(QStringLiteral("Grupo de Cuentas no definidas: ") + name);
            continue;
        }
        if (amount.raw() == 0 && cost.raw() == 0 && all.raw() != 0)
            continue;
        const QString ctaVentas = accounts.at(0);
        if (blank(ctaVentas))
            RaiseStop(QStringLiteral("Cuenta de Ventas no definida para el Grupo de Cuentas: ") + name);
        Currency sales = amount;
        if (surcharge.raw() != 0 && !blank(Parametros.CuentaImpuestoEspecial)) {
            addLine(invoice, Parametros.CuentaImpuestoEspecial, 'H', surcharge, group.Clave3);
            sales -= surcharge;
        }
        addLine(invoice, ctaVentas, 'H', sales, group.Clave3);
        if (Parametros.ContabilizarExistencias) {
            addLine(invoice, accounts.at(1), 'D', cost, group.Clave3);
            addLine(invoice, accounts.at(2), 'H', cost, group.Clave3);
        }
    }
}

void TpuAsiento::write(const Invoice &invoice)
{
    sql::SqlSession &db = sessionOf(m_connection);
    const QVariant company = m_context.Company;
    const auto markPosted = [&](int ejercicio, int numero) {
        db.execute(QStringLiteral("UPDATE FacturasVentas SET Estado = 3, AsientoEjercicio = :EJERCICIO, "
                                  "AsientoNumero = :ASIENTO WHERE Empresa = :EMPRESA AND Numero = :NUMERO"),
            {{QStringLiteral("EJERCICIO"), ejercicio}, {QStringLiteral("ASIENTO"), numero},
                {QStringLiteral("EMPRESA"), company}, {QStringLiteral("NUMERO"), invoice.Numero}});
    };
    switch (ModoExportacion) {
    case TModoExportacion::FicheroLDG:
        FicheroExportacion = ExportarAsientoLDG(&m_asiento, CarpetaExportacion);
        Empresa = m_context.Company;
        db.execute(QStringLiteral("UPDATE FacturasVentas SET Estado = 3 WHERE Empresa = :EMPRESA AND Numero = :NUMERO"),
            {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("NUMERO"), invoice.Numero}});
        return;
    case TModoExportacion::FicheroA3:
        FicheroExportacion = ExportarAsientoA3(&m_asiento, CarpetaExportacion, EmpresaA3, DigitosA3,
            {.Empresa = m_context.Company, .SubcuentasLong = Ajustes.SubcuentasLong});
        Empresa = m_context.Company;
        db.execute(QStringLiteral("UPDATE FacturasVentas SET Estado = 3 WHERE Empresa = :EMPRESA AND Numero = :NUMERO"),
            {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("NUMERO"), invoice.Numero}});
        return;
    case TModoExportacion::Contabilidad:
        break;
    }
    Empresa = GetPostingCompany(m_connection, m_context.Company, invoice.Serie);
    TResultadoAsiento resultado;
    const auto origen = static_cast<quint8>(TOrigenAsiento::FacturaVentas);
    if (Comprobar)
        m_writer->WriteAndCheck(Empresa, m_asiento, origen, invoice.Numero, resultado);
    else
        m_writer->Write(Empresa, m_asiento, origen, invoice.Numero, resultado);
    Ejercicio = resultado.Ejercicio;
    NumeroAsiento = resultado.Numero;
    markPosted(Ejercicio, NumeroAsiento);
    db.execute(QStringLiteral("UPDATE Efectos SET FraContableEjercicio = :EJERCICIO, FraContableLibro = :LIBRO, "
                              "FraContableNumero = :REGISTRO WHERE Empresa = :EMPRESA AND Cartera = 0 "
                              "AND Factura = :NUMERO"),
        {{QStringLiteral("EJERCICIO"), resultado.Ejercicio}, {QStringLiteral("LIBRO"), resultado.Libro},
            {QStringLiteral("REGISTRO"), resultado.NumeroRegistro}, {QStringLiteral("EMPRESA"), company},
            {QStringLiteral("NUMERO"), invoice.Numero}});
}

} // namespace talvo::kvAsientoVentas
