#include "masterdata/dmProductosConjuntos.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/ProductFieldFlags.h"
#include "masterdata/dmAuxiliares.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

// Runs `q` again with its parameters set: requeried when open, reopened when
// the server refuses the requery.
void rerunKitQuery(TfwQuery *q)
{
    if (q->Active()) {
        try {
            q->Requery();
        } catch (...) {
            q->Close();
            q->Open();
        }
    } else {
        q->Open();
    }
}

QString kitAttributeTitle(int n)
{
    const QString title = kvRegistroEmpresaActiva().ProAtributoTitulo[n];
    return title.isEmpty() ? QStringLiteral("Atributo %1").arg(n) : title;
}

} // namespace

bool IsKitVATType(const QString &tipoIVA)
{
    return tipoIVA.compare(QLatin1String(KitVATTypeCode), Qt::CaseInsensitive) == 0;
}

TkvGetDatosConjunto::TkvGetDatosConjunto(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    if (!connection) {
        m_ownConnection = new TfwConnection(this);
        m_ownConnection->SetMode(1);
        connection = m_ownConnection;
    }
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(connection);
    m_query->SQL() << QStringLiteral(
        "SELECT Nombre, Atributo1, Atributo2, Atributo3, Atributo4, CosteNeto, UltimoCoste, TVTarifaVenta, TipoIVA, "
        "PesoBruto, PesoNeto, Volumen")
                   << QStringLiteral("   , DimVariantes") << QStringLiteral("FROM") << QStringLiteral("    Productos")
                   << QStringLiteral("WHERE") << QStringLiteral("    (")
                   << QStringLiteral("\t    Empresa = :PARAM_EMPRESA AND")
                   << QStringLiteral("     \tCodigo = :PARAM_PRODUCTO") << QStringLiteral("    )");
    m_query->Prepare();
}

TkvGetDatosConjunto::~TkvGetDatosConjunto() = default;

void TkvGetDatosConjunto::clear()
{
    Nombre.clear();
    DimVariantes = 0;
    Atributo1.clear();
    Atributo2.clear();
    Atributo3.clear();
    Atributo4.clear();
    UltimoCoste = Currency();
    CosteNeto = Currency();
    TVTarifaVenta = Currency();
    TipoIVA.clear();
    PesoNeto = 0;
    PesoBruto = 0;
    Volumen = 0;
}

bool TkvGetDatosConjunto::Execute(const QString &codigo)
{
    clear();
    if (codigo.trimmed().isEmpty())
        return false;
    if (m_ownConnection && !m_ownConnection->Connected())
        m_ownConnection->Open();
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(int(CurrentCompany));
    m_query->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(codigo);
    rerunKitQuery(m_query);
    if (m_query->IsEmpty())
        return false;
    const auto text = [this](const char *name) { return m_query->FieldByName(QLatin1String(name))->AsString(); };
    const auto money = [this](const char *name) { return m_query->FieldByName(QLatin1String(name))->AsCurrency(); };
    const auto real = [this](const char *name) { return m_query->FieldByName(QLatin1String(name))->AsFloat(); };
    Nombre = text("Nombre");
    DimVariantes = m_query->FieldByName(QStringLiteral("DimVariantes"))->AsInteger();
    if (DimVariantes == 0) {
        Atributo1 = text("Atributo1");
        Atributo2 = text("Atributo2");
        Atributo3 = text("Atributo3");
        Atributo4 = text("Atributo4");
    }
    UltimoCoste = money("UltimoCoste");
    CosteNeto = money("CosteNeto");
    TVTarifaVenta = money("TVTarifaVenta");
    TipoIVA = text("TipoIVA");
    PesoNeto = real("PesoNeto");
    PesoBruto = real("PesoBruto");
    Volumen = real("Volumen");
    return true;
}

void TdcProductosConjuntos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Conjuntos");
    params.TableName = QStringLiteral("ProductosConjuntos");
    params.PrimaryKeyFields = QStringLiteral("Conjunto;Linea");
    AuditFields = QStringLiteral("Elemento");
}

void TdcProductosConjuntos::DefineFields()
{
    using namespace productfields;
    Conjunto = AddStringField(QStringLiteral("Conjunto"));
    Conjunto->setDisplayLabel(QStringLiteral("Conjunto"));
    Conjunto->setDisplayWidth(10);
    Code(Conjunto);
    Upper(Conjunto);
    Window(Conjunto, "TkvPR110");
    Linea = AddIntegerField(QStringLiteral("Linea"));
    Linea->setDisplayLabel(QStringLiteral("Linea"));
    Elemento = AddStringField(QStringLiteral("Elemento"));
    Elemento->setDisplayLabel(QStringLiteral("Componente"));
    Elemento->setDisplayWidth(10);
    Code(Elemento, true);
    Upper(Elemento);
    Window(Elemento, "TkvPR010");
    AccesoRestringido = AddSmallintField(QStringLiteral("AccesoRestringido"));
    Boolean(AccesoRestringido, QStringLiteral("Acceso Restringido"));
    Imprimir = AddSmallintField(QStringLiteral("Imprimir"));
    Boolean(Imprimir, QStringLiteral("Imprimir"));
    Explosionar = AddSmallintField(QStringLiteral("Explosionar"));
    Boolean(Explosionar, QStringLiteral("Explosionar"));
    CALNombreProducto = Calculated(AddStringField(QStringLiteral("CALNombreProducto")), QStringLiteral("Nombre"), 250);
    TfwStringField **attributes[] = {&CALAtributo1, &CALAtributo2, &CALAtributo3, &CALAtributo4};
    for (int n = 1; n <= 4; ++n)
        *attributes[n - 1]
            = Calculated(AddStringField(QStringLiteral("CALAtributo%1").arg(n)), kitAttributeTitle(n), 12);
    UnidadMedida = AddStringField(QStringLiteral("UnidadMedida"));
    UnidadMedida->setDisplayLabel(QStringLiteral("UnidadMedida"));
    Code(UnidadMedida, true);
    Lookup(UnidadMedida, "TluUnidadesMedida");
    Cantidad = AddFloatField(QStringLiteral("Cantidad"));
    Cantidad->setDisplayLabel(QStringLiteral("Cantidad"));
    MinutosParaProceso = AddFloatField(QStringLiteral("MinutosParaProceso"));
    MinutosParaProceso->setDisplayLabel(QStringLiteral("Minutos Proceso"));
    MinutosParaProceso->setDisplayFormat(QStringLiteral("#,##0;; "));
    NoIncluirEnCoste = AddSmallintField(QStringLiteral("NoIncluirEnCoste"));
    Boolean(NoIncluirEnCoste, QStringLiteral("No Incluir en Coste"));
    NoIncluirEnCoste->setVisible(false);
    CALCosteNeto = Calculated(AddBCDField(QStringLiteral("CALCosteNeto")), QStringLiteral("Coste Neto"));
    CALUltimoCoste = Calculated(AddBCDField(QStringLiteral("CALUltimoCoste")), QStringLiteral("Último Coste"));
    CALTarifaVenta = Calculated(AddBCDField(QStringLiteral("CALTarifaVenta")), QStringLiteral("Tarifa Venta"));
    CALImporteCosteNeto
        = Calculated(AddFloatField(QStringLiteral("CALImporteCosteNeto")), QStringLiteral("Importe a Coste Neto"));
    CALImporteCosteUltimo
        = Calculated(AddFloatField(QStringLiteral("CALImporteCosteUltimo")), QStringLiteral("Importe a Último Coste"));
    CALTipoIVA = Calculated(AddStringField(QStringLiteral("CALTipoIVA")), QStringLiteral("Tipo IVA"), 12);
    Lookup(CALTipoIVA, "TluTiposIVA");
}

void TdcProductosConjuntos::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Cantidad->setAsFloat(0);
    Imprimir->setAsInteger(1);
    Explosionar->setAsInteger(0);
    AccesoRestringido->setAsInteger(0);
}

void TdcProductosConjuntos::Validate()
{
    if (!Elemento->AsString().isEmpty() && Cantidad->AsFloat() == 0)
        RaiseFieldError(Cantidad, QStringLiteral("No puede ser 0"), Conjunto);
    if (Conjunto->AsString() == Elemento->AsString())
        RaiseError(QStringLiteral("Un Conjunto no puede ser elemento de si mismo. El Código Elemento es igual al "
                                  "Código del Conjunto"));
}

void TdcProductosConjuntos::DataCalcFields()
{
    if (!CalcComponentData)
        return;
    if (!m_datos)
        m_datos = new TkvGetDatosConjunto(this, Connection());
    m_datos->Execute(Elemento->AsString());
    CALNombreProducto->setAsString(m_datos->Nombre);
    CALAtributo1->setAsString(m_datos->Atributo1);
    CALAtributo2->setAsString(m_datos->Atributo2);
    CALAtributo3->setAsString(m_datos->Atributo3);
    CALAtributo4->setAsString(m_datos->Atributo4);
    CALCosteNeto->setAsCurrency(m_datos->CosteNeto);
    CALTarifaVenta->setAsCurrency(m_datos->TVTarifaVenta);
    CALTipoIVA->setAsString(m_datos->TipoIVA);
    CALUltimoCoste->setAsCurrency(m_datos->UltimoCoste.raw() == 0 ? m_datos->CosteNeto : m_datos->UltimoCoste);
    const double quantity = Cantidad->AsFloat();
    CALImporteCosteNeto->setAsFloat(quantity * CALCosteNeto->AsCurrency().toDouble());
    CALImporteCosteUltimo->setAsFloat(quantity * CALUltimoCoste->AsCurrency().toDouble());
}

Currency TBaseIVA::VATAmount() const
{
    const long double amount = Share * static_cast<long double>(VATPercent.toDouble()) / 100.0L;
    return RoundCurrency(Decimals, Currency::fromDouble(static_cast<double>(amount)));
}

TBasesIVA::TBasesIVA(int decimals)
    : m_decimals(decimals)
{
}

TBaseIVA *TBasesIVA::Find(const QString &code)
{
    for (TBaseIVA &base : m_items) {
        if (base.Code.compare(code, Qt::CaseInsensitive) == 0)
            return &base;
    }
    return nullptr;
}

void TBasesIVA::AddCost(const QString &code, Currency amount)
{
    TBaseIVA *base = Find(code);
    if (!base) {
        m_items.emplace_back(code);
        base = &m_items.back();
        base->Decimals = m_decimals;
    }
    base->Cost += amount;
}

void TBasesIVA::Distribute(const std::function<Currency(const QString &code)> &percentOf, Currency amount)
{
    Currency total;
    for (TBaseIVA &base : m_items) {
        base.Share = 0;
        base.VATPercent = Currency();
        total += base.Cost;
    }
    if (total.raw() == 0)
        return;
    // Raw values share the scale, so their ratio is the costs' ratio.
    const long double totalRaw = static_cast<long double>(total.raw());
    const long double amountUnits = static_cast<long double>(amount.raw()) / 10000.0L;
    for (TBaseIVA &base : m_items) {
        base.Share = static_cast<long double>(base.Cost.raw()) * 100.0L / totalRaw * amountUnits / 100.0L;
        base.VATPercent = percentOf(base.Code);
    }
}

void TBasesIVA::Distribute(TdcTiposIVA *tiposIVA, Currency amount)
{
    Distribute(
        [tiposIVA](const QString &code) {
            if (!tiposIVA->SelectByPK(code))
                return Currency();
            return tiposIVA->DataSet()->FieldByName(QStringLiteral("IVA"))->AsCurrency();
        },
        amount);
}

Currency TBasesIVA::TotalVAT() const
{
    Currency total;
    for (const TBaseIVA &base : m_items)
        total += base.VATAmount();
    return total;
}

Currency TBasesIVA::TotalWithVAT() const
{
    Currency total;
    for (const TBaseIVA &base : m_items)
        total += Currency::fromDouble(static_cast<double>(base.Share));
    return total + TotalVAT();
}

TCalculadoraIVALotes::TCalculadoraIVALotes(QObject *owner)
    : QObject(owner)
    , m_bases(kvRegistroEmpresaActiva().Decimales)
{
    // The components read the table's design when made, so connect first.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_conjuntos = TfwDataComponent::Create<TdcProductosConjuntos>(this, QString(), m_connection);
    m_tiposIVA = TfwDataComponent::Create<TdcTiposIVA>(this, QString(), m_connection);
}

TCalculadoraIVALotes::~TCalculadoraIVALotes() = default;

void TCalculadoraIVALotes::Calculate(const QString &conjunto, Currency importe)
{
    m_conjuntos->CalcComponentData = true;
    m_conjuntos->SelectWhereCurrentCompany(
        QStringLiteral("Conjunto"), 0, QStringLiteral("Linea"), conjunto, QStringLiteral("="));
    m_bases.Clear();
    for (m_conjuntos->First(); !m_conjuntos->Eof(); m_conjuntos->Next()) {
        const double cost = m_conjuntos->CALImporteCosteNeto->AsFloat();
        m_bases.AddCost(m_conjuntos->CALTipoIVA->AsString(), Currency::fromDouble(cost));
    }
    m_bases.Distribute(m_tiposIVA, importe);
}

} // namespace talvo
