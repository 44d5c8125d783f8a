/*
 * Reads the product data behind the lines of a kit, fills the calculated columns of those lines,
 * and splits an amount over VAT types in proportion to component cost. TkvGetDatosConjunto reads
 * one product, and TdcProductosConjuntos calls it while calculating a row. TCalculadoraIVALotes
 * walks a kit's lines and adds their costs to TBasesIVA by VAT type. Costs must be in place before
 * Distribute runs, and the totals mean something only after it.
 */
#include "masterdata/dmProductosConjuntos.h"

#include "framework/data/fwFieldTable.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwUtilsNumbers.h"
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
            // The requery's exception is dropped, but an error from this second try reaches the
            // caller.
            q->Close();
            q->Open();
        }
    } else {
        q->Open();
    }
}

// Callers pass 1 to 4. The title is read while DefineFields runs, so one changed later shows only
// in components made afterwards. With no title set, n = 2 gives Atributo 2.
QString kitAttributeTitle(int n)
{
    const QString title = kvRegistroEmpresaActiva().ProAtributoTitulo[n];
    return title.isEmpty() ? QStringLiteral("Atributo %1").arg(n) : title;
}

} // namespace

// Case is ignored, but blanks around the code are not trimmed, so a padded code doesn't match.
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
    // Execute reads these columns by name, so the two lists have to be changed together.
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

// Resets everything Execute can fill. A new result needs a line here too, or a failed lookup would
// still show the previous product's value.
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

// Returns false for a blank code, without running the query, and for an unknown one; the results
// are then empty or zero.
bool TkvGetDatosConjunto::Execute(const QString &codigo)
{
    clear();
    if (codigo.trimmed().isEmpty())
        return false;
    if (m_ownConnection && !m_ownConnection->Connected())
        m_ownConnection->Open();
    // The company is read on each call, so a reader kept across a change of company follows the
    // new one.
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
    // Attributes are taken only from a product whose DimVariantes is 0; for the others they stay
    // empty, even if the row has values.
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
    // The line number completes the key, not the component, so one component can stand on several
    // lines of a kit.
    params.PrimaryKeyFields = QStringLiteral("Conjunto;Linea");
    AuditFields = QStringLiteral("Elemento");
}

void TdcProductosConjuntos::DefineFields()
{
    AddFields({
        {.field = &Conjunto,
            .name = "Conjunto",
            .label = "Conjunto",
            .width = 10,
            .code = true,
            .upper = true,
            .window = "TkvPR110"},
        {.field = &Linea, .name = "Linea", .label = "Linea"},
        {.field = &Elemento,
            .name = "Elemento",
            .label = "Componente",
            .width = 10,
            .code = true,
            .emptyIsNull = true,
            .upper = true,
            .window = "TkvPR010"},
        {.field = &AccesoRestringido, .name = "AccesoRestringido", .label = "Acceso Restringido", .boolean = true},
        {.field = &Imprimir, .name = "Imprimir", .label = "Imprimir", .boolean = true},
        {.field = &Explosionar, .name = "Explosionar", .label = "Explosionar", .boolean = true},
        {.field = &CALNombreProducto, .name = "CALNombreProducto", .label = "Nombre", .size = 250, .calculated = true},
        {.field = &CALAtributo1, .name = "CALAtributo1", .label = kitAttributeTitle(1), .size = 12, .calculated = true},
        {.field = &CALAtributo2, .name = "CALAtributo2", .label = kitAttributeTitle(2), .size = 12, .calculated = true},
        {.field = &CALAtributo3, .name = "CALAtributo3", .label = kitAttributeTitle(3), .size = 12, .calculated = true},
        {.field = &CALAtributo4, .name = "CALAtributo4", .label = kitAttributeTitle(4), .size = 12, .calculated = true},
        {.field = &UnidadMedida,
            .name = "UnidadMedida",
            .label = "UnidadMedida",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluUnidadesMedida"},
        {.field = &Cantidad, .name = "Cantidad", .label = "Cantidad"},
        {.field = &MinutosParaProceso, .name = "MinutosParaProceso", .label = "Minutos Proceso", .format = "#,##0;; "},
        {.field = &NoIncluirEnCoste,
            .name = "NoIncluirEnCoste",
            .label = "No Incluir en Coste",
            .boolean = true,
            .hidden = true},
        {.field = &CALCosteNeto, .name = "CALCosteNeto", .label = "Coste Neto", .calculated = true},
        {.field = &CALUltimoCoste, .name = "CALUltimoCoste", .label = "Último Coste", .calculated = true},
        {.field = &CALTarifaVenta, .name = "CALTarifaVenta", .label = "Tarifa Venta", .calculated = true},
        {.field = &CALImporteCosteNeto,
            .name = "CALImporteCosteNeto",
            .label = "Importe a Coste Neto",
            .calculated = true},
        {.field = &CALImporteCosteUltimo,
            .name = "CALImporteCosteUltimo",
            .label = "Importe a Último Coste",
            .calculated = true},
        {.field = &CALTipoIVA,
            .name = "CALTipoIVA",
            .label = "Tipo IVA",
            .size = 12,
            .lookup = "TluTiposIVA",
            .calculated = true},
    });
}

void TdcProductosConjuntos::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Only a starting point: Validate refuses 0 once the line names a component. A line without
    // one may keep it.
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
    // Saves a product lookup per row when the component data isn't wanted; the CAL fields are then
    // left untouched.
    if (!CalcComponentData)
        return;
    // Made on first use and kept for later rows, so the query is prepared once. It is a child of
    // this component and goes with it.
    if (!m_datos)
        m_datos = new TkvGetDatosConjunto(this, Connection());
    // The return value isn't needed: after a failed lookup the reader holds empty and zero values,
    // which blank the columns below.
    m_datos->Execute(Elemento->AsString());
    CALNombreProducto->setAsString(m_datos->Nombre);
    CALAtributo1->setAsString(m_datos->Atributo1);
    CALAtributo2->setAsString(m_datos->Atributo2);
    CALAtributo3->setAsString(m_datos->Atributo3);
    CALAtributo4->setAsString(m_datos->Atributo4);
    CALCosteNeto->setAsCurrency(m_datos->CosteNeto);
    CALTarifaVenta->setAsCurrency(m_datos->TVTarifaVenta);
    CALTipoIVA->setAsString(m_datos->TipoIVA);
    // Without a last cost the net cost stands in. With CosteNeto 2.50, UltimoCoste 0 and quantity
    // 3, both amounts below come to 7.50.
    CALUltimoCoste->setAsCurrency(m_datos->UltimoCoste.raw() == 0 ? m_datos->CosteNeto : m_datos->UltimoCoste);
    const double quantity = Cantidad->AsFloat();
    // The amounts read the cost fields back, so those must already be set.
    CALImporteCosteNeto->setAsFloat(quantity * CALCosteNeto->AsCurrency().toDouble());
    CALImporteCosteUltimo->setAsFloat(quantity * CALUltimoCoste->AsCurrency().toDouble());
}

// Rounding happens here, per VAT type: with two decimals, a share of 150 at 21 percent gives
// 31.50.
Currency TBaseIVA::VATAmount() const
{
    const long double amount = Share * static_cast<long double>(VATPercent.toDouble()) / 100.0L;
    return RoundCurrency(Decimals, Currency::fromDouble(static_cast<double>(amount)));
}

TBasesIVA::TBasesIVA(int decimals)
    : m_decimals(decimals)
{
}

// Returns a pointer into m_items, or null when the code has no base yet. Use it at once, as it
// lasts no longer than the entry.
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
        // The base keeps the spelling seen first, and codes that differ only in case add up in it.
        // Decimals is copied in because VATAmount rounds without access to this object.
        m_items.emplace_back(code);
        base = &m_items.back();
        base->Decimals = m_decimals;
    }
    base->Cost += amount;
}

// Costs of 30 and 10 with an amount of 200 give 75 and 25 percent, so shares of 150 and 50.
void TBasesIVA::Distribute(const std::function<Currency(const QString &code)> &percentOf, Currency amount)
{
    Currency total;
    // Resetting each base lets the split be repeated with another amount, and leaves zeros if the
    // method returns early.
    for (TBaseIVA &base : m_items) {
        base.Share = 0;
        base.VATPercent = Currency();
        total += base.Cost;
    }
    // With no total cost there is nothing to divide by, so shares and percentages stay 0, and so
    // do both totals.
    if (total.raw() == 0)
        return;
    // Raw values share the scale, so their ratio is the costs' ratio.
    const long double totalRaw = static_cast<long double>(total.raw());
    // The raw amount counts ten-thousandths: 200 is held as 2000000. The division brings it back
    // to units.
    const long double amountUnits = static_cast<long double>(amount.raw()) / 10000.0L;
    for (TBaseIVA &base : m_items) {
        // The share stays unrounded, so no precision is lost before VATAmount works on it.
        base.Share = static_cast<long double>(base.Cost.raw()) * 100.0L / totalRaw * amountUnits / 100.0L;
        base.VATPercent = percentOf(base.Code);
    }
}

void TBasesIVA::Distribute(TdcTiposIVA *tiposIVA, Currency amount)
{
    Distribute(
        [tiposIVA](const QString &code) {
            // Selecting moves the VAT component to another record, so callers can't count on its
            // position afterwards. An unknown code counts as 0 percent.
            if (!tiposIVA->SelectByPK(code))
                return Currency();
            return tiposIVA->DataSet()->FieldByName(QStringLiteral("IVA"))->AsCurrency();
        },
        amount);
}

// Adds amounts that are already rounded, so the total matches its parts: 150 at 21 percent and 50
// at 10 percent give 31.50 + 5.00 = 36.50.
Currency TBasesIVA::TotalVAT() const
{
    Currency total;
    for (const TBaseIVA &base : m_items)
        total += base.VATAmount();
    return total;
}

Currency TBasesIVA::TotalWithVAT() const
{
    // The shares in that example add 150 + 50 to the 36.50 of VAT, which makes 236.50.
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

// The kit's net costs set only the proportions; importe is what gets split. The result stays in
// m_bases until the next call.
void TCalculadoraIVALotes::Calculate(const QString &conjunto, Currency importe)
{
    // Must be on before the rows are read, or the VAT type and cost columns used below would not
    // be filled in.
    m_conjuntos->CalcComponentData = true;
    m_conjuntos->SelectWhere(QStringLiteral("Conjunto"), 0, QStringLiteral("Linea"), conjunto, QStringLiteral("="));
    // AddCost adds to what is there, so the previous kit's costs have to go first.
    m_bases.Clear();
    for (m_conjuntos->First(); !m_conjuntos->Eof(); m_conjuntos->Next()) {
        const double cost = m_conjuntos->CALImporteCosteNeto->AsFloat();
        m_bases.AddCost(m_conjuntos->CALTipoIVA->AsString(), Currency::fromDouble(cost));
    }
    m_bases.Distribute(m_tiposIVA, importe);
}

} // namespace talvo
