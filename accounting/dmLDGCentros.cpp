#include "accounting/dmLDGCentros.h"

#include "accounting/LedgerFieldHelpers.h"
#include "accounting/LedgerQueries.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "masterdata/MasterNavigation.h"
#include "masterdata/dmProductosUnidades.h"

namespace talvo {

using namespace ledger;

namespace {

// The rows of an indirect centre, or the active direct centres, counted.
qint64 countOf(TfwQuery &query)
{
    OpenOrRequery(query);
    return query.IsEmpty() ? 0 : query.Fields().at(0)->AsLargeInt();
}

} // namespace

// ---- TdcLDGCentros

void TdcLDGCentros::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Centros Analitica");
    params.TableName = QStringLiteral("LDGCentros");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcLDGCentros::DefineFields()
{
    Codigo = text(*this, "Codigo", QStringLiteral("Código"));
    Codigo->setRequired(true);
    Codigo->GetAnnex()->EditModule = QStringLiteral("TkvLDG582");
    Descripcion = text(*this, "Descripcion", QStringLiteral("Descripción"), 30);
    Tipo = enumeration(*this, "Tipo", QStringLiteral("Tipo"), {QStringLiteral("Directo"), QStringLiteral("Indirecto")});
    Tipo->setRequired(true);
    Formula = text(*this, "Formula", QStringLiteral("Reparto según Saldo Cuenta"), 12);
    Formula->GetAnnex()->EditModule = QStringLiteral("TkvLDG512D");
    Formula->GetAnnex()->EmptyMeansNull = true;
    Estatus = enumeration(
        *this, "Estatus", QStringLiteral("Estatus"), {QStringLiteral("Activo"), QStringLiteral("Baja")}, 12);
    SetFieldRange(Estatus, 0, 1);
    CALReparto = AddCalcField(QStringLiteral("CALReparto"), dataset::FieldType::String, 100);
    CALReparto->setDisplayLabel(QStringLiteral("Reparto..."));
    CALReparto->setDisplayWidth(10);
    CALReparto->setAlignment(dataset::Alignment::Center);
}

bool TdcLDGCentros::HasVariableAllocation() const
{
    return !Formula->AsString().trimmed().isEmpty();
}

void TdcLDGCentros::Validate()
{
    if (Tipo->AsInteger() == 0 && HasVariableAllocation())
        RaiseFieldError(
            Formula, QStringLiteral("Este campo solo debe rellenarse sí el centro es de tipo Indirecto"), Codigo);
}

void TdcLDGCentros::DataCalcFields()
{
    QString text = QStringLiteral(" - ");
    if (CalcRepartoOn && Tipo->AsInteger() == 1)
        text = m_inserting ? QStringLiteral(" Pulse para Reparto!") : allocationText();
    CALReparto->setAsString(text);
}

void TdcLDGCentros::DataBeforeInsert()
{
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

QString TdcLDGCentros::allocationText()
{
    if (!m_fixed) {
        m_fixed = new TLDGCentrosBuscarTotalRepartoFijo(this, Connection());
        m_variable = new TLDGCentrosBuscarTotalRepartoVariable(this, Connection());
    }
    const QString centre = Codigo->AsString();
    const Currency hundred = Currency::fromInt(100);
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
    params.PrimaryKeyFields = QStringLiteral("CentroIndirecto;CentroDirecto");
}

void TdcLDGCentrosIndirectosReparto::DefineFields()
{
    CentroIndirecto = text(*this, "CentroIndirecto", QStringLiteral("Centro Indirecto"));
    CentroIndirecto->setRequired(true);
    CentroDirecto = text(*this, "CentroDirecto", QStringLiteral("Centro Directo"));
    CentroDirecto->setRequired(true);
    PorcentajeReparto = amount(*this, "PorcentajeReparto", QStringLiteral("% Reparto"), QString());
}

// ---- allocation totals

TLDGCentrosBuscarTotalRepartoFijo::TLDGCentrosBuscarTotalRepartoFijo(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(QueryConnection(this, connection));
    m_query->SQL() << QStringLiteral("SELECT Sum(PorcentajeReparto)") << QStringLiteral("FROM")
                   << QStringLiteral("    LDGCentrosIndirectosReparto") << QStringLiteral("WHERE")
                   << QStringLiteral("    Empresa = :PARAM_EMPRESA AND CentroIndirecto = :PARAM_CODIGO");
    m_query->Prepare();
}

Currency TLDGCentrosBuscarTotalRepartoFijo::Execute(const QString &centroIndirecto)
{
    if (centroIndirecto.isEmpty())
        return Currency();
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(int(CurrentCompany));
    m_query->ParamByName(QStringLiteral("PARAM_CODIGO"))->setValue(centroIndirecto);
    OpenOrRequery(*m_query);
    const dataset::Field *sum = m_query->IsEmpty() ? nullptr : m_query->Fields().at(0);
    return !sum || sum->IsNull() ? Currency() : sum->AsCurrency();
}

TLDGCentrosBuscarTotalRepartoVariable::TLDGCentrosBuscarTotalRepartoVariable(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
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
    m_directs->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(int(CurrentCompany));
    const qint64 directs = countOf(*m_directs);
    if (directs == 0)
        return Currency();
    m_rows->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(int(CurrentCompany));
    m_rows->ParamByName(QStringLiteral("PARAM_CODIGO"))->setValue(centroIndirecto);
    return (Currency::fromInt(countOf(*m_rows)) * 100).divRoundEven(directs);
}

// ---- TdcLDGInmovilizado

void TdcLDGInmovilizado::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Inmovilizado");
    params.TableName = QStringLiteral("LDGInmovilizado");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcLDGInmovilizado::DefineFields()
{
    const QStringList states {QStringLiteral("Activo"), QStringLiteral("Cancelado")};
    Codigo = integer(*this, "Codigo", QStringLiteral("Código"));
    Codigo->setRequired(true);
    Nombre = text(*this, "Nombre", QStringLiteral("Nombre"), 30);
    Nombre->setRequired(true);
    Estado = enumeration(*this, "Estado", QStringLiteral("Estado"), states);
    Estado->setVisible(false);
    Categoria = text(*this, "Categoria", QStringLiteral("Categoria"));
    Categoria->GetAnnex()->LookupListClass = &TluLDGInmovilizadoCategorias::staticMetaObject;
    FechaCompra = dateTime(*this, "FechaCompra", QStringLiteral("Fecha Compra"));
    FechaCompra->setRequired(true);
    FechaCompra->GetAnnex()->DateOnly = true;
    ValorCompra = amount(*this, "ValorCompra", QStringLiteral("Valor Compra"), AmountFormat());
    ValorCompra->setRequired(true);
    ValorPendiente = amount(*this, "ValorPendiente", QStringLiteral("Valor Pendiente"), AmountFormat());
    readOnly(ValorPendiente);
    FechaAjuste = dateTime(*this, "FechaAjuste", QStringLiteral("Fecha Ajuste"));
    FechaAjuste->GetAnnex()->DateOnly = true;
    ValorAjuste = amount(*this, "ValorAjuste", QStringLiteral("Valor Ajuste"), AmountFormat());
    Anyos = smallint(*this, "Anyos", QStringLiteral("Años"));
    Anyos->setRequired(true);
    SetFieldRange(Anyos, 1, 100);
    Metodo = enumeration(*this, "Metodo", QStringLiteral("Método"),
        {QStringLiteral("Lineal"), QStringLiteral("% Valor Pdte."), QStringLiteral("% Valor Inicial"),
            QStringLiteral("Creciente"), QStringLiteral("Decreciente"), QStringLiteral("No Amortizar")});
    Metodo->setRequired(true);
    MetodoImporte = amount(*this, "MetodoImporte", QStringLiteral("Método Cuota / %"), AmountFormat());
    MetodoImporte->setRequired(true);
    Periodicidad = enumeration(*this, "Periodicidad", QStringLiteral("Periodicidad"),
        {QStringLiteral("Mensual"), QStringLiteral("Trimestral"), QStringLiteral("Anual")});
    Periodicidad->setRequired(true);
    const auto account = [this](const char *name, const QString &label) {
        TfwStringField *f = text(*this, name, label, 10);
        code(f);
        f->GetAnnex()->EditModule = QStringLiteral("TkvLDG512C");
        f->setRequired(true);
        return f;
    };
    const auto centre = [this](const char *name, const QString &label) {
        TfwStringField *f = text(*this, name, label);
        f->GetAnnex()->EmptyMeansNull = true;
        f->GetAnnex()->EditModule = QStringLiteral("TkvLDG582");
        return f;
    };
    CuentaInmovilizado = account("CuentaInmovilizado", QStringLiteral("Cuenta Inmovilizado"));
    CentroInmovilizado = centre("CentroInmovilizado", QStringLiteral("Centro Inmovilizado"));
    CentroInmovilizado->setVisible(false);
    CuentaAcumulado = account("CuentaAcumulado", QStringLiteral("Cuenta Amortización"));
    CentroAcumulado = centre("CentroAcumulado", QStringLiteral("Centro Amortización"));
    CentroAcumulado->setVisible(false);
    CuentaDotacion = account("CuentaDotacion", QStringLiteral("Cuenta Dotación"));
    Centro = centre("Centro", QStringLiteral("Centro"));
    UltimoApunteAmort = smallint(*this, "UltimoApunteAmort", QStringLiteral("Último Apunte Amort."));
    UltimoApunteAmort->setVisible(false);
    UltimaFechaAmort = dateTime(*this, "UltimaFechaAmort", QStringLiteral("Última Fecha Amort."));
    AsientoEjercicio = smallint(*this, "AsientoEjercicio", QStringLiteral("Asiento Ejercicio"));
    AsientoNumero = integer(*this, "AsientoNumero", QStringLiteral("Asiento Número"));
    NumeroSerie = text(*this, "NumeroSerie", QStringLiteral("Número Série"));
    Ubicacion = text(*this, "Ubicacion", QStringLiteral("Ubicación"));
    Comentario = text(*this, "Comentario", QStringLiteral("Comentario"), 30);
    Comentario->GetAnnex()->EmptyMeansNull = true;
    Comentario->GetAnnex()->TextEditorButton = true;
    CreadoPor = userColumn(*this, "CreadoPor", QStringLiteral("Creado Por"));
    FechaCreado = dateTime(*this, "FechaCreado", QStringLiteral("Fecha Creado"));
    readOnly(FechaCreado);
    Actualizado = dateTime(*this, "Actualizado", QStringLiteral("Fecha Modificado"));
    readOnly(Actualizado);
    ActualizadoPor = userColumn(*this, "ActualizadoPor", QStringLiteral("Modificado Por"));
    const commercial::FreeColumns free = commercial::freeColumns(*this);
    LibreTexto1 = free.LibreTexto1;
    LibreTexto2 = free.LibreTexto2;
    LibreFecha1 = free.LibreFecha1;
    LibreEntero1 = free.LibreEntero1;
    LibreNumerico1 = free.LibreNumerico1;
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
    TfwDataComponent::DataNewRecord();
    Estado->setAsInteger(0);
    Metodo->setAsInteger(2);
    Periodicidad->setAsInteger(0);
    Anyos->setAsInteger(4);
    MetodoImporte->setAsCurrency(Currency());
    StampCreation(FechaCreado, CreadoPor);
}

void TdcLDGInmovilizado::DataBeforePost()
{
    StampUpdate(Actualizado, ActualizadoPor, FechaCreado, CreadoPor);
}

void TdcLDGInmovilizado::Validate()
{
    const Currency value = MetodoImporte->IsNull() ? Currency() : MetodoImporte->AsCurrency();
    if (value < Currency::fromInt(1))
        RaiseError(MinimumValueMessage(MetodoImporte->DisplayLabel(), 1));
    const int method = Metodo->AsInteger();
    if ((method == 1 || method == 2) && value > Currency::fromInt(100))
        RaiseError(MaximumValueMessage(MetodoImporte->DisplayLabel(), 100));
}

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
    params.PrimaryKeyFields = QStringLiteral("Ejercicio;Cuenta;Centro;Mes");
}

void TdcLDGCuentasPresupuesto::DefineFields()
{
    Ejercicio = smallint(*this, "Ejercicio", QStringLiteral("Ejercicio"));
    Cuenta = text(*this, "Cuenta", QStringLiteral("Cuenta"));
    Centro = text(*this, "Centro", QStringLiteral("Centro"));
    Mes = smallint(*this, "Mes", QStringLiteral("Mes"));
    Debe = amount(*this, "Debe", QStringLiteral("Debe"), QString());
    Haber = amount(*this, "Haber", QStringLiteral("Haber"), QString());
}

// ---- lookups

TluLDGCentrosDirectos::TluLDGCentrosDirectos(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluLDGCentrosDirectos::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_dc)
        m_dc = TfwDataComponent::Create<TdcLDGCentros>(this, QStringLiteral("luLDGCentros"), ReadConnection());
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("Codigo"));
    SetListField(QStringLiteral("Codigo;Descripcion"));
    SetEditModule(QStringLiteral("TkvLDG581"));
}

bool TluLDGCentrosDirectos::OpenList()
{
    return m_dc->SelectWhereCurrentCompany(QStringLiteral("Tipo"), 0, QStringLiteral("Codigo"), 0, QStringLiteral("="));
}

TluLDGInmovilizadoCategorias::TluLDGInmovilizadoCategorias(QObject *owner)
    : TfwLookUpList(owner)
{
}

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
    SetKeyField(QStringLiteral("Categoria"));
    SetListField(QStringLiteral("Categoria"));
}

bool TluLDGInmovilizadoCategorias::OpenList()
{
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(int(CurrentCompany));
    OpenOrRequery(*m_query);
    return !m_query->IsEmpty();
}

} // namespace talvo
