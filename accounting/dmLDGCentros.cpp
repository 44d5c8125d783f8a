/*
 * Defines the data components for analytic cost centres, the allocation of indirect centres, fixed
 * assets and account budgets, plus two lookups over them. The components declare their table and
 * columns, then add defaults, checks and calculated fields through the framework hooks they
 * override. For an indirect centre, the calculated CALReparto runs two prepared queries, one
 * summing percentages and one measuring how many active direct centres are covered, and turns the
 * results into a short status text. The hand-written SQL filters by company itself, so the company
 * parameter has to be set before a query is opened.
 */
#include "accounting/dmLDGCentros.h"

#include "accounting/LedgerFieldHelpers.h"
#include "accounting/LedgerQueries.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFieldTable.h"
#include "masterdata/CommercialFields.h"
#include "masterdata/MasterNavigation.h"
#include "masterdata/dmProductosUnidades.h"
#include "shell/core/dmUsuarios.h"

namespace talvo {

using namespace ledger;

namespace {

// The rows of an indirect centre, or the active direct centres, counted.
qint64 countOf(TfwQuery &query)
{
    // Opening again on each call makes the count follow the parameters just set by the caller. The
    // count is column 0 of the single row that Count(*) returns.
    OpenOrRequery(query);
    return query.IsEmpty() ? 0 : query.Fields().at(0)->AsLargeInt();
}

} // namespace

// ---- TdcLDGCentros

void TdcLDGCentros::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Centros Analitica");
    params.TableName = QStringLiteral("LDGCentros");
    // The key names Codigo alone although the table also has an Empresa column; SQL written by
    // hand against this table has to match Empresa too, as the queries further down do.
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcLDGCentros::DefineFields()
{
    // The position of a text in items is the stored value: Tipo 0 is Directo and 1 Indirecto,
    // Estatus 0 is Activo and 1 Baja. The allocation queries compare with these numbers (Tipo = 0,
    // Estatus = 0), so reordering the texts would change the meaning of stored rows.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true, .window = "TkvLDG582"},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 30},
        {.field = &Tipo,
            .name = "Tipo",
            .label = "Tipo",
            .required = true,
            .items = {"Directo", "Indirecto"},
            .left = true},
        {.field = &Formula,
            .name = "Formula",
            .label = "Reparto según Saldo Cuenta",
            .width = 12,
            .emptyIsNull = true,
            .window = "TkvLDG512D"},
        {.field = &Estatus,
            .name = "Estatus",
            .label = "Estatus",
            .width = 12,
            .items = {"Activo", "Baja"},
            .left = true},
    });
    SetFieldRange(Estatus, 0, 1);
    // Calculated, not a column of LDGCentros: DataCalcFields supplies the text.
    CALReparto = AddCalcField(QStringLiteral("CALReparto"), dataset::FieldType::String, 100);
    CALReparto->setDisplayLabel(QStringLiteral("Reparto..."));
    CALReparto->setDisplayWidth(10);
    CALReparto->setAlignment(dataset::Alignment::Center);
}

bool TdcLDGCentros::HasVariableAllocation() const
{
    // A formula made of blanks counts as none, so such a centre is treated as having fixed
    // percentages.
    return !Formula->AsString().trimmed().isEmpty();
}

void TdcLDGCentros::Validate()
{
    // A direct centre receives costs and is not spread, so an account formula on it is refused;
    // the error is tied to Formula and passes Codigo along. An indirect centre may leave the
    // formula empty, which means fixed percentages.
    if (Tipo->AsInteger() == 0 && HasVariableAllocation())
        RaiseFieldError(
            Formula, QStringLiteral("Este campo solo debe rellenarse sí el centro es de tipo Indirecto"), Codigo);
}

void TdcLDGCentros::DataCalcFields()
{
    // The dash remains for direct centres, and for all centres while CalcRepartoOn is off, so no
    // allocation query runs in those cases.
    QString text = QStringLiteral(" - ");
    // A centre still being inserted gets a prompt instead of a check, because its allocation rows
    // hang from a code that has not been posted yet.
    if (CalcRepartoOn && Tipo->AsInteger() == 1)
        text = m_inserting ? QStringLiteral(" Pulse para Reparto!") : allocationText();
    CALReparto->setAsString(text);
}

void TdcLDGCentros::DataBeforeInsert()
{
    // Set here and cleared after post or cancel, the two ways an insert ends. If one of the resets
    // were dropped, indirect centres would go on showing the prompt instead of their real status.
    m_inserting = true;
}

void TdcLDGCentros::DataAfterPost()
{
    m_inserting = false;
}

void TdcLDGCentros::DataAfterCancel()
{
    m_inserting = false;
}

// Works out the status of one indirect centre. A centre with a formula needs a row for each active
// direct centre and its percentages are not looked at; one without a formula needs that and also
// percentages that add up to 100.
QString TdcLDGCentros::allocationText()
{
    // Both helpers are created together on the first use, so testing one pointer covers the two.
    // They are children of this component and are destroyed with it.
    if (!m_fixed) {
        m_fixed = new TLDGCentrosBuscarTotalRepartoFijo(this, Connection(), Company());
        m_variable = new TLDGCentrosBuscarTotalRepartoVariable(this, Connection(), Company());
    }
    const QString centre = Codigo->AsString();
    const Currency hundred = Currency::fromInt(100);
    // The comparison is exact. With 4 active direct centres and rows of 40, 30 and 30 on three of
    // them, the fixed total is 100 but the coverage is 75, so the result is incorrect until the
    // fourth has a row, even one of 0.
    const bool complete = HasVariableAllocation()
        ? m_variable->Execute(centre) == hundred
        : m_fixed->Execute(centre) == hundred && m_variable->Execute(centre) == hundred;
    return complete ? QStringLiteral(" Ok ") : QStringLiteral(" ¡Incorrecto! ");
}

// ---- TdcLDGCentrosIndirectosReparto

void TdcLDGCentrosIndirectosReparto::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Centros Indirectos Reparto");
    params.TableName = QStringLiteral("LDGCentrosIndirectosReparto");
    // One row per pair of centres within a company. The coverage query relies on this: it counts
    // rows, and a repeated pair would count the same direct centre twice.
    params.PrimaryKeyFields = QStringLiteral("CentroIndirecto;CentroDirecto");
}

void TdcLDGCentrosIndirectosReparto::DefineFields()
{
    // PorcentajeReparto is not required: for a centre spread by an account balance, the existence
    // of the row is what the completeness check looks at.
    AddFields({
        {.field = &CentroIndirecto, .name = "CentroIndirecto", .label = "Centro Indirecto", .required = true},
        {.field = &CentroDirecto, .name = "CentroDirecto", .label = "Centro Directo", .required = true},
        {.field = &PorcentajeReparto, .name = "PorcentajeReparto", .label = "% Reparto"},
    });
}

// ---- allocation totals

TLDGCentrosBuscarTotalRepartoFijo::TLDGCentrosBuscarTotalRepartoFijo(
    QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_company(company)
{
    // The query is a child of this object, so Qt deletes it together with its owner. It is
    // prepared once here and then run again with new parameters by Execute.
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(QueryConnection(this, connection));
    m_query->SQL() << QStringLiteral("SELECT Sum(PorcentajeReparto)") << QStringLiteral("FROM")
                   << QStringLiteral("    LDGCentrosIndirectosReparto") << QStringLiteral("WHERE")
                   << QStringLiteral("    Empresa = :PARAM_EMPRESA AND CentroIndirecto = :PARAM_CODIGO");
    m_query->Prepare();
}

Currency TLDGCentrosBuscarTotalRepartoFijo::Execute(const QString &centroIndirecto)
{
    // An empty code has no allocation, so the answer is zero without a trip to the database.
    if (centroIndirecto.isEmpty())
        return Currency();
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    m_query->ParamByName(QStringLiteral("PARAM_CODIGO"))->setValue(centroIndirecto);
    OpenOrRequery(*m_query);
    // Sum without GROUP BY yields one row even when nothing matches, with NULL as its value. The
    // empty test covers a result without any row, where there would be no field to read.
    const dataset::Field *sum = m_query->IsEmpty() ? nullptr : m_query->Fields().at(0);
    return !sum ? Currency() : sum->AsCurrency();
}

TLDGCentrosBuscarTotalRepartoVariable::TLDGCentrosBuscarTotalRepartoVariable(
    QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_company(company)
{
    // Both queries share one connection, resolved once from the one handed in.
    TfwConnection *conn = QueryConnection(this, connection);
    m_rows = new TfwQuery(this);
    m_rows->SetDBConnection(conn);
    // Only rows onto active direct centres count: a row left on a dropped
    // centre would otherwise stand in for an active one that has none.
    m_rows->SQL() << QStringLiteral("SELECT Count(*)") << QStringLiteral("FROM")
                  << QStringLiteral("    LDGCentrosIndirectosReparto R")
                  << QStringLiteral(
                         "    INNER JOIN LDGCentros C ON C.Empresa = R.Empresa AND C.Codigo = R.CentroDirecto")
                  << QStringLiteral("WHERE")
                  << QStringLiteral(
                         "    R.Empresa = :PARAM_EMPRESA AND R.CentroIndirecto = :PARAM_CODIGO AND C.Tipo = 0 "
                         "AND C.Estatus = 0");
    m_rows->Prepare();
    // The conditions on Tipo and Estatus must stay the same as those on the joined centre in
    // m_rows. The two counts are divided by one another, and 100 means full coverage only if both
    // speak of the same set of centres.
    m_directs = new TfwQuery(this);
    m_directs->SetDBConnection(conn);
    m_directs->SQL() << QStringLiteral("SELECT Count(*)") << QStringLiteral("FROM") << QStringLiteral("    LDGCentros")
                     << QStringLiteral("WHERE")
                     << QStringLiteral("    Empresa = :PARAM_EMPRESA AND Tipo = 0 AND Estatus = 0");
    m_directs->Prepare();
}

Currency TLDGCentrosBuscarTotalRepartoVariable::Execute(const QString &centroIndirecto)
{
    if (centroIndirecto.isEmpty())
        return Currency();
    m_directs->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    // The number of direct centres does not depend on the indirect one, so it is read first; with
    // none there is nothing to cover, and returning here also keeps the division below from having
    // a zero divisor.
    const qint64 directs = countOf(*m_directs);
    if (directs == 0)
        return Currency();
    m_rows->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    m_rows->ParamByName(QStringLiteral("PARAM_CODIGO"))->setValue(centroIndirecto);
    // Multiplying by 100 before dividing keeps the precision: 3 rows over 4 active direct centres
    // give 300 / 4 = 75, and 4 rows give 400 / 4 = 100.
    return (Currency::fromInt(countOf(*m_rows)) * 100).divRoundEven(directs);
}

// ---- TdcLDGInmovilizado

void TdcLDGInmovilizado::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Inmovilizado");
    params.TableName = QStringLiteral("LDGInmovilizado");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    // Created when started; the first post copies the creation into the
    // change pair, so an asset never changed shows its creation as its last update.
    params.Stamp = {.At = QStringLiteral("Actualizado"),
        .By = QStringLiteral("ActualizadoPor"),
        .CreatedAt = QStringLiteral("FechaCreado"),
        .CreatedBy = QStringLiteral("CreadoPor"),
        .CreatedWhenStarted = true};
}

void TdcLDGInmovilizado::DefineFields()
{
    // One list of texts serves the stored Estado and the calculated CALEstado, so 0 reads Activo
    // and 1 Cancelado in both.
    const QStringList states {QStringLiteral("Activo"), QStringLiteral("Cancelado")};
    constexpr auto never = TfwEditRestriction::Never;
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true},
        {.field = &Nombre, .name = "Nombre", .label = "Nombre", .width = 30, .required = true},
        {.field = &Estado, .name = "Estado", .label = "Estado", .items = states, .hidden = true},
        {.field = &Categoria,
            .name = "Categoria",
            .label = "Categoria",
            .list = &TluLDGInmovilizadoCategorias::staticMetaObject},
        {.field = &FechaCompra, .name = "FechaCompra", .label = "Fecha Compra", .required = true},
        {.field = &ValorCompra,
            .name = "ValorCompra",
            .label = "Valor Compra",
            .required = true,
            .format = AmountFormat()},
        {.field = &ValorPendiente,
            .name = "ValorPendiente",
            .label = "Valor Pendiente",
            .edit = never,
            .format = AmountFormat()},
        {.field = &FechaAjuste, .name = "FechaAjuste", .label = "Fecha Ajuste"},
        {.field = &ValorAjuste, .name = "ValorAjuste", .label = "Valor Ajuste", .format = AmountFormat()},
        {.field = &Anyos, .name = "Anyos", .label = "Años", .required = true},
        {.field = &Metodo,
            .name = "Metodo",
            .label = "Método",
            .required = true,
            .items = {"Lineal", "% Valor Pdte.", "% Valor Inicial", "Creciente", "Decreciente", "No Amortizar"}},
        {.field = &MetodoImporte,
            .name = "MetodoImporte",
            .label = "Método Cuota / %",
            .required = true,
            .format = AmountFormat()},
        {.field = &Periodicidad,
            .name = "Periodicidad",
            .label = "Periodicidad",
            .required = true,
            .items = {"Mensual", "Trimestral", "Anual"}},
        {.field = &CuentaInmovilizado,
            .name = "CuentaInmovilizado",
            .label = "Cuenta Inmovilizado",
            .width = 10,
            .required = true,
            .code = true,
            .window = "TkvLDG512C"},
        {.field = &CentroInmovilizado,
            .name = "CentroInmovilizado",
            .label = "Centro Inmovilizado",
            .emptyIsNull = true,
            .window = "TkvLDG582",
            .hidden = true},
        {.field = &CuentaAcumulado,
            .name = "CuentaAcumulado",
            .label = "Cuenta Amortización",
            .width = 10,
            .required = true,
            .code = true,
            .window = "TkvLDG512C"},
        {.field = &CentroAcumulado,
            .name = "CentroAcumulado",
            .label = "Centro Amortización",
            .emptyIsNull = true,
            .window = "TkvLDG582",
            .hidden = true},
        {.field = &CuentaDotacion,
            .name = "CuentaDotacion",
            .label = "Cuenta Dotación",
            .width = 10,
            .required = true,
            .code = true,
            .window = "TkvLDG512C"},
        {.field = &Centro, .name = "Centro", .label = "Centro", .emptyIsNull = true, .window = "TkvLDG582"},
        {.field = &UltimoApunteAmort, .name = "UltimoApunteAmort", .label = "Último Apunte Amort.", .hidden = true},
        {.field = &UltimaFechaAmort, .name = "UltimaFechaAmort", .label = "Última Fecha Amort."},
        {.field = &AsientoEjercicio, .name = "AsientoEjercicio", .label = "Asiento Ejercicio"},
        {.field = &AsientoNumero, .name = "AsientoNumero", .label = "Asiento Número"},
        {.field = &NumeroSerie, .name = "NumeroSerie", .label = "Número Série"},
        {.field = &Ubicacion, .name = "Ubicacion", .label = "Ubicación"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 30, .emptyIsNull = true},
        {.field = &CreadoPor,
            .name = "CreadoPor",
            .label = "Creado Por",
            .list = &TluUsuarios::staticMetaObject,
            .edit = never},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creado", .edit = never},
        {.field = &Actualizado, .name = "Actualizado", .label = "Fecha Modificado", .edit = never},
        {.field = &ActualizadoPor,
            .name = "ActualizadoPor",
            .label = "Modificado Por",
            .list = &TluUsuarios::staticMetaObject,
            .edit = never},
    });
    // This has to follow AddFields: the braces copy the pointers, which are null until AddFields
    // has filled the members.
    for (TfwDateTimeField *f : {FechaCompra, FechaAjuste})
        f->GetAnnex()->DateOnly = true;
    SetFieldRange(Anyos, 1, 100);
    Comentario->GetAnnex()->TextEditorButton = true;
    const commercial::FreeColumns free = commercial::freeColumns(*this);
    LibreTexto1 = free.LibreTexto1;
    LibreTexto2 = free.LibreTexto2;
    LibreFecha1 = free.LibreFecha1;
    LibreEntero1 = free.LibreEntero1;
    LibreNumerico1 = free.LibreNumerico1;
    // Built by hand as a small integer field so that it can carry the enum texts. Name and kind
    // are set before the field is attached to the data set, and the member is assigned last.
    auto *calcState = new TfwSmallintField(FieldOwner());
    calcState->setFieldName(QStringLiteral("CALEstado"));
    calcState->setKind(dataset::FieldKind::Calculated);
    calcState->setDisplayLabel(QStringLiteral("Estado"));
    calcState->SetEnumText(MakeEnumText(states));
    calcState->setVisible(false);
    calcState->setDataSet(DataSet());
    CALEstado = calcState;
}

void TdcLDGInmovilizado::DataNewRecord()
{
    // The base class runs first, so the defaults below are the ones that remain.
    TfwDataComponent::DataNewRecord();
    Estado->setAsInteger(0);
    // Position 2 in the Metodo list, "% Valor Inicial"; Periodicidad 0 is "Mensual".
    Metodo->setAsInteger(2);
    Periodicidad->setAsInteger(0);
    Anyos->setAsInteger(4);
    // Zero is below the minimum of 1 that Validate demands, so a new asset cannot pass the check
    // until somebody enters an amount or percentage.
    MetodoImporte->setAsCurrency(Currency());
}

void TdcLDGInmovilizado::Validate()
{
    const Currency value = MetodoImporte->AsCurrency();
    // The minimum applies whatever the method, including "No Amortizar": 0.50 is refused and 1 is
    // accepted.
    if (value < Currency::fromInt(1))
        RaiseError(MinimumValueMessage(MetodoImporte->DisplayLabel(), 1));
    const int method = Metodo->AsInteger();
    // Methods 1 and 2 are the two percentage ones, where MetodoImporte cannot exceed 100. For the
    // others the upper limit does not apply: 150 passes with method 0 and is refused with method
    // 1.
    if ((method == 1 || method == 2) && value > Currency::fromInt(100))
        RaiseError(MaximumValueMessage(MetodoImporte->DisplayLabel(), 100));
}

// Derives the state from the amounts and not from the stored Estado. An asset bought for 1000 with
// 250 pending gives 0; with a pending value of zero or null it gives 1; without a purchase value
// it gives 0, since nothing has been written down.
void TdcLDGInmovilizado::DataCalcFields()
{
    const bool purchased = !ValorCompra->IsNull() && ValorCompra->AsCurrency().raw() != 0;
    const bool pending = !ValorPendiente->IsNull() && ValorPendiente->AsCurrency().raw() != 0;
    CALEstado->setAsInteger(purchased && !pending ? 1 : 0);
}

bool TdcLDGInmovilizado::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

// ---- TdcLDGCuentasPresupuesto

void TdcLDGCuentasPresupuesto::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("LDGCuentasPresupuesto");
    params.TableName = QStringLiteral("LDGCuentasPresupuesto");
    // A budget row belongs to one year, account, centre and month, so a yearly figure is spread
    // over several rows.
    params.PrimaryKeyFields = QStringLiteral("Ejercicio;Cuenta;Centro;Mes");
}

void TdcLDGCuentasPresupuesto::DefineFields()
{
    AddFields({
        {.field = &Ejercicio, .name = "Ejercicio", .label = "Ejercicio"},
        {.field = &Cuenta, .name = "Cuenta", .label = "Cuenta"},
        {.field = &Centro, .name = "Centro", .label = "Centro"},
        {.field = &Mes, .name = "Mes", .label = "Mes"},
        {.field = &Debe, .name = "Debe", .label = "Debe"},
        {.field = &Haber, .name = "Haber", .label = "Haber"},
    });
}

// ---- lookups

TluLDGCentrosDirectos::TluLDGCentrosDirectos(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luLDGCentros",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvLDG581",
            .order = "Codigo",
            .filter = {.field = "Tipo", .value = 0}})
{
}

TluLDGInmovilizadoCategorias::TluLDGInmovilizadoCategorias(QObject *owner)
    : TfwLookUpList(owner)
{
}

// Builds the query on the first call and reuses it afterwards. It must run before OpenList, which
// uses m_query without testing it.
void TluLDGInmovilizadoCategorias::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_query) {
        m_query = new TfwQuery(this);
        m_query->SetDBConnection(ReadConnection());
        m_query->SQL() << QStringLiteral("SELECT DISTINCT Categoria") << QStringLiteral("FROM")
                       << QStringLiteral("    LDGInmovilizado") << QStringLiteral("WHERE")
                       << QStringLiteral("    Empresa = :PARAM_EMPRESA") << QStringLiteral("ORDER BY Categoria");
        m_query->Prepare();
    }
    SetListDataSet(m_query);
    // Key and list are the same column: the asset stores the category text itself, not a code that
    // points to another table.
    SetKeyField(QStringLiteral("Categoria"));
    SetListField(QStringLiteral("Categoria"));
}

bool TluLDGInmovilizadoCategorias::OpenList()
{
    // The company is set on each opening, not when the query is built, so the list follows a
    // change of company. The result is false when no asset of that company exists.
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(Company());
    OpenOrRequery(*m_query);
    return !m_query->IsEmpty();
}

} // namespace talvo
