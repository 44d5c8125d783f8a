/*
 * Copies the planned production orders into temporary simulated ones, launches them, and later
 * undoes and deletes them. CreateSimulated first has CheckSimulated clear what an earlier run
 * left, then reads the planned orders into memory, writes the copies and launches them in a second
 * pass. DeleteSimulated is the closing step and acts only when this object has counted at least
 * one copy. Both removals share deleteSimulatedOrders and differ in what they do with an order
 * that lacks the simulation prefix. m_cab is shared by reading, writing and deleting, so lists are
 * copied out before it is used again.
 */
#include "manufacturing/kvPlanificacionesSimularOP.h"

#include <QDateTime>
#include <vector>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwFilterParser.h"
#include "manufacturing/ProductionQueries.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvProcesosOP.h"
#include "shell/core/SessionState.h"
#include "shell/core/fwBDScript.h"

namespace talvo {

namespace {

// Creation and deletion both rely on this prefix; an order of the simulated kind without it is
// never deleted here.
const QString SimulatedPrefix = QStringLiteral("SIMULADA");

struct SimulatedOrder {
    QString Numero;
    int Estado = 0;
    QString LibreTexto3;
};

// The company's orders of kind 1, in number order.
std::vector<SimulatedOrder> simulatedOrders(TdcOrdenesProduccionCab *cab)
{
    // The rows are copied out because callers go on to select and delete through the same cab,
    // which would disturb a walk over it.
    std::vector<SimulatedOrder> out;
    if (!cab->SelectWhere(QStringLiteral("Tipo"), 0, QStringLiteral("Numero"), 1, QStringLiteral("=")))
        return out;
    for (cab->First(); !cab->Eof(); cab->Next())
        out.push_back({cab->Numero->AsString(), cab->Estado->AsInteger(), cab->LibreTexto3->AsString()});
    return out;
}

// The planned order a simulated one copies.
struct PlannedOrder {
    // Filled by position in CreateSimulated, so the order of these members has to match the list
    // of values there.
    QVariant Cliente, Descripcion, CodConjunto, DescripcionConjunto, UnidadMedida, Cantidad, AlmacenProduccion, Numero,
        Fecha, Comentario;
};

} // namespace

TPlanificacionesSimularOP::TPlanificacionesSimularOP(
    QObject *owner, TfwConnection *connection, const TfwContext &context, const TSimulationUser &user)
    : QObject(owner)
    , m_context(context)
    , m_user(user)
    , m_connection(connection)
{
    // Without a connection from the caller the object makes its own, which stays closed until
    // connection() is first called.
    if (!m_connection) {
        m_ownConnection = new TfwConnection(this);
        m_connection = m_ownConnection;
    }
    m_cab = TfwDataComponent::Create<TdcOrdenesProduccionCab>(this, QString(), m_connection, m_context);
    m_procesos = new TkvProcesosOP(this, m_connection, m_context);
    m_planned = new TfwQuery(this);
    m_planned->SetDBConnection(m_connection);
}

TPlanificacionesSimularOP::~TPlanificacionesSimularOP() = default;

// Opens only the object's own connection; one passed in is used as it comes. It also hands the
// current Ask to m_procesos, so each public operation calls this before any work.
TfwConnection *TPlanificacionesSimularOP::connection()
{
    if (m_ownConnection && !m_ownConnection->Connected())
        m_ownConnection->Open();
    m_procesos->Ask = Ask;
    return m_connection;
}

void TPlanificacionesSimularOP::CheckSimulated()
{
    connection();
    // The orders are read again after each deletion, and the loop ends only when none is left, so
    // ones added meanwhile raise the question again.
    for (;;) {
        const std::vector<SimulatedOrder> left = simulatedOrders(m_cab);
        if (left.empty())
            return;
        const QString user = u'"' + left.front().LibreTexto3 + u'"';
        TfwRuleNotes notes;
        TfwRuleNote &note = notes.Ask(QStringLiteral("ATENCION: Ya Existen Ordenes de Producción Simuladas\r\n\r\n"
                                                     "Las OP's simuladas se generan automaticamente en el momento que "
                                                     "se realiza un informe de calculo de necesidades. Una vez "
                                                     "finalizado el informe, estas OP's se borran automaticamente. "
                                                     "¿Que desea hacer?"),
            {QStringLiteral("Esperar a que el usuario ") + user + QStringLiteral(" termine"),
                QStringLiteral("Borrar OP's Simuladas y Continuar")});
        note.Descriptions = {QString(),
            QStringLiteral("Solo usuar esta opción cuando el usuario ") + user
                + QStringLiteral(" no este realizando el calculo de necesidades")};
        note.Default(0).Cancelled(-1).Shown(TfwRuleLook::Caution, QStringLiteral("Incidencia al crear OP's Simuladas"));
        // Only the second option, answer 1, deletes. Waiting (0) and cancelling (-1) both abort,
        // which also ends a CreateSimulated that called this check.
        if (AskNote(Ask, note) != 1)
            Abort();
        deleteSimulatedOrders(true);
    }
}

// Undoes the launch of each simulated order and deletes it. An order of
// kind 1 whose number is not a simulation's ends the whole operation
// silently (`stopAtStranger`) or is left where it is.
void TPlanificacionesSimularOP::deleteSimulatedOrders(bool stopAtStranger)
{
    for (const SimulatedOrder &order : simulatedOrders(m_cab)) {
        if (!order.Numero.startsWith(SimulatedPrefix)) {
            // CheckSimulated loops until no order of this kind remains, so skipping one that is
            // never deleted would bring its question back without end.
            if (stopAtStranger)
                Abort();
            continue;
        }
        // A launched order has its launch undone before its header is deleted, since the deletion
        // alone would not go through m_procesos.
        if (order.Estado == poLanzada)
            m_procesos->UndoLaunch(order.Numero);
        if (m_cab->SelectByPK(order.Numero))
            m_cab->Delete();
    }
}

void TPlanificacionesSimularOP::CreateSimulated()
{
    CheckSimulated();
    // Lasts until the method returns or throws, so it covers both the inserts and the launches.
    const AuditSwitchOff auditOff;
    m_count = 0;
    connection();

    QString sql = QStringLiteral(
        "SELECT Cliente, Descripcion, CodConjunto, DescripcionConjunto, Atributo1, Atributo2, Atributo3, Atributo4,"
        " UnidadMedida, Cantidad, AlmacenProduccion, Numero, Fecha, Comentario FROM OrdenesProduccionCab"
        " WHERE Empresa = :PARAM_EMPRESA AND Estado = 0 AND CodConjunto IS NOT NULL AND Cantidad > 0");
    if (Fecha.isValid())
        sql += QStringLiteral(" AND Fecha < :PARAM_FECHA");
    // A filter that fails to parse stops with the parser's message; one that fails without a
    // message adds no condition.
    if (!AlmacenFilter.trimmed().isEmpty()) {
        TfwFieldFilterParser parser;
        if (parser.Parse(AlmacenFilter, QStringLiteral("AlmacenProduccion"), FilterFieldType::String))
            sql += QStringLiteral(" AND (") + parser.SQLText() + u')';
        else if (!parser.ErrorText().isEmpty())
            RaiseStop(parser.ErrorText());
    }
    sql += QStringLiteral(" ORDER BY Numero, Fecha");
    m_planned->Close();
    m_planned->SetSQLText(sql);
    m_planned->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_context.Company);
    // The bound is the start of the following day with "<", so for 5 March everything before 6
    // March 00:00 is taken, including orders with a time on the 5th.
    if (Fecha.isValid())
        m_planned->ParamByName(QStringLiteral("PARAM_FECHA"))->setValue(Fecha.addDays(1).startOfDay());
    m_planned->Open();
    std::vector<PlannedOrder> planned;
    for (m_planned->First(); !m_planned->Eof(); m_planned->Next()) {
        const auto v = [this](const char *name) { return m_planned->FieldByName(QLatin1String(name))->Value(); };
        planned.push_back({v("Cliente"), v("Descripcion"), v("CodConjunto"), v("DescripcionConjunto"),
            v("UnidadMedida"), v("Cantidad"), v("AlmacenProduccion"), v("Numero"), v("Fecha"), v("Comentario")});
    }
    // The query is finished before the first copy is posted, so the new rows cannot turn up in the
    // list being copied.
    m_planned->Close();

    if (Progress)
        Progress->BeginProgress(int(planned.size()));
    for (const PlannedOrder &order : planned) {
        if (Progress) {
            Progress->StepProgress();
            Progress->SetTask(order.Numero.toString());
        }
        m_cab->OpenAndAppend();
        m_cab->Serie->setAsInteger(0);
        m_cab->Centro->setAsString(m_user.Centro);
        m_cab->Tipo->setAsInteger(pkSimulada);
        m_cab->Fecha->setValue(order.Fecha);
        m_cab->CodConjunto->setValue(order.CodConjunto);
        m_cab->DescripcionConjunto->setValue(order.DescripcionConjunto);
        m_cab->AlmacenProduccion->setValue(order.AlmacenProduccion);
        m_cab->Descripcion->setValue(order.Descripcion);
        m_cab->UnidadMedida->setValue(order.UnidadMedida);
        m_cab->Cliente->setValue(order.Cliente);
        m_cab->Comentario->setValue(order.Comentario);
        m_cab->Cantidad->setValue(order.Cantidad);
        m_cab->Unidades->setValue(order.Cantidad);
        // The copy gets its own number below; the planned order's number is kept here as the way
        // back to it.
        m_cab->Documento->setValue(order.Numero);
        // CheckSimulated reads this login back to name the user whose simulation is still present.
        m_cab->LibreTexto3->setAsString(m_user.Login);
        m_cab->Bloqueada->setAsInteger(1);
        // Counted before Post, so if a later step fails the count is already above zero and
        // DeleteSimulated will still clean up.
        ++m_count;
        // The count is padded to four digits: the 7th copy is SIMULADA0007. From 10000 on the
        // number simply grows wider.
        m_cab->Numero->setAsString(SimulatedPrefix + QStringLiteral("%1").arg(m_count, 4, 10, QLatin1Char('0')));
        m_cab->Post();
    }

    if (Progress) {
        Progress->BeginProgress(m_count);
        Progress->SetPhase(QStringLiteral("Lanzando OP Simuladas de Planificaciones"));
    }
    if (m_count <= 0)
        return;
    for (const SimulatedOrder &order : simulatedOrders(m_cab)) {
        // Orders already past poPlanificada are not launched a second time.
        if (order.Estado > poPlanificada)
            continue;
        if (Progress)
            Progress->SetTask(order.Numero);
        m_procesos->Launch(order.Numero);
        if (Progress)
            Progress->StepProgress();
    }
}

void TPlanificacionesSimularOP::DeleteSimulated()
{
    // CreateSimulated resets the count, so without a copy made by this object the orders of
    // another user's run are left alone.
    if (m_count <= 0)
        return;
    const AuditSwitchOff auditOff;
    connection();
    deleteSimulatedOrders(false);
}

} // namespace talvo
