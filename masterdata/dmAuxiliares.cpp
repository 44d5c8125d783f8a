#include "masterdata/dmAuxiliares.h"

#include <QHash>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "platform/dataset/sql/SqlDataSet.h"
#include "shell/core/Routines.h"

namespace talvo {

namespace {

QString auxText(const char *utf8)
{
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

// The code and description pair most members have.
std::vector<TAuxColumn> codeAndDescription(unsigned codeFlags, int width = 30)
{
    return {{"Codigo", TAuxFieldType::Text, "Código", codeFlags},
        {"Descripcion", TAuxFieldType::Text, "Descripción", 0, width}};
}

std::vector<TAuxColumn> operator+(std::vector<TAuxColumn> a, const std::vector<TAuxColumn> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<TAuxTable> makeAuxiliaryTables()
{
    using T = TAuxFieldType;
    constexpr unsigned R = acRequired;
    constexpr unsigned C = acCode;
    constexpr unsigned N = acBlankIsNull;
    constexpr unsigned K = acKeyEdit;
    constexpr unsigned H = acHidden;
    constexpr const char *kPercent = "#0.0#;; ";
    constexpr const char *kSubaccounts = "TkvLDG512C";
    constexpr const char *kAccounts = "TkvLDG512D";
    return {
        {"Paises", "Codigo", false, "Paises", "TluPaises", "Codigo", "Codigo;Descripcion", "TkvGN001", "Codigo", false,
            0,
            {{"Codigo", T::Text, "Código", R | C}, {"Descripcion", T::Text, "Nombre", 0, 30},
                {"CodigoIntraestat", T::Text, "Cód. Intraestat"}, {"CodigoFiscal", T::Text, "Cód. Fiscal"}}},
        {"CodigosPostales", "Pais;Codigo", false, "Codigos Postales", nullptr, nullptr, nullptr, nullptr, nullptr,
            false, 0,
            {{"Pais", T::Text, "País"}, {"Codigo", T::Text, "Código"}, {"Poblacion", T::Text, "Población", 0, 40},
                {"Estado", T::Text, "Provincia"}}},
        {"Idiomas", "Codigo", false, "Idiomas", "TluIdiomas", "Codigo", "Codigo", "TkvGN028", "Codigo", false, 0,
            codeAndDescription(R | C)},
        {"Transportistas", "Codigo", true, "Transportistas", "TluTransportistas", "Codigo", "Codigo;Descripcion",
            "TkvGN002", "Codigo", false, 0,
            {{"Codigo", T::Text, "Código", R | C | K}, {"Descripcion", T::Text, "Nombre", 0, 30},
                {"NIF", T::Text, "NIF"}, {"Direccion1", T::Text, "Direccion1"}, {"Direccion2", T::Text, "Direccion2"},
                {"Poblacion", T::Text, "Poblacion", 0, 20}, {"CPostal", T::Text, "CPostal", 0, 0, nullptr, "TkvGN039B"},
                {"Estado", T::Text, "Provincia", C | N}, {"Pais", T::Text, "Pais", C | N, 0, "TluPaises"},
                {"Responsable", T::Text, "Responsable", 0, 20}, {"Telefono1", T::Text, "Telefono1", 0, 12},
                {"Telefono2", T::Text, "Telefono2", 0, 12}, {"Fax", T::Text, "Fax", 0, 12},
                {"EMail1", T::Text, "EMail1"}, {"Matricula", T::Text, "Matrícula"},
                {"Comentario", T::Text, "Comentario", 0, 60}, {"PaginaWEB", T::Text, "Página Internet", 0, 30}}},
        {"TransportistasTarifas", "Transportista;Codigo", true, "Tarifas Transportistas", nullptr, nullptr, nullptr,
            nullptr, nullptr, false, 0,
            {{"Transportista", T::Text, "Transportista", R | C | K}, {"Codigo", T::Text, "Código", C | R},
                {"Descripcion", T::Text, "Descripción", 0, 30}, {"Precio", T::Float, "Precio", R},
                {"Comentario", T::Text, "Comentario", 0, 30}}},
        {"Rutas", "Codigo", true, "Rutas", "TluRutas", "Codigo", "Codigo;Descripcion", "TkvGN034", "Codigo", false, 0,
            codeAndDescription(R | C | K)},
        {"Portes", "Codigo", true, "Portes", "TluPortes", "Codigo", "Codigo;Descripcion", "TkvGN037", "Codigo", false,
            0, codeAndDescription(R | C | K) + std::vector<TAuxColumn> {{"Comentario", T::Text, "Comentario", 0, 50}}},
        {"Zonas", "Codigo", true, "Zonas", "TluZonas", "Codigo", "Codigo;Descripcion", "TkvGN016", "Codigo", false, 0,
            codeAndDescription(R | C | K)},
        {"TiposIVA", "Nombre", true, "Tipos IVA", "TluTiposIVA", "Nombre", "Nombre;IVA", "TkvGN009", "Nombre", false, 0,
            {{"Nombre", T::Text, "Nombre", R | C}, {"IVA", T::Fixed, "% IVA", 0, 4, nullptr, nullptr, kPercent},
                {"RE", T::Fixed, "% RE", 0, 4, nullptr, nullptr, kPercent},
                {"TipoCalculado", T::Smallint, "Tipo Calculado", H},
                {"CtaSoportado", T::Text, "Cuenta Soportado", C, 10, nullptr, kSubaccounts},
                {"CtaRepercutido", T::Text, "Cuenta Repercutido", C, 10, nullptr, kSubaccounts},
                {"CtaSoportadoRE", T::Text, "Cuenta Sopor. RE", C, 10, nullptr, kSubaccounts},
                {"CtaRepercutidoRE", T::Text, "Cuenta Reper. RE", C, 10, nullptr, kSubaccounts},
                {"RetencionIRPF", T::Boolean, "Retención IRPF", 0, 10}}},
        {"TiposIRPF", "Codigo", true, "Tipos IRPF", "TluTiposIRPF", "Codigo", "Codigo;Descripcion;PorcIRPF", "TkvGN053",
            "Codigo", false, 0,
            {{"Codigo", T::Text, "Código", C | K}, {"Descripcion", T::Text, "Descripción"},
                {"PorcIRPF", T::Fixed, "% IRPF", 0, 4, nullptr, nullptr, kPercent},
                {"Grupo", T::Smallint, "Grupo", 0, 12}, {"CalculoIRPF", T::Smallint, "Tipo Cálculo", 0, 12},
                {"CtaVentas", T::Text, "Cta. Contable Ventas", C, 10, nullptr, kSubaccounts},
                {"CtaCompras", T::Text, "Cta. Contable Compras", C, 10, nullptr, kSubaccounts}}},
        // Its list is TluTarifas, a query of its own. Tipo 2 marks the
        // tariffs the point-of-sale manager receives.
        {"Tarifas", "Codigo", true, "Tarifas", nullptr, nullptr, nullptr, "TkvGN004", nullptr, false, 0,
            codeAndDescription(C | K) + std::vector<TAuxColumn> {{"Tipo", T::Smallint, "Tipo"}}},
        {"GruposContablesNegocio", "Codigo", true, "Grupos Contables Negocio", "TluGruposContablesNegocio", "Codigo",
            "Codigo;Descripcion", "TkvGN008", "Codigo", false, 0, codeAndDescription(R | C, 0)},
        {"GruposContablesProductos", "Codigo", true, "Grupos Contables Productos", "TluGruposContablesProductos",
            "Codigo", "Codigo;Descripcion", "TkvGN030", "Codigo", false, 0, codeAndDescription(R | C, 0)},
        {"GruposContablesCtas", "Contador", true, "Tabla Configuración Cuentas Contables", nullptr, nullptr, nullptr,
            nullptr, nullptr, false, 0,
            {{"Contador", T::Integer, "Contador"},
                {"GrupoContableNegocio", T::Text, "G.C. Negoció", H | C | N, 0, "TluGruposContablesNegocio"},
                {"GrupoContableProducto", T::Text, "G.C. Producto", C | N, 0, "TluGruposContablesProductos"},
                {"CtaVentas", T::Text, "Cta. Ventas", 0, 0, nullptr, kAccounts},
                {"CtaCompras", T::Text, "Cta. Compras", 0, 0, nullptr, kAccounts},
                {"CtaExistencias", T::Text, "Cta. Existencias", H, 0, nullptr, kAccounts},
                {"CtaCostes", T::Text, "Cta. Costes", H, 0, nullptr, kAccounts}}},
        {"UnidadesMedida", "Codigo", true, "Unidades Medida", "TluUnidadesMedida", "Codigo", "Codigo;Descripcion",
            "TkvGN003", "Codigo", false, 0, codeAndDescription(C | K)},
        {"Monedas", "Codigo", false, "Monedas", "TluMonedas", "Codigo", "Codigo;Simbolo", "TkvGN012", "Codigo", false,
            0,
            codeAndDescription(R | C | K)
                + std::vector<TAuxColumn> {{"Simbolo", T::Text, "Símbolo"},
                    {"DecimalesImportes", T::Smallint, "Decimales en Importes"},
                    {"AutoConversionTarifa", T::Boolean, "Auto-Conversion Tarifa", H}}},
        {"MonedasFracciones", "CodigoMoneda;CodigoFraccion", false, "Monedas Fracciones", nullptr, nullptr, nullptr,
            nullptr, nullptr, false, 0,
            {{"CodigoMoneda", T::Text, "Cód. Moneda"}, {"CodigoFraccion", T::Text, "Cod. Fracción"},
                {"Valor", T::Fixed, "Valor"}}},
        {"MonedasCotizaciones", "Moneda;Fecha", false, "Monedas Cotizaciones", nullptr, nullptr, nullptr, nullptr,
            nullptr, false, 0,
            {{"Fecha", T::DateTime, "Fecha"}, {"Moneda", T::Text, "Moneda", N, 0, "TluMonedas"},
                {"Cotizacion", T::Float, "Cotización"}}},
        {"TablasClasificacion", "Tabla;Codigo", true, "Tablas Clasificación", nullptr, "Codigo", "Codigo;Descripcion",
            nullptr, "Codigo", false, 0,
            {{"Tabla", T::Text, "Tabla", R | C}, {"Codigo", T::Text, "Código", R | C | K},
                {"Descripcion", T::Text, "Descripción", 0, 30}}},
        {"Centros", "Codigo", true, "Centros", "TluCentros", "Codigo", "Codigo;Descripcion", "TkvGN032", "Codigo",
            false, 0,
            {{"Codigo", T::Text, "Código", C | K}, {"Descripcion", T::Text, "Descripción", 0, 30},
                {"Almacen", T::Text, "Almacen", C | N, 0, "TluAlmacenes"},
                {"Serie", T::Smallint, "Serie", R | acLeft, 3},
                {"CentroContable", T::Text, "Centro Contable", C | N, 0, nullptr, "TkvLDG582"},
                {"CambioTarifaSiTotalUnidadesEsSuperiorA", T::Fixed, "Cambiar Tarifa si Total Unidades es Superior a"},
                {"CambioTarifaNombre", T::Text, "Cambio Tarifa Nombre", C | N, 0, "TluTarifas"}}},
        {"PedidosPeriocidad", "Codigo", true, "Periocidad Pedidos", "TluPedidosPeriocidad", "Codigo",
            "Codigo;Descripcion", "TkvGN033", "Codigo", false, 0, codeAndDescription(C | K, 0)},
        {"Empleados", "Codigo", true, "Empleados", nullptr, nullptr, nullptr, nullptr, nullptr, false, 0,
            {{"Codigo", T::Text, "Codigo"}, {"Nombre", T::Text, "Nombre", 0, 30},
                {"Comentario", T::Text, "Comentario", 0, 30}}},
        {"CentralesCompra", "Codigo", true, "EDI - Centrales Compra", "TluCentralesCompra", "Codigo",
            "Codigo;Descripcion", "TkvGN026", "Codigo", false, 0,
            codeAndDescription(R | C) + std::vector<TAuxColumn> {{"EAN", T::Text, "EAN", R, 13}}},
        {"PuntosOperacionales", "Codigo", true, "Puntros Operacionales (EDI)", "TluPuntosOperacionales", "Codigo",
            "Codigo;Descripcion", "TkvGN027", "Codigo", false, 0,
            codeAndDescription(R | C) + std::vector<TAuxColumn> {{"EAN", T::Text, "EAN", R, 13}}},
        {"Actividades", "Codigo", true, "Actividades", "TluActividades", "Codigo", "Codigo;Descripcion", "TkvGN036",
            "Codigo", false, 0, codeAndDescription(R | C)},
        {"CodigosAnalisis", "Codigo", true, "BIO Códigos Análisis", "TluCodigosAnalisis", "Codigo", "Codigo",
            "TkvGN038", "Codigo", false, 0,
            {{"Codigo", T::Text, "Variable"}, {"CodigoInterno", T::Text, "Código Interno"},
                {"Orden", T::Smallint, "Orden"}}},
        {"IntraestatCodigosNC", "Codigo", false, "Codigos NC Intraestat", "TluIntraestatCodigosNC", "Codigo",
            "Codigo;Descripcion", "TkvGN042", "Codigo", false, 0, codeAndDescription(R, 50)},
        {"IntrastatModoTransporte", "Codigo", false, "Modos Transporte Intrastat", "TluIntrastatModoTransporte",
            "Codigo", "Codigo;Descripcion", "TkvGN048", "Codigo", false, 0, codeAndDescription(R, 50)},
        {"IntrastatNaturalezaTransaccion", "Codigo", false, "Naturaleza Transacción Intrastat",
            "TluIntrastatNaturalezaTransaccion", "Codigo", "Codigo;Descripcion", "TkvGN049", "Codigo", false, 0,
            codeAndDescription(R, 120)},
        {"IntrastatPuerto", "Codigo", false, "Puertos Intrastat", "TluIntrastatPuerto", "Codigo", "Codigo;Descripcion",
            "TkvGN050", "Codigo", false, 0, codeAndDescription(R, 50)},
        {"Incoterms", "Codigo", false, "Incoterms", "TluIncoterms", "Codigo", "Codigo;Descripcion", "TkvGN043",
            "Codigo", false, 0,
            {{"Codigo", T::Text, "Código", C | K, 6}, {"DescripcionIngles", T::Text, "Descripciónn Ingles", 0, 60},
                {"Descripcion", T::Text, "Descripción", 0, 60}}},
        {"BancosBIC", "CodigoBIC", false, "Tabla Bancos (BIC)", "TluBancosBIC", "CodigoBIC", "CodigoBIC;Nombre",
            "TkvGN044", "CodigoBIC", true, 0,
            {{"CodigoBIC", T::Text, "Cód. BIC", C | acUpper, 18, "TluBancosBIC"},
                {"CodigoEntidadEs", T::Text, "Cód. Entidad ES", C | acUpper, 5}, {"Nombre", T::Text, "Nombre", 0, 80}}},
        {"Alergenos", "Nombre", false, "Alérgenos", "TluAlergenos", "Nombre", "Nombre", "TkvGN047", "Nombre", true, 0,
            {{"Nombre", T::Text, "Nombre"}, {"Descripcion", T::Text, "Descripción"}}},
        {"Palets", "Codigo", false, "Palets", "TluPalets", "Codigo", "Codigo;Descripcion", "TkvGN051", "Codigo", true,
            0,
            {{"Codigo", T::Text, "Código", R}, {"Descripcion", T::Text, "Descripción"},
                {"CodigoBarras", T::Text, "Código Barras", N}}},
        {"ClasificacionFitosanitarios", "Codigo", false, "Tabla Clasificación Fitosanitarios",
            "TluClasificacionFitosanitarios", "Codigo", "Codigo;Descripcion", "TkvGN052", "Codigo", true, 20,
            {{"Codigo", T::Text, "Codigo", 0, 8}, {"Descripcion", T::Text, "Descripción", 0, 30}}},
    };
}

// Lists of this unit by class name; any other list is named by text and
// resolved by the window layer.
const QMetaObject *ownLookupClass(const QString &name)
{
    static const QHash<QString, const QMetaObject *> classes = [] {
        QHash<QString, const QMetaObject *> h;
        for (const QMetaObject *m : {&TluPaises::staticMetaObject, &TluGruposContablesNegocio::staticMetaObject,
                 &TluGruposContablesProductos::staticMetaObject, &TluTarifas::staticMetaObject,
                 &TluMonedas::staticMetaObject, &TluBancosBIC::staticMetaObject}) {
            h.insert(QString::fromLatin1(m->className()).section(QStringLiteral("::"), -1), m);
        }
        return h;
    }();
    return classes.value(name);
}

void defineColumn(TfwDataComponent &dc, dataset::Field *field, const TAuxColumn &c)
{
    Q_UNUSED(dc);
    field->setDisplayLabel(auxText(c.label));
    if (c.width > 0)
        field->setDisplayWidth(c.width);
    if (c.flags & acRequired)
        field->setRequired(true);
    if (c.flags & acHidden)
        field->setVisible(false);
    if (c.flags & acLeft)
        field->setAlignment(dataset::Alignment::Left);
    TfwFieldAnnex *annex = FieldAnnexOf(field);
    if (!annex)
        return;
    if (c.flags & acCode)
        annex->SetIsCode(true);
    annex->UpperCase = (c.flags & acUpper) != 0;
    annex->EmptyMeansNull = (c.flags & acBlankIsNull) != 0;
    if (c.flags & acReadOnly)
        annex->EditRestriction = TfwEditRestriction::Never;
    if (c.flags & acKeyEdit)
        annex->EditRestriction = TfwEditRestriction::WhileInserting;
    if (c.lookup) {
        const QString name = auxText(c.lookup);
        if (const QMetaObject *m = ownLookupClass(name))
            annex->LookupListClass = m;
        else
            annex->LookupListClassName = name;
    }
    if (c.editModule)
        annex->EditModule = auxText(c.editModule);
    if (c.format)
        field->setDisplayFormat(auxText(c.format));
}

} // namespace

const std::vector<TAuxTable> &AuxiliaryTables()
{
    static const std::vector<TAuxTable> tables = makeAuxiliaryTables();
    return tables;
}

const TAuxTable *AuxiliaryTable(const QString &table)
{
    for (const TAuxTable &t : AuxiliaryTables()) {
        if (table.compare(QLatin1String(t.table), Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

const QStringList &IrpfGroupNames()
{
    static const QStringList names {QString(), QStringLiteral("Profesionales"), QStringLiteral("Alquileres"),
        QStringLiteral("Agricolas y Ganaderas"), QStringLiteral("Estimación Objetiva"), QStringLiteral("Consejeros"),
        QStringLiteral("Intereses de préstamos no bancarios"), QStringLiteral("Atribución de cargos")};
    return names;
}

const QStringList &IrpfBaseNames()
{
    static const QStringList names {QStringLiteral("Base Imponible"), QStringLiteral("Base Imp. + Cuota IVA")};
    return names;
}

// ---- the data components

TdcAuxiliar::TdcAuxiliar(QObject *owner, const char *table)
    : TfwDataComponent(owner)
    , m_definition(AuxiliaryTable(QString::fromLatin1(table)))
{
    Q_ASSERT(m_definition);
}

void TdcAuxiliar::GetParams(TfwDCParams &params)
{
    params.TableName = auxText(m_definition->table);
    params.PrimaryKeyFields = auxText(m_definition->key);
    params.PerCompany = m_definition->perCompany;
    Caption = auxText(m_definition->caption);
}

void TdcAuxiliar::DefineFields()
{
    for (const TAuxColumn &c : m_definition->columns) {
        const QString name = auxText(c.name);
        dataset::Field *field = nullptr;
        switch (c.type) {
        case TAuxFieldType::Text:
            field = AddStringField(name);
            break;
        case TAuxFieldType::Smallint:
            field = AddSmallintField(name);
            break;
        case TAuxFieldType::Boolean: {
            TfwSmallintField *f = AddSmallintField(name);
            f->GetAnnex()->SetBoolean(true);
            field = f;
            break;
        }
        case TAuxFieldType::Integer:
            field = AddIntegerField(name);
            break;
        case TAuxFieldType::Fixed:
            field = AddBCDField(name);
            break;
        case TAuxFieldType::Float:
            field = AddFloatField(name);
            break;
        case TAuxFieldType::DateTime:
            field = AddDateTimeField(name);
            break;
        }
        defineColumn(*this, field, c);
    }
}

void TdcTiposIVA::DataNewRecord()
{
    TdcAuxiliar::DataNewRecord();
    DataSet()->FieldByName(QStringLiteral("CtaSoportado"))->setAsString(QStringLiteral("47200001"));
    DataSet()->FieldByName(QStringLiteral("CtaRepercutido"))->setAsString(QStringLiteral("47700001"));
    DataSet()->FieldByName(QStringLiteral("RetencionIRPF"))->setAsInteger(1);
}

void TdcTiposIRPF::DefineFields()
{
    TdcAuxiliar::DefineFields();
    static_cast<TfwSmallintField *>(DataSet()->FieldByName(QStringLiteral("Grupo")))
        ->SetEnumText(MakeEnumText(IrpfGroupNames()));
    static_cast<TfwSmallintField *>(DataSet()->FieldByName(QStringLiteral("CalculoIRPF")))
        ->SetEnumText(MakeEnumText(IrpfBaseNames()));
}

void TdcTiposIRPF::DataNewRecord()
{
    TdcAuxiliar::DataNewRecord();
    DataSet()->FieldByName(QStringLiteral("PorcIRPF"))->setAsInteger(0);
    DataSet()->FieldByName(QStringLiteral("CalculoIRPF"))->setAsInteger(0);
    DataSet()->FieldByName(QStringLiteral("CtaVentas"))->setAsString(QStringLiteral("47300002"));
    DataSet()->FieldByName(QStringLiteral("CtaCompras"))->setAsString(QStringLiteral("47510002"));
}

void TdcGruposContablesCtas::DataNewRecord()
{
    TdcAuxiliar::DataNewRecord();
    DataSet()->FieldByName(QStringLiteral("CtaVentas"))->setText(QStringLiteral("7.1"));
    DataSet()->FieldByName(QStringLiteral("CtaCompras"))->setText(QStringLiteral("6.1"));
    DataSet()->FieldByName(QStringLiteral("CtaCostes"))->setText(QStringLiteral("602.1"));
    DataSet()->FieldByName(QStringLiteral("CtaExistencias"))->setText(QStringLiteral("325.1"));
}

void TdcCentros::DefineFields()
{
    TdcAuxiliar::DefineFields();
    static_cast<TfwSmallintField *>(DataSet()->FieldByName(QStringLiteral("Serie")))->SetEnumText(SeriesEnumText());
}

void TdcCentros::Validate()
{
    dataset::Field *series = DataSet()->FieldByName(QStringLiteral("Serie"));
    if (series->IsNull())
        RaiseFieldError(series, QStringLiteral("Debe indicar una serie"));
    const int value = series->AsInteger();
    if (value < 1 || value > 26)
        RaiseFieldError(series, QStringLiteral("La serie debe estar entre A y Z"));
}

// ---- the lookup lists

TluAuxiliar::TluAuxiliar(QObject *owner, const char *table, TAuxComponentFactory factory)
    : TfwLookUpList(owner)
    , m_definition(AuxiliaryTable(QString::fromLatin1(table)))
    , m_factory(factory)
{
    Q_ASSERT(m_definition);
    SetEditModule(auxText(m_definition->editModule));
    if (m_definition->dropDownRows > 0)
        SetDropDownRows(m_definition->dropDownRows);
}

void TluAuxiliar::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_dc) {
        TfwConnection *connection = SessionConnection;
        if (!m_definition->lookupOnSessionConnection)
            connection = ReadConnection();
        m_dc = m_factory(this, connection);
    }
    SetListDataSet(m_dc->DataSet());
    SetKeyField(auxText(m_definition->lookupKey));
    SetListField(auxText(m_definition->lookupShown));
}

bool TluAuxiliar::OpenList()
{
    return m_dc->SelectAllCurrentCompany(auxText(m_definition->lookupOrder));
}

TluTablasClasificacion::TluTablasClasificacion(QObject *owner, const QString &tableCode, const QString &editModule)
    : TluAuxiliar(owner, "TablasClasificacion", &CreateAuxiliary<TdcTablasClasificacion>)
    , m_tableCode(tableCode)
{
    SetEditModule(editModule);
}

bool TluTablasClasificacion::OpenList()
{
    if (m_tableCode.isEmpty())
        return false;
    return Component()->SelectWhereCurrentCompany(
        QStringLiteral("Tabla"), 0, QStringLiteral("Codigo"), m_tableCode, QStringLiteral("="));
}

TluTarifas::TluTarifas(QObject *owner)
    : TfwLookUpList(owner)
{
    SetEditModule(QStringLiteral("TkvGN004"));
}

void TluTarifas::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_query) {
        m_query = new TfwQuery(this);
        m_query->SetDBConnection(SessionConnection);
        m_query->SetSQLText(QStringLiteral("Select Codigo, Descripcion From Tarifas Where Empresa = :PARAM_EMPRESA"));
    }
    SetListDataSet(m_query);
    SetKeyField(QStringLiteral("Codigo"));
    SetListField(QStringLiteral("Codigo;Descripcion"));
}

bool TluTarifas::OpenList()
{
    m_query->Close();
    m_query->SetDBConnection(SessionConnection);
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(int(CurrentCompany));
    m_query->Open();
    // In memory from here: the reserved rows below are never written.
    m_query->Detach();
    m_query->FieldByName(QStringLiteral("Codigo"))->setDisplayWidth(15);
    m_query->FieldByName(QStringLiteral("Descripcion"))->setDisplayWidth(35);
    const std::pair<const char *, const char *> reserved[] = {
        {TariffPurchaseCode, "Tarifa de Compra del producto sin Dtos."},
        {TariffNetCostCode, "Coste Neto del Producto"},
    };
    for (const auto &[code, description] : reserved) {
        m_query->Append();
        m_query->FieldByName(QStringLiteral("Codigo"))->setAsString(QString::fromLatin1(code));
        m_query->FieldByName(QStringLiteral("Descripcion"))->setAsString(QString::fromLatin1(description));
        m_query->Post();
    }
    m_query->First();
    return true;
}

} // namespace talvo
