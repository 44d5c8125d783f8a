/*
 * Describes the tables of cash movements and cash counts to the data framework, and holds the
 * queries and locks used to register them. A movement carries document lines and payment lines,
 * and a count carries its own lines; movements and counts begin in edit state and count towards a
 * balance once registered. The current balance is the final amount of the last registered count
 * plus the registered movements not yet assigned to a count. Registering a count then stamps its
 * number on those movements, which takes them out of the open part. The query objects share a base
 * class that either runs a prepared text with new values or opens a text built for the call.
 */
#include "treasury/dmCajasMovimientos.h"

#include <QDateTime>

#include "accounting/LedgerQueries.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFieldTable.h"
#include "masterdata/MasterNavigation.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/sql/SqlSession.h"

namespace talvo {

namespace {

// The same three columns are declared by addMovementAuditFields; a name changed in one place must
// be changed in the other.
const TfwUpdateStamp kMovementAuditStamp = {.At = QStringLiteral("FechaModificacion"),
    .By = QStringLiteral("Operador"),
    .CreatedAt = QStringLiteral("FechaCreacion")};

// The position is the Estado stored in the row, so the order is fixed by the data: 0 shows
// "Edición", 1 shows "Registrado".
const char *const kEstados[] = {"Edición", "Registrado"};

QStringList estados()
{
    // Decoded as UTF-8 because of the accented letter in "Edición".
    return {QString::fromUtf8(kEstados[0]), QString::fromUtf8(kEstados[1])};
}

QStringList tiposOperacion()
{
    // Position 0 is money in and 1 money out. TkvGetSaldoActualCaja relies on the same numbers in
    // its SQL, where TipoOperacion 0 adds and any other value subtracts.
    return {QStringLiteral("Ingreso"), QStringLiteral("Reintegro")};
}

QStringList tiposMovimiento()
{
    // Stored by position, from 0 for "Cobro" to 4 for "Diferencias Arqueo". Movements and their
    // document lines both use this list, so a new kind belongs at the end.
    return {QStringLiteral("Cobro"), QStringLiteral("Pago"), QStringLiteral("Proceso"), QStringLiteral("Arqueo"),
        QStringLiteral("Diferencias Arqueo")};
}

void addMovementAuditFields(
    TfwDataComponent &dc, TfwDateTimeField **creadaEn, TfwDateTimeField **modificadaEn, TfwSmallintField **operador)
{
    dc.AddFields({
        {.field = creadaEn, .name = "FechaCreacion", .label = "Fecha Creación", .required = true},
        {.field = modificadaEn, .name = "FechaModificacion", .label = "Fecha Modificación", .required = true},
        {.field = operador, .name = "Operador", .label = "por Usuario", .required = true, .lookup = "TluUsuarios"},
    });
}

QDateTime startOfToday()
{
    // Fecha holds the day at midnight and the time goes in Hora. Two counts made on one day at
    // 09:00 and 18:00 thus have equal dates, and sorting by Fecha and then Hora puts them in the
    // right order.
    return QDateTime(QDate::currentDate(), QTime(0, 0));
}

} // namespace

// ---- TdcCajasMovimientos

void TdcCajasMovimientos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Caja - Movimientos");
    params.TableName = QStringLiteral("CajasMovimientos");
    params.PrimaryKeyFields = QStringLiteral("Numero");
    params.Stamp = kMovementAuditStamp;
}

void TdcCajasMovimientos::DefineFields()
{
    // TipoMovimiento, Estado and TipoOperacion store the position of their text, so the lists
    // passed as items must keep the order of the matching constants.
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Número", .required = true},
        {.field = &TipoMovimiento,
            .name = "TipoMovimiento",
            .label = "Tipo Proceso",
            .width = 12,
            .items = tiposMovimiento(),
            .left = true},
        {.field = &Caja, .name = "Caja", .label = "Caja", .code = true, .lookup = "TluCajas"},
        {.field = &NumeroCierre, .name = "NumeroCierre", .label = "Nº Arqueo", .code = true, .window = "TkvCX031"},
        {.field = &Estado,
            .name = "Estado",
            .label = "Estado",
            .width = 12,
            .required = true,
            .items = estados(),
            .left = true},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha", .required = true},
        {.field = &Hora, .name = "Hora", .label = "Hora", .required = true, .mask = "00:00:00", .format = "hh:nn:ss"},
        {.field = &CuentaCaja,
            .name = "CuentaCaja",
            .label = "Cuenta Caja",
            .width = 10,
            .code = true,
            .window = "TkvLDG512C"},
        {.field = &CodOperacion,
            .name = "CodOperacion",
            .label = "Cod. Operación",
            .width = 16,
            .code = true,
            .lookup = "TluCajasOperaciones"},
        {.field = &DescripcionOperacion, .name = "DescripcionOperacion", .label = "Desc. Operación", .width = 30},
        {.field = &CuentaContrapartida,
            .name = "CuentaContrapartida",
            .label = "Cuenta Contrapartida",
            .width = 10,
            .code = true,
            .window = "TkvLDG512C"},
        {.field = &TipoOperacion,
            .name = "TipoOperacion",
            .label = "Tipo Operación",
            .width = 12,
            .required = true,
            .items = tiposOperacion(),
            .left = true},
        {.field = &Documento, .name = "Documento", .label = "Documento"},
        {.field = &ImporteMaximo, .name = "ImporteMaximo", .label = "Importe Máximo"},
        {.field = &SaldoArqueo, .name = "SaldoArqueo", .label = "Saldo Arqueo"},
        {.field = &Centro, .name = "Centro", .label = "Centro", .code = true, .lookup = "TluCentros"},
        {.field = &CentroContable, .name = "CentroContable", .label = "Centro Contable", .window = "TkvLDG582"},
        {.field = &Vendedor, .name = "Vendedor", .label = "Vendedor", .code = true, .lookup = "TluVendedores"},
        {.field = &AsientoEjercicio, .name = "AsientoEjercicio", .label = "Asiento Ejercicio"},
        {.field = &AsientoNumero, .name = "AsientoNumero", .label = "Asiento Nº"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
    });
    addMovementAuditFields(*this, &FechaCreacion, &FechaModificacion, &Operador);
}

void TdcCajasMovimientos::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Fecha->setValue(startOfToday());
    Hora->setValue(QDateTime::currentDateTime());
    // The kind comes from the component, and NavigateRecord filters by the same member, so a new
    // movement belongs to the set this component browses.
    TipoMovimiento->setAsInteger(m_tipoMovimiento);
    Estado->setAsInteger(kCajaEdicion);
    // The default for kinds that are neither receipt nor payment; these also get no operation code
    // here.
    TipoOperacion->setAsInteger(kOperacionIngreso);
    if (m_tipoMovimiento == kMovimientoCobro) {
        TipoOperacion->setAsInteger(kOperacionIngreso);
        CodOperacion->setAsString(QStringLiteral("COBRO"));
    } else if (m_tipoMovimiento == kMovimientoPago) {
        // A payment takes money out, so it replaces the default set above. A new movement of this
        // kind starts as "Reintegro" with the code PAGO.
        TipoOperacion->setAsInteger(kOperacionReintegro);
        CodOperacion->setAsString(QStringLiteral("PAGO"));
    }
}

bool TdcCajasMovimientos::NavigateRecord(int direction)
{
    // Among the movements of the component's kind, in Numero order.
    TfwSQLNavigator *nav = GetNavigator();
    // The kind must come first: it is held fixed with "=", and Numero orders the movements within
    // it. The value and operator lists below follow the same positions.
    const QList<dataset::Field *> keys = {TipoMovimiento, Numero};
    // Prior and next start from the current row, so without one they find nothing. First and last
    // do not need it and also work while the dataset is closed or empty.
    const bool current = Active() && !IsEmpty();
    const QVariant number = current ? Numero->Value() : QVariant();
    // Numero gets neither a value nor an operator here, so the kind alone limits the search for
    // the first and last movement.
    const QVariantList kindOnly = {m_tipoMovimiento, QVariant()};
    const QVariantList kindOps = {QStringLiteral("="), QString()};
    bool found = false;
    switch (direction) {
    case 0:
        found = nav->First(keys, kindOnly, kindOps);
        break;
    case 1:
        // The test of `current` comes first, so the navigator is not asked with an empty number.
        // Standing on number 120 of kind 0, this looks for kind = 0 and Numero < 120, the nearest
        // one below.
        found = current
            && nav->Prior(
                keys, QVariantList {m_tipoMovimiento, number}, QVariantList {QStringLiteral("="), QStringLiteral("<")});
        break;
    case 2:
        // The mirror of the case above: same kind, Numero greater than the current one. On the
        // last movement of the kind nothing is found and the method returns false.
        found = current
            && nav->Next(
                keys, QVariantList {m_tipoMovimiento, number}, QVariantList {QStringLiteral("="), QStringLiteral(">")});
        break;
    case 3:
        found = nav->Last(keys, kindOnly, kindOps);
        break;
    // An unknown direction is refused before the dataset is touched.
    default:
        return false;
    }
    if (!found)
        return false;
    // The navigator gives back the values in the order of `keys`, kind and then Numero. The
    // table's primary key is Numero alone, so the second value is what SelectByPK needs; the size
    // test guards that access.
    const QVariantList key = nav->KeyValues().toList();
    return key.size() == 2 && SelectByPK(key.at(1));
}

// ---- TdcCajasMovimientosDocumentos

void TdcCajasMovimientosDocumentos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Caja - Movimientos - Documentos");
    params.TableName = QStringLiteral("CajasMovimientosDocumentos");
    // Linea numbers the documents within a movement, so one movement can settle several.
    params.PrimaryKeyFields = QStringLiteral("Numero;Linea");
}

void TdcCajasMovimientosDocumentos::DefineFields()
{
    // TipoDocumento is stored by position: 1 is "Efecto" and 2 is "Factura".
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Numero"},
        {.field = &Linea, .name = "Linea", .label = "Nº Línea", .width = 8},
        {.field = &TipoMovimiento,
            .name = "TipoMovimiento",
            .label = "Tipo Proceso",
            .width = 12,
            .items = tiposMovimiento(),
            .left = true},
        {.field = &TipoDocumento,
            .name = "TipoDocumento",
            .label = "Tipo Documento",
            .items = {"", "Efecto", "Factura"},
            .left = true},
        {.field = &Efecto, .name = "Efecto", .label = "Efecto", .width = 8},
        {.field = &Documento, .name = "Documento", .label = "Documento", .width = 10},
        {.field = &Cuenta, .name = "Cuenta", .label = "Cuenta", .width = 8, .code = true, .window = "TkvLDG512D"},
        {.field = &Nombre, .name = "Nombre", .label = "Nombre / Concepto", .width = 20},
        {.field = &ImportePdte, .name = "ImportePdte", .label = "Importe Pdte."},
        {.field = &ImporteALiquidar, .name = "ImporteALiquidar", .label = "Importe a Liquidar", .required = true},
        {.field = &SaldoCuenta, .name = "SaldoCuenta", .label = "Saldo Cuenta", .width = 8},
        {.field = &Serie, .name = "Serie", .label = "Serie", .left = true},
    });
}

void TdcCajasMovimientosDocumentos::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // The amount is a required field, so a new line starts at zero instead of without a value.
    ImporteALiquidar->setAsCurrency(Currency());
}

// ---- TdcCajasMovimientosFormasPago

void TdcCajasMovimientosFormasPago::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Caja - Movimientos - Formas de Pago");
    params.TableName = QStringLiteral("CajasMovimientosFormasPago");
    // A movement can hold a payment method once per Moneda; a second amount for the same pair has
    // to go into the existing line.
    params.PrimaryKeyFields = QStringLiteral("Numero;FormaPago;Moneda");
}

void TdcCajasMovimientosFormasPago::DefineFields()
{
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Nº Movimiento", .required = true, .code = true},
        {.field = &FormaPago,
            .name = "FormaPago",
            .label = "Forma Pago",
            .required = true,
            .code = true,
            .lookup = "TluCajasFormasPago"},
        {.field = &Moneda, .name = "Moneda", .label = "Moneda", .code = true, .hidden = true},
        {.field = &Importe, .name = "Importe", .label = "Importe", .required = true},
        {.field = &Cuenta, .name = "Cuenta", .label = "Cuenta", .width = 8, .code = true, .window = "TkvLDG512D"},
        {.field = &TipoOperacion,
            .name = "TipoOperacion",
            .label = "Tipo Operación",
            .width = 12,
            .required = true,
            .items = tiposOperacion(),
            .left = true},
    });
}

void TdcCajasMovimientosFormasPago::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Moneda is hidden and part of the key, so it has to be filled here and not by the user. Of
    // the two assignments the second decides the final value.
    Moneda->setAsString(QString());
    Moneda->setValue(QStringLiteral(""));
}

// ---- TdcCajasMovimientosCierre

void TdcCajasMovimientosCierre::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Caja - Arqueo");
    params.TableName = QStringLiteral("CajasMovimientosCierre");
    params.PrimaryKeyFields = QStringLiteral("Numero");
    params.Stamp = kMovementAuditStamp;
}

void TdcCajasMovimientosCierre::DefineFields()
{
    // A count stores the payment method it covers. TkvGetSaldoActualCaja looks for SaldoFinal by
    // desk and FormaPago, so both must be filled for the count to serve as an opening balance.
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Nº Arqueo", .required = true, .code = true},
        {.field = &Caja, .name = "Caja", .label = "Caja", .code = true, .lookup = "TluCajas"},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha", .required = true},
        {.field = &Hora, .name = "Hora", .label = "Hora", .required = true, .mask = "00:00:00", .format = "hh:nn:ss"},
        {.field = &Estado,
            .name = "Estado",
            .label = "Estado",
            .width = 12,
            .required = true,
            .items = estados(),
            .left = true},
        {.field = &FormaPago, .name = "FormaPago", .label = "Forma Pago", .code = true, .lookup = "TluCajasFormasPago"},
        {.field = &Cuenta, .name = "Cuenta", .label = "Cuenta", .width = 10, .code = true, .window = "TkvLDG512C"},
        {.field = &SaldoInicial, .name = "SaldoInicial", .label = "Saldo Inicial"},
        {.field = &SaldoFinal, .name = "SaldoFinal", .label = "Saldo Final"},
        {.field = &SaldoDiferencia, .name = "SaldoDiferencia", .label = "Saldo Diferencia"},
        {.field = &Vendedor, .name = "Vendedor", .label = "Vendedor", .code = true, .lookup = "TluVendedores"},
        {.field = &AsientoEjercicio, .name = "AsientoEjercicio", .label = "Asiento Ejercicio"},
        {.field = &AsientoNumero, .name = "AsientoNumero", .label = "Asiento Nº"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
    });
    addMovementAuditFields(*this, &FechaCreacion, &FechaModificacion, &Operador);
}

void TdcCajasMovimientosCierre::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Fecha->setValue(startOfToday());
    Hora->setValue(QDateTime::currentDateTime());
    // While in edit state the count is ignored as an opening balance and is reported by
    // TkvHayArqueosSinRegistrar.
    Estado->setAsInteger(kCajaEdicion);
}

bool TdcCajasMovimientosCierre::NavigateRecord(int direction)
{
    // Counts have no kind to filter by, so the plain key order serves, unlike in the movements.
    return NavigateInKeyOrder(*this, direction);
}

// ---- TdcCajasMovimientosCierreLineas

void TdcCajasMovimientosCierreLineas::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Arqueo Caja - Líneas");
    params.TableName = QStringLiteral("CajasMovimientosCierreLineas");
    // One line per Moneda and Codigo within a count.
    params.PrimaryKeyFields = QStringLiteral("Numero;Moneda;Codigo");
}

void TdcCajasMovimientosCierreLineas::DefineFields()
{
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Nº Cierre", .required = true, .code = true},
        {.field = &Moneda, .name = "Moneda", .label = "Moneda", .required = true, .code = true},
        {.field = &Codigo, .name = "Codigo", .label = "Código", .code = true},
        {.field = &Cant, .name = "Cant", .label = "Cant."},
        {.field = &Valor, .name = "Valor", .label = "Valor"},
        {.field = &Importe, .name = "Importe", .label = "Importe"},
    });
}

// ---- query objects

TkvCajaQueryObject::TkvCajaQueryObject(QObject *owner, TfwConnection *connection, const QString &sql)
    : QObject(owner)
{
    m_connection = ledger::QueryConnection(this, connection);
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(m_connection);
    // Classes whose text changes with each call pass no SQL and use OpenText; the others get their
    // text prepared once and repeat it with new values.
    if (!sql.isEmpty()) {
        m_query->SetSQLText(sql);
        m_query->Prepare();
    }
}

// Fills the parameters by position, so `values` must follow the order of the placeholders in the
// SQL: {empresa, numero} goes to PARAM_EMPRESA and PARAM_NUMERO.
void TkvCajaQueryObject::Run(const QVariantList &values)
{
    const QList<TfwParameter *> params = m_query->Params();
    // Stops at the shorter of the two lists. A parameter left without a value keeps the one from
    // the previous run.
    for (int i = 0; i < params.size() && i < values.size(); ++i)
        params.at(i)->setValue(values.at(i));
    ledger::OpenOrRequery(*m_query);
}

void TkvCajaQueryObject::OpenText(const QString &sql)
{
    // The previous result is closed before its text is replaced. The new one stays open so that
    // the caller can read it, and the caller closes it.
    m_query->Close();
    m_query->SetSQLText(sql);
    m_query->Open();
}

Currency TkvCajaQueryObject::FirstAmount() const
{
    // Covers queries that may return no row, such as the TOP 1 search for the last count. A SUM
    // without GROUP BY returns one row even when nothing matched, with NULL in it.
    if (m_query->IsEmpty())
        return Currency();
    const dataset::Field *f = m_query->Fields().at(0);
    return f->AsCurrency();
}

TkvGetTotalesDocumentosALiquidar::TkvGetTotalesDocumentosALiquidar(QObject *owner, TfwConnection *connection)
    : TkvCajaQueryObject(owner, connection,
        QStringLiteral("SELECT Sum(ImporteALiquidar)\r\nFROM CajasMovimientosDocumentos\r\n"
                       "WHERE Empresa = :PARAM_EMPRESA AND\r\nNumero = :PARAM_NUMERO"))
{
}

Currency TkvGetTotalesDocumentosALiquidar::Execute(int empresa, const QString &numero)
{
    // A movement without a number has no stored lines to add up, so zero is returned without
    // asking the database.
    if (numero.trimmed().isEmpty())
        return Currency();
    Run({empresa, numero});
    Currency total;
    // The SUM gives a single row, which holds NULL when the movement has no documents; the null
    // test then leaves the total at zero. Lines of 100.00 and 50.50 give 150.50.
    for (m_query->First(); !m_query->Eof(); m_query->Next())
        if (!m_query->Fields().at(0)->IsNull())
            total += m_query->Fields().at(0)->AsCurrency();
    return total;
}

// Lines on the credit account are left out of the total. By the SQL rules for NULL, a line with no
// Cuenta does not pass the "<>" test either. The account is written into the text as a quoted
// literal, which leaves two parameters for Run to fill.
TkvGetTotalesFormasPago::TkvGetTotalesFormasPago(QObject *owner, TfwConnection *connection)
    : TkvCajaQueryObject(owner, connection,
        QStringLiteral("SELECT Sum(Importe)\r\nFROM CajasMovimientosFormasPago\r\n"
                       "WHERE Empresa = :PARAM_EMPRESA AND\r\nNumero = :PARAM_NUMERO AND Cuenta <> ")
            + sql::quotedString(QString::fromLatin1(kCuentaCredito)))
{
}

Currency TkvGetTotalesFormasPago::Execute(int empresa, const QString &numero)
{
    if (numero.trimmed().isEmpty())
        return Currency();
    Run({empresa, numero});
    // Amounts are added as stored, without the sign by TipoOperacion that the desk balance
    // applies.
    return FirstAmount();
}

// "Estado <" takes in every state below registered, so a further state placed before it would also
// count as pending.
TkvHayMovimientosSinRegistrar::TkvHayMovimientosSinRegistrar(QObject *owner, TfwConnection *connection)
    : TkvCajaQueryObject(owner, connection,
        QStringLiteral("SELECT TipoMovimiento, Numero\r\nFROM CajasMovimientos\r\n"
                       "WHERE Empresa = :PARAM_EMPRESA AND\r\nCaja = :PARAM_CAJA AND Estado < ")
            + QString::number(kCajaRegistrado))
{
}

bool TkvHayMovimientosSinRegistrar::Execute(int empresa, const QString &caja, QString &numero, int &tipoMovimiento)
{
    // Both outputs are reset first, so a false result leaves an empty number and -1, which is no
    // position in the list of kinds.
    numero.clear();
    tipoMovimiento = -1;
    if (caja.trimmed().isEmpty())
        return false;
    Run({empresa, caja});
    if (m_query->IsEmpty())
        return false;
    // The query has no ORDER BY: with several pending movements, which one is reported is not
    // fixed.
    m_query->First();
    tipoMovimiento = m_query->FieldByName(QStringLiteral("TipoMovimiento"))->AsInteger();
    numero = m_query->FieldByName(QStringLiteral("Numero"))->AsString();
    return true;
}

TkvHayArqueosSinRegistrar::TkvHayArqueosSinRegistrar(QObject *owner, TfwConnection *connection)
    : TkvCajaQueryObject(owner, connection,
        QStringLiteral("SELECT Numero\r\nFROM CajasMovimientosCierre\r\n"
                       "WHERE Empresa = :PARAM_EMPRESA AND\r\nCaja = :PARAM_CAJA AND Estado < ")
            + QString::number(kCajaRegistrado))
{
}

// `numero` works both ways: on entry it is the count to disregard, normally the one being worked
// on, and on true it is the other pending one. With A5 and A6 pending, "A5" returns true and "A6";
// with just A5 pending it returns false and `numero` stays "A5". An empty number disregards none.
bool TkvHayArqueosSinRegistrar::Execute(int empresa, const QString &caja, QString &numero)
{
    if (caja.trimmed().isEmpty())
        return false;
    Run({empresa, caja});
    for (m_query->First(); !m_query->Eof(); m_query->Next()) {
        const QString found = m_query->FieldByName(QStringLiteral("Numero"))->AsString();
        if (found != numero) {
            numero = found;
            return true;
        }
    }
    return false;
}

TkvHayArqueosRegistrados::TkvHayArqueosRegistrados(QObject *owner, TfwConnection *connection)
    : TkvCajaQueryObject(owner, connection)
{
}

bool TkvHayArqueosRegistrados::Execute(int empresa, const QString &caja)
{
    if (caja.trimmed().isEmpty())
        return false;
    // One row is enough to know that a registered count exists, hence TOP 1. The desk code goes
    // through quotedString because it becomes part of the text.
    OpenText(QStringLiteral("SELECT TOP 1 Numero\r\nFROM CajasMovimientosCierre\r\nWHERE Empresa = ")
        + QString::number(empresa) + QStringLiteral(" AND Estado = ") + QString::number(kCajaRegistrado)
        + QStringLiteral(" AND Caja = ") + sql::quotedString(caja));
    const bool found = !m_query->IsEmpty();
    m_query->Close();
    return found;
}

TkvGetSaldoActualCaja::TkvGetSaldoActualCaja(QObject *owner, TfwConnection *connection)
    : TkvCajaQueryObject(owner, connection)
{
}

// Adds the last registered count and what has moved since. A count closed at 500.00, followed by
// registered movements of 120.00 in and 20.00 out, gives 600.00. A desk with no registered count
// starts from zero.
Currency TkvGetSaldoActualCaja::Execute(int empresa, const QString &caja, const QString &formaPago)
{
    if (caja.trimmed().isEmpty())
        return Currency();
    const QString company = QString::number(empresa);
    const QString registered = QString::number(kCajaRegistrado);
    // Date and then time, both descending, bring the latest count to the top; without that order
    // TOP 1 could return an older balance.
    OpenText(QStringLiteral("SELECT TOP 1 SaldoFinal\r\nFROM CajasMovimientosCierre\r\nWHERE Empresa = ") + company
        + QStringLiteral(" AND Estado = ") + registered + QStringLiteral(" AND Caja = ") + sql::quotedString(caja)
        + QStringLiteral(" AND FormaPago = ") + sql::quotedString(formaPago)
        + QStringLiteral("\r\nORDER BY Caja, Fecha DESC, Hora DESC"));
    const Currency opening = FirstAmount();
    // Payment lines of type 0 add and the others subtract. The condition on FormaPago drops
    // movements without payment lines, despite the LEFT JOIN. Only movements with no count number
    // are taken: the numbered ones are already inside a count's SaldoFinal and would be added
    // twice.
    OpenText(QStringLiteral("SELECT SUM( (CASE CajasMovimientosFormasPago.TipoOperacion WHEN 0 THEN "
                            "CajasMovimientosFormasPago.Importe ELSE CajasMovimientosFormasPago.Importe * -1 END )) "
                            "AS Importe\r\nFROM CajasMovimientos\r\n"
                            "LEFT JOIN CajasMovimientosFormasPago ON (CajasMovimientos.Empresa = "
                            "CajasMovimientosFormasPago.Empresa) AND (CajasMovimientos.Numero = "
                            "CajasMovimientosFormasPago.Numero)\r\nWHERE (CajasMovimientos.Empresa = ")
        + company + QStringLiteral(") AND (CajasMovimientos.Estado = ") + registered
        + QStringLiteral(") AND (CajasMovimientos.Caja = ") + sql::quotedString(caja)
        + QStringLiteral(") AND (CajasMovimientosFormasPago.FormaPago  = ") + sql::quotedString(formaPago)
        + QStringLiteral(") AND (CajasMovimientos.NumeroCierre is NULL OR CajasMovimientos.NumeroCierre = '')"));
    // Read before the query is closed, since the amount comes from its current row.
    const Currency open = FirstAmount();
    m_query->Close();
    return opening + open;
}

// The conditions on state and missing number match the open part of TkvGetSaldoActualCaja, so the
// update marks the movements that the balance still treats as open. Change one and the other must
// follow.
TkvRegistrarArqueoEnMovimientos::TkvRegistrarArqueoEnMovimientos(QObject *owner, TfwConnection *connection)
    : TkvCajaQueryObject(owner, connection,
        QStringLiteral("UPDATE CajasMovimientos\r\nSET NumeroCierre = :PARAM_NUMERO_ARQUEO\r\n"
                       "WHERE Empresa = :PARAM_EMPRESA AND\r\nCaja = :PARAM_CAJA AND Estado = ")
            + QString::number(kCajaRegistrado) + QStringLiteral(" AND  (NumeroCierre IS NULL OR NumeroCierre = '')"))
{
}

// Stamps whatever is open at the moment it runs. A movement registered between reading the balance
// and this call would be stamped without being in the count, so the desk should stay locked from
// one step to the other.
void TkvRegistrarArqueoEnMovimientos::Execute(int empresa, const QString &caja, const QString &numeroArqueo)
{
    // Missing data raises here instead of returning quietly: with a blank count number the
    // movements would still look open after the update.
    if (caja.trimmed().isEmpty())
        RaiseStop(QStringLiteral("Debe indicar el Código de la Caja"));
    if (numeroArqueo.trimmed().isEmpty())
        RaiseStop(QStringLiteral("Debe indicar el Nº de Arqueo"));
    // Set by name because the count number comes first in the SQL, unlike the company-first order
    // used with Run. Run would not do in any case: it opens a result, and an update has none.
    m_query->ParamByName(QStringLiteral("PARAM_NUMERO_ARQUEO"))->setValue(numeroArqueo);
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(empresa);
    m_query->ParamByName(QStringLiteral("PARAM_CAJA"))->setValue(caja);
    m_query->ExecSQL();
}

// The lock lasts until the transaction ends, so the caller must have one open on this same
// connection; otherwise it is released as soon as the statement finishes. A second registration on
// the desk waits here until the first commits or rolls back. A code that matches no desk locks
// nothing and is not reported.
void LockCashDesk(TfwConnection &connection, int empresa, const QString &caja)
{
    // An update that changes nothing locks that one row: other desks'
    // registrations go on meanwhile.
    connection.ADOConnection().execute(
        QStringLiteral("UPDATE Cajas SET Contabilizar = Contabilizar WHERE Empresa = :EMPRESA AND Codigo = :CAJA"),
        {{QStringLiteral("EMPRESA"), empresa}, {QStringLiteral("CAJA"), caja}});
}

// Returns the movement's Estado under a lock, or -1 when no such movement exists. Two sessions
// registering the same movement pass here one after the other, so the second reads the state the
// first has committed and can stop. The caller needs an open transaction and must decide by the
// returned value, not by one read earlier.
int LockCashMovement(TfwConnection &connection, int empresa, const QString &numero)
{
    TfwQuery lock;
    // The lock belongs to the session that asks for it, so the query has to run on the caller's
    // connection.
    lock.SetDBConnection(&connection);
    lock.SetSQLText(QStringLiteral("SELECT Estado FROM CajasMovimientos WITH (UPDLOCK) WHERE Empresa = "
                                   ":PARAM_EMPRESA AND Numero = :PARAM_NUMERO"));
    lock.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(empresa);
    lock.ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(numero);
    lock.Open();
    const int estado = lock.IsEmpty() ? -1 : lock.FieldByName(QStringLiteral("Estado"))->AsInteger();
    // Closing ends the reading, not the lock: UPDLOCK is held until the transaction ends.
    lock.Close();
    return estado;
}

} // namespace talvo
