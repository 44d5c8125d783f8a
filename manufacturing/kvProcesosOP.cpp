/*
 * Moves one production order at a time between planned, launched and closed, and rewrites the
 * consumption needs of an order whose quantity changed. The public methods that change state share
 * a pattern: select the header into m_cab, refuse a wrong state, then do the writes and the state
 * change in one transaction. The private helpers take the order from the row m_cab stands on, so
 * selectHeader has to run before them. In a launch the data flows from the kit definition to the
 * order's components, through the explosion held in memory, into the consumption lines. After an
 * error the half-edited rows are cancelled and the error goes on to the caller.
 */
#include "manufacturing/kvProcesosOP.h"

#include <QDate>
#include <algorithm>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "manufacturing/ProductionQueries.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvExplosionarConjuntoLineaOP.h"
#include "masterdata/dmProductosConjuntos.h"

namespace talvo {

// ---- TkvOPPlanificadaEnMaquina

TkvOPPlanificadaEnMaquina::TkvOPPlanificadaEnMaquina(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(connection);
    // An order can stand in several plans or on several lines of one. The sort makes the first row
    // the lowest plan number, so the answer is the same at each call.
    m_query->SetSQLText(QStringLiteral("SELECT Numero FROM ProduccionPlanificacionMaquinasLin"
                                       " WHERE Empresa = :PARAM_EMPRESA AND TipoLinea = 1 AND Codigo = :NUMERO_OP"
                                       " ORDER BY Numero, Linea"));
}

TkvOPPlanificadaEnMaquina::~TkvOPPlanificadaEnMaquina() = default;

int TkvOPPlanificadaEnMaquina::GetPlanningNumber(int empresa, const QString &numero)
{
    // The two results without a plan stay apart: -1 means the question was not asked, 0 means the
    // database knows of none. UndoLaunch tests for more than 0 and so treats both as not planned.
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
    // The connection made here is only created, not opened. It is a child of this object, and
    // connection() opens it at first use.
    if (!m_connection) {
        m_ownConnection = new TfwConnection(this);
        m_connection = m_ownConnection;
    }
    m_delete = new TfwQuery(this);
    m_delete->SetDBConnection(m_connection);
    m_recorded = new TfwQuery(this);
    m_recorded->SetDBConnection(m_connection);
    // The lines, components and kit lines are companions of the header component, made from it
    // rather than separately, so m_cab has to exist first.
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

// Opens only the object's own connection. One passed in by the caller is returned as it is, so
// opening it stays the caller's matter.
TfwConnection *TkvProcesosOP::connection()
{
    if (m_ownConnection && !m_ownConnection->Connected())
        m_ownConnection->Open();
    return m_connection;
}

void TkvProcesosOP::selectHeader(const QString &numero)
{
    // Called for its effect, not its result: an own connection must be open before the header is
    // read through it.
    connection();
    m_cab->SelectByPKOrRaise(numero);
}

void TkvProcesosOP::deleteLines(const char *table, const QString &numero)
{
    // A table name cannot be a bound parameter, so it is joined into the text; callers here pass
    // only literals. Company and order number are bound, and both are needed because the number
    // identifies an order only within its company.
    m_delete->SetSQLText(QStringLiteral("DELETE FROM ") + QLatin1String(table)
        + QStringLiteral(" WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO"));
    m_delete->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_context.Company);
    m_delete->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(numero);
    m_delete->ExecSQL();
}

// Writes the state on the row m_cab stands on, so the order must have been selected. Callers run
// it as the last write before the commit.
void TkvProcesosOP::setState(int estado)
{
    m_cab->Edit();
    m_cab->Estado->setAsInteger(estado);
    m_cab->Post();
}

// Leaves no row half edited after a failure: the next run selects again.
void TkvProcesosOP::cancelEdits()
{
    // The kit definition component is left out because this class only reads it. The Active test
    // comes first, so a component that has not been opened yet is passed over.
    for (TfwDataComponent *dc : std::initializer_list<TfwDataComponent *> {m_cab, m_con, m_ent, m_componentes}) {
        if (dc->Active() && dc->IsEditing())
            dc->Cancel();
    }
}

void TkvProcesosOP::Launch(const QString &numero)
{
    selectHeader(numero);
    // From here on the number comes from the stored row rather than from the argument, so the
    // lines carry the header's own spelling of it.
    const QString num = m_cab->Numero->AsString();
    const int estado = m_cab->Estado->AsInteger();
    // The states are ordered numbers: anything above poLanzada counts as closed, anything below it
    // may be launched.
    if (estado == poLanzada)
        RaiseStop(num + QStringLiteral(": Esta Orden ya esta lanzada"));
    if (estado > poLanzada)
        RaiseStop(num + QStringLiteral(": Esta Orden esta Cerrada"));

    // A savepoint inside the caller's transaction: a failure undoes this
    // launch alone and the caller decides about the rest.
    TfwTransaction transaction(*connection());
    // The transaction object is declared outside the try, so it still exists while the catch block
    // cancels the edits; it is destroyed only when the rethrown error leaves the method.
    try {
        // Clears rows left under this number. The new lines are numbered from the start again and
        // would otherwise stand beside the old ones.
        deleteLines("OrdenesProduccionExp", num);
        deleteLines("OrdenesProduccionCon", num);
        deleteLines("OrdenesProduccionEnt", num);
        // The select does two jobs: it tells whether the order has components of its own, and it
        // opens m_componentes on this order for the appends in copyKitDefinition. Existing
        // components win over the kit definition, so changes made to them on the order are kept.
        // An order without a kit skips both steps.
        if (!m_cab->CodConjunto->AsString().isEmpty()
            && !m_componentes->SelectWhere(QStringLiteral("Numero"), 0, QString(), num, QStringLiteral("=")))
            copyKitDefinition();
        // Has to follow the component copy, since the components are what gets exploded. The rows
        // stay in m_explosion, where writeConsumptionLines picks them up.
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

// Appends to m_componentes, which Launch has just opened and found empty for this order. The line
// numbers are taken over from the kit, so a component can be matched to its kit line.
void TkvProcesosOP::copyKitDefinition()
{
    const QString num = m_cab->Numero->AsString();
    const QString kit = m_cab->CodConjunto->AsString();
    // A kit with no definition lines adds no components, and the launch goes on without them.
    if (!m_conjuntos->SelectWhere(QStringLiteral("Conjunto"), 0, QStringLiteral("Linea"), kit, QStringLiteral("=")))
        return;
    for (m_conjuntos->First(); !m_conjuntos->Eof(); m_conjuntos->Next()) {
        // Name and attributes come from this lookup by element code; quantity, unit and flags come
        // from the kit line. It must run for each line before the fields are filled, as
        // m_datosConjunto holds one result at a time.
        m_datosConjunto->Execute(m_conjuntos->Elemento->AsString());
        m_componentes->Append();
        m_componentes->Numero->setAsString(num);
        m_componentes->LineaComponente->setValue(m_conjuntos->Linea->Value());
        m_componentes->Producto->setValue(m_conjuntos->Elemento->Value());
        m_componentes->UnidadMedida->setValue(m_conjuntos->UnidadMedida->Value());
        m_componentes->Cantidad->setValue(m_conjuntos->Cantidad->Value());
        m_componentes->Descripcion->setAsString(m_datosConjunto->Nombre);
        m_componentes->Atributo1->setAsString(m_datosConjunto->Atributo1);
        m_componentes->Atributo2->setAsString(m_datosConjunto->Atributo2);
        m_componentes->Atributo3->setAsString(m_datosConjunto->Atributo3);
        m_componentes->Atributo4->setAsString(m_datosConjunto->Atributo4);
        m_componentes->AccesoRestringido->setValue(m_conjuntos->AccesoRestringido->Value());
        m_componentes->Imprimir->setValue(m_conjuntos->Imprimir->Value());
        m_componentes->Explosionar->setValue(m_conjuntos->Explosionar->Value());
        m_componentes->NoIncluirEnCoste->setValue(m_conjuntos->NoIncluirEnCoste->Value());
        m_componentes->MinutosParaProceso->setValue(m_conjuntos->MinutosParaProceso->Value());
        m_componentes->Post();
    }
}

void TkvProcesosOP::writeConsumptionLines()
{
    const QString num = m_cab->Numero->AsString();
    const QString almacen = m_cab->AlmacenProduccion->AsString();
    // Opens the line component on this order so that rows can be appended; Launch has deleted the
    // earlier lines by then.
    m_con->SelectWhere(QStringLiteral("Numero"), 0, QString(), num, QStringLiteral("="));
    int linea = 0;
    for (const TExplosionRow &row : m_explosion->Result()) {
        // Only rows below the top level are consumption. The skip comes before the numbering, so
        // it leaves no gap: levels 0, 1, 2, 1 give three lines, 10000, 20000 and 30000.
        if (row.Nivel <= 0)
            continue;
        linea += 10000;
        m_con->Append();
        m_con->Numero->setAsString(num);
        m_con->Linea->setAsInteger(linea);
        m_con->Nivel->setAsInteger(row.Nivel);
        m_con->Producto->setAsString(row.Elemento);
        m_con->Descripcion->setAsString(row.Descripcion);
        m_con->Atributo1->setAsString(row.Atributo1);
        m_con->Atributo2->setAsString(row.Atributo2);
        m_con->Atributo3->setAsString(row.Atributo3);
        m_con->Atributo4->setAsString(row.Atributo4);
        m_con->UnidadMedida->setAsString(row.UnidadMedida);
        m_con->TipoProducto->setAsString(row.TipoProducto);
        m_con->Almacen->setAsString(almacen);
        m_con->CantNecesaria->setAsCurrency(Currency::fromDouble(row.CantNecesaria));
        m_con->EsConjunto->setAsString(row.EsConjunto);
        m_con->Comentario->setAsString(row.Comentario);
        m_con->Imprimir->setAsInteger(row.Imprimir);
        m_con->Explosionar->setAsInteger(row.Explosionar);
        m_con->NoIncluirEnCoste->setAsInteger(row.NoIncluirEnCoste);
        m_con->MinutosParaProceso->setAsFloat(row.MinutosParaProceso);
        // The two flags have opposite senses: a row with access (non-zero) is stored as 0, not
        // restricted, and a row without it (0) as 1.
        m_con->AccesoRestringido->setAsInteger(row.Acceso != 0 ? 0 : 1);
        m_con->Post();
    }
}

void TkvProcesosOP::writeOutputLine()
{
    const QString num = m_cab->Numero->AsString();
    m_ent->SelectWhere(QStringLiteral("Numero"), 0, QString(), num, QStringLiteral("="));
    m_ent->Append();
    m_ent->Numero->setAsString(num);
    // The fixed number is enough because a launch writes a single output line and has removed any
    // earlier one.
    m_ent->Linea->setAsInteger(100000);
    m_ent->Producto->setValue(m_cab->CodConjunto->Value());
    m_ent->Descripcion->setValue(m_cab->DescripcionConjunto->Value());
    m_ent->Atributo1->setValue(m_cab->Atributo1->Value());
    m_ent->Atributo2->setValue(m_cab->Atributo2->Value());
    m_ent->Atributo3->setValue(m_cab->Atributo3->Value());
    m_ent->Atributo4->setValue(m_cab->Atributo4->Value());
    m_ent->Almacen->setValue(m_cab->AlmacenProduccion->Value());
    m_ent->CantidadNecesaria->setValue(m_cab->Cantidad->Value());
    m_ent->UnidadesNecesarias->setValue(m_cab->Unidades->Value());
    // The expiry date goes over only together with a lot. Without a lot both fields are left
    // untouched on the new line.
    if (!m_cab->Lote->AsString().isEmpty()) {
        m_ent->NumeroSerie->setValue(m_cab->Lote->Value());
        m_ent->FechaCaducidad->setValue(m_cab->FechaCaducidad->Value());
    }
    m_ent->Post();
}

void TkvProcesosOP::Close(const QString &numero)
{
    selectHeader(numero);
    const QString num = m_cab->Numero->AsString();
    const int estado = m_cab->Estado->AsInteger();
    // Tested before the next check so that an order already closed gets its own message; what then
    // still differs from poLanzada has not been launched yet.
    if (estado > poLanzada)
        RaiseStop(num + QStringLiteral(": Esta Orden ya esta cerrada"));
    if (estado != poLanzada)
        RaiseStop(num + QStringLiteral(": Esta Orden no esta Lanzada"));
    TfwTransaction transaction(*connection());
    try {
        // Only the explosion rows go. The consumption and output lines stay, and UndoClose relies
        // on finding them.
        deleteLines("OrdenesProduccionExp", num);
        setState(poCerrada);
        transaction.Commit();
    } catch (...) {
        cancelEdits();
        throw;
    }
}

// The question to the user and the checks for recorded quantities come before the transaction
// begins, so no transaction of this method stays open while the user thinks, and a refusal has
// nothing to undo.
void TkvProcesosOP::UndoLaunch(const QString &numero)
{
    selectHeader(numero);
    const QString num = m_cab->Numero->AsString();
    const int estado = m_cab->Estado->AsInteger();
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

    // Counts the order's lines whose given column differs from zero, so a negative quantity blocks
    // the undo as well, while a NULL does not count. One query object serves both tables, which is
    // why its text and parameters are set again at each call.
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
        // Removes the three sets of rows that a launch clears and rebuilds. The order's components
        // are kept, so a later Launch explodes those again and does not go back to the kit
        // definition.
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
    const QString num = m_cab->Numero->AsString();
    if (m_cab->Estado->AsInteger() != poCerrada)
        RaiseStop(num + QStringLiteral(": No es posible retroceder esta OP porque no esta Cerrada"));
    TfwTransaction transaction(*connection());
    try {
        // No lines are written here: the consumption and output lines that Close left in place
        // serve the launched order again.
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
    // The answer is the index of the button: 0 is the first one, and -1 stands for a cancelled
    // question. Only 0 goes on, and nothing has been read or written before that point.
    if (AskNote(Ask, notes.Notes().first()) != 0)
        Abort();

    selectHeader(numero);
    const QString num = m_cab->Numero->AsString();
    const QString almacen = m_cab->AlmacenProduccion->AsString();
    m_conjuntos->SelectWhere(
        QStringLiteral("Conjunto"), 0, QStringLiteral("Linea"), m_cab->CodConjunto->AsString(), QStringLiteral("="));

    // Every line or none: a failure part-way leaves the order as it was.
    TfwTransaction transaction(*connection());
    // The scan below moves through the lines once for each kit line, so attached controls are held
    // still meanwhile. Both ways out, normal and failing, must call EnableControls again.
    m_con->DisableControls();
    try {
        m_con->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"), num, QStringLiteral("="));
        for (m_conjuntos->First(); !m_conjuntos->Eof(); m_conjuntos->Next()) {
            const QString elemento = m_conjuntos->Elemento->AsString();
            // The kit's quantity per unit times the new units, rounded half to even: 2.5 per unit
            // for 12 units gives 30.
            const Currency necesaria = unidades.mulRoundEven(m_conjuntos->Cantidad->AsFloat());
            bool found = false;
            int last = 0;
            // On a match the loop stops with m_con standing on that line, ready for the edit
            // below. Without a match it has passed every line, and only then is `last` the highest
            // line number, which is the one case that uses it.
            for (m_con->First(); !m_con->Eof(); m_con->Next()) {
                last = std::max(last, m_con->Linea->AsInteger());
                if (m_con->Producto->AsString() == elemento) {
                    found = true;
                    break;
                }
            }
            if (found) {
                m_con->Edit();
                m_con->CantNecesaria->setAsCurrency(necesaria);
                m_con->CantProceso->setAsCurrency(necesaria);
                m_con->Post();
                continue;
            }
            m_datosConjunto->Execute(elemento);
            m_con->Append();
            m_con->Numero->setAsString(num);
            m_con->Linea->setAsInteger(last + 10000);
            m_con->Fecha->setAsDateTime(QDate::currentDate().startOfDay());
            m_con->Producto->setAsString(elemento);
            m_con->Descripcion->setAsString(m_datosConjunto->Nombre);
            m_con->Atributo1->setAsString(m_datosConjunto->Atributo1);
            m_con->Atributo2->setAsString(m_datosConjunto->Atributo2);
            m_con->Atributo3->setAsString(m_datosConjunto->Atributo3);
            m_con->Atributo4->setAsString(m_datosConjunto->Atributo4);
            m_con->CantNecesaria->setAsCurrency(necesaria);
            m_con->Almacen->setAsString(almacen);
            m_con->Comentario->Clear();
            // A line added here enters as a plain first-level component; no explosion is run for
            // it.
            m_con->EsConjunto->setAsString(QStringLiteral("N"));
            m_con->Nivel->setAsInteger(1);
            m_con->AccesoRestringido->setValue(m_conjuntos->AccesoRestringido->Value());
            m_con->Explosionar->setValue(m_conjuntos->Explosionar->Value());
            m_con->CantProceso->setAsCurrency(necesaria);
            m_con->DimVariantes->setAsInteger(m_datosConjunto->DimVariantes);
            m_con->Post();
        }
        transaction.Commit();
    } catch (...) {
        // Edits are cancelled before the controls come back, so the controls do not show a
        // half-filled row.
        cancelEdits();
        m_con->EnableControls();
        throw;
    }
    m_con->EnableControls();
}

} // namespace talvo
