#include "pos/HandheldSend.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <array>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFilterParser.h"
#include "framework/util/fwStringBuilder.h"
#include "masterdata/dmConta.h"
#include "pos/ExchangeText.h"
#include "pos/HandheldProgram.h"

namespace talvo::pos {

namespace {

constexpr int kBuilderCapacity = 4096;

// The fields of one CSV line, each followed by ";" unless the file says
// otherwise.
class CsvLine final {
public:
    explicit CsvLine(TStringBuilder &builder)
        : m_builder(builder)
    {
        m_builder.Clear();
    }
    CsvLine &raw(const QString &text)
    {
        m_builder.Append(text);
        m_builder.Append(QStringView(u";"));
        return *this;
    }
    CsvLine &q(const QString &text) { return raw(CsvQuote(text)); }
    CsvLine &empty(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            raw(QString());
        return *this;
    }
    // The last field, without the ";" after it.
    CsvLine &last(const QString &text)
    {
        m_builder.Append(text);
        return *this;
    }
    QString text() const { return m_builder.GetText(); }

private:
    TStringBuilder &m_builder;
};

// Every CR LF made a blank, then trimmed.
QString lb(const QString &text)
{
    QString clean = text;
    clean.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return clean.trimmed();
}

QString joined(const QString &a, const QString &b)
{
    return QString(a + u' ' + b).trimmed();
}

// The fields of an open query by name, found once in a list sorted without
// case.
class FieldList final {
public:
    explicit FieldList(TfwQuery &q)
    {
        for (dataset::Field *f : q.Fields())
            m_fields.insert(f->FieldName().toUpper(), f);
    }
    dataset::Field *field(const char *name) const
    {
        dataset::Field *f = m_fields.value(QString::fromLatin1(name).toUpper());
        if (!f)
            throw EfwException(QStringLiteral("Campo '%1' no encontrado").arg(QLatin1String(name)));
        return f;
    }
    QString text(const char *name) const { return field(name)->AsString(); }
    Currency amount(const char *name) const { return field(name)->AsCurrency(); }
    QString amountText(const char *name) const { return ExchangeAmount(amount(name)); }
    QString date(const char *name) const { return ExchangeDate(field(name)->AsDateTime()); }
    bool isNull(const char *name) const { return field(name)->IsNull(); }

private:
    QMap<QString, dataset::Field *> m_fields;
};

QString sn(int value)
{
    return value != 0 ? QStringLiteral("S") : QStringLiteral("N");
}

QString ns(int value)
{
    return value != 0 ? QStringLiteral("N") : QStringLiteral("S");
}

} // namespace

int HandheldTariffNumber(const QString &code, const QStringList &tariffs2to5)
{
    const QString key = code.trimmed().toUpper();
    if (key.isEmpty())
        return 1;
    for (int i = 0; i < tariffs2to5.size() && i < 4; ++i)
        if (key == tariffs2to5.at(i).trimmed().toUpper())
            return i + 2;
    return 0;
}

QString HandheldDeviceFolder(int device)
{
    return QString::number(device).rightJustified(3, u'0') + QStringLiteral("out");
}

THandheldSend::THandheldSend(TfwConnection &connection, int company)
    : m_connection(connection)
    , m_company(company)
{
}

QString THandheldSend::out(const QString &file) const
{
    return QDir(m_options.Folder).filePath(HandheldDeviceFolder(1) + u'/' + file);
}

int THandheldSend::tariffNumber(const QString &code) const
{
    return HandheldTariffNumber(code, m_options.Tariffs);
}

void THandheldSend::phase(int n)
{
    if (OnPhase)
        OnPhase(n);
}

void THandheldSend::task(const QString &text)
{
    if (OnTask)
        OnTask(text);
}

void THandheldSend::step()
{
    if (OnStep)
        OnStep();
}

void THandheldSend::Run(const THandheldSendOptions &options)
{
    m_options = options;
    m_options.Folder = options.Folder.trimmed();
    if (m_options.Folder.isEmpty())
        throw EStop(QStringLiteral("Debe rellenar la \"Carpeta Destino\""));
    m_shipTo.clear();
    m_linked.clear();
    m_period.clear();
    struct Cleared {
        THandheldSend *self;
        ~Cleared()
        {
            self->m_shipTo.clear();
            self->m_linked.clear();
        }
    } cleared {this};
    if (!QDir().mkpath(QDir(m_options.Folder).filePath(HandheldDeviceFolder(1))))
        throw EStop(QStringLiteral("No se ha podido crear la carpeta: ")
            + QDir(m_options.Folder).filePath(HandheldDeviceFolder(1)));

    phase(1);
    QFile::remove(QDir(m_options.Folder).filePath(QStringLiteral("INCIDENCIAS.TXT")));
    writeCustomers();
    writeContacts();
    phase(2);
    writeOffers();
    phase(3);
    writePaymentMethods();
    phase(4);
    writeVatTypes();
    phase(5);
    writeCategories();
    phase(6);
    writeShipTo();
    phase(7);
    writeProducts();
    writeLinkedProducts();
    phase(8);
    m_period = periodCondition();
    writeHistory();
    phase(9);
    writeInvoices();
    phase(10);
    writeReceivables();
    phase(11);
    copyToDevices();
    phase(12);
    if (StartProgram)
        RunHandheldProgram(m_options.Folder, false, Ask);
}

QString THandheldSend::periodCondition() const
{
    if (m_options.Period.trimmed().isEmpty())
        return QString();
    TfwFieldFilterParser parser;
    parser.SetUseFieldNameAsIs(true);
    if (!parser.Parse(m_options.Period, QStringLiteral("C.Fecha"), FilterFieldType::DateTime))
        throw EStop(parser.ErrorText());
    return parser.SQLText();
}

void THandheldSend::writeCustomers()
{
    task(QStringLiteral("Enviando Clientes..."));
    TfwQuery q;
    OpenCompanyQuery(q, m_connection,
        QStringLiteral("SELECT C.Codigo, C.NIF, C.Nombre, C.NombreFiscal, C.DirFiscal1, C.DirFiscal2, C.CPostal, "
                       "C.Poblacion, C.Telefono1, C.Telefono2, C.Telefono3, C.Fax, C.EMail1, C.PaginaWeb, C.Vendedor, "
                       "C.Transportista, C.Tarifa, C.Dto, C.Responsable, C.FormaPago, C.DiaPago1, C.DiaPago2, "
                       "C.Vacaciones, C.Prorroga, C.Bloqueado, C.RegimenIVA, C.ValorarAlbaran, C.MensajeAviso, "
                       "C.Comentario, P.NumeroCuenta\r\n"
                       "FROM Clientes C\r\n"
                       "LEFT JOIN ClientesCtaPago P ON (P.Empresa = C.Empresa AND P.Cliente = C.Codigo AND P.Codigo = "
                       "C.CtaPago)\r\n"
                       "WHERE C.Empresa = :PARAM_EMPRESA AND C.Codigo >= 0 AND C.Estatus = 0 AND C.EnviarATPV = 1\r\n"
                       "ORDER BY C.Codigo"),
        m_company);
    TExchangeFile file(out(QStringLiteral("Clientes.csv")), true);
    TStringBuilder builder(kBuilderCapacity);
    const FieldList f(q);
    for (q.First(); !q.Eof(); q.Next()) {
        const QString name = f.text("NombreFiscal").isEmpty() ? f.text("Nombre") : f.text("NombreFiscal");
        const QString address = joined(f.text("DirFiscal1"), f.text("DirFiscal2"));
        const int tariff = tariffNumber(f.text("Tarifa"));
        const QString holidays = f.text("Vacaciones");
        CsvLine line(builder);
        line.raw(f.text("Codigo")).raw(f.text("NIF")).q(f.text("Nombre")).q(address).q(f.text("CPostal"));
        line.q(f.text("Poblacion")).q(f.text("Telefono1")).q(f.text("Telefono2")).q(f.text("Telefono3"));
        line.q(f.text("Fax")).q(f.text("EMail1")).q(f.text("PaginaWeb")).q(name).q(address).q(f.text("CPostal"));
        line.q(f.text("Poblacion")).q(f.text("Telefono1")).q(f.text("Vendedor")).q(f.text("Transportista"));
        line.raw(QString::number(tariff == 0 ? 1 : tariff)).raw(f.text("Dto")).empty();
        line.q(f.text("Responsable")).q(f.text("Telefono3")).q(f.text("FormaPago")).raw(f.text("DiaPago1"));
        line.raw(f.text("DiaPago2")).raw(holidays.mid(0, 4)).raw(holidays.mid(4, 4)).raw(f.text("Prorroga"));
        line.raw(ns(f.field("Bloqueado")->AsInteger())).empty().raw(f.text("RegimenIVA"));
        line.raw(sn(f.field("ValorarAlbaran")->AsInteger())).empty(2).raw(f.text("NumeroCuenta"));
        line.q(lb(f.text("MensajeAviso") + u' ' + f.text("Comentario"))).empty(2);
        file.Add(line.text());
        step();
    }
    file.Close();
}

void THandheldSend::writeContacts()
{
    task(QStringLiteral("Enviando Contactos de Clientes..."));
    TfwQuery q;
    OpenCompanyQuery(q, m_connection,
        QStringLiteral("SELECT Contador, Cliente, Nombre, Departamento, Telefono1, Telefono2, Fax, EMail, Comentario "
                       "FROM ClientesContactos WHERE Empresa = :PARAM_EMPRESA ORDER BY Cliente, Nombre, Contador"),
        m_company);
    TExchangeFile file(out(QStringLiteral("Contactos.csv")), true);
    TStringBuilder builder(kBuilderCapacity);
    const FieldList f(q);
    int n = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        CsvLine line(builder);
        line.raw(f.text("Contador")).raw(f.text("Cliente")).raw(QString::number(++n));
        for (const char *name : {"Nombre", "Departamento", "Telefono1", "Telefono2", "Fax", "EMail", "Comentario"})
            line.q(f.text(name));
        file.Add(line.text());
        step();
    }
    file.Close();
}

void THandheldSend::writeOffers()
{
    task(QStringLiteral("Enviando Clientes/Precios..."));
    TfwQuery q;
    OpenCompanyQuery(q, m_connection,
        QStringLiteral("SELECT Cliente, Producto, Tarifa, Precio, Dto1, Dto2, FechaInicio, FechaFin FROM "
                       "ClientesPrecios WHERE Empresa = :PARAM_EMPRESA ORDER BY Cliente, Producto, Tarifa"),
        m_company);
    TExchangeFile file(out(QStringLiteral("Ofertas.csv")), true);
    TStringBuilder builder(kBuilderCapacity);
    const FieldList f(q);
    for (q.First(); !q.Eof(); q.Next()) {
        const int tariff = tariffNumber(f.text("Tarifa"));
        if (tariff <= 0)
            continue;
        CsvLine line(builder);
        line.raw(f.text("Cliente")).empty().raw(f.text("Producto")).raw(f.amountText("Precio"));
        line.raw(f.amountText("Dto1")).raw(QString::number(tariff)).raw(f.date("FechaInicio"));
        line.raw(f.date("FechaFin")).raw(QStringLiteral("0")).raw(f.amountText("Dto2")).raw(QStringLiteral("0"));
        file.Add(line.text());
        step();
    }
    file.Close();
}

void THandheldSend::writePaymentMethods()
{
    task(QStringLiteral("Enviando Formas de Pago..."));
    TfwQuery q;
    OpenCompanyQuery(q, m_connection,
        QStringLiteral("SELECT Codigo, Descripcion, NumeroPlazos, PrimerPlazo, RestoPlazos FROM FormasPago WHERE "
                       "Empresa = :PARAM_EMPRESA AND LEN(Codigo) < 4 ORDER BY Codigo"),
        m_company);
    TExchangeFile file(out(QStringLiteral("FormasPago.csv")), true);
    TStringBuilder builder(kBuilderCapacity);
    const FieldList f(q);
    for (q.First(); !q.Eof(); q.Next()) {
        CsvLine line(builder);
        line.raw(f.text("Codigo")).q(f.text("Descripcion")).raw(f.text("NumeroPlazos"));
        line.raw(f.text("PrimerPlazo")).raw(f.text("RestoPlazos"));
        file.Add(line.text());
        step();
    }
    file.Close();
}

void THandheldSend::writeVatTypes()
{
    task(QStringLiteral("Enviando TiposIVA..."));
    TfwQuery q;
    OpenCompanyQuery(q, m_connection,
        QStringLiteral("SELECT Nombre, IVA, RE FROM TiposIVA WHERE Empresa = :PARAM_EMPRESA ORDER BY Nombre"),
        m_company);
    TExchangeFile file(out(QStringLiteral("TiposIVA.csv")), true);
    TStringBuilder builder(kBuilderCapacity);
    const FieldList f(q);
    for (q.First(); !q.Eof(); q.Next()) {
        CsvLine line(builder);
        line.raw(f.text("Nombre")).raw(f.text("Nombre")).raw(f.amountText("IVA")).last(f.amountText("RE"));
        file.Add(line.text());
        step();
    }
    file.Close();
}

void THandheldSend::writeCategories()
{
    task(QStringLiteral("Enviando Categorias Productos ..."));
    TfwQuery q;
    OpenCompanyQuery(q, m_connection,
        QStringLiteral("SELECT Codigo, Descripcion FROM ProductosCategorias WHERE Empresa = :PARAM_EMPRESA ORDER BY "
                       "Codigo"),
        m_company);
    TExchangeFile file(out(QStringLiteral("Familias.csv")), true);
    TStringBuilder builder(kBuilderCapacity);
    const FieldList f(q);
    for (q.First(); !q.Eof(); q.Next()) {
        CsvLine line(builder);
        line.raw(f.text("Codigo")).last(f.text("Descripcion"));
        file.Add(line.text());
        step();
    }
    file.Close();
}

void THandheldSend::writeShipTo()
{
    task(QStringLiteral("Enviando Direcciones Envio Clientes..."));
    TfwQuery q;
    OpenCompanyQuery(q, m_connection,
        QStringLiteral("SELECT Cliente, Codigo, Nombre, Direccion1, Direccion2, CPostal, Poblacion, Telefono1 FROM "
                       "ClientesDirEnvio WHERE Empresa = :PARAM_EMPRESA ORDER BY Cliente, Codigo"),
        m_company);
    TExchangeFile file(out(QStringLiteral("Delegaciones.csv")), true);
    TStringBuilder builder(kBuilderCapacity);
    const FieldList f(q);
    int n = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        ++n;
        CsvLine line(builder);
        line.raw(QString::number(n)).raw(f.text("Cliente")).q(f.text("Nombre"));
        line.q(joined(f.text("Direccion1"), f.text("Direccion2"))).q(f.text("CPostal")).q(f.text("Poblacion"));
        line.q(f.text("Telefono1")).empty().raw(QStringLiteral("0")).raw(f.text("Codigo"));
        file.Add(line.text());
        m_shipTo.insert((f.text("Cliente") + u'|' + f.text("Codigo")).toUpper(), n);
        step();
    }
    file.Close();
}

void THandheldSend::writeProducts()
{
    task(QStringLiteral("Enviando Productos..."));
    TfwQuery q;
    OpenCompanyQuery(q, m_connection,
        QStringLiteral(
            "SELECT P.Codigo, P.Nombre, P.CantPorEnvase, P.UnidadMedidaVenta, P.Categoria, P.TipoIVA, P.CosteNeto, "
            "P.TVTarifaVenta, P.MensajeAviso, P.Comentario, P.Referencia, P.CodBarras, P.EnlazarCon, T.Contador, "
            "T.Tarifa, T.PrecioVenta, T.Dto, I.IVA, S.StockActual\r\n"
            "FROM Productos P\r\n"
            "LEFT JOIN ProductosTarifas T ON (T.Empresa = P.Empresa AND T.Producto = P.Codigo)\r\n"
            "LEFT JOIN TiposIVA I ON (I.Empresa = P.Empresa AND I.Nombre = P.TipoIVA)\r\n"
            "LEFT JOIN (SELECT Empresa, Producto, SUM(CASE WHEN Tipo = 0 THEN Unidades ELSE -Unidades END) AS "
            "StockActual FROM VistaProductosStocks WITH (NOEXPAND) WHERE Empresa = :PARAM_EMPRESA AND Tipo IN (0, 1) "
            "GROUP BY Empresa, Producto) S ON (S.Empresa = P.Empresa AND S.Producto = P.Codigo)\r\n"
            "WHERE P.Empresa = :PARAM_EMPRESA AND P.EnviarATPV = 1 AND P.Estatus = 0 AND P.Bloqueado = 0\r\n"
            "GROUP BY P.Codigo, P.Nombre, P.CantPorEnvase, P.UnidadMedidaVenta, P.Categoria, P.TipoIVA, P.CosteNeto, "
            "P.TVTarifaVenta, P.MensajeAviso, P.Comentario, P.Referencia, P.CodBarras, P.EnlazarCon, T.Contador, "
            "T.Tarifa, T.PrecioVenta, T.Dto, I.IVA, S.StockActual\r\n"
            "ORDER BY P.Codigo, P.TVTarifaVenta, T.Contador"),
        m_company);
    TExchangeFile file(out(QStringLiteral("Productos.csv")), true);
    TStringBuilder builder(kBuilderCapacity);
    const FieldList f(q);

    struct Product {
        QString code, name, quantity, unit, category, vatType, cost, price, notes, stock, barcode;
        std::array<Currency, 4> prices {};
        std::array<Currency, 4> discounts {};
        bool linked = false;
    } p;
    bool pending = false;
    const auto write = [&] {
        CsvLine line(builder);
        line.q(p.code).q(p.name).raw(p.quantity).q(p.unit).raw(p.category).raw(p.vatType).raw(p.cost).raw(p.price);
        for (Currency price : p.prices)
            line.raw(ExchangeAmount(price));
        line.raw(QStringLiteral("0")).raw(QStringLiteral("0"));
        for (Currency discount : p.discounts)
            line.raw(ExchangeAmount(discount));
        line.q(p.notes).q(p.stock).raw(QStringLiteral("0")).q(p.barcode).empty(28);
        line.raw(p.linked ? QStringLiteral("1") : QString()).raw(p.linked ? QStringLiteral("2") : QString());
        file.Add(line.text());
        step();
    };
    for (q.First(); !q.Eof(); q.Next()) {
        const QString code = f.text("Codigo");
        if (!pending || code != p.code) {
            if (pending)
                write();
            pending = true;
            p = Product();
            p.code = code;
            p.name = f.text("Nombre");
            p.quantity = ExchangeQuantity(f.field("CantPorEnvase")->AsFloat());
            p.unit = f.text("UnidadMedidaVenta");
            p.category = f.text("Categoria");
            p.vatType = f.text("TipoIVA");
            p.cost = f.amountText("CosteNeto");
            p.price = f.amountText("TVTarifaVenta");
            p.notes = lb(f.text("MensajeAviso") + u' ' + f.text("Comentario"));
            p.stock = QStringLiteral("Stock=") + f.text("StockActual") + QStringLiteral(" / Referencia=")
                + f.text("Referencia");
            p.barcode = f.text("CodBarras");
            const QString linked = f.text("EnlazarCon").trimmed();
            p.linked = !linked.isEmpty();
            if (p.linked)
                m_linked << code + u'|' + linked;
        }
        // A product without tariff rows has one row with a null tariff:
        // number 1, which changes nothing, as 0 does.
        if (f.isNull("Contador"))
            continue;
        const int number = tariffNumber(f.text("Tarifa"));
        if (number < 2)
            continue;
        if (!f.isNull("PrecioVenta"))
            p.prices.at(size_t(number - 2)) = f.amount("PrecioVenta");
        if (!f.isNull("Dto"))
            p.discounts.at(size_t(number - 2)) = f.amount("Dto");
    }
    if (pending)
        write();
    file.Close();
}

void THandheldSend::writeLinkedProducts()
{
    if (m_linked.isEmpty())
        return;
    task(QStringLiteral("Enviando Productos Asociados..."));
    // Made on its first line: entries whose linked product is gone give none.
    TExchangeFile file(out(QStringLiteral("Escandallo.csv")));
    TStringBuilder builder(kBuilderCapacity);
    TfwQuery q;
    q.SetDBConnection(&m_connection);
    q.SetSQLText(QStringLiteral("SELECT Codigo, TVTarifaVenta FROM Productos WHERE Empresa = :PARAM_EMPRESA AND "
                                "Codigo = :PARAM_CODIGO"));
    int k = 0;
    for (const QString &entry : std::as_const(m_linked)) {
        ++k;
        const QString product = entry.section(u'|', 0, 0);
        const QString linked = entry.section(u'|', 1);
        q.Close();
        q.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
        q.ParamByName(QStringLiteral("PARAM_CODIGO"))->setValue(linked);
        q.Open();
        if (q.IsEmpty())
            continue;
        CsvLine line(builder);
        line.raw(QString::number(k)).q(product).raw(QStringLiteral("1")).q(linked).raw(QStringLiteral("1")).empty();
        line.raw(ExchangeAmount(q.FieldByName(QStringLiteral("TVTarifaVenta"))->AsCurrency())).raw(QStringLiteral("0"));
        file.Add(line.text());
        step();
    }
    file.Close();
}

void THandheldSend::writeHistory()
{
    task(QStringLiteral("Generando Histórico..."));
    TfwQuery q;
    OpenCompanyQuery(q, m_connection,
        QStringLiteral("SELECT C.VenCliente, C.Fecha, C.Numero, C.EnvCodigo, L.Producto, L.Descripcion, L.Cantidad, "
                       "L.PrecioVenta, L.TipoIVA, L.IVA, L.RE, L.DtoLinea1, L.Importe\r\n"
                       "FROM AlbaranesVentasCab C\r\n"
                       "LEFT JOIN AlbaranesVentasLin L ON (L.Empresa = C.Empresa AND L.Numero = C.Numero)\r\n"
                       "JOIN Clientes K ON (K.Empresa = C.Empresa AND K.Codigo = C.VenCliente)\r\n"
                       "WHERE C.Empresa = :PARAM_EMPRESA AND K.Estatus = 0 AND K.EnviarATPV = 1")
            + (m_period.isEmpty() ? QString() : QStringLiteral(" AND (") + m_period + u')')
            + QStringLiteral("\r\nORDER BY C.VenCliente, C.Fecha, C.Numero, L.Linea"),
        m_company);
    task(QStringLiteral("Enviando Histórico..."));
    TExchangeFile file(out(QStringLiteral("Lineas.csv")), true);
    TStringBuilder builder(kBuilderCapacity);
    const FieldList f(q);
    for (q.First(); !q.Eof(); q.Next()) {
        const QString shipToCode = f.text("EnvCodigo");
        const QString key = (f.text("VenCliente") + u'|' + shipToCode).toUpper();
        const QString shipTo
            = !shipToCode.isEmpty() && m_shipTo.contains(key) ? QString::number(m_shipTo.value(key)) : QString();
        CsvLine line(builder);
        line.empty(2).raw(f.text("Producto")).q(lb(f.text("Descripcion"))).raw(f.amountText("Cantidad"));
        line.raw(f.amountText("PrecioVenta")).raw(f.text("TipoIVA")).raw(f.amountText("IVA"));
        line.raw(f.amountText("RE")).raw(f.amountText("DtoLinea1")).empty(2).raw(f.amountText("Importe"));
        line.raw(f.text("VenCliente")).raw(shipTo).raw(f.date("Fecha")).raw(f.text("Numero")).empty(20);
        line.raw(shipToCode);
        file.Add(line.text());
        step();
    }
    file.Close();
}

void THandheldSend::writeInvoices()
{
    task(QStringLiteral("Generando Facturas..."));
    TfwQuery q;
    OpenCompanyQuery(q, m_connection,
        QStringLiteral("SELECT C.Numero, C.Fecha, C.Cliente, C.TotalFactura\r\n"
                       "FROM FacturasVentas C\r\n"
                       "JOIN Clientes K ON (K.Empresa = C.Empresa AND K.Codigo = C.Cliente)\r\n"
                       "WHERE C.Empresa = :PARAM_EMPRESA AND K.Estatus = 0 AND K.EnviarATPV = 1")
            + (m_period.isEmpty() ? QString() : QStringLiteral(" AND (") + m_period + u')')
            + QStringLiteral("\r\nORDER BY C.Cliente, C.Fecha, C.Numero"),
        m_company);
    task(QStringLiteral("Enviando Facturas..."));
    TExchangeFile file(out(QStringLiteral("Cabeceras.csv")), true);
    TStringBuilder builder(kBuilderCapacity);
    const FieldList f(q);
    int n = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        QString series;
        int number = 0;
        int width = 0;
        SplitDocumentNumber(f.text("Numero"), series, number, width);
        CsvLine line(builder);
        line.raw(QString::number(++n)).raw(QStringLiteral("F")).raw(QStringLiteral("0")).raw(series);
        line.raw(QString::number(number)).raw(f.date("Fecha")).empty().raw(f.text("Cliente")).empty();
        line.raw(f.text("Numero")).empty(40).last(f.amountText("TotalFactura"));
        file.Add(line.text());
        step();
    }
    file.Close();
}

void THandheldSend::writeReceivables()
{
    task(QStringLiteral("Enviando Cobros Pendientes..."));
    TfwQuery q;
    OpenCompanyQuery(q, m_connection,
        QStringLiteral("SELECT ClienteProveedor, Documento, NumeroVto, FechaFra, FechaVto, ImportePdte FROM Efectos "
                       "WHERE Empresa = :PARAM_EMPRESA AND Cartera = 0 AND Cancelado = 0 ORDER BY ClienteProveedor, "
                       "Documento, NumeroVto, Numero"),
        m_company);
    TExchangeFile file(out(QStringLiteral("Cobros.csv")), true);
    TStringBuilder builder(kBuilderCapacity);
    const FieldList f(q);
    for (q.First(); !q.Eof(); q.Next()) {
        CsvLine line(builder);
        line.raw(f.text("ClienteProveedor")).raw(f.text("Documento")).raw(f.text("NumeroVto"));
        line.raw(f.date("FechaFra")).raw(f.date("FechaVto")).empty().last(f.amountText("ImportePdte"));
        file.Add(line.text());
        step();
    }
    file.Close();
}

void THandheldSend::copyToDevices()
{
    if (m_options.Devices <= 1)
        return;
    task(QStringLiteral("Copiando ficheros para resto de dispositivos"));
    const QDir source(QDir(m_options.Folder).filePath(HandheldDeviceFolder(1)));
    const QStringList files = source.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
    for (int device = 2; device <= m_options.Devices; ++device) {
        const QString target = QDir(m_options.Folder).filePath(HandheldDeviceFolder(device));
        QDir().mkpath(target);
        for (const QString &name : files) {
            const QString to = QDir(target).filePath(name);
            QFile::remove(to);
            if (!QFile::copy(source.filePath(name), to))
                Tell(Ask,
                    QStringLiteral("No se ha podido copiar el archivo: ") + source.path() + u'/' + name
                        + QStringLiteral(" a la carpeta: ") + target);
        }
    }
}

} // namespace talvo::pos
