#include "purchases/kvAlbaranesCompras.h"

#include <QVariantList>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/TaxIdVerification.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosUnidades.h"
#include "masterdata/dmProveedores.h"
#include "masterdata/dmProyectos.h"
#include "masterdata/dmVariantes.h"
#include "masterdata/dmVendedores.h"
#include "masterdata/qmCentros.h"
#include "masterdata/spAuxiliares.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "purchases/dmAlbaranesCompras.h"
#include "purchases/dmFacturasCompras.h"
#include "purchases/kvFacturarCompras.h"
#include "purchases/PurchaseDocumentTotals.h"
#include "purchases/PurchaseLineWindows.h"
#include "purchases/PurchaseNoteHelpers.h"
#include "purchases/kvPV302P.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/Routines.h"
#include "shell/core/SessionState.h"
#include "stock/StockQueries.h"
#include "stock/dmMovimientos.h"
#include "stock/kvStock.h"

// The controller's frame and header: what it owns and how it is wired, the
// header's field rules, numbering, the series change, single-note invoicing
// and the refusals of invoiced notes. The line rules are in
// kvAlbaranesComprasLineas.cpp.
namespace talvo::purchases {

using dataset::DataSetEvent;
using dataset::DataSetState;
using namespace noteeditor;

namespace {

constexpr int kInvoiced = 2;
constexpr int kHistory = 3;
constexpr int kExemptRegime = 2;
constexpr int kIntraCommunityRegime = 4;

} // namespace

const QString TpcEdicionAlbaranesCompras::FacturadoText
    = QStringLiteral("FACTURADO: No es posible modificar un Albarán Facturado. Si desea modificarlo debera retrocerder "
                     "primero la Factura.");
const QString TpcEdicionAlbaranesCompras::NoBarcodeText
    = QStringLiteral("No existe ningun Producto con el Código de Barras: %s");

// ---- settings

TPurchaseNoteSettings TPurchaseNoteSettings::Of(const TkvRegistroEmpresa &company, const TPurchaseSettings &purchase)
{
    return {.SerieIVAExento = company.SerieIVAExento,
        .AlmacenCentral = company.AlmacenCentral,
        .GrupoContableNego = company.GrupoContableNego,
        .GrupoContableProd = company.GrupoContableProd,
        .TipoIVA = company.TipoIVA,
        .IntrastatCompras = company.IntrastatCompras,
        .FmtMoneda = company.FmtMoneda,
        .Decimales = company.Decimales,
        .TPVCharLectorOptico = company.TPVCharLectorOptico,
        .EANPesoDigitosPrefijo = company.EANPesoDigitosPrefijo,
        .EANPesoCodigoLong = company.EANPesoCodigoLong,
        .EANPesoPesoLong = company.EANPesoPesoLong,
        .EANPesoPesoPosDecimales = company.EANPesoPesoPosDecimales,
        .Purchase = purchase};
}

TPurchaseNoteEnvironment TPurchaseNoteEnvironment::OfSession(TfwConnection *connection)
{
    const UserSessionRights &rights = State().UserRights();
    const int company = Session().Values().CurrentCompany;
    return {.Company = company,
        .CentroUsuario = State().UserCentre(),
        .Settings
        = TPurchaseNoteSettings::Of(kvRegistroEmpresaActiva(), TPurchaseSettings::OfCompany(connection, company)),
        .Rights
        = {.PermisoCambioCentro = rights.mayChangeCentre, .AccesoAreasRestingidas = rights.restrictedAreaAccess}};
}

// ---- guards

TPurchaseNoteGuardScope::TPurchaseNoteGuardScope(TpcEdicionAlbaranesCompras &controller, TPurchaseNoteGuard guard)
    : m_controller(controller)
    , m_guard(guard)
{
    controller.SetGuard(guard, true);
}

TPurchaseNoteGuardScope::~TPurchaseNoteGuardScope()
{
    m_controller.SetGuard(m_guard, false);
}

// ---- construction

template<class T> T *TpcEdicionAlbaranesCompras::lazy(T *&member, const char *name)
{
    if (!member) {
        TfwHourglass hourglass;
        member = TfwDataComponent::Create<T>(this, QString::fromLatin1(name), m_connection);
    }
    return member;
}

TpcEdicionAlbaranesCompras::TpcEdicionAlbaranesCompras(
    QObject *owner, TfwConnection *connection, const TPurchaseNoteEnvironment &environment)
    : TfwProcedureComponent(owner)
    , m_connection(connection)
    , m_env(environment)
{
    Cab = TfwDataComponent::Create<TdcAlbaranesComprasCab>(this, QStringLiteral("Cab"), connection);
    Lin = TfwDataComponent::Create<TdcAlbaranesComprasLin>(this, QStringLiteral("Lin"), connection);
    Lin->SetMasterDataSet(Cab->DataSet());
    Lin->OnMasterChange = [this](TfwDataComponent &) {
        // A released invoiced note stays released only while it is current.
        if (!m_releasedNumero.isEmpty() && Cab->Numero->AsString() != m_releasedNumero)
            m_releasedNumero.clear();
    };
    m_linSource = new dataset::DataSource(this);
    m_linSource->setDataSet(Lin->DataSet());
    connect(m_linSource, &dataset::DataSource::stateChange, this, [this] {
        if (Lin->State() == DataSetState::Browse)
            forgetLineProduct();
    });

    Comun = new TComunDocumentosCompras(this, connection, m_env.Company, m_env.Settings.Purchase);
    Comun->OrderMode = false;
    Stock = new TkvStock(this, connection, m_env.Company);
    HayStockPdtRecibir = new TkvHayStockPdtRecibirProveedor(this, connection);
    FacturasCompras = TfwDataComponent::Create<TdcFacturasCompras>(this, QStringLiteral("FacturasCompras"), connection);
    BuscarDatosCentro = new TkvBuscarDatosCentro(this, connection, m_env.Company);
    SerieCentro = 1;
    AlmacenCentro.clear();
    if (!m_env.CentroUsuario.trimmed().isEmpty()) {
        BuscarDatosCentro->Centro = m_env.CentroUsuario;
        if (BuscarDatosCentro->Execute(false)) {
            SerieCentro = BuscarDatosCentro->Serie;
            AlmacenCentro = BuscarDatosCentro->Almacen;
        }
    }
    ProductosStocks = TfwDataComponent::Create<TdcProductosStocks>(this, QStringLiteral("ProductosStocks"), connection);
    createVariables();

    installHeaderEvents();
    installHeaderFieldRules();
    installLineEntryRules();
    installLineEvents();
    installLineCommands();
    applyRights();
}

TpcEdicionAlbaranesCompras::~TpcEdicionAlbaranesCompras() = default;

void TpcEdicionAlbaranesCompras::createVariables()
{
    Variables = new TfwMemoryDataSet(this);
    Variables->setName(QStringLiteral("Variables"));
    auto *field = new dataset::BCDField(Variables);
    field->setFieldName(QStringLiteral("SumaImportes"));
    field->setSize(4);
    field->setDataSet(Variables);
    TPurchaseStoredTotals::DefineVariables(*Variables, m_env.Settings.FmtMoneda);
    Variables->Open();
    dataset::Field *suma = Variables->FieldByName(QStringLiteral("SumaImportes"));
    suma->setDisplayLabel(QStringLiteral("Suma Importes"));
    suma->setDisplayFormat(m_env.Settings.FmtMoneda);
    Variables->Append();
    suma->setAsCurrency(Currency());
    Variables->Post();
    m_storedTotals = new TPurchaseStoredTotals(this, m_connection, TPurchaseStoredTotals::Kind::DeliveryNotes);
}

void TpcEdicionAlbaranesCompras::refreshTaxTotals()
{
    TPurchaseTaxTotals totals;
    if (Cab->Active() && !Cab->IsEmpty())
        totals = m_storedTotals->Calculate(m_env.Company, 0, Cab->Numero->AsString(),
            Cab->MonedaDecimales->IsNull() ? m_env.Settings.Decimales : Cab->MonedaDecimales->AsInteger());
    TPurchaseStoredTotals::WriteVariables(*Variables, totals);
}

void TpcEdicionAlbaranesCompras::applyRights()
{
    const auto closeToTyping = [](dataset::Field *field) {
        if (TfwFieldAnnex *annex = FieldAnnexOf(field))
            annex->EditRestriction = TfwEditRestriction::Never;
    };
    if (!m_env.Rights.PermisoCambioCentro) {
        closeToTyping(Cab->Centro);
        closeToTyping(Lin->Almacen);
    }
    if (!m_env.Rights.AccesoAreasRestingidas)
        closeToTyping(Cab->Conforme);
}

// ---- members made on first use

TdcProveedores *TpcEdicionAlbaranesCompras::Proveedores()
{
    return lazy(m_proveedores, "Proveedores");
}

TdcVendedores *TpcEdicionAlbaranesCompras::Vendedores()
{
    return lazy(m_vendedores, "Vendedores");
}

TdcMonedas *TpcEdicionAlbaranesCompras::Monedas()
{
    return lazy(m_monedas, "Monedas");
}

TdcTiposIVA *TpcEdicionAlbaranesCompras::TiposIVA()
{
    return lazy(m_tiposIVA, "TiposIVA");
}

TdcTiposIRPF *TpcEdicionAlbaranesCompras::TiposIRPF()
{
    return lazy(m_tiposIRPF, "TiposIRPF");
}

TdcProductos *TpcEdicionAlbaranesCompras::Productos()
{
    return lazy(m_productos, "Productos");
}

TdcProductosUnidadesMed *TpcEdicionAlbaranesCompras::ProductosUnidadesMed()
{
    return lazy(m_productosUnidadesMed, "ProductosUnidadesMed");
}

TdcContadores *TpcEdicionAlbaranesCompras::Contadores()
{
    return lazy(m_contadores, "Contadores");
}

TdcProyectos *TpcEdicionAlbaranesCompras::Proyectos()
{
    return lazy(m_proyectos, "Proyectos");
}

TdcAlbaranesComprasCab *TpcEdicionAlbaranesCompras::CabBusqueda()
{
    return lazy(m_cabBusqueda, "CabBusqueda");
}

TspGetCotizacionMoneda *TpcEdicionAlbaranesCompras::CotizacionMoneda()
{
    if (!m_cotizacionMoneda)
        m_cotizacionMoneda = new TspGetCotizacionMoneda(this, m_connection);
    return m_cotizacionMoneda;
}

TkvExisteVariante *TpcEdicionAlbaranesCompras::ExisteVariante()
{
    if (!m_existeVariante)
        m_existeVariante = new TkvExisteVariante(this, m_connection);
    return m_existeVariante;
}

TkvBuscarPorEAN *TpcEdicionAlbaranesCompras::BuscarPorEAN()
{
    if (!m_buscarPorEAN)
        m_buscarPorEAN = new TkvBuscarPorEAN(this, m_connection);
    return m_buscarPorEAN;
}

// ---- life cycle

void TpcEdicionAlbaranesCompras::OpenDocument(const QVariant &key)
{
    const QVariantList parts = key.typeId() == QMetaType::QVariantList ? key.toList() : QVariantList {key};
    if (parts.isEmpty())
        return;
    Cab->SelectByPKInCompany(m_env.Company, parts.first());
    OpenLines(Cab->Numero->Value());
    if (parts.size() > 1 && Lin->DataSet()->Locate(QStringLiteral("Linea"), parts.at(1)) && Card)
        Card->FocusField(Lin->Producto);
}

void TpcEdicionAlbaranesCompras::Refresh()
{
    OpenDocument(Cab->Numero->Value());
}

void TpcEdicionAlbaranesCompras::ReopenLines()
{
    OpenLines(Cab->Active() ? Cab->Numero->Value() : QVariant());
}

void TpcEdicionAlbaranesCompras::OpenLines(const QVariant &numero)
{
    Lin->SelectWhere(m_env.Company, QStringLiteral("Numero"), 0, QStringLiteral("Linea"),
        numero.isValid() ? numero : QVariant(QString()), QStringLiteral("="));
    forgetLineProduct();
    ImporteAnterior = Currency();
    SumLineAmounts();
    FacturasCompras->SelectByPKInCompany(m_env.Company, Cab->Active() ? Cab->NumFactura->Value() : QVariant(QString()));
}

void TpcEdicionAlbaranesCompras::DeleteConfirmText(dataset::DataSet *dataSet, QString &text)
{
    if (Cab->Estado->AsInteger() != 0) {
        WarningBeep();
        Abort();
    }
    if (dataSet == Cab->DataSet()) {
        if (Card)
            text = Card->HeaderDeleteText(Lin->Active() ? Lin->DataSet()->RecordCount() : 0);
    } else if (dataSet == Lin->DataSet()) {
        text = QStringLiteral("¿Borrar Línea?");
    }
}

void TpcEdicionAlbaranesCompras::AllowEditInvoiced()
{
    m_releasedNumero = Cab->Numero->AsString();
    if (Cab->State() == DataSetState::Browse)
        Cab->Edit();
}

void TpcEdicionAlbaranesCompras::checkBeforeEdit()
{
    // The number's own box stays open: typing another number moves to it.
    if (Card && Card->HasFocus(Cab->Numero))
        return;
    if (Guarded(TPurchaseNoteGuard::EjecutandoComando))
        return;
    const int estado = Cab->Estado->AsInteger();
    const bool released = !m_releasedNumero.isEmpty() && m_releasedNumero == Cab->Numero->AsString();
    if ((estado == kInvoiced || estado == kHistory) && !released) {
        if (Card)
            Card->ShowMessageBar(FacturadoText);
        Abort();
    }
}

void TpcEdicionAlbaranesCompras::installHeaderEvents()
{
    dataset::DataSet *ds = Cab->DataSet();
    Cab->OnNewRecord = [this](TfwDataComponent &) {
        Cab->Almacen->setAsString(m_env.Settings.AlmacenCentral);
        Cab->Centro->setAsString(m_env.CentroUsuario);
        Cab->GrupoContable->setAsString(m_env.Settings.GrupoContableNego);
    };
    ds->setEvent(DataSetEvent::BeforeInsert, [this](dataset::DataSet &) { OpenLines(QVariant()); });
    ds->setEvent(DataSetEvent::AfterInsert, [this](dataset::DataSet &) {
        ProveedorAnterior = 0;
        forgetLineProduct();
        OpenLines(Cab->Numero->Value());
    });
    ds->setEvent(DataSetEvent::BeforeEdit, [this](dataset::DataSet &) { checkBeforeEdit(); });
    ds->setEvent(DataSetEvent::AfterEdit, [this](dataset::DataSet &) {
        ProveedorAnterior = Cab->ComProveedor->IsNull() ? 0 : Cab->ComProveedor->AsInteger();
    });
    ds->setEvent(DataSetEvent::BeforePost, [this](dataset::DataSet &) {
        Stock->CheckPeriod(Cab->Fecha->AsDateTime().date());
        if (Cab->State() == DataSetState::Insert && blankText(Cab->Numero))
            AssignNumber();
    });
    ds->setEvent(DataSetEvent::AfterCancel, [this](dataset::DataSet &) { ReopenLines(); });
    ds->setEvent(DataSetEvent::BeforeDelete, [this](dataset::DataSet &) {
        try {
            fwDeleteDetail(Cab->DataSet(), Lin->DataSet());
        } catch (...) {
            Abort();
        }
    });
    ds->setEvent(DataSetEvent::AfterDelete, [this](dataset::DataSet &) { ReopenLines(); });
}

// ---- header field rules

void TpcEdicionAlbaranesCompras::installHeaderFieldRules()
{
    TdcAlbaranesComprasCab &cab = *Cab;
    const int company = m_env.Company;

    cab.Numero->OnChange = [this](dataset::Field &) {
        if (!Guarded(TPurchaseNoteGuard::AsignandoNumero))
            moveToTypedNumber();
    };
    cab.Serie->OnValidate = [this](dataset::Field &) {
        if (Cab->State() == DataSetState::Edit)
            RaiseStop(
                QStringLiteral("No es posible cambiar el Número de un Documento,  cuando ha sido guardado o se han "
                               "introducido líneas."));
        if (!blankText(Cab->Numero))
            RaiseStop(QStringLiteral("No es posible cambiar la Serie si ya ha asignado un número al documento. "));
    };
    cab.Serie->OnChange = [this](dataset::Field &field) {
        const int exempt = m_env.Settings.SerieIVAExento;
        if (exempt != 0 && !field.IsNull() && field.AsInteger() == exempt)
            Cab->RegimenIVA->setAsInteger(kExemptRegime);
    };
    cab.Centro->OnValidate = [this](dataset::Field &field) {
        if (blankText(&field))
            return;
        BuscarDatosCentro->Centro = field.AsString();
        if (BuscarDatosCentro->Execute(true)) {
            SerieCentro = BuscarDatosCentro->Serie;
            AlmacenCentro = BuscarDatosCentro->Almacen;
        }
    };
    cab.Centro->OnChange = [this](dataset::Field &field) {
        if (blankText(&field))
            return;
        if (Cab->State() == DataSetState::Insert && Cab->Serie->AsInteger() != SerieCentro) {
            // The number goes first: a numbered header refuses another series.
            Cab->Numero->Clear();
            Cab->Serie->setAsInteger(SerieCentro);
        }
        if (!AlmacenCentro.trimmed().isEmpty())
            Cab->Almacen->setAsString(AlmacenCentro);
    };
    cab.ComProveedor->OnValidate = [this](dataset::Field &) {
        if (Guarded(TPurchaseNoteGuard::PosteandoCabecera))
            return;
        TfwHourglass hourglass;
        ConfirmSupplierChange();
    };
    cab.ComProveedor->OnChange = [this](dataset::Field &) {
        if (Guarded(TPurchaseNoteGuard::PosteandoCabecera))
            return;
        {
            TfwHourglass hourglass;
            ApplySupplier();
        }
        const int proveedor = Cab->ComProveedor->IsNull() ? 0 : Cab->ComProveedor->AsInteger();
        if (ProveedorAnterior != 0 && ProveedorAnterior != proveedor && Lin->Active() && !Lin->IsEmpty()) {
            {
                const TPurchaseNoteGuardScope posting(*this, TPurchaseNoteGuard::PosteandoCabecera);
                try {
                    Cab->Post();
                } catch (...) {
                    Cab->Cancel();
                    throw;
                }
            }
            ReapplyToLines({TPurchaseLineAction::VAT, TPurchaseLineAction::SupplierDiscount});
        }
        ProveedorAnterior = proveedor;
    };
    cab.Comprador->OnValidate = [this, company](dataset::Field &field) {
        if (!blankText(&field))
            selectOrRaise(*Vendedores(), company, field.AsString());
    };
    cab.Fecha->OnChange = [this](dataset::Field &) { UpdateExchangeRate(); };
    cab.Moneda->OnValidate = [this, company](dataset::Field &field) {
        if (blankText(&field)) {
            Cab->MonedaDecimales->setAsInteger(m_env.Settings.Decimales);
            return;
        }
        selectOrRaise(*Monedas(), company, field.AsString());
        Cab->MonedaDecimales->setValue(Monedas()->DataSet()->FieldByName(QStringLiteral("DecimalesImportes"))->Value());
    };
    cab.Moneda->OnChange = [this](dataset::Field &) { UpdateExchangeRate(); };
    cab.RegimenIVA->OnChange = [this](dataset::Field &field) {
        TfwSmallintField *declarar = Cab->IntrastatDeclarar;
        if (!field.IsNull() && field.AsInteger() == kIntraCommunityRegime && m_env.Settings.IntrastatCompras)
            declarar->setAsInteger(1);
        else if (!declarar->IsNull() && declarar->AsInteger() != 0)
            declarar->setAsInteger(0);
        if (!Guarded(TPurchaseNoteGuard::ReaplicandoLineas) && !Guarded(TPurchaseNoteGuard::AplicandoProveedor))
            ReapplyToLines({TPurchaseLineAction::VAT});
    };
    cab.TipoIRPF->OnValidate = [this, company](dataset::Field &field) {
        if (!blankText(&field))
            selectOrRaise(*TiposIRPF(), company, field.AsString());
    };
    cab.DtoProveedor->OnChange = [this](dataset::Field &) {
        if (!Guarded(TPurchaseNoteGuard::ReaplicandoLineas) && !Guarded(TPurchaseNoteGuard::AplicandoProveedor))
            ReapplyToLines({TPurchaseLineAction::SupplierDiscount});
    };
    cab.Almacen->OnValidate = [this](dataset::Field &field) {
        const QVariant old = field.OldValue();
        if (!old.isValid() || old.isNull())
            return;
        if (old.toString().compare(field.AsString(), Qt::CaseInsensitive) != 0 && Lin->Active() && !Lin->IsEmpty())
            RaiseStop(QStringLiteral("No es posible modificar el almacen en la cabecera del albarán una vez se han "
                                     "introducido líneas. Si desea modificarlo debera cambirarlo en cada línea"));
    };
    cab.Almacen->OnChange = [this](dataset::Field &) {
        if (!Guarded(TPurchaseNoteGuard::ReaplicandoLineas) && !Guarded(TPurchaseNoteGuard::AplicandoProveedor))
            ReapplyToLines({TPurchaseLineAction::Warehouse});
    };
    cab.NIF->OnSetText = [this](dataset::Field &, const QString &text) {
        SetTypedTaxId(Cab->NIF, Cab->TipoNIF->AsInteger(), Cab->ComPais->AsString(), text, 1);
    };
    cab.ProvAlbaran->OnValidate = [this](dataset::Field &) {
        if (!Guarded(TPurchaseNoteGuard::EjecutandoComando))
            checkProvAlbaran();
    };
    FieldAnnexOf(cab.Comentario)->OnButtonClick = [this](TfwFieldAnnex &) { EditComment(); };
    FieldAnnexOf(cab.NumFactura)->OnButtonClick = [this](TfwFieldAnnex &) {
        if (!blankText(Cab->NumFactura))
            OpenModuleWindow(QStringLiteral("TkvPV402"), Cab->NumFactura->AsString());
    };
}

void TpcEdicionAlbaranesCompras::moveToTypedNumber()
{
    const QString number = Cab->Numero->AsString().trimmed();
    TdcAlbaranesComprasCab *finder = CabBusqueda();
    struct CloseFinder {
        TdcAlbaranesComprasCab *dc;
        ~CloseFinder() { dc->Close(); }
    } closeFinder {finder};
    if (Cab->State() == DataSetState::Edit) {
        Cab->Cancel();
        if (finder->SelectByPKInCompany(m_env.Company, number)) {
            Cab->SelectByPKInCompanyOrRaise(m_env.Company, number);
            ReopenLines();
        } else {
            ShowWarning(QStringLiteral("Numero Inexistente: ") + number);
            if (Card)
                Card->FocusField(Cab->Numero);
        }
    } else if (Cab->State() == DataSetState::Insert && !number.isEmpty()) {
        if (finder->SelectByPKInCompany(m_env.Company, number)) {
            Cab->Cancel();
            Cab->SelectByPKInCompanyOrRaise(m_env.Company, number);
            ReopenLines();
        }
    }
}

void TpcEdicionAlbaranesCompras::checkProvAlbaran()
{
    const QString typed = Cab->ProvAlbaran->AsString().trimmed();
    if (typed.isEmpty())
        return;
    TdcAlbaranesComprasCab *finder = CabBusqueda();
    struct CloseFinder {
        TdcAlbaranesComprasCab *dc;
        ~CloseFinder() { dc->Close(); }
    } closeFinder {finder};
    finder->SelectWhere(m_env.Company,
        QStringList {QStringLiteral("ComProveedor"), QStringLiteral("ProvAlbaran"), QStringLiteral("Numero")}, 1,
        QStringLiteral("Numero"), QVariantList {Cab->ComProveedor->Value(), typed, Cab->Numero->AsString()},
        QStringList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("<>")});
    if (finder->IsEmpty())
        return;
    const QString other = finder->Numero->AsString();
    const QString fecha = DateToStr(finder->Fecha->AsDateTime().date());
    if (ConfirmYesWarning(
            QStringLiteral("Ya existe otro albarán de este proveedor con la misma numeración y con fecha ") + fecha
                + QStringLiteral(". ¿Desea verlo?"),
            QString(), 2))
        OpenModuleWindow(QStringLiteral("TkvPV302"), other);
}

void TpcEdicionAlbaranesCompras::EditComment()
{
    if (Card)
        Card->SavePendingEdits();
    QString edited;
    if (!EditTextDialog(Cab->Comentario->DisplayLabel(), Cab->Comentario->AsString(), edited, true))
        return;
    if (edited == Cab->Comentario->AsString())
        return;
    // Comments may be written on invoiced notes too.
    const TPurchaseNoteGuardScope command(*this, TPurchaseNoteGuard::EjecutandoComando);
    if (Cab->State() == DataSetState::Browse)
        Cab->Edit();
    Cab->Comentario->setAsString(edited);
    Cab->Post();
}

// ---- supplier

void TpcEdicionAlbaranesCompras::ConfirmSupplierChange()
{
    if (Guarded(TPurchaseNoteGuard::ValidandoProveedor))
        return;
    const TPurchaseNoteGuardScope validating(*this, TPurchaseNoteGuard::ValidandoProveedor);
    const QVariant stored = Cab->ComProveedor->OldValue();
    if (Cab->State() == DataSetState::Edit && stored.isValid() && !stored.isNull()
        && stored.toInt() != Cab->ComProveedor->AsInteger()
        && !ConfirmYes(QStringLiteral("¿Confirma el cambio de Proveedor para este documento?"), QString(), 1))
        Abort();
    selectOrRaise(*Proveedores(), m_env.Company, Cab->ComProveedor->Value());
    Proveedores()->CheckUseInDocument();
}

void TpcEdicionAlbaranesCompras::ApplySupplier()
{
    if (Guarded(TPurchaseNoteGuard::AplicandoProveedor))
        return;
    const TPurchaseNoteGuardScope applying(*this, TPurchaseNoteGuard::AplicandoProveedor);
    try {
        selectOrRaise(*Proveedores(), m_env.Company, Cab->ComProveedor->Value());
        FillPurchaseDeliveryNoteFromSupplier(*Cab, *Proveedores(), m_env.Settings.SerieIVAExento);
    } catch (...) {
        const bool inserting = Cab->State() == DataSetState::Insert;
        Cab->Cancel();
        if (inserting)
            Cab->Append();
        throw;
    }
}

void TpcEdicionAlbaranesCompras::UpdateExchangeRate()
{
    double rate = 1;
    if (!blankText(Cab->Moneda)) {
        TspGetCotizacionMoneda *proc = CotizacionMoneda();
        proc->Moneda = Cab->Moneda->AsString();
        proc->Fecha = Cab->Fecha->AsDateTime();
        proc->Cotizacion = 0;
        if (proc->Execute() && proc->Cotizacion != 0)
            rate = proc->Cotizacion;
    }
    Cab->Cotizacion->setAsFloat(rate);
}

// ---- numbering

void TpcEdicionAlbaranesCompras::AssignNumber()
{
    if (Cab->Serie->IsNull() || Cab->Serie->AsInteger() == 0)
        RaiseFieldError(Cab->Serie, QStringLiteral("No puede quedarse sin rellenar."), Cab->Numero);
    if (Cab->State() != DataSetState::Insert)
        return;
    TfwHourglass hourglass;
    QString number;
    Contadores()->NextNumber(ccAlbaranCompras, Cab->Serie->AsInteger(), Cab->Fecha->AsDateTime().date(), false,
        QString(), m_env.Company, number);
    const TPurchaseNoteGuardScope assigning(*this, TPurchaseNoteGuard::AsignandoNumero);
    Cab->Numero->setAsString(number);
}

QList<TPurchaseMenuItem> TpcEdicionAlbaranesCompras::NumeroMenu()
{
    return {
        {.Caption = QStringLiteral("Asignar Automático"),
            .Default = true,
            .Enabled = Cab->State() == DataSetState::Insert,
            .Action = [this] { AssignNumber(); }},
        {.Caption = QStringLiteral("Contadores..."),
            .Action =
                [this] {
                    OpenModuleWindow(QStringLiteral("TkvGN031"), QVariantList {ccAlbaranCompras, Cab->Serie->Value()});
                }},
    };
}

QList<TPurchaseMenuItem> TpcEdicionAlbaranesCompras::ProveedorMenu()
{
    return {
        {.Caption = QStringLiteral("Ficha"),
            .Default = true,
            .Action = [this] { OpenModuleWindow(QStringLiteral("TkvPV002"), Cab->ComProveedor->Value()); }},
        {.Caption = QStringLiteral("Explorar"),
            .Action
            = [this] { OpenModuleWindow(QStringLiteral("TkvPV015"), QVariantList {Cab->ComProveedor->Value()}); }},
        {.Caption = QStringLiteral("Estadísticas"),
            .Action = [this] { OpenModuleWindow(QStringLiteral("TkvPV002E"), Cab->ComProveedor->Value(), true); }},
        {.Caption = QStringLiteral("Histórico"),
            .Action = [this] { OpenModuleWindow(QStringLiteral("TkvPV002H"), Cab->ComProveedor->Value()); }},
    };
}

// ---- bulk update of the lines

void TpcEdicionAlbaranesCompras::ReapplyToLines(const QList<TPurchaseLineAction> &actions)
{
    if (Guarded(TPurchaseNoteGuard::ReaplicandoLineas) || Guarded(TPurchaseNoteGuard::AplicandoProveedor)
        || !Lin->Active() || Lin->IsEmpty())
        return;
    TfwHourglass hourglass;
    const TControlsOff controls(Lin->DataSet());
    const TPurchaseNoteGuardScope applying(*this, TPurchaseNoteGuard::ReaplicandoLineas);
    struct BackToFirst {
        TdcAlbaranesComprasLin *lin;
        ~BackToFirst()
        {
            if (lin->Active() && lin->State() == DataSetState::Browse)
                lin->First();
        }
    } backToFirst {Lin};
    for (Lin->First(); !Lin->Eof(); Lin->Next()) {
        Lin->Edit();
        if (!LineHasNoProduct())
            SelectProductAndStock(Lin->Producto->AsString(), Lin->Almacen->AsString());
        for (TPurchaseLineAction action : actions)
            applyToLine(action);
        RecalculateLine();
        Lin->Post();
    }
}

void TpcEdicionAlbaranesCompras::applyToLine(TPurchaseLineAction action)
{
    switch (action) {
    case TPurchaseLineAction::VAT:
        ReapplyLineTipoIVA();
        break;
    case TPurchaseLineAction::StandardCost:
        if (!LineHasNoProduct())
            ApplyStandardCost();
        break;
    case TPurchaseLineAction::SupplierDiscount: {
        const TPurchaseNoteGuardScope discount(*this, TPurchaseNoteGuard::AplicandoDtoProveedor);
        Lin->DtoProveedor->setValue(Cab->DtoProveedor->Value());
        break;
    }
    case TPurchaseLineAction::Warehouse:
        Lin->Almacen->setValue(Cab->Almacen->Value());
        break;
    }
}

void TpcEdicionAlbaranesCompras::SumLineAmounts()
{
    Currency sum;
    if (Lin->Active() && !Lin->IsEmpty()) {
        const TControlsOff controls(Lin->DataSet());
        for (Lin->First(); !Lin->Eof(); Lin->Next())
            sum += ValueOf(Lin->Importe);
        Lin->First();
    }
    dataset::Field *suma = Variables->FieldByName(QStringLiteral("SumaImportes"));
    Variables->Edit();
    suma->setAsCurrency(sum);
    Variables->Post();
    refreshTaxTotals();
}

Currency TpcEdicionAlbaranesCompras::SumaImportes() const
{
    const dataset::Field *suma = Variables->FieldByName(QStringLiteral("SumaImportes"));
    return suma->IsNull() ? Currency() : suma->AsCurrency();
}

void TpcEdicionAlbaranesCompras::addToSum(Currency amount)
{
    dataset::Field *suma = Variables->FieldByName(QStringLiteral("SumaImportes"));
    const Currency current = suma->IsNull() ? Currency() : suma->AsCurrency();
    Variables->Edit();
    suma->setAsCurrency(current + amount);
    Variables->Post();
    refreshTaxTotals();
}

// ---- commands

void TpcEdicionAlbaranesCompras::InvoiceDeliveryNote()
{
    TfwHourglass hourglass;
    if (Cab->Estado->AsInteger() > 1)
        RaiseStop(QStringLiteral("Ya esta facturado!"));
    if (!Card)
        return;
    QString numero = blankText(Cab->ProvFactura) ? QString() : Cab->ProvFactura->AsString();
    QDate fecha = Cab->Fecha->AsDateTime().date();
    if (!Card->AskInvoiceData(numero, fecha))
        return;
    bool done = false;
    {
        // The status bar is cleared on every exit, before the note is read again.
        struct ClearStatus {
            IpcPurchaseNoteCard *card;
            ~ClearStatus() { card->ShowStatus(QString()); }
        } clearStatus {Card};
        Card->ShowStatus(QStringLiteral("Facturando Albarán: ") + Cab->Numero->AsString());
        kvFacturarCompras::TpuFacturar process;
        process.Albaranes = QStringList {Cab->Numero->AsString()};
        process.FraProveedor = numero;
        process.FechaFra = fecha;
        done = process.Execute(true);
        if (done)
            Card->ShowNewInvoice(process.NumFactura);
    }
    if (done)
        Refresh();
}

bool TpcEdicionAlbaranesCompras::ChangeSeries()
{
    if (Card)
        Card->SavePendingEdits();
    const QString numero = Cab->Numero->AsString();
    const int current = Cab->Serie->IsNull() ? 0 : Cab->Serie->AsInteger();
    int nueva = 0;
    if (!ChooseSeries(QStringLiteral("Seleccione la nueva serie\r\npara el albarán ") + numero + QStringLiteral(":"),
            current, nueva))
        return false;

    const TPurchaseNoteGuardScope command(*this, TPurchaseNoteGuard::EjecutandoComando);
    TfwHourglass hourglass;
    // A copy that finds no note, or any error, rolls back the counter's step too.
    TfwTransaction transaction(*m_connection);
    QString nuevoNumero;
    Contadores()->NextNumber(
        ccAlbaranCompras, nueva, Cab->Fecha->AsDateTime().date(), false, QString(), m_env.Company, nuevoNumero);
    if (!CopyPurchaseDeliveryNote(m_connection, m_env.Company, numero, nueva, true, nuevoNumero)) {
        ShowInformation(QStringLiteral("No ha sido posible modificar la serie de este albarán"));
        return false;
    }
    try {
        Cab->SelectByPKInCompanyOrRaise(m_env.Company, nuevoNumero);
        ReopenLines();
        Cab->Edit();
        Cab->NumFactura->Clear();
        const int exempt = m_env.Settings.SerieIVAExento;
        if (exempt != 0 && nueva == exempt) {
            Cab->RegimenIVA->setAsInteger(kExemptRegime);
        } else if (exempt != 0 && current == exempt) {
            selectOrRaise(*Proveedores(), m_env.Company, Cab->ComProveedor->Value());
            Cab->RegimenIVA->setValue(Proveedores()->RegimenIVA->Value());
        }
        if (Cab->State() == DataSetState::Edit)
            Cab->Post();
        transaction.Commit();
    } catch (...) {
        if (Cab->State() != DataSetState::Browse)
            Cab->Cancel();
        throw;
    }
    ReopenLines();
    return true;
}

bool CopyPurchaseDeliveryNote(TfwConnection *connection, int company, const QString &numero, int serie,
    bool borrarAnterior, const QString &nuevoNumero)
{
    QObject owner;
    auto *oldCab = TfwDataComponent::Create<TdcAlbaranesComprasCab>(&owner, QStringLiteral("CabOrigen"), connection);
    auto *newCab = TfwDataComponent::Create<TdcAlbaranesComprasCab>(&owner, QStringLiteral("CabDestino"), connection);
    auto *oldLin = TfwDataComponent::Create<TdcAlbaranesComprasLin>(&owner, QStringLiteral("LinOrigen"), connection);
    auto *newLin = TfwDataComponent::Create<TdcAlbaranesComprasLin>(&owner, QStringLiteral("LinDestino"), connection);
    if (!oldCab->SelectByPKInCompany(company, numero))
        return false;
    newCab->SelectByPKInCompany(company, nuevoNumero);
    newCab->StampUpdates = false;
    newCab->Append();
    CopyRecordFields(oldCab->DataSet(), newCab->DataSet(), QStringLiteral("Numero"), true);
    newCab->Numero->setAsString(nuevoNumero);
    newCab->FechaCreado->setAsDateTime(QDateTime::currentDateTime());
    newCab->Serie->setAsInteger(serie);
    newCab->Post();
    oldLin->SelectWhere(company, QStringLiteral("Numero"), 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
    newLin->SelectWhere(
        company, QStringLiteral("Numero"), 0, QStringLiteral("Linea"), nuevoNumero, QStringLiteral("="));
    for (oldLin->First(); !oldLin->Eof(); oldLin->Next()) {
        newLin->Append();
        CopyRecordFields(oldLin->DataSet(), newLin->DataSet(), QStringLiteral("Numero"), true);
        newLin->Numero->setAsString(nuevoNumero);
        newLin->Post();
    }
    if (borrarAnterior)
        oldCab->Delete(); // its lines go with it (the key's cascade)
    return true;
}

} // namespace talvo::purchases
