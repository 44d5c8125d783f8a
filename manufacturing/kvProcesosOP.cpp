#include "manufacturing/kvProcesosOP.h"

#include <QDate>
#include <algorithm>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "manufacturing/ProductionQueries.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvExplosionarConjuntoLineaOP.h"
#include "masterdata/dmProductosConjuntos.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

namespace {

// A column of the component's current row, by name.
dataset::Field &processField(const TfwDataComponent *dc, const char *name)
{
    return *dc->DataSet()->FieldByName(QLatin1String(name));
}

QString processText(const TfwDataComponent *dc, const char *name)
{
    return processField(dc, name).AsString();
}

// Copies a column's value from one row to another, null included.
void copyProcessField(const TfwDataComponent *from, const char *fromName, TfwDataComponent *to, const char *toName)
{
    processField(to, toName).setValue(processField(from, fromName).Value());
}

} // namespace

// ---- TkvOPPlanificadaEnMaquina

TkvOPPlanificadaEnMaquina::TkvOPPlanificadaEnMaquina(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(connection);
    m_query->SetSQLText(QStringLiteral("SELECT Numero FROM ProduccionPlanificacionMaquinasLin"
                                       " WHERE Empresa = :PARAM_EMPRESA AND TipoLinea = 1 AND Codigo = :NUMERO_OP"
                                       " ORDER BY Numero, Linea"));
}

TkvOPPlanificadaEnMaquina::~TkvOPPlanificadaEnMaquina() = default;

int TkvOPPlanificadaEnMaquina::GetPlanningNumber(int empresa, const QString &numero)
{
    if (numero.trimmed().isEmpty())
        return -1;
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(empresa);
    m_query->ParamByName(QStringLiteral("NUMERO_OP"))->setValue(numero);
    RerunProductionQuery(*m_query);
    if (m_query->IsEmpty())
        return 0;
    m_query->First();
    return m_query->FieldByName(QStringLiteral("Numero"))->AsInteger();
}

// ---- TkvProcesosOP

TkvProcesosOP::TkvProcesosOP(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_context(context)
    , m_connection(connection)
{
    if (!m_connection) {
        m_ownConnection = new TfwConnection(this);
        m_connection = m_ownConnection;
    }
    m_delete = new TfwQuery(this);
    m_delete->SetDBConnection(m_connection);
    m_recorded = new TfwQuery(this);
    m_recorded->SetDBConnection(m_connection);
    m_cab = TfwDataComponent::Create<TdcOrdenesProduccionCab>(this, QString(), m_connection, m_context);
    m_con = m_cab->CreateCompanion<TdcOrdenesProduccionCon>(this, QString());
    m_ent = m_cab->CreateCompanion<TdcOrdenesProduccionEnt>(this, QString());
    m_componentes = m_cab->CreateCompanion<TdcOrdenesProduccionCabComponentes>(this, QString());
    m_conjuntos = m_cab->CreateCompanion<TdcProductosConjuntos>(this, QString());
    m_datosConjunto = new TkvGetDatosConjunto(this, m_connection, m_context.Company);
    m_explosion = new TkvExplosionarConjuntoLineaOP(this, m_connection);
    m_planificada = new TkvOPPlanificadaEnMaquina(this, m_connection);
}

TkvProcesosOP::~TkvProcesosOP() = default;

TfwConnection *TkvProcesosOP::connection()
{
    if (m_ownConnection && !m_ownConnection->Connected())
        m_ownConnection->Open();
    return m_connection;
}

void TkvProcesosOP::selectHeader(const QString &numero)
{
    connection();
    m_cab->SelectByPKOrRaise(numero);
}

void TkvProcesosOP::deleteLines(const char *table, const QString &numero)
{
    m_delete->SetSQLText(QStringLiteral("DELETE FROM ") + QLatin1String(table)
        + QStringLiteral(" WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO"));
    m_delete->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_context.Company);
    m_delete->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(numero);
    m_delete->ExecSQL();
}

void TkvProcesosOP::setState(int estado)
{
    m_cab->Edit();
    processField(m_cab, "Estado").setAsInteger(estado);
    m_cab->Post();
}

// Leaves no row half edited after a failure: the next run selects again.
void TkvProcesosOP::cancelEdits()
{
    for (TfwDataComponent *dc : std::initializer_list<TfwDataComponent *> {m_cab, m_con, m_ent, m_componentes}) {
        if (dc->Active() && dc->IsEditing())
            dc->Cancel();
    }
}

void TkvProcesosOP::Launch(const QString &numero)
{
    selectHeader(numero);
    const QString num = processText(m_cab, "Numero");
    const int estado = processField(m_cab, "Estado").AsInteger();
    if (estado == poLanzada)
        RaiseStop(num + QStringLiteral(": Esta Orden ya esta lanzada"));
    if (estado > poLanzada)
        RaiseStop(num + QStringLiteral(": Esta Orden esta Cerrada"));

    // A savepoint inside the caller's transaction: a failure undoes this
    // launch alone and the caller decides about the rest.
    TfwTransaction transaction(*connection());
    try {
        deleteLines("OrdenesProduccionExp", num);
        deleteLines("OrdenesProduccionCon", num);
        deleteLines("OrdenesProduccionEnt", num);
        if (!processText(m_cab, "CodConjunto").isEmpty()
            && !m_componentes->SelectWhere(QStringLiteral("Numero"), 0, QString(), num, QStringLiteral("=")))
            copyKitDefinition();
        m_explosion->Explode(*m_cab);
        writeConsumptionLines();
        writeOutputLine();
        setState(poLanzada);
        transaction.Commit();
    } catch (...) {
        cancelEdits();
        throw;
    }
}

void TkvProcesosOP::copyKitDefinition()
{
    const QString num = processText(m_cab, "Numero");
    const QString kit = processText(m_cab, "CodConjunto");
    if (!m_conjuntos->SelectWhere(QStringLiteral("Conjunto"), 0, QStringLiteral("Linea"), kit, QStringLiteral("=")))
        return;
    for (m_conjuntos->First(); !m_conjuntos->Eof(); m_conjuntos->Next()) {
        m_datosConjunto->Execute(processText(m_conjuntos, "Elemento"));
        m_componentes->Append();
        processField(m_componentes, "Numero").setAsString(num);
        copyProcessField(m_conjuntos, "Linea", m_componentes, "LineaComponente");
        copyProcessField(m_conjuntos, "Elemento", m_componentes, "Producto");
        copyProcessField(m_conjuntos, "UnidadMedida", m_componentes, "UnidadMedida");
        copyProcessField(m_conjuntos, "Cantidad", m_componentes, "Cantidad");
        processField(m_componentes, "Descripcion").setAsString(m_datosConjunto->Nombre);
        processField(m_componentes, "Atributo1").setAsString(m_datosConjunto->Atributo1);
        processField(m_componentes, "Atributo2").setAsString(m_datosConjunto->Atributo2);
        processField(m_componentes, "Atributo3").setAsString(m_datosConjunto->Atributo3);
        processField(m_componentes, "Atributo4").setAsString(m_datosConjunto->Atributo4);
        for (const char *flag :
            {"AccesoRestringido", "Imprimir", "Explosionar", "NoIncluirEnCoste", "MinutosParaProceso"})
            copyProcessField(m_conjuntos, flag, m_componentes, flag);
        m_componentes->Post();
    }
}

void TkvProcesosOP::writeConsumptionLines()
{
    const QString num = processText(m_cab, "Numero");
    const QString almacen = processText(m_cab, "AlmacenProduccion");
    m_con->SelectWhere(QStringLiteral("Numero"), 0, QString(), num, QStringLiteral("="));
    int linea = 0;
    for (const TExplosionRow &row : m_explosion->Result()) {
        if (row.Nivel <= 0)
            continue;
        linea += 10000;
        m_con->Append();
        processField(m_con, "Numero").setAsString(num);
        processField(m_con, "Linea").setAsInteger(linea);
        processField(m_con, "Nivel").setAsInteger(row.Nivel);
        processField(m_con, "Producto").setAsString(row.Elemento);
        processField(m_con, "Descripcion").setAsString(row.Descripcion);
        processField(m_con, "Atributo1").setAsString(row.Atributo1);
        processField(m_con, "Atributo2").setAsString(row.Atributo2);
        processField(m_con, "Atributo3").setAsString(row.Atributo3);
        processField(m_con, "Atributo4").setAsString(row.Atributo4);
        processField(m_con, "UnidadMedida").setAsString(row.UnidadMedida);
        processField(m_con, "TipoProducto").setAsString(row.TipoProducto);
        processField(m_con, "Almacen").setAsString(almacen);
        processField(m_con, "CantNecesaria").setAsCurrency(Currency::fromDouble(row.CantNecesaria));
        processField(m_con, "EsConjunto").setAsString(row.EsConjunto);
        processField(m_con, "Comentario").setAsString(row.Comentario);
        processField(m_con, "Imprimir").setAsInteger(row.Imprimir);
        processField(m_con, "Explosionar").setAsInteger(row.Explosionar);
        processField(m_con, "NoIncluirEnCoste").setAsInteger(row.NoIncluirEnCoste);
        processField(m_con, "MinutosParaProceso").setAsFloat(row.MinutosParaProceso);
        processField(m_con, "AccesoRestringido").setAsInteger(row.Acceso != 0 ? 0 : 1);
        m_con->Post();
    }
}

void TkvProcesosOP::writeOutputLine()
{
    const QString num = processText(m_cab, "Numero");
    m_ent->SelectWhere(QStringLiteral("Numero"), 0, QString(), num, QStringLiteral("="));
    m_ent->Append();
    processField(m_ent, "Numero").setAsString(num);
    processField(m_ent, "Linea").setAsInteger(100000);
    copyProcessField(m_cab, "CodConjunto", m_ent, "Producto");
    copyProcessField(m_cab, "DescripcionConjunto", m_ent, "Descripcion");
    for (const char *name : {"Atributo1", "Atributo2", "Atributo3", "Atributo4"})
        copyProcessField(m_cab, name, m_ent, name);
    copyProcessField(m_cab, "AlmacenProduccion", m_ent, "Almacen");
    copyProcessField(m_cab, "Cantidad", m_ent, "CantidadNecesaria");
    copyProcessField(m_cab, "Unidades", m_ent, "UnidadesNecesarias");
    if (!processText(m_cab, "Lote").isEmpty()) {
        copyProcessField(m_cab, "Lote", m_ent, "NumeroSerie");
        copyProcessField(m_cab, "FechaCaducidad", m_ent, "FechaCaducidad");
    }
    m_ent->Post();
}

void TkvProcesosOP::Close(const QString &numero)
{
    selectHeader(numero);
    const QString num = processText(m_cab, "Numero");
    const int estado = processField(m_cab, "Estado").AsInteger();
    if (estado > poLanzada)
        RaiseStop(num + QStringLiteral(": Esta Orden ya esta cerrada"));
    if (estado != poLanzada)
        RaiseStop(num + QStringLiteral(": Esta Orden no esta Lanzada"));
    TfwTransaction transaction(*connection());
    try {
        deleteLines("OrdenesProduccionExp", num);
        setState(poCerrada);
        transaction.Commit();
    } catch (...) {
        cancelEdits();
        throw;
    }
}

void TkvProcesosOP::UndoLaunch(const QString &numero)
{
    selectHeader(numero);
    const QString num = processText(m_cab, "Numero");
    const int estado = processField(m_cab, "Estado").AsInteger();
    if (estado > poLanzada)
        RaiseStop(num + QStringLiteral(": No es posible retroceder una OP Cerrada"));
    if (estado != poLanzada)
        RaiseStop(num + QStringLiteral(": Esta Orden no esta Lanzada"));

    const int plan = m_planificada->GetPlanningNumber(m_context.Company, num);
    if (plan > 0
        && !AskYes(Ask,
            QStringLiteral("La OP: ") + num + QStringLiteral(" esta planificada en maquinas con el número: ")
                + QString::number(plan) + QStringLiteral("\r\n¿Confirma que desea retrocederla?")))
        Abort();

    const auto recorded = [&](const char *table, const char *column) {
        m_recorded->SetSQLText(QStringLiteral("SELECT COUNT(*) AS Lineas FROM ") + QLatin1String(table)
            + QStringLiteral(" WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO AND ") + QLatin1String(column)
            + QStringLiteral(" <> 0"));
        m_recorded->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_context.Company);
        m_recorded->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(num);
        RerunProductionQuery(*m_recorded);
        return m_recorded->FieldByName(QStringLiteral("Lineas"))->AsInteger() > 0;
    };
    if (recorded("OrdenesProduccionCon", "CantConsumida"))
        RaiseStop(QStringLiteral("No es posible Retroceder una OP Si hay líneas asignadas en Consumo."));
    if (recorded("OrdenesProduccionEnt", "Cantidad"))
        RaiseStop(QStringLiteral("No es posible Retroceder una OP Si hay líneas asignadas en Entradas"));

    TfwTransaction transaction(*connection());
    try {
        deleteLines("OrdenesProduccionExp", num);
        deleteLines("OrdenesProduccionCon", num);
        deleteLines("OrdenesProduccionEnt", num);
        setState(poPlanificada);
        transaction.Commit();
    } catch (...) {
        cancelEdits();
        throw;
    }
}

void TkvProcesosOP::UndoClose(const QString &numero)
{
    selectHeader(numero);
    const QString num = processText(m_cab, "Numero");
    if (processField(m_cab, "Estado").AsInteger() != poCerrada)
        RaiseStop(num + QStringLiteral(": No es posible retroceder esta OP porque no esta Cerrada"));
    TfwTransaction transaction(*connection());
    try {
        deleteLines("OrdenesProduccionExp", num);
        setState(poLanzada);
        transaction.Commit();
    } catch (...) {
        cancelEdits();
        throw;
    }
}

void TkvProcesosOP::ReassignConsumption(const QString &numero, Currency unidades)
{
    TfwRuleNotes notes;
    notes
        .Ask(QStringLiteral("La orden de producción ya está lanzada.\r\n¿Quiere reasignar los consumos?"),
            {QStringLiteral("&Si, Reasignar"), QStringLiteral("&No")})
        .Default(0)
        .Cancelled(-1)
        .Shown(TfwRuleLook::Usual, QStringLiteral("Reasignación de consumos"));
    if (AskNote(Ask, notes.Notes().first()) != 0)
        Abort();

    selectHeader(numero);
    const QString num = processText(m_cab, "Numero");
    const QString almacen = processText(m_cab, "AlmacenProduccion");
    m_conjuntos->SelectWhere(
        QStringLiteral("Conjunto"), 0, QStringLiteral("Linea"), processText(m_cab, "CodConjunto"), QStringLiteral("="));

    // Every line or none: a failure part-way leaves the order as it was.
    TfwTransaction transaction(*connection());
    m_con->DisableControls();
    try {
        m_con->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"), num, QStringLiteral("="));
        for (m_conjuntos->First(); !m_conjuntos->Eof(); m_conjuntos->Next()) {
            const QString elemento = processText(m_conjuntos, "Elemento");
            const Currency necesaria = unidades.mulRoundEven(processField(m_conjuntos, "Cantidad").AsFloat());
            bool found = false;
            int last = 0;
            for (m_con->First(); !m_con->Eof(); m_con->Next()) {
                last = std::max(last, processField(m_con, "Linea").AsInteger());
                if (processText(m_con, "Producto") == elemento) {
                    found = true;
                    break;
                }
            }
            if (found) {
                m_con->Edit();
                processField(m_con, "CantNecesaria").setAsCurrency(necesaria);
                processField(m_con, "CantProceso").setAsCurrency(necesaria);
                m_con->Post();
                continue;
            }
            m_datosConjunto->Execute(elemento);
            m_con->Append();
            processField(m_con, "Numero").setAsString(num);
            processField(m_con, "Linea").setAsInteger(last + 10000);
            processField(m_con, "Fecha").setAsDateTime(QDate::currentDate().startOfDay());
            processField(m_con, "Producto").setAsString(elemento);
            processField(m_con, "Descripcion").setAsString(m_datosConjunto->Nombre);
            processField(m_con, "Atributo1").setAsString(m_datosConjunto->Atributo1);
            processField(m_con, "Atributo2").setAsString(m_datosConjunto->Atributo2);
            processField(m_con, "Atributo3").setAsString(m_datosConjunto->Atributo3);
            processField(m_con, "Atributo4").setAsString(m_datosConjunto->Atributo4);
            processField(m_con, "CantNecesaria").setAsCurrency(necesaria);
            processField(m_con, "Almacen").setAsString(almacen);
            processField(m_con, "Comentario").Clear();
            processField(m_con, "EsConjunto").setAsString(QStringLiteral("N"));
            processField(m_con, "Nivel").setAsInteger(1);
            copyProcessField(m_conjuntos, "AccesoRestringido", m_con, "AccesoRestringido");
            copyProcessField(m_conjuntos, "Explosionar", m_con, "Explosionar");
            processField(m_con, "CantProceso").setAsCurrency(necesaria);
            processField(m_con, "DimVariantes").setAsInteger(m_datosConjunto->DimVariantes);
            m_con->Post();
        }
        transaction.Commit();
    } catch (...) {
        cancelEdits();
        m_con->EnableControls();
        throw;
    }
    m_con->EnableControls();
}

} // namespace talvo
