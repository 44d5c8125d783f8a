#include "purchases/kvAsientoCompras.h"

#include <QSqlQuery>
#include <QVariant>
#include <memory>

#include "accounting/kvLDGAsiento.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwUserStore.h"
#include "framework/forms/store/fwFormStore.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/ProductWindowKeys.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::kvAsientoCompras {

namespace {

const QString kCuentaPPago = QStringLiteral("CuentaPPago");
const QString kCuentaFinan = QStringLiteral("CuentaFinan");
const QString kCuentaSuplidos = QStringLiteral("CuentaSuplidos");

Currency money(const QVariant &value)
{
    return CurrencyOfAnswer(value);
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

// A two-character numeric text as its number; -1 otherwise.
int twoDigits(const QString &value)
{
    bool ok = false;
    const int number = value.size() == 2 ? value.toInt(&ok) : 0;
    return ok ? number : -1;
}

sql::SqlSession &sessionOf(TfwConnection &connection)
{
    if (!connection.Connected())
        connection.Open();
    return connection.ADOConnection();
}

} // namespace

void LoadParameters(TfwConnection *connection, const QString &module, TAsientoParametros &parametros)
{
    const TAsientoParametros defaults;
    TfwManageModuleParam store(nullptr, module, connection);
    parametros.CuentaPPago = store.ReadString(kCuentaPPago, defaults.CuentaPPago);
    parametros.CuentaFinan = store.ReadString(kCuentaFinan, defaults.CuentaFinan);
    parametros.CuentaSuplidos = store.ReadString(kCuentaSuplidos, defaults.CuentaSuplidos);
}

void SaveParameters(TfwConnection *connection, const QString &module, const TAsientoParametros &parametros)
{
    std::unique_ptr<TfwConnection> own;
    if (!connection) {
        own = std::make_unique<TfwConnection>();
        connection = own.get();
    }
    TfwModuleUserStore store(&sessionOf(*connection), module, TfwModuleUserStore::CommonUser);
    store.Load();
    store.WriteStringOrRaise(kCuentaPPago, parametros.CuentaPPago);
    store.WriteStringOrRaise(kCuentaFinan, parametros.CuentaFinan);
    store.WriteStringOrRaise(kCuentaSuplidos, parametros.CuentaSuplidos);
}

struct TpuAsiento::Invoice {
    QString Numero;
    int Serie = 1;
    QDate FechaFra;
    int Proveedor = 0;
    QString FraProveedor;
    QString Nombre;
    QString NombreFiscal;
    QString NIF;
    int TipoNIF = 0;
    QString Pais;
    QString FormaPago;
    int RegimenIVA = 0;
    QString TipoIRPF;
    Currency ImporteNeto;
    Currency ImporteIVA;
    Currency ImporteIRPF;
    Currency PorcIRPF;
    Currency ImporteFinan;
    Currency ImporteSuplidos;
    Currency TotalFactura;
    QString DescripcionOperacion;
    Currency Total; // the header's computed total
    QString SupplierName; // the concept of every line

    // The supplier's invoice number, or ours when it has none.
    QString DocumentText() const { return blank(FraProveedor) ? Numero : FraProveedor; }
};

struct TpuAsiento::Supplier {
    int Codigo = 0;
    QString CuentaContable;
};

TpuAsiento::TpuAsiento(QObject *owner, const TfwContext &context)
    : TfwProcessUnit(owner)
    , FechaAsiento(QDate::currentDate())
    , m_context(context)
    , m_connection(new TfwConnection(this))
{
    IncidencesTitle = QStringLiteral("Asientos");
    ProcessConnection = m_connection;
}

TpuAsiento::~TpuAsiento() = default;

const TkvRegistroEmpresa &TpuAsiento::settings()
{
    if (!m_settings) {
        sessionOf(*m_connection);
        m_settings = CompanySettings(*m_connection, m_context);
    }
    return *m_settings;
}

void TpuAsiento::clearEntry()
{
    m_asiento.Clear();
    m_grupos.Clear();
    m_contrapartidas.Clear();
}

void TpuAsiento::BeforeProcess()
{
    clearEntry();
}

TLineaAsiento *TpuAsiento::addLine(const Invoice &invoice, const QString &cuenta, char signo, Currency importe,
    const QString &documento, const QString &centro)
{
    TLineaAsiento *line = m_asiento.AddLine();
    line->Cuenta = cuenta;
    line->Signo = QLatin1Char(signo);
    line->Importe = importe;
    line->Concepto = invoice.SupplierName;
    line->Documento = documento;
    line->Centro = centro;
    return line;
}

void TpuAsiento::ProcessItem()
{
    clearEntry();
    Empresa = 0;
    Ejercicio = 0;
    NumeroAsiento = 0;
    sql::SqlSession &db = sessionOf(*m_connection);
    const QVariant company = m_context.Company;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT Numero, Serie, FechaFra, Proveedor, FraProveedor, Nombre, NombreFiscal, NIF, TipoNIF, "
                       "Pais, FormaPago, RegimenIVA, TipoIRPF, ImporteNeto, ImporteIVA, ImporteIRPF, PorcIRPF, "
                       "ImporteFinan, ImporteSuplidos, TotalFactura, DescripcionOperacion FROM FacturasCompras "
                       "WHERE Empresa = :EMPRESA AND Numero = :NUMERO"),
        {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("NUMERO"), NumFactura}});
    if (!q.next()) {
        Incidences()->Add(NumFactura + QStringLiteral(" Número de factura inexistente"), ikError);
        return;
    }
    Invoice invoice;
    invoice.Numero = text(q.value(0));
    invoice.Serie = q.value(1).toInt();
    invoice.FechaFra = q.value(2).toDateTime().date();
    invoice.Proveedor = q.value(3).toInt();
    invoice.FraProveedor = text(q.value(4));
    invoice.Nombre = text(q.value(5));
    invoice.NombreFiscal = text(q.value(6));
    invoice.NIF = text(q.value(7));
    invoice.TipoNIF = q.value(8).toInt();
    invoice.Pais = text(q.value(9));
    invoice.FormaPago = text(q.value(10));
    invoice.RegimenIVA = q.value(11).toInt();
    invoice.TipoIRPF = text(q.value(12));
    invoice.ImporteNeto = money(q.value(13));
    invoice.ImporteIVA = money(q.value(14));
    invoice.ImporteIRPF = money(q.value(15));
    invoice.PorcIRPF = money(q.value(16));
    invoice.ImporteFinan = money(q.value(17));
    invoice.ImporteSuplidos = money(q.value(18));
    invoice.TotalFactura = money(q.value(19));
    invoice.DescripcionOperacion = text(q.value(20));
    invoice.Total = CalcInvoiceTotal(
        invoice.ImporteNeto, invoice.ImporteIVA, invoice.ImporteIRPF, invoice.ImporteFinan, invoice.ImporteSuplidos);

    q = db.exec(QStringLiteral("SELECT Codigo, CuentaContable, Nombre, NombreFiscal, Responsable, DirFiscal1, "
                               "DirFiscal2, DireccionPostal, Poblacion, CPostal, Estado, Pais, Telefono1, Telefono2, "
                               "Telefono3, Fax, NIF, EMail1, RegimenIVA FROM Proveedores "
                               "WHERE Empresa = :EMPRESA AND Codigo = :CODIGO"),
        {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("CODIGO"), invoice.Proveedor}});
    if (!q.next()) {
        Incidences()->Add(
            QString::number(invoice.Proveedor) + QStringLiteral(" Código de Proveedor inexistente"), ikError);
        return;
    }
    Supplier supplier;
    supplier.Codigo = q.value(0).toInt();
    supplier.CuentaContable = text(q.value(1));
    invoice.SupplierName = text(q.value(2));
    m_asiento.SetFecha(FechaAsiento);

    // The supplier's ledger account is made or refreshed with its data.
    TAsientoCuenta *account = m_asiento.GetCuentas()->Add();
    account->SetCuenta(supplier.CuentaContable);
    account->NombreComercial = eitherOf(text(q.value(2)), text(q.value(3)));
    account->Titulo = eitherOf(text(q.value(3)), text(q.value(2)));
    account->GestionFicha = 2;
    account->GestionCodigo = supplier.Codigo;
    account->Responsable = text(q.value(4));
    account->DirFiscal1 = text(q.value(5));
    account->DirFiscal2 = text(q.value(6));
    account->DireccionPostal = text(q.value(7));
    account->Poblacion = text(q.value(8));
    account->CPostal = text(q.value(9));
    account->Estado = text(q.value(10));
    account->Pais = text(q.value(11));
    account->Telefono1 = text(q.value(12));
    account->Telefono2 = text(q.value(13));
    account->Telefono3 = text(q.value(14));
    account->Fax = text(q.value(15));
    account->NIF = text(q.value(16));
    account->EMail1 = text(q.value(17));
    account->RegimenIVA = q.value(18).toInt();

    const QString centre = collectPurchases(invoice);
    TLineaAsiento *supplierLine = addLine(invoice, supplier.CuentaContable, 'H', invoice.Total, invoice.DocumentText());
    addVatRegister(*supplierLine, invoice, supplier);

    // A sum of the lines below the invoice's net goes on the last group.
    const Currency groups = m_grupos.Total();
    if (groups < invoice.ImporteNeto && m_grupos.Count() > 0)
        m_grupos.GetItem(m_grupos.Count() - 1)->Importe1 += invoice.ImporteNeto - groups;

    const QString contado = settings().FormaPagoContado;
    const bool cash = invoice.FormaPago == contado;
    if (!cash)
        addBills(*supplierLine, invoice, supplier);

    if (invoice.ImporteIRPF.raw() != 0) {
        q = db.exec(QStringLiteral("SELECT CtaCompras FROM TiposIRPF WHERE Empresa = :EMPRESA AND Codigo = :CODIGO"),
            {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("CODIGO"), invoice.TipoIRPF}});
        QString cuenta;
        if (q.next())
            cuenta = text(q.value(0));
        else
            Incidences()->Add(invoice.TipoIRPF + QStringLiteral(" Tipo IRPF Inexistente"), ikWarning);
        addLine(invoice, cuenta, 'H', invoice.ImporteIRPF, invoice.Numero);
    }
    if (invoice.ImporteSuplidos.raw() != 0)
        addLine(invoice, Parametros.CuentaSuplidos, 'D', invoice.ImporteSuplidos, invoice.Numero);
    if (invoice.ImporteFinan.raw() > 0)
        addLine(invoice, Parametros.CuentaPPago, 'H', invoice.ImporteFinan, invoice.DocumentText(), centre);
    else if (invoice.ImporteFinan.raw() < 0)
        addLine(invoice, Parametros.CuentaFinan, 'D', -invoice.ImporteFinan, invoice.DocumentText(), centre);
    for (int i = 0; i < m_contrapartidas.Count(); ++i) {
        const TContrapartida &tax = *m_contrapartidas.GetItem(i);
        addLine(invoice, tax.Clave1, char(tax.Marca), tax.Importe, invoice.DocumentText());
    }
    addPurchaseLines(invoice, centre);
    if (cash) {
        addLine(invoice, supplier.CuentaContable, 'D', invoice.Total, invoice.DocumentText());
        q = db.exec(
            QStringLiteral("SELECT Contrapartida FROM FormasPago WHERE Empresa = :EMPRESA AND Codigo = :CODIGO"),
            {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("CODIGO"), invoice.FormaPago}});
        addLine(invoice, q.next() ? text(q.value(0)) : QString(), 'H', invoice.Total, invoice.DocumentText());
    }
    write(invoice);
    FechaEntrada = m_asiento.Fecha();
    NombreFactura = invoice.Nombre;
    DoItemProcessed();
}

// Adds every line of the invoice's delivery notes to the groups and gives
// the analytic centre of the invoice.
QString TpuAsiento::collectPurchases(const Invoice &invoice)
{
    sql::SqlSession &db = sessionOf(*m_connection);
    const QVariant company = m_context.Company;
    const bool analytics = settings().ContableAnaliticaActivada;
    QSqlQuery notes = db.exec(
        QStringLiteral("SELECT c.Numero, c.GrupoContable, c.Centro, cen.Codigo, cen.CentroContable "
                       "FROM FacturasComprasAlba a "
                       "INNER JOIN AlbaranesComprasCab c ON c.Empresa = a.Empresa AND c.Numero = a.NumAlbaran "
                       "LEFT JOIN Centros cen ON cen.Empresa = c.Empresa AND cen.Codigo = c.Centro "
                       "WHERE a.Empresa = :EMPRESA AND a.Numero = :NUMERO ORDER BY a.NumAlbaran"),
        {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("NUMERO"), invoice.Numero}});
    struct Note {
        QString numero;
        QString grupo;
        QString centro;
    };
    QList<Note> read;
    QString centre;
    bool centreFound = false;
    while (notes.next()) {
        const QString centro = text(notes.value(2));
        if (analytics && !centreFound && !blank(centro)) {
            centreFound = true;
            if (!notes.value(3).isNull())
                centre = eitherOf(text(notes.value(4)), centro);
        }
        read.append({text(notes.value(0)), text(notes.value(1)), centro});
    }
    for (const Note &note : read) {
        QSqlQuery lines = db.exec(QStringLiteral("SELECT GrupoContable, Proyecto, Importe, ImporteRecargo "
                                                 "FROM AlbaranesComprasLin WHERE Empresa = :EMPRESA "
                                                 "AND Numero = :NUMERO ORDER BY Linea"),
            {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("NUMERO"), note.numero}});
        while (lines.next())
            m_grupos.Add(note.grupo, text(lines.value(0)), note.centro, text(lines.value(1)), money(lines.value(2)),
                money(lines.value(3)), Currency());
    }
    return centre;
}

void TpuAsiento::fillVatRegister(TAsientoIVA &vat, const Invoice &invoice, const Supplier &supplier)
{
    vat.Libro = QLatin1Char('S');
    vat.TipoFactura = invoice.RegimenIVA;
    vat.Cuenta = supplier.CuentaContable;
    vat.Nombre = eitherOf(invoice.NombreFiscal, invoice.Nombre);
    vat.NIF = invoice.NIF;
    vat.TipoNIF = invoice.TipoNIF;
    vat.DescripcionOperacion = invoice.DescripcionOperacion;
    vat.Pais = invoice.Pais;
    vat.Documento = invoice.DocumentText();
    vat.Fecha = m_asiento.Fecha();
    vat.FechaEmision = invoice.FechaFra;
    vat.IRPFImporte = invoice.ImporteIRPF;
    vat.IRPFBase = invoice.ImporteNeto;
    vat.IRPFPorc = invoice.PorcIRPF;
    vat.Suplidos = invoice.ImporteSuplidos;
    vat.ImporteFactura = invoice.TotalFactura;
    if (invoice.ImporteFinan.raw() > 0)
        vat.PPagoImporte = invoice.ImporteFinan;
    else
        vat.FinanciacionImporte = invoice.ImporteFinan;
}

void TpuAsiento::addVatRegister(TLineaAsiento &line, const Invoice &invoice, const Supplier &supplier)
{
    sql::SqlSession &db = sessionOf(*m_connection);
    const QVariant company = m_context.Company;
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
        QSqlQuery type = db.exec(QStringLiteral("SELECT IVA, CtaSoportado, CtaRepercutido FROM TiposIVA "
                                                "WHERE Empresa = :EMPRESA AND Nombre = :NOMBRE"),
            {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("NOMBRE"), tipo}});
        if (!type.next()) {
            Incidences()->Add(
                tipo + QStringLiteral(" Tipo IVA Inexistente para calculo IVA Intracomunitario"), ikError);
            return;
        }
        const Currency porc = money(type.value(0));
        const Currency cuota
            = RoundCurrency(registro.Decimales, invoice.ImporteNeto.mulRoundEven(porc.toDouble() / 100.0));
        vat.AddLine(text(type.value(1)), invoice.ImporteNeto, porc, cuota, Currency(), Currency());
        m_contrapartidas.Add(text(type.value(1)), QString(), 'D', cuota);
        m_contrapartidas.Add(text(type.value(2)), QString(), 'H', cuota);
        return;
    }
    case 5: {
        TAsientoIVA &vat = *line.GetIVA();
        fillVatRegister(vat, invoice, supplier);
        vat.AddLine(QString(), invoice.Total, Currency(), Currency(), Currency(), Currency());
        return;
    }
    default:
        break;
    }
    QSqlQuery rows = db.exec(QStringLiteral("SELECT Tipo, Base, PorcIVA, CuotaIVA, PorcRE, CuotaRE FROM "
                                            "FacturasComprasIVA WHERE Empresa = :EMPRESA AND Numero = :NUMERO "
                                            "ORDER BY Tipo"),
        {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("NUMERO"), invoice.Numero}});
    if (!rows.next())
        return;
    TAsientoIVA &vat = *line.GetIVA();
    fillVatRegister(vat, invoice, supplier);
    do {
        const QString tipo = text(rows.value(0));
        QString cuenta;
        if (invoice.RegimenIVA == 7) {
            cuenta = registro.ContableCuentaIVASoportadoCriterioCaja;
        } else if (!blank(tipo)) {
            QSqlQuery type = db.exec(QStringLiteral("SELECT CtaSoportado FROM TiposIVA "
                                                    "WHERE Empresa = :EMPRESA AND Nombre = :NOMBRE"),
                {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("NOMBRE"), tipo}});
            if (type.next())
                cuenta = text(type.value(0));
            else
                Incidences()->Add(tipo + QStringLiteral(" Tipo IVA Inexistente"), ikWarning);
        }
        const Currency cuotaIVA = money(rows.value(3));
        const Currency cuotaRE = money(rows.value(5));
        m_contrapartidas.Add(cuenta, QString(), 'D', cuotaIVA + cuotaRE);
        vat.AddLine(cuenta, money(rows.value(1)), money(rows.value(2)), cuotaIVA, money(rows.value(4)), cuotaRE);
    } while (rows.next());
}

void TpuAsiento::addBills(TLineaAsiento &line, const Invoice &invoice, const Supplier &supplier)
{
    QSqlQuery bills
        = sessionOf(*m_connection)
              .exec(QStringLiteral("SELECT Numero, FechaFra, Cuenta, FechaVto, ImportePdte, TipoEfecto, Banco, "
                                   "CCC, Cancelado, Comentario FROM Efectos WHERE Empresa = :EMPRESA "
                                   "AND Cartera = 1 AND Factura = :NUMERO ORDER BY FechaVto, Numero"),
                  {{QStringLiteral("EMPRESA"), m_context.Company}, {QStringLiteral("NUMERO"), invoice.Numero}});
    bool first = true;
    while (bills.next()) {
        TAsientoEfectos &list = *line.GetEfectos();
        if (first) {
            list.Cartera = QLatin1Char('P');
            list.Documento = invoice.DocumentText();
            list.Serie = m_asiento.Serie();
            list.FechaFactura = bills.value(1).toDateTime().date();
            list.Cuenta = eitherOf(text(bills.value(2)), supplier.CuentaContable);
            first = false;
        }
        TAsientoEfecto &bill = *list.Add();
        const QString ccc = text(bills.value(7));
        const int kind = twoDigits(text(bills.value(5)));
        const int bank = twoDigits(text(bills.value(6)));
        bill.Numero = bills.value(0).toInt();
        bill.FechaVto = bills.value(3).toDateTime().date();
        bill.Importe = money(bills.value(4));
        bill.TipoEfecto = kind >= 0 ? kind : (blank(ccc) ? 0 : 2);
        bill.Banco = bank >= 0 ? bank : 0;
        bill.ConCCC = blank(ccc) ? 0 : 1;
        bill.Cancelado = bills.value(8).toInt() == 1;
        bill.Comentario = text(bills.value(9));
        bill.CCC = ccc;
    }
}

void TpuAsiento::addPurchaseLines(const Invoice &invoice, const QString &centre)
{
    sql::SqlSession &db = sessionOf(*m_connection);
    const Currency all = m_grupos.Total();
    for (int i = 0; i < m_grupos.Count(); ++i) {
        const TContrapartidaGrupo &group = *m_grupos.GetItem(i);
        const QString name = group.Clave1 + u'.' + group.Clave2;
        QSqlQuery q = db.exec(QStringLiteral("SELECT TOP 1 CtaCompras FROM GruposContablesCtas "
                                             "WHERE Empresa = :EMPRESA "
                                             "AND COALESCE(GrupoContableNegocio, '') = :NEGOCIO "
                                             "AND COALESCE(GrupoContableProducto, '') = :PRODUCTO ORDER BY Contador"),
            {{QStringLiteral("EMPRESA"), m_context.Company}, {QStringLiteral("NEGOCIO"), group.Clave1.trimmed()},
                {QStringLiteral("PRODUCTO"), group.Clave2.trimmed()}});
        const bool zero = group.Importe1.raw() == 0 && group.Importe2.raw() == 0;
        if (!q.next()) {
            if (group.Importe1.raw() != 0)
                RaiseStop(QStringLiteral("Grupo de Cuentas no definidas: ") + name);
            continue;
        }
        if (zero && all.raw() != 0)
            continue;
        const QString cuenta = text(q.value(0));
        if (blank(cuenta))
            RaiseStop(QStringLiteral("Cuenta de Compras no definida para el Grupo de Cuentas: ") + name);
        TLineaAsiento *line = addLine(invoice, cuenta, 'D', group.Importe1, invoice.DocumentText(), centre);
        line->Proyecto = group.Clave4;
    }
}

void TpuAsiento::write(const Invoice &invoice)
{
    sql::SqlSession &db = sessionOf(*m_connection);
    const QVariant company = m_context.Company;
    Empresa = GetPostingCompany(*m_connection, m_context.Company, invoice.Serie);
    TResultadoAsiento resultado;
    // Made per entry: the run's connection is opened by the run.
    TLDGAsiento writer(nullptr, m_connection);
    writer.Write(Empresa, m_asiento, static_cast<quint8>(TOrigenAsiento::FacturaCompras), invoice.Numero, resultado);
    Ejercicio = resultado.Ejercicio;
    NumeroAsiento = resultado.Numero;
    db.execute(QStringLiteral("UPDATE FacturasCompras SET Estado = 3, AsientoEjercicio = :EJERCICIO, "
                              "AsientoNumero = :ASIENTO WHERE Empresa = :EMPRESA AND Numero = :NUMERO"),
        {{QStringLiteral("EJERCICIO"), Ejercicio}, {QStringLiteral("ASIENTO"), NumeroAsiento},
            {QStringLiteral("EMPRESA"), company}, {QStringLiteral("NUMERO"), invoice.Numero}});
    db.execute(QStringLiteral("UPDATE Efectos SET FraContableEjercicio = :EJERCICIO, FraContableLibro = :LIBRO, "
                              "FraContableNumero = :REGISTRO WHERE Empresa = :EMPRESA AND Cartera = 1 "
                              "AND Factura = :NUMERO"),
        {{QStringLiteral("EJERCICIO"), resultado.Ejercicio}, {QStringLiteral("LIBRO"), resultado.Libro},
            {QStringLiteral("REGISTRO"), resultado.NumeroRegistro}, {QStringLiteral("EMPRESA"), company},
            {QStringLiteral("NUMERO"), invoice.Numero}});
}

} // namespace talvo::kvAsientoCompras
