/*
 * Describes two tables to the data framework, bank entities and the statement concepts listed
 * under them, and links them by a count query. While the entity component calculates a row, it
 * asks a helper for the number of concepts stored under that row's code and puts the text in
 * CALLineas. The helper is built on first use and then kept, so later rows reuse one prepared
 * query with a new parameter value.
 */
#include "treasury/dmBancosEntidades.h"

#include "accounting/LedgerQueries.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwQuery.h"
#include "masterdata/MasterNavigation.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

// ---- TBuscarEntidadesConceptosN43

TBuscarEntidadesConceptosN43::TBuscarEntidadesConceptosN43(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(ledger::QueryConnection(this, connection));
    m_query->SQL() << QStringLiteral("SELECT COUNT(*) FROM BancosEntidadesConceptosN43")
                   << QStringLiteral("WHERE Entidad = :PARAM_CODIGO");
    m_query->Prepare();
}

QString TBuscarEntidadesConceptosN43::CountText(const QString &entidad)
{
    // A row without a code yet, such as one being added, shows a blank instead of "0 Conceptos",
    // and no query is run.
    if (entidad.isEmpty())
        return QString();
    m_query->ParamByName(QStringLiteral("PARAM_CODIGO"))->setValue(entidad);
    ledger::OpenOrRequery(*m_query);
    const qint64 count = m_query->IsEmpty() ? 0 : m_query->Fields().at(0)->AsLargeInt();
    return QString::number(count) + QStringLiteral(" Conceptos");
}

// ---- TdcBancosEntidades

void TdcBancosEntidades::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Tabla Entidades Bancarias");
    params.TableName = QStringLiteral("BancosEntidades");
    params.PrimaryKeyFields = QStringLiteral("Entidad");
    params.PerCompany = false;
    AuditEnabled = false;
    Customizable = false;
}

void TdcBancosEntidades::DefineFields()
{
    AddFields({
        {.field = &Entidad, .name = "Entidad", .label = "Código Entidad", .required = true},
        {.field = &Nombre, .name = "Nombre", .label = "Nombre Entidad"},
    });
    CALLineas = AddCalcField(QStringLiteral("CALLineas"), dataset::FieldType::String, 100);
    CALLineas->setDisplayLabel(QStringLiteral("Conceptos N43"));
    CALLineas->setDisplayWidth(10);
}

void TdcBancosEntidades::DataCalcFields()
{
    // The count costs one query per calculated row, so it runs just for owners that switch
    // CountConcepts on before the rows are calculated.
    if (!CountConcepts) {
        CALLineas->setAsString(QString());
        return;
    }
    // Built here because a connection is needed; it then keeps the one it was given. As a child of
    // the component it is deleted with it.
    if (!m_counter)
        m_counter = new TBuscarEntidadesConceptosN43(this, Connection());
    CALLineas->setAsString(m_counter->CountText(Entidad->AsString()));
}

bool TdcBancosEntidades::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

// ---- TdcBancosEntidadesConceptosN43

void TdcBancosEntidadesConceptosN43::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Tabla Conceptos N43 - Entidades Bancarias");
    params.TableName = QStringLiteral("BancosEntidadesConceptosN43");
    params.PrimaryKeyFields = QStringLiteral("Entidad;Codigo");
    params.PerCompany = false;
    AuditEnabled = false;
    Customizable = false;
}

void TdcBancosEntidadesConceptosN43::DefineFields()
{
    AddFields({
        {.field = &Entidad, .name = "Entidad", .label = "Entidad", .required = true, .edit = TfwEditRestriction::Never},
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción Concepto"},
    });
}

QString TdcBancosEntidadesConceptosN43::DescriptionOf(const QString &entidad, const QString &codigo)
{
    // The values must follow the order of PrimaryKeyFields, Entidad and then Codigo. A hit moves
    // this component to the row found.
    if (!SelectByPK(QVariantList {entidad, codigo}))
        return QString();
    return Descripcion->AsString();
}

} // namespace talvo
