#include "sales/kvDocumentosVentas.h"

#include <QDir>
#include <QVariantList>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwRegist.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwCalculoMultiplesCristal.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosUnidades.h"
#include "masterdata/dmVariantes.h"
#include "masterdata/dmVendedores.h"
#include "masterdata/qmCentros.h"
#include "masterdata/spAuxiliares.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "sales/SalesTexts.h"
#include "sales/SalesViews.h"
#include "sales/TotalesFra.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/kvDocumentosVentasPrivate.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/SessionState.h"
#include "stock/StockQueries.h"
#include "stock/dmMovimientos.h"
#include "stock/kvStock.h"

namespace talvo::sales {

using dataset::DataSetEvent;
using dataset::DataSetState;
using namespace controller;

namespace {

// The counters of quotes ("Presup. Ventas") and orders ("Pedido Ventas").
constexpr int kQuoteCounter = 7;
constexpr int kOrderCounter = 8;

// Each quote keeps its linked files in a folder of its own under this one.
const char kQuoteFilesFolder[] = "Presupuestos Ventas";

struct TVariableField {
    const char *name;
    const char *label;
    QString TSalesDocumentSettings::*format;
};
const TVariableField kVariableFields[] = {
    {"SumaImportes", "Suma Importes", &TSalesDocumentSettings::FmtMoneda},
    {"CosteTotal", "Coste Total", &TSalesDocumentSettings::FmtPrecioCoste},
    {"MargenTotal", "Margen Total", &TSalesDocumentSettings::FmtMargen},
    {"BeneficioTotal", "Beneficio Total", &TSalesDocumentSettings::FmtMoneda},
    {"SumaSuplidos", "Suma Suplidos", &TSalesDocumentSettings::FmtMoneda},
    {"ImporteIVA", "Importe IVA", &TSalesDocumentSettings::FmtMoneda},
    {"TotalConIVA", "Total Con IVA", &TSalesDocumentSettings::FmtMoneda},
};

} // namespace

// ---- settings

TSalesDocumentSettings TSalesDocumentSettings::Of(const TkvRegistroEmpresa &company, const UserSessionRights &rights)
{
    TSalesDocumentSettings s;
    s.Fill = TSalesFillSettings::Of(company);
    s.Lookup.PromocionesVentasActivas = company.PromocionesVentasActivas;
    s.Lookup.CalculoComisiones = company.CalculoComisiones;
    s.Lookup.SepSubCategorias = company.SepSubCategorias;
    s.Lookup.TPVClienteContado = company.TPVClienteContado;
    s.Credit.TPVClienteContado = company.TPVClienteContado;
    s.Credit.AccesoAreasRestingidas = rights.restrictedAreaAccess;
    s.AlmacenCentral = company.AlmacenCentral;
    s.GrupoContableNego = company.GrupoContableNego;
    s.TipoIVA = company.TipoIVA;
    s.IntrastatVentas = company.IntrastatVentas;
    s.Decimales = company.Decimales;
    s.FmtMoneda = company.FmtMoneda;
    s.FmtPrecioCoste = company.FmtPrecioCoste;
    s.FmtMargen = company.FmtMargen;
    s.PedidosVentasAutoRellenarCantEnviar = company.PedidosVentasAutoRellenarCantEnviar;
    s.TipoCalculoMArgen = company.TipoCalculoMArgen;
    // Line posting and numbering.
    s.GrupoContableProd = company.GrupoContableProd;
    s.AvisaMargenMinimo = company.AvisaMargenMinimo;
    s.PermiteVentaACosteZero = company.PermiteVentaACosteZero;
    s.PermiteMargenMinimo = company.PermiteMargenMinimo;
    s.MargenMinimo = company.MargenMinimo;
    s.VentasOfrecerProductoAlternativo
        = TfwApplicationRegistry(InstallationKey()).ReadInteger(QStringLiteral("VentasOfrecerProductoAlternativo"), 0)
        != 0;
    s.TPVCharLectorOptico = company.TPVCharLectorOptico;
    s.EANPesoDigitosPrefijo = company.EANPesoDigitosPrefijo;
    s.EANPesoCodigoLong = company.EANPesoCodigoLong;
    s.EANPesoPesoLong = company.EANPesoPesoLong;
    s.EANPesoPesoPosDecimales = company.EANPesoPesoPosDecimales;
    s.AvisaLimiteCredito = company.AvisaLimiteCredito;
    return s;
}

TSalesDocumentRights TSalesDocumentRights::Of(const UserSessionRights &rights)
{
    return {.PermisoCambioCentro = rights.mayChangeCentre,
        .AccesoAreasRestingidas = rights.restrictedAreaAccess,
        .PermisoCambiarPrecios = rights.mayChangePrices};
}

TSalesDocumentEnvironment TSalesDocumentEnvironment::OfSession()
{
    const UserSessionRights &rights = State().UserRights();
    return {.Company = Session().Values().CurrentCompany,
        .CentroUsuario = State().UserCentre(),
        .Settings = TSalesDocumentSettings::Of(kvRegistroEmpresaActiva(), rights),
        .Rights = TSalesDocumentRights::Of(rights)};
}

// ---- guards

TSalesGuardScope::TSalesGuardScope(TpcEdicionDocumentosVentas &controller, TSalesGuard guard)
    : m_controller(controller)
    , m_guard(guard)
    , m_previous(controller.Guarded(guard))
{
    controller.SetGuard(guard, true);
}

TSalesGuardScope::~TSalesGuardScope()
{
    m_controller.SetGuard(m_guard, m_previous);
}

// ---- construction

const QString TpcEdicionDocumentosVentas::HistoryLockText
    = QStringLiteral("HISTÓRICO.       (Para poder realizar cambios, es necesario retrocederlo)");

TpcEdicionDocumentosVentas::TpcEdicionDocumentosVentas(
    QObject *owner, TfwConnection *connection, const TSalesDocumentEnvironment &environment)
    : TfwProcedureComponent(owner)
    , m_connection(connection)
    , m_env(environment)
{
    Cab = TfwDataComponent::Create<TdcDocumentosVentasCab>(this, QStringLiteral("Cab"), connection);
    Lin = TfwDataComponent::Create<TdcDocumentosVentasLin>(this, QStringLiteral("Lin"), connection);
    Clientes = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), connection);
    Lin->SetMasterDataSet(Cab->DataSet());
    // "Asignar Automático" follows the header's state; the card reads
    // CanAssignNumber when the header moves.
    Lin->OnMasterChange = [](TfwDataComponent &) {};
    LinSource = new dataset::DataSource(this);
    LinSource->setDataSet(Lin->DataSet());
    connect(LinSource, &dataset::DataSource::stateChange, this, [this] {
        if (Lin->State() == DataSetState::Browse)
            forgetProduct();
    });

    m_totalesFra = std::make_unique<TTotalesFra>(connection, m_env.Company);
    TotalesFra = m_totalesFra.get();
    BuscarDatosCentro = new TkvBuscarDatosCentro(this, connection, m_env.Company);
    SerieCentro = 1;
    CentroUsuario = m_env.CentroUsuario;
    if (!CentroUsuario.trimmed().isEmpty()) {
        BuscarDatosCentro->Centro = CentroUsuario;
        if (BuscarDatosCentro->Execute(false)) {
            SerieCentro = BuscarDatosCentro->Serie;
            AlmacenCentro = BuscarDatosCentro->Almacen;
        }
    }

    ProductosStocks = TfwDataComponent::Create<TdcProductosStocks>(this, QStringLiteral("ProductosStocks"), connection);
    Stock = new TkvStock(this, connection, m_env.Company);
    CreditoDisponible = new TcCreditoDisponibleCliente(this, connection, m_env.Company, m_env.Settings.Credit);

    createVariables();

    installHeaderEvents();
    applyRights();
    installHeaderFieldRules();
    installLineProductRules();
    installLineQuantityRules();
    installLineEvents();
    installLineEntryRules();
    installDocumentActions();
}

TpcEdicionDocumentosVentas::~TpcEdicionDocumentosVentas() = default;

void TpcEdicionDocumentosVentas::createVariables()
{
    Variables = new TfwMemoryDataSet(this);
    Variables->setName(QStringLiteral("Variables"));
    for (const TVariableField &def : kVariableFields) {
        auto *field = new dataset::BCDField(Variables);
        field->setFieldName(QString::fromLatin1(def.name));
        field->setSize(4);
        field->setDataSet(Variables);
    }
    Variables->Open();
    for (const TVariableField &def : kVariableFields) {
        dataset::Field *field = Variables->FieldByName(QString::fromLatin1(def.name));
        field->setDisplayLabel(QString::fromUtf8(def.label));
        field->setDisplayFormat(m_env.Settings.*def.format);
    }
    Variables->Append();
}

void TpcEdicionDocumentosVentas::applyRights()
{
    const auto closeToTyping = [](dataset::Field *field) {
        if (TfwFieldAnnex *annex = FieldAnnexOf(field))
            annex->EditRestriction = TfwEditRestriction::Never;
    };
    const TSalesDocumentRights &rights = m_env.Rights;
    if (!rights.PermisoCambioCentro) {
        closeToTyping(Cab->Centro);
        closeToTyping(Lin->Almacen);
    }
    if (!rights.AccesoAreasRestingidas)
        closeToTyping(Cab->Conforme);
    if (!rights.PermisoCambiarPrecios) {
        for (dataset::Field *field : priceRightFields())
            closeToTyping(field);
    }
}

// ---- members made on first use

template<class T> T *TpcEdicionDocumentosVentas::lazy(T *&member, const char *name)
{
    if (!member) {
        TfwHourglass hourglass;
        member = TfwDataComponent::Create<T>(this, QString::fromLatin1(name), m_connection);
    }
    return member;
}

TdcDocumentosVentasCab *TpcEdicionDocumentosVentas::CabBusqueda()
{
    if (!m_cabBusqueda) {
        lazy(m_cabBusqueda, "CabBusqueda");
        m_cabBusqueda->SetTipoDoc(Cab->GetTipoDoc());
    }
    return m_cabBusqueda;
}

TdcClientesDirEnvio *TpcEdicionDocumentosVentas::ClientesDirEnvio()
{
    return lazy(m_clientesDirEnvio, "ClientesDirEnvio");
}

TdcVendedores *TpcEdicionDocumentosVentas::Vendedores()
{
    return lazy(m_vendedores, "Vendedores");
}

TdcMonedas *TpcEdicionDocumentosVentas::Monedas()
{
    return lazy(m_monedas, "Monedas");
}

TdcTiposIVA *TpcEdicionDocumentosVentas::TiposIVA()
{
    return lazy(m_tiposIVA, "TiposIVA");
}

TdcTiposIRPF *TpcEdicionDocumentosVentas::TiposIRPF()
{
    return lazy(m_tiposIRPF, "TiposIRPF");
}

TdcProyectosVentas *TpcEdicionDocumentosVentas::Proyectos()
{
    return lazy(m_proyectos, "Proyectos");
}

TdcProductos *TpcEdicionDocumentosVentas::Productos()
{
    return lazy(m_productos, "Productos");
}

TdcProductosUnidadesMed *TpcEdicionDocumentosVentas::ProductosUnidadesMed()
{
    return lazy(m_productosUnidadesMed, "ProductosUnidadesMed");
}

TdcContadores *TpcEdicionDocumentosVentas::Contadores()
{
    return lazy(m_contadores, "Contadores");
}

TdcDocumentosVentasLinComponentes *TpcEdicionDocumentosVentas::LinComponentes()
{
    return lazy(m_linComponentes, "LinComponentes");
}

TspGetCotizacionMoneda *TpcEdicionDocumentosVentas::CotizacionMoneda()
{
    if (!m_cotizacionMoneda)
        m_cotizacionMoneda = new TspGetCotizacionMoneda(this, m_connection);
    return m_cotizacionMoneda;
}

TkvVentasBuscarPrecioYDtos *TpcEdicionDocumentosVentas::BuscarPrecioYDtos()
{
    if (!m_buscarPrecioYDtos)
        m_buscarPrecioYDtos = new TkvVentasBuscarPrecioYDtos(this, m_connection, m_env.Company, m_env.Settings.Lookup);
    return m_buscarPrecioYDtos;
}

TkvVentasBuscarComision *TpcEdicionDocumentosVentas::BuscarComision()
{
    if (!m_buscarComision)
        m_buscarComision = new TkvVentasBuscarComision(this, m_connection, m_env.Company, m_env.Settings.Lookup);
    return m_buscarComision;
}

TkvBuscarNIFDuplicado *TpcEdicionDocumentosVentas::BuscarNIFDuplicado()
{
    if (!m_buscarNIFDuplicado)
        m_buscarNIFDuplicado = new TkvBuscarNIFDuplicado(this, m_connection, m_env.Company);
    return m_buscarNIFDuplicado;
}

TkvBuscarPorEAN *TpcEdicionDocumentosVentas::BuscarPorEAN()
{
    if (!m_buscarPorEAN)
        m_buscarPorEAN = new TkvBuscarPorEAN(this, m_connection);
    return m_buscarPorEAN;
}

TkvExisteVariante *TpcEdicionDocumentosVentas::ExisteVariante()
{
    if (!m_existeVariante)
        m_existeVariante = new TkvExisteVariante(this, m_connection);
    return m_existeVariante;
}

TkvGetFechaUltimaVentaProductoCliente *TpcEdicionDocumentosVentas::FechaUltimaVenta()
{
    if (!m_fechaUltimaVenta)
        m_fechaUltimaVenta = std::make_unique<TkvGetFechaUltimaVentaProductoCliente>(m_connection);
    return m_fechaUltimaVenta.get();
}

TfwCalculoMultiplesCristal *TpcEdicionDocumentosVentas::CalculoCristal()
{
    if (!m_calculoCristal)
        m_calculoCristal = std::make_unique<TfwCalculoMultiplesCristal>();
    return m_calculoCristal.get();
}

bool TpcEdicionDocumentosVentas::HasMember(const QString &name) const
{
    const std::pair<const char *, const void *> plain[]
        = {{"FechaUltimaVenta", m_fechaUltimaVenta.get()}, {"CalculoCristal", m_calculoCristal.get()}};
    for (const auto &[memberName, member] : plain) {
        if (name == QLatin1String(memberName))
            return member != nullptr;
    }
    const std::pair<const char *, const QObject *> members[]
        = {{"CabBusqueda", m_cabBusqueda}, {"ClientesDirEnvio", m_clientesDirEnvio}, {"Vendedores", m_vendedores},
            {"Monedas", m_monedas}, {"TiposIVA", m_tiposIVA}, {"TiposIRPF", m_tiposIRPF}, {"Proyectos", m_proyectos},
            {"Productos", m_productos}, {"ProductosUnidadesMed", m_productosUnidadesMed}, {"Contadores", m_contadores},
            {"LinComponentes", m_linComponentes}, {"CotizacionMoneda", m_cotizacionMoneda},
            {"BuscarPrecioYDtos", m_buscarPrecioYDtos}, {"BuscarComision", m_buscarComision},
            {"BuscarNIFDuplicado", m_buscarNIFDuplicado}, {"BuscarPorEAN", m_buscarPorEAN},
            {"ExisteVariante", m_existeVariante}};
    for (const auto &[memberName, member] : members) {
        if (name == QLatin1String(memberName))
            return member != nullptr;
    }
    return false;
}

// ---- life cycle

void TpcEdicionDocumentosVentas::OpenDocument(const QVariant &key)
{
    const QVariantList parts = key.toList();
    if (parts.size() < 2)
        return;
    Cab->SelectByPKInCompany(m_env.Company, QVariantList {parts.at(0), parts.at(1)});
    OpenLines(QVariantList {Cab->TipoDoc->Value(), Cab->Numero->Value()});
    if (parts.size() > 2 && Lin->DataSet()->Locate(QStringLiteral("Linea"), parts.at(2))) {
        if (Card)
            Card->FocusField(Lin->Producto);
    }
}

void TpcEdicionDocumentosVentas::OpenLines(const QVariant &key)
{
    const QVariantList parts = key.toList();
    const QVariant tipoDoc = parts.value(0);
    const QVariant numero = parts.value(1);
    Lin->SelectWhere(m_env.Company, QStringList {QStringLiteral("TipoDoc"), QStringLiteral("Numero")}, 0,
        QStringLiteral("Linea"), QVariantList {tipoDoc, numero},
        QStringList {QStringLiteral("="), QStringLiteral("=")});
    forgetProduct();
    Clientes->SelectByPKInCompany(m_env.Company, Cab->VenCliente->Value());
    CreditoDisponible->Reset();
    UpdateTotals();
}

void TpcEdicionDocumentosVentas::ReopenLines()
{
    OpenLines(QVariantList {Cab->TipoDoc->Value(), Cab->Numero->Value()});
}

void TpcEdicionDocumentosVentas::Refresh()
{
    OpenDocument(QVariantList {Cab->TipoDoc->Value(), Cab->Numero->Value()});
}

void TpcEdicionDocumentosVentas::GetDeleteConfirmation(dataset::DataSet *dataSet, QString &text)
{
    // The header keeps the card's own text, which counts the lines.
    if (dataSet == Lin->DataSet())
        text = QStringLiteral("¿Borrar Línea?");
}

void TpcEdicionDocumentosVentas::DeleteDocument()
{
    try {
        TfwTransaction transaction(*m_connection);
        Cab->Delete();
        transaction.Commit();
    } catch (...) {
        // The lines deleted before the failure are back in the database:
        // leave the header's edit and show them again.
        Cab->Cancel();
        ReopenLines();
        throw;
    }
}

void TpcEdicionDocumentosVentas::forgetProduct()
{
    ProductoAnterior.clear();
    if (m_productos)
        m_productos->SelectByPK(QString());
    ProductosStocks->SelectByPK(QVariantList {QString(), QString()});
}

bool TpcEdicionDocumentosVentas::CanAssignNumber() const
{
    return Cab->State() == DataSetState::Insert;
}

int TpcEdicionDocumentosVentas::counterCode() const
{
    const int kind = Cab->GetTipoDoc();
    return kind == sdkQuote ? kQuoteCounter : kind == sdkOrder ? kOrderCounter : 0;
}

QList<TSalesMenuItem> TpcEdicionDocumentosVentas::NumeroMenu()
{
    return {
        {.Caption = QStringLiteral("Asignar Automático"),
            .Default = true,
            .Enabled = CanAssignNumber(),
            .Action = [this] { AssignNumber(); }},
        {.Caption = QStringLiteral("Contadores..."),
            .Action =
                [this] {
                    OpenModuleWindow(QStringLiteral("TkvGN031"), QVariantList {counterCode(), Cab->Serie->Value()});
                }},
    };
}

QList<TSalesMenuItem> TpcEdicionDocumentosVentas::ProyectoMenu()
{
    return {{.Caption = QStringLiteral("Ficha"), .Default = true, .Action = [this] {
                 OpenModuleWindow(QStringLiteral("TkvPY002"), Cab->Proyecto->Value());
             }}};
}

void TpcEdicionDocumentosVentas::AssignNumber()
{
    if (Cab->Serie->IsNull() || Cab->Serie->AsInteger() == 0)
        RaiseFieldError(Cab->Serie, QStringLiteral("No puede quedarse sin rellenar."), Cab->Numero);
    const int counter = counterCode();
    if (counter == 0 || Cab->State() != DataSetState::Insert)
        return;
    TfwHourglass hourglass;
    const int serie = Cab->Serie->AsInteger();
    QString number;
    Contadores()->NextNumber(counter, serie, Cab->Fecha->AsDateTime().date(), false, QString(), m_env.Company, number);
    UltimoNumero = number;
    UltimaSerie = serie;
    const TSalesGuardScope assigning(*this, TSalesGuard::AsignandoNumero);
    Cab->Numero->setAsString(number);
}

void TpcEdicionDocumentosVentas::checkHistoryLock(bool editing)
{
    if (Cab->Estado->AsInteger() != 1 || Guarded(TSalesGuard::PermitirCambioHistorico))
        return;
    // The number's own box stays open: typing another number moves to it.
    if (editing && Card && Card->HasFocus(Cab->Numero))
        return;
    if (Card)
        Card->ShowMessageBar(HistoryLockText);
    Abort();
}

void TpcEdicionDocumentosVentas::installHeaderEvents()
{
    dataset::DataSet *ds = Cab->DataSet();
    ds->setEvent(DataSetEvent::BeforeInsert, [this](dataset::DataSet &) { OpenLines(QVariant()); });
    Cab->OnNewRecord = [this](TfwDataComponent &) {
        Cab->Almacen->setAsString(m_env.Settings.AlmacenCentral);
        Cab->Centro->setAsString(CentroUsuario);
        Cab->GrupoContable->setAsString(m_env.Settings.GrupoContableNego);
    };
    ds->setEvent(DataSetEvent::AfterInsert, [this](dataset::DataSet &) {
        ClienteAnterior = 0;
        FechaAnterior = Cab->Fecha->Value();
        forgetProduct();
        ReopenLines();
    });
    ds->setEvent(DataSetEvent::BeforeEdit, [this](dataset::DataSet &) { checkHistoryLock(true); });
    ds->setEvent(DataSetEvent::AfterEdit, [this](dataset::DataSet &) {
        ClienteAnterior = Cab->VenCliente->IsNull() ? 0 : Cab->VenCliente->AsInteger();
        FechaAnterior = Cab->Fecha->Value();
    });
    ds->setEvent(DataSetEvent::BeforePost, [this](dataset::DataSet &) {
        if (Cab->State() == DataSetState::Insert && blankText(Cab->Numero))
            AssignNumber();
        const QDateTime tope = Cab->FechaTopeEntrega->AsDateTime();
        if (!Cab->FechaTopeEntrega->IsNull() && tope.isValid() && !Cab->FechaEntrega->IsNull()
            && Cab->FechaEntrega->AsDateTime() > tope)
            RaiseFieldError(Cab->FechaTopeEntrega, QStringLiteral("Su valor es inferior al permitido"), Cab->Numero);
    });
    ds->setEvent(DataSetEvent::AfterCancel, [this](dataset::DataSet &) { ReopenLines(); });
    ds->setEvent(DataSetEvent::BeforeDelete, [this](dataset::DataSet &) {
        checkHistoryLock(false);
        deleteQuoteFolderAndLines();
    });
    ds->setEvent(DataSetEvent::AfterDelete, [this](dataset::DataSet &) { ReopenLines(); });
}

void TpcEdicionDocumentosVentas::deleteQuoteFolderAndLines()
{
    if (Cab->TipoDoc->AsInteger() == sdkQuote) {
        // The number comes from the record: the folder helper refuses any
        // name that would leave the company's folder.
        RemoveLinkedFilesFolder(QString::fromLatin1(kQuoteFilesFolder) + QDir::separator() + Cab->Numero->AsString());
    }
    ReopenLines();
    try {
        fwDeleteDetail(Cab->DataSet(), Lin->DataSet());
    } catch (...) {
        // A line that cannot go keeps the header, without a further message.
        Abort();
    }
}

} // namespace talvo::sales
