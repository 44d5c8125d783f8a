/*
 * Nets a customer's stock per lot from the movement summary, dates each lot's last movement and
 * last calculated storage period, and from those dates decides whether storage time is due for
 * billing. The small query objects hold one statement each and hand back plain values.
 * TMFSCalcularStockCliente runs them lot by lot to fill a memory table for display, while
 * TMFSPermanenciaProducto combines them with the tariff to build a billable period, asks the user
 * and can write it to the history. The query objects share the connection they are given, or open
 * one of their own when given none.
 */
#include "goodsstorage/kvMFStocksCliente.h"

#include <cmath>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwRequery.h"
#include "goodsstorage/dmMFS.h"
#include "platform/dataset/core/MemTable.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::goodsstorage {

namespace {

// The groups of the stock summary per warehouse, lot and package with
// their net units and quantity.
const QString kNetLots = QStringLiteral(
    "(SELECT Empresa, Cliente, Almacen, Producto, Partida, Envase, SUM(CASE Tipo WHEN 0 THEN Unidades ELSE 0 END) - "
    "SUM(CASE Tipo WHEN 1 THEN Unidades ELSE 0 END) AS Unidades, SUM(CASE Tipo WHEN 0 THEN Cantidad ELSE 0 END) - "
    "SUM(CASE Tipo WHEN 1 THEN Cantidad ELSE 0 END) AS Cantidad FROM VistaMFSProductosStocks WITH(NOEXPAND) WHERE "
    "Empresa = :PARAM_EMPRESA %1 GROUP BY Empresa, Cliente, Almacen, Producto, Partida, Envase HAVING (SUM(CASE Tipo "
    "WHEN 0 THEN Unidades ELSE 0 END) - SUM(CASE Tipo WHEN 1 THEN Unidades ELSE 0 END)) <> 0) Stocks");

// A lot's condition on a table with Cliente, Producto, Partida and
// Envase; the package only when one is given.
QString lotCondition(const QString &table, const QString &envase)
{
    // The parameter names here must stay in step with setLotParams, which fills them. The table
    // name prefixes every column, so the condition can also stand in a statement with joins.
    QString text = table + QStringLiteral(".Empresa = :PARAM_EMPRESA AND ") + table
        + QStringLiteral(".Cliente = :PARAM_CLIENTE AND ") + table + QStringLiteral(".Producto = :PARAM_PRODUCTO AND ")
        + table + QStringLiteral(".Partida = :PARAM_PARTIDA");
    // A blank package means the whole lot, so the condition then spans all its packages.
    // setLotParams makes the same trimmed test; if the two differed, a value would be set for a
    // parameter the statement does not have, or the reverse.
    if (!envase.trimmed().isEmpty())
        text += QStringLiteral(" AND ") + table + QStringLiteral(".Envase = :PARAM_ENVASE");
    return text;
}

// The statement replaced only when its text changes.
void setText(TfwQuery &query, const QString &text)
{
    // The lot statements have two forms, with and without the package test, so a run of lots of
    // the same form keeps its statement and changes just the parameter values. The current text is
    // trimmed before comparing, so a text passed in with outer blanks would never match and would
    // be replaced on each call.
    if (query.SQL().Text().trimmed() == text)
        return;
    // The rows of the old statement are closed before its text is taken away.
    query.Close();
    query.SQL().Clear();
    query.SQL() << text;
}

// Call it after setText, so that the values go to the parameters of the statement about to run.
// The package has to be the same one that was given to lotCondition.
void setLotParams(
    TfwQuery &query, int company, int cliente, const QString &producto, const QString &partida, const QString &envase)
{
    query.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(company);
    query.ParamByName(QStringLiteral("PARAM_CLIENTE"))->setValue(cliente);
    query.ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(producto);
    query.ParamByName(QStringLiteral("PARAM_PARTIDA"))->setValue(partida);
    // The parameter exists under this same condition in lotCondition. The value is bound without
    // outer blanks.
    if (!envase.trimmed().isEmpty())
        query.ParamByName(QStringLiteral("PARAM_ENVASE"))->setValue(envase.trimmed());
}

// A null date becomes an invalid QDateTime, which the callers test with isValid() instead of
// reading a zero date as a real one.
QDateTime dateTimeOf(const dataset::Field *field)
{
    return field->IsNull() ? QDateTime() : field->AsDateTime();
}

} // namespace

int MFSRoundDays(double days)
{
    // Taking the floor keeps the rest between 0 and 1 for negative spans too: -2.5 splits into -3
    // and 0.5, and the tie below then gives -2.
    const double whole = std::floor(days);
    const double rest = days - whole;
    if (rest > 0.5)
        return int(whole) + 1;
    if (rest < 0.5)
        return int(whole);
    // Just the exact half gets here. An even whole part stays and an odd one goes up, so 4.5 gives
    // 4 and 5.5 gives 6.
    return std::fmod(whole, 2.0) == 0 ? int(whole) : int(whole) + 1;
}

// The fraction of the day is kept: 36 hours give 1.5. The result is negative when `to` lies before
// `from`, and callers that need whole days pass it through MFSRoundDays.
double MFSDaysBetween(const QDateTime &from, const QDateTime &to)
{
    return double(from.msecsTo(to)) / 86400000.0;
}

// ---- the query objects

TMFSStockQuery::TMFSStockQuery(QObject *owner, const TfwContext &context, TfwConnection *connection)
    : QObject(owner)
    , m_company(context.Company)
{
    // A connection made here belongs to this object and stays closed until Query() is first
    // called. One passed in is merely used, and opening it remains the business of whoever
    // supplied it.
    if (!connection) {
        m_ownConnection = new TfwConnection(this);
        m_ownConnection->SetMode(1);
        connection = m_ownConnection;
    }
    m_connection = connection;
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(connection);
}

// The way to reach the query for any use, because it first opens an own connection that is not yet
// open. Using m_query directly would skip that step.
TfwQuery &TMFSStockQuery::Query()
{
    if (m_ownConnection && !m_ownConnection->Connected())
        m_ownConnection->Open();
    return *m_query;
}

// Query() is called for its effect of opening an own connection, so the caller gets one that is
// ready to use.
TfwConnection &TMFSStockQuery::Connection()
{
    Query();
    return *m_connection;
}

TMFSQueryStockCliente::TMFSQueryStockCliente(QObject *owner, const TfwContext &context, TfwConnection *connection)
    : TMFSStockQuery(owner, context, connection)
{
}

// Returns the object's own query, placed on the customer's lots, so the next call replaces the
// rows a caller is still reading. A lot with 10 units of Tipo 0 and 4 of Tipo 1 comes out with 6.
// The grouped select drops lots that net to zero and the outer condition drops negative ones. The
// inner joins leave out lots whose product or customer has no record.
TfwQuery &TMFSQueryStockCliente::OpenCustomer(int cliente)
{
    TfwQuery &query = Query();
    setText(query,
        QStringLiteral("SELECT MFSProductos.Codigo AS Producto, Stocks.Partida, Stocks.Envase, Stocks.Unidades, "
                       "Stocks.Cantidad, MFSProductos.Nombre FROM ")
            + kNetLots.arg(QStringLiteral("AND Cliente = :PARAM_CLIENTE"))
            + QStringLiteral(" INNER JOIN MFSProductos ON (MFSProductos.Empresa = Stocks.Empresa AND "
                             "MFSProductos.Codigo = Stocks.Producto) INNER JOIN Clientes ON (Clientes.Empresa = "
                             "Stocks.Empresa AND Clientes.Codigo = Stocks.Cliente) WHERE Stocks.Unidades > 0 ORDER BY "
                             "MFSProductos.Nombre, Stocks.Partida, Stocks.Envase"));
    query.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    query.ParamByName(QStringLiteral("PARAM_CLIENTE"))->setValue(cliente);
    RequeryOrReopen(query);
    return query;
}

TMFSFechaUltimoProceso::TMFSFechaUltimoProceso(QObject *owner, const TfwContext &context, TfwConnection *connection)
    : TMFSStockQuery(owner, context, connection)
{
}

// Takes the newest movement by date; when several share that date, the highest Origen wins, which
// makes the choice repeatable across origins. Without any movement the result keeps its defaults,
// so callers test Fecha before counting days from it.
TMFSLastMovement TMFSFechaUltimoProceso::GetLastMovement(
    int cliente, const QString &producto, const QString &partida, const QString &envase)
{
    TfwQuery &query = Query();
    setText(query,
        QStringLiteral("SELECT TOP 1 Fecha, Origen, Tipo FROM MFSMovimientos WHERE ")
            + lotCondition(QStringLiteral("MFSMovimientos"), envase)
            + QStringLiteral(" ORDER BY Fecha DESC, Origen DESC"));
    setLotParams(query, m_company, cliente, producto, partida, envase);
    RequeryOrReopen(query);
    TMFSLastMovement last;
    if (!query.IsEmpty()) {
        query.First();
        last.Fecha = dateTimeOf(query.FieldByName(QStringLiteral("Fecha")));
        last.Origen = query.FieldByName(QStringLiteral("Origen"))->AsInteger();
        last.Tipo = query.FieldByName(QStringLiteral("Tipo"))->AsInteger();
    }
    return last;
}

TMFSFechaUltimoCalculoPermanencia::TMFSFechaUltimoCalculoPermanencia(
    QObject *owner, const TfwContext &context, TfwConnection *connection)
    : TMFSStockQuery(owner, context, connection)
{
}

// Max without a GROUP BY returns one row even when no period matches, with a null in it. The
// missing calculation is therefore recognised by the null, which dateTimeOf turns into an invalid
// date.
QDateTime TMFSFechaUltimoCalculoPermanencia::GetLastCalculation(
    int cliente, const QString &producto, const QString &partida, const QString &envase)
{
    TfwQuery &query = Query();
    setText(query,
        QStringLiteral(
            "SELECT Max(MFSHistoricoPermanencia.Hastafecha) AS HastaFecha FROM MFSHistoricoPermanencia WHERE ")
            + lotCondition(QStringLiteral("MFSHistoricoPermanencia"), envase));
    setLotParams(query, m_company, cliente, producto, partida, envase);
    RequeryOrReopen(query);
    if (query.IsEmpty())
        return QDateTime();
    query.First();
    return dateTimeOf(query.Fields().at(0));
}

TMFSPermanenciaPdteFacturar::TMFSPermanenciaPdteFacturar(
    QObject *owner, const TfwContext &context, TfwConnection *connection)
    : TMFSStockQuery(owner, context, connection)
{
}

// A stored period counts as pending while it carries no delivery note number, whether that column
// is null or an empty string. One such period is enough for true.
bool TMFSPermanenciaPdteFacturar::HasPending(
    int cliente, const QString &producto, const QString &partida, const QString &envase)
{
    TfwQuery &query = Query();
    setText(query,
        QStringLiteral("SELECT Count(*) AS Pendientes FROM MFSHistoricoPermanencia WHERE ")
            + lotCondition(QStringLiteral("MFSHistoricoPermanencia"), envase)
            + QStringLiteral(" AND (MFSHistoricoPermanencia.Albaran IS NULL OR MFSHistoricoPermanencia.Albaran = '')"));
    setLotParams(query, m_company, cliente, producto, partida, envase);
    RequeryOrReopen(query);
    if (query.IsEmpty())
        return false;
    query.First();
    return query.Fields().at(0)->AsInteger() > 0;
}

// The statement does not depend on the arguments of a call, so it is set once here and GetTariff
// changes just the parameters. Going through Query() also means that an own connection is opened
// already at construction.
TMFSCarenciaProducto::TMFSCarenciaProducto(QObject *owner, const TfwContext &context, TfwConnection *connection)
    : TMFSStockQuery(owner, context, connection)
{
    // Tariffs are kept per Atributo, not per product, so the product is joined in to find the
    // tariff of its Atributo.
    Query().SQL() << QStringLiteral(
        "SELECT Carencia, Precio FROM MFSTarifasPermanencia LEFT JOIN MFSProductos ON (MFSTarifasPermanencia.Empresa = "
        "MFSProductos.Empresa and MFSTarifasPermanencia.Atributo = MFSproductos.Atributo) WHERE "
        "MFSTarifasPermanencia.Empresa = :PARAM_EMPRESA AND MFSProductos.Codigo = :PARAM_PRODUCTO");
}

// A product without a tariff gives the default TMFSTariff. The storage check goes on only with a
// price above zero.
TMFSTariff TMFSCarenciaProducto::GetTariff(const QString &producto)
{
    TfwQuery &query = Query();
    query.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    query.ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(producto);
    RequeryOrReopen(query);
    TMFSTariff tariff;
    if (!query.IsEmpty()) {
        query.First();
        tariff.Carencia = query.FieldByName(QStringLiteral("Carencia"))->AsInteger();
        tariff.Precio = query.FieldByName(QStringLiteral("Precio"))->AsFloat();
    }
    return tariff;
}

// ---- the memory tables

void TDSWork::CreateFields()
{
    Cliente = AddIntegerField(QStringLiteral("Cliente"));
    Cliente->setDisplayLabel(QStringLiteral("Código Cliente"));
    // The list class is given by name as text, so renaming TluClientesConStock means changing this
    // string as well. A field without an annex is left without the lookup.
    if (TfwFieldAnnex *annex = FieldAnnexOf(Cliente)) {
        annex->EditModule = QStringLiteral("TkvVE010");
        annex->LookupListClassName = QStringLiteral("TluClientesConStock");
    }
}

void TDSStockCliente::CreateFields()
{
    // Sets up the three code fields that together identify a lot. Producto and Partida are marked
    // for upper case, Envase is not, and an empty value counts as null in all three.
    const auto code = [](dataset::Field *field, bool upper) {
        if (TfwFieldAnnex *annex = FieldAnnexOf(field)) {
            annex->SetIsCode(true);
            annex->UpperCase = upper;
            annex->EmptyMeansNull = true;
        }
    };
    const auto shown = [](dataset::Field *field, const char *label, int width) {
        field->setDisplayLabel(QString::fromUtf8(label));
        field->setDisplayWidth(width);
    };
    Situacion = AddSmallintField(QStringLiteral("Situacion"));
    shown(Situacion, "Situación", 10);
    // The row stores a number and these texts are its display form. A field class without enum
    // support is left without them.
    if (auto *e = dynamic_cast<TfwEnumCapable *>(Situacion))
        e->SetEnumText(QStringLiteral("|Pdte.|Elaborado|"));
    Producto = AddStringField(QStringLiteral("Producto"), 20);
    shown(Producto, "Código Producto", 10);
    code(Producto, true);
    Descripcion = AddStringField(QStringLiteral("Descripcion"), 50);
    shown(Descripcion, "Descripción Producto", 30);
    Partida = AddStringField(QStringLiteral("Partida"), 15);
    shown(Partida, "Partida", 10);
    code(Partida, true);
    Unidades = AddBCDField(QStringLiteral("Unidades"));
    shown(Unidades, "Unidades", 6);
    Envase = AddStringField(QStringLiteral("Envase"), 12);
    shown(Envase, "Envase", 6);
    code(Envase, false);
    Cantidad = AddBCDField(QStringLiteral("Cantidad"));
    shown(Cantidad, "Cantidad", 6);
    FechaUltimoMovimiento = AddDateTimeField(QStringLiteral("FechaUltimoMovimiento"));
    shown(FechaUltimoMovimiento, "Fecha Últ. Movimiento", 10);
    DiasEnStock = AddFloatField(QStringLiteral("DiasEnStock"));
    shown(DiasEnStock, "Días en Stock", 8);
    FechaUltimoCalculoPermanencia = AddDateTimeField(QStringLiteral("FechaUltimoCalculoPermanencia"));
    shown(FechaUltimoCalculoPermanencia, "Últ. Cálculo Permanencia", 10);
    DiasPermanenciaSinCalcular = AddFloatField(QStringLiteral("DiasPermanenciaSinCalcular"));
    shown(DiasPermanenciaSinCalcular, "Días Permanencia sin Calcular", 8);
    // Two characters are enough for the "Si" that Calculate writes; a lot with nothing pending
    // leaves the field unset.
    PermanenciaPdteFacturar = AddStringField(QStringLiteral("PermanenciaPdteFacturar"), 2);
    shown(PermanenciaPdteFacturar, "Pdte. Facturar Permanencia", 5);
    if (TfwFieldAnnex *annex = FieldAnnexOf(PermanenciaPdteFacturar))
        annex->EmptyMeansNull = true;
}

// Remembers the lot by its key values, because Calculate empties and refills the table and a row
// position would then mean nothing. With no row to remember, the old key is cleared so that a
// later restore does not look for a lot from an earlier load.
void TDSStockCliente::SavePosition()
{
    dataset::DataSet *ds = DataSet();
    if (!ds->Active() || ds->IsEmpty()) {
        m_producto.clear();
        m_partida.clear();
        m_envase.clear();
        return;
    }
    m_producto = Producto->AsString();
    m_partida = Partida->AsString();
    m_envase = Envase->AsString();
}

// Looks for the lot kept by SavePosition, ignoring case and accepting a partial match. False means
// the table is closed or empty, or that the lot was not found, for instance because its stock has
// since run out.
bool TDSStockCliente::RestorePosition()
{
    dataset::DataSet *ds = DataSet();
    if (!ds->Active() || ds->IsEmpty())
        return false;
    return ds->Locate(QStringLiteral("Producto;Partida;Envase"), QVariantList {m_producto, m_partida, m_envase},
        dataset::LocateCaseInsensitive | dataset::LocatePartialKey);
}

// ---- the customer stock

TMFSCalcularStockCliente::TMFSCalcularStockCliente(QObject *owner, const TfwContext &context, TfwConnection *connection)
    : QObject(owner)
    , m_context(context)
{
    // The four queries below share the connection when one is given; with none, each of them makes
    // its own.
    m_stock = TfwMemoryDataComponent::Create<TDSStockCliente>(this, QStringLiteral("StockTotal"));
    m_lots = new TMFSQueryStockCliente(this, context, connection);
    m_lastMovement = new TMFSFechaUltimoProceso(this, context, connection);
    m_lastCalculation = new TMFSFechaUltimoCalculoPermanencia(this, context, connection);
    m_pending = new TMFSPermanenciaPdteFacturar(this, context, connection);
}

// Rebuilds the whole table for one customer: clears it, reads the net lots, adds the dates and the
// pending mark of each lot, and sorts at the end. `today` is a parameter, so the day counts do not
// depend on the clock.
void TMFSCalcularStockCliente::Calculate(int cliente, const QDate &today)
{
    auto *table = static_cast<dataset::MemTable *>(m_stock->DataSet());
    table->DisableControls();
    struct Enable {
        dataset::DataSet *ds;
        // The destructor switches the controls back on when a query or a post throws as well, so
        // that the bound grid does not stay frozen.
        ~Enable() { ds->EnableControls(); }
    } enable {table};

    table->Close();
    // The index is dropped for the load and built again after it. On the first run there is none,
    // hence the search by name. The loop ends right after the delete, since the list being walked
    // may have changed.
    for (const dataset::IndexDef &index : table->Indexes())
        if (index.name == QStringLiteral("PK")) {
            table->DeleteIndex(index.name);
            break;
        }
    table->setIndexFieldNames(QString());
    table->Open();
    table->EmptyTable();
    m_cliente = cliente;

    // Days are counted to midnight at the start of `today`. A movement at 18:00 the day before
    // gives 0.25 days, and one at noon of the same day gives -0.5.
    const QDateTime now(today, QTime(0, 0));
    TfwQuery &lots = m_lots->OpenCustomer(cliente);
    // Without company settings the two fields keep the display format they have.
    if (const TCompanySettings company = CompanySettings(m_lots->Connection(), m_context))
        for (dataset::Field *f : {m_stock->Unidades, m_stock->Cantidad})
            f->setDisplayFormat(company->FmtCantidad);
    // The lookups inside the loop run on query objects of their own, so they do not disturb the
    // position in `lots`. They cost three statements per lot, which is what makes a customer with
    // many lots slow.
    for (lots.First(); !lots.Eof(); lots.Next()) {
        const QString producto = lots.FieldByName(QStringLiteral("Producto"))->AsString();
        const QString partida = lots.FieldByName(QStringLiteral("Partida"))->AsString();
        const QString envase = lots.FieldByName(QStringLiteral("Envase"))->AsString();
        const TMFSLastMovement last = m_lastMovement->GetLastMovement(cliente, producto, partida, envase);
        const QDateTime calculated = m_lastCalculation->GetLastCalculation(cliente, producto, partida, envase);

        table->Append();
        m_stock->Producto->setAsString(producto);
        m_stock->Descripcion->setAsString(lots.FieldByName(QStringLiteral("Nombre"))->AsString());
        m_stock->Partida->setAsString(partida);
        m_stock->Envase->setAsString(envase);
        m_stock->Unidades->setAsCurrency(lots.FieldByName(QStringLiteral("Unidades"))->AsCurrency());
        m_stock->Cantidad->setAsCurrency(lots.FieldByName(QStringLiteral("Cantidad"))->AsCurrency());
        // The date stays null when the lot has no dated movement, while the day count below is set
        // to 0.
        if (last.Fecha.isValid())
            m_stock->FechaUltimoMovimiento->setAsDateTime(last.Fecha);
        m_stock->DiasEnStock->setAsFloat(last.Fecha.isValid() ? MFSDaysBetween(last.Fecha, now) : 0);
        if (calculated.isValid()) {
            m_stock->FechaUltimoCalculoPermanencia->setAsDateTime(calculated);
            m_stock->DiasPermanenciaSinCalcular->setAsFloat(MFSDaysBetween(calculated, now));
        } else {
            // With no period calculated so far, all the time since the last movement is still
            // uncalculated, so this equals DiasEnStock.
            m_stock->DiasPermanenciaSinCalcular->setAsFloat(last.Fecha.isValid() ? MFSDaysBetween(last.Fecha, now) : 0);
        }
        if (m_pending->HasPending(cliente, producto, partida, envase))
            m_stock->PermanenciaPdteFacturar->setAsString(QStringLiteral("Si"));
        // The lot counts as processed when its latest movement is a Tipo 0 one, the kind that adds
        // stock in kNetLots, and comes from kOrigenProducEntrada. A later movement of another kind
        // turns it back to pending.
        const bool processed = last.Origen == kOrigenProducEntrada && last.Tipo == 0;
        m_stock->Situacion->setAsInteger(processed ? kMFSSituacionElaborado : kMFSSituacionPendiente);
        table->Post();
    }

    // The key index is built once over the finished rows. SortOn then sets the order shown, by
    // Situacion and within it by description, which differs from the order in which the lots were
    // read.
    table->AddIndex(QStringLiteral("PK"), QStringLiteral("Producto;Partida;Envase"));
    table->SortOn(QStringLiteral("Situacion;Descripcion"));
    table->First();
}

// ---- the customers with stock

TluClientesConStock::TluClientesConStock(QObject *owner)
    : TfwLookUpList(owner)
{
}

// May run more than once: the query is created and prepared the first time, and the list settings
// are applied each time. The company is not bound here but in OpenList.
void TluClientesConStock::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_query) {
        m_query = new TfwQuery(this);
        m_query->SetDBConnection(ReadConnection());
        // The empty argument leaves kNetLots without a customer filter, so it covers the whole
        // company. The left join keeps customers that have stock but no record in Clientes, with a
        // null name, whereas OpenCustomer leaves them out.
        m_query->SQL() << QStringLiteral("SELECT DISTINCT Stocks.Cliente, Clientes.Nombre FROM ")
                + kNetLots.arg(QString())
                + QStringLiteral(" INNER JOIN MFSProductos ON (MFSProductos.Empresa = Stocks.Empresa AND "
                                 "MFSProductos.Codigo = Stocks.Producto) LEFT JOIN Clientes ON (Clientes.Empresa = "
                                 "Stocks.Empresa AND Clientes.Codigo = Stocks.Cliente) WHERE Stocks.Unidades > 0 "
                                 "ORDER BY Stocks.Cliente");
        m_query->Prepare();
    }
    SetListDataSet(m_query);
    SetKeyField(QStringLiteral("Cliente"));
    SetListField(QStringLiteral("Cliente;Nombre"));
}

// PrepareList must have run before, since it creates the query. The rows are read again on every
// opening, so the list follows the current stock. False means that no customer has stock.
bool TluClientesConStock::OpenList()
{
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(Company());
    RequeryOrReopen(*m_query);
    return !m_query->IsEmpty();
}

// ---- the storage-time check

TMFSPermanenciaProducto::TMFSPermanenciaProducto(QObject *owner, const TfwContext &context, TfwConnection *connection)
    : QObject(owner)
    , m_context(context)
    , m_connection(connection)
{
    // Check dereferences this same connection to read the company settings, so one has to be given
    // here, although the query objects could do without.
    m_tariff = new TMFSCarenciaProducto(this, context, connection);
    m_lastMovement = new TMFSFechaUltimoProceso(this, context, connection);
    m_lastCalculation = new TMFSFechaUltimoCalculoPermanencia(this, context, connection);
}

// `dias` is the full time in store, with the grace days still included, so the number shown can be
// higher than the days left after them.
QString TMFSPermanenciaProducto::QuestionText(
    const QString &nombreProducto, const QString &partida, const QString &envase, int dias)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("El Producto: ") + nombreProducto + crlf + QStringLiteral("Partida: ") + partida + crlf
        + QStringLiteral("Envase: ") + envase + crlf + crlf + QStringLiteral("Hace ") + QString::number(dias)
        + QStringLiteral(" días  que esta en el almacén.") + crlf + crlf
        + QStringLiteral("¿Desea Facturar la Permanencia?");
}

// Decides without asking or writing anything. It returns an empty check when there is no price, no
// starting date or too little time; otherwise it returns the period ready to store and the
// question to put. The caller asks, and passes an accepted period to WritePeriod.
TMFSStorageCheck TMFSPermanenciaProducto::Check(int cliente, const QString &producto, const QString &nombreProducto,
    const QString &partida, const QString &envase, Currency unidades, Currency cantidad, const QDateTime &fecha,
    const QString &comentario)
{
    TMFSStorageCheck check;
    const TMFSTariff tariff = m_tariff->GetTariff(producto);
    // Tested first, so a product that is not charged for storage costs no further queries. Written
    // as a negation, it also stops on a price that is not a number.
    if (!(tariff.Precio > 0))
        return check;
    const TMFSLastMovement last = m_lastMovement->GetLastMovement(cliente, producto, partida, envase);
    const QDateTime calculated = m_lastCalculation->GetLastCalculation(cliente, producto, partida, envase);
    // Grace days count only before the first calculated period.
    const QDateTime desde = calculated.isValid() ? calculated : last.Fecha;
    // Once a period has been calculated, the next one starts where it ended and has no grace days.
    // Before that, time runs from the last movement and the tariff's Carencia applies.
    const int carencia = calculated.isValid() ? 0 : tariff.Carencia;
    if (!desde.isValid())
        return check;
    const int dias = MFSRoundDays(MFSDaysBetween(desde, fecha));
    // More than one day must remain after the grace days. With Carencia 5 and 10 days in store, 5
    // remain and the question is due; with Carencia 9 just 1 remains and nothing is asked.
    if (dias - carencia <= 1)
        return check;

    TMFSStoragePeriod period;
    period.Cliente = cliente;
    // The period is booked to the company's central warehouse, not to the one where the lot lies.
    // The warehouse is left empty when there are no settings.
    const TCompanySettings company = CompanySettings(*m_connection, m_context);
    period.Almacen = company ? company->AlmacenCentral : QString();
    period.Producto = producto;
    period.Partida = partida;
    period.Envase = envase;
    period.Unidades = unidades;
    period.Cantidad = cantidad;
    period.DesdeFecha = desde;
    period.HastaFecha = fecha;
    period.Precio = tariff.Precio;
    period.DiasCarencia = carencia;
    period.Comentario = comentario;
    period.Dias = dias;
    check.Period = period;
    TfwRuleNotes notes;
    // The 1 passed with the question is also the answer that CheckStorageTime takes as consent.
    check.Question = notes.Confirm(QuestionText(nombreProducto, partida, envase, dias), 1);
    return check;
}

// Check and question in one step, for callers that can ask at once. No value comes back both when
// nothing is due and when the user declines, so the two cannot be told apart. Nothing is stored
// here.
std::optional<TMFSStoragePeriod> TMFSPermanenciaProducto::CheckStorageTime(int cliente, const QString &producto,
    const QString &nombreProducto, const QString &partida, const QString &envase, Currency unidades, Currency cantidad,
    const QDateTime &fecha, const QString &comentario, const TfwAsk &ask)
{
    TMFSStorageCheck check
        = Check(cliente, producto, nombreProducto, partida, envase, unidades, cantidad, fecha, comentario);
    // Due() is tested first, so the user is not asked about a check that carries no question.
    if (!check.Due() || AskNote(ask, check.Question) != 1)
        return std::nullopt;
    return check.Period;
}

// Adds one history row from a period built by Check. The data component is created on the first
// write and kept for later ones, on the connection given to the constructor, so the row belongs to
// whatever transaction is open there.
void TMFSPermanenciaProducto::WritePeriod(const TMFSStoragePeriod &period)
{
    if (!m_history)
        m_history = TfwDataComponent::Create<TdcMFSHistoricoPermanencia>(
            this, QStringLiteral("MFSHistoricoPermanencia"), m_connection, m_context);
    TdcMFSHistoricoPermanencia &h = *m_history;
    h.OpenAndAppend();
    try {
        h.Cliente->setAsInteger(period.Cliente);
        h.Producto->setAsString(period.Producto);
        h.Partida->setAsString(period.Partida);
        h.Envase->setAsString(period.Envase);
        h.Almacen->setAsString(period.Almacen);
        h.Unidades->setAsCurrency(period.Unidades);
        h.Cantidad->setAsCurrency(period.Cantidad);
        h.DesdeFecha->setAsDateTime(period.DesdeFecha);
        h.HastaFecha->setAsDateTime(period.HastaFecha);
        h.Precio->setAsFloat(period.Precio);
        h.Comentario->setAsString(period.Comentario);
        h.DiasCarencia->setAsInteger(period.DiasCarencia);
        // Both calculations come after the dates, price, units and grace days are in the row, and
        // the amount after the days. period.Dias is not copied: the row works out its own.
        h.CalcDias();
        h.CalcImporte();
        h.Post();
    } catch (...) {
        // Drops the half-filled row so that the kept component is not left in insert state for the
        // next call. The error goes on to the caller, who can then undo the rest of its work.
        h.Cancel();
        throw;
    }
}

} // namespace talvo::goodsstorage
