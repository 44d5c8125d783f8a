// The purchase invoicing process: delivery notes of one supplier become one
// invoice with its VAT, link and bill rows.
#include "purchases/kvFacturarCompras.h"

#include <set>
#include <utility>

#include <QDateTime>

#include "framework/data/fwComponentValues.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwCalculoVtos.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwException.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwTextLines.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/dmProveedores.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DatabaseError.h"
#include "purchases/dmAlbaranesCompras.h"
#include "purchases/dmFacturasCompras.h"
#include "documents/TotalesFra.h"
#include "documents/kvIntrastat.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/Routines.h"
#include "treasury/dmEfectos.h"

namespace talvo::kvFacturarCompras {

using purchases::TdcAlbaranesComprasCab;
using purchases::TdcAlbaranesComprasLin;
using purchases::TdcFacturasCompras;
using purchases::TdcFacturasComprasAlba;
using purchases::TdcFacturasComprasIVA;

namespace {

using componentvalues::copyField;
using componentvalues::dateOf;
using componentvalues::fieldOf;
using componentvalues::intOf;
using componentvalues::moneyOf;
using componentvalues::setDate;
using componentvalues::textOf;
using componentvalues::trimmedOf;

// 0 or 1; any other value counts as 0.
int retentionOnTaxes(int calculo)
{
    return calculo == 0 || calculo == 1 ? calculo : 0;
}

// Ends the invoice in hand after an error incidence was listed: the run
// rolls back with "Proceso Abortado!".
struct InvoiceStopped { };

} // namespace

int GetPaymentDay(const QString &diasPago, int n)
{
    if (n < 1 || n > 3)
        return 0;
    bool ok = false;
    const int day = diasPago.mid((n - 1) * 2, 2).toInt(&ok);
    return ok && day >= 1 && day <= 31 ? day : 0;
}

struct TpuFacturar::Private {
    TdcProveedores *proveedores = nullptr;
    TdcProveedoresCtaPago *ctaPago = nullptr;
    TdcAlbaranesComprasCab *cab = nullptr;
    TdcAlbaranesComprasLin *lin = nullptr;
    TdcContadores *contadores = nullptr;
    TdcFacturasCompras *facturas = nullptr;
    TdcFacturasComprasAlba *alba = nullptr;
    TdcFacturasComprasIVA *iva = nullptr;
    TdcEfectos *efectos = nullptr;
    TdcFormasPago *formasPago = nullptr;
    TdcTiposIRPF *tiposIRPF = nullptr;
    std::unique_ptr<TTotalesFra> totales;
    TfwCalculoVtos vtos;
    QStringList descripciones;

    // State of the invoice in hand.
    int serie = 0;
    int proveedor = 0;
    QString numero;
    QString formaPago;
    QString formaPagoResuelta;
    QString tipoEfecto;
    QString comprador;
    QString numeroCuenta;
    QString iban;
    QString swift;
};

TpuFacturar::TpuFacturar(QObject *owner)
    : TfwProcessUnit(owner)
    , FechaRegistro(QDate::currentDate())
    , d(std::make_unique<Private>())
{
    IncidencesTitle = QStringLiteral("Facturación");
    m_connection = new TfwConnection(this);
    ProcessConnection = m_connection;
    // The components read their tables' design when made.
    m_connection->Open();
    TfwConnection *c = m_connection;
    d->proveedores = TfwDataComponent::Create<TdcProveedores>(this, QStringLiteral("Proveedores"), c);
    d->ctaPago = TfwDataComponent::Create<TdcProveedoresCtaPago>(this, QStringLiteral("ProveedoresCtaPago"), c);
    d->cab = TfwDataComponent::Create<TdcAlbaranesComprasCab>(this, QStringLiteral("AlbaranesComprasCab"), c);
    // Only the invoice link and state of a note change: its own checks
    // belong to its editing, not to invoicing it.
    d->cab->SkipValidation = true;
    d->lin = TfwDataComponent::Create<TdcAlbaranesComprasLin>(this, QStringLiteral("AlbaranesComprasLin"), c);
    d->contadores = TfwDataComponent::Create<TdcContadores>(this, QStringLiteral("Contadores"), c);
    d->facturas = TfwDataComponent::Create<TdcFacturasCompras>(this, QStringLiteral("FacturasCompras"), c);
    d->alba = TfwDataComponent::Create<TdcFacturasComprasAlba>(this, QStringLiteral("FacturasComprasAlba"), c);
    d->iva = TfwDataComponent::Create<TdcFacturasComprasIVA>(this, QStringLiteral("FacturasComprasIVA"), c);
    d->efectos = TfwDataComponent::Create<TdcEfectos>(this, QStringLiteral("Efectos"), c);
    d->efectos->SetCartera(1);
    d->formasPago = TfwDataComponent::Create<TdcFormasPago>(this, QStringLiteral("FormasPago"), c);
    d->tiposIRPF = TfwDataComponent::Create<TdcTiposIRPF>(this, QStringLiteral("TiposIRPF"), c);
    d->totales = std::make_unique<TTotalesFra>(c, int(CurrentCompany));
}

TpuFacturar::~TpuFacturar() = default;

void TpuFacturar::error(const QString &text)
{
    Incidences()->Add(text, ikError);
}

void TpuFacturar::ProcessItem()
{
    NumFactura.clear();
    Nombre.clear();
    Serie = 0;
    bool failed = false;
    int count = 0;
    int serie = 0;
    int proveedor = 0;
    QString grupoContable;
    QString tipoIRPF;
    for (const QString &entry : std::as_const(Albaranes)) {
        const QString numero = entry.trimmed();
        if (numero.isEmpty())
            continue;
        d->cab->SelectByPKOrRaise(numero);
        if (count == 0) {
            CheckPeriodLock(kvRegistroEmpresaActiva(), FechaRegistro);
            const QDate settlement = GetVATSettlementDate(m_connection, int(CurrentCompany));
            if (settlement.isValid() && FechaRegistro <= settlement) {
                error(QStringLiteral("PERIODO CERRADO PARA CONTABILIZACIÓN FACTURAS \r\n\r\nNo es posible introducir, "
                                     "modificar o borrar facturas con fecha anterior al %1 porque este periodo ya ha "
                                     "sido declarado.")
                          .arg(DateToStr(settlement)));
                return;
            }
            serie = intOf(d->cab, "Serie");
            proveedor = intOf(d->cab, "FrarProveedor");
            grupoContable = textOf(d->cab, "GrupoContable");
            tipoIRPF = textOf(d->cab, "TipoIRPF");
        } else {
            if (intOf(d->cab, "Serie") != serie) {
                error(QStringLiteral("Todos los albaranes a facturar deben ser de la misma serie"));
                failed = true;
            }
            if (intOf(d->cab, "FrarProveedor") != proveedor) {
                error(QStringLiteral("Todos los albaranes a facturar deben ser del mismo Proveedor"));
                failed = true;
            }
            if (textOf(d->cab, "TipoIRPF").compare(tipoIRPF, Qt::CaseInsensitive) != 0) {
                error(QStringLiteral("Todos los albaranes a facturar deben tener el mismo tipo de IRPF"));
                failed = true;
            }
            if (textOf(d->cab, "GrupoContable").compare(grupoContable, Qt::CaseInsensitive) != 0) {
                error(QStringLiteral("Todos los albaranes a facturar deben tener el mismo Grupo Contable"));
                failed = true;
            }
        }
        if (!checkDeliveryNoteIntrastat())
            failed = true;
        ++count;
    }
    if (count == 0)
        error(QStringLiteral("No se han suministrado albaranes para facturar"));
    if (failed || count == 0)
        Abort();
    try {
        buildInvoice();
    } catch (const InvoiceStopped &) {
        return;
    }
    NumFactura = d->numero;
    Nombre = textOf(d->facturas, "Nombre");
    Serie = intOf(d->facturas, "Serie");
    DoItemProcessed();
}

bool TpuFacturar::checkDeliveryNoteIntrastat()
{
    if (intOf(d->cab, "IntrastatDeclarar") != 1)
        return true;
    QString prefix;
    try {
        kvIntrastat::CheckIntrastatHeader(textOf(d->cab, "IncotermsCodigo"), textOf(d->cab, "IntrastatNaturaleza"),
            textOf(d->cab, "IntrastatModoTransporte"), textOf(d->cab, "IntrastatPuerto"));
        d->lin->SelectWhere(
            QStringLiteral("Numero"), 0, QStringLiteral("Linea"), textOf(d->cab, "Numero"), QStringLiteral("="));
        for (d->lin->First(); !d->lin->Eof(); d->lin->Next()) {
            const TdcAlbaranesComprasLin *lin = d->lin;
            prefix = QStringLiteral("Nº de Línea: ") + textOf(lin, "Linea") + QStringLiteral(" - Producto: ")
                + textOf(lin, "Descripcion") + QStringLiteral(". ");
            if (!trimmedOf(lin, "Producto").isEmpty() && trimmedOf(lin, "IntrastatCodigoNC").isEmpty()) {
                Incidences()->Add(prefix + QStringLiteral("No se ha rellenado el campo ")
                        + fieldOf(lin, "IntrastatCodigoNC")->DisplayName(),
                    ikWarning);
                continue;
            }
            kvIntrastat::CheckIntrastatLine({.CodigoNC = textOf(lin, "IntrastatCodigoNC"),
                .PaisOrigen = textOf(lin, "IntrastatPaisOrigen"),
                .RegimenEstadistico = trimmedOf(lin, "IntrastatRegimenEstadistico").toInt(),
                .Unidades = moneyOf(lin, "Unidades"),
                .Cantidad = moneyOf(lin, "Cantidad"),
                .Importe = moneyOf(lin, "Importe"),
                .UnidadSuplementaria = Currency::fromDouble(fieldOf(lin, "IntrastatUnidadSuplementaria")->AsFloat()),
                .MasaNeta = Currency::fromDouble(fieldOf(lin, "IntrastatMasaNeta")->AsFloat()),
                .ImporteFacturado = moneyOf(lin, "IntrastatImporteFacturado"),
                .ValorEstadistico = moneyOf(lin, "IntrastatValorEstadistico")});
        }
    } catch (const MessageError &e) {
        error(prefix + e.message());
        return false;
    }
    return true;
}

void TpuFacturar::buildInvoice()
{
    d->descripciones.clear();
    d->comprador.clear();
    d->numeroCuenta.clear();
    d->iban.clear();
    d->swift.clear();
    bool first = true;
    for (const QString &entry : std::as_const(Albaranes)) {
        const QString numero = entry.trimmed();
        if (numero.isEmpty())
            continue;
        d->cab->SelectByPKOrRaise(numero);
        if (first) {
            createHeader(trimmedOf(d->cab, "NumFactura"));
            first = false;
        }
        addDeliveryNote(numero);
    }
    finishInvoice();
}

void TpuFacturar::createHeader(const QString &proposed)
{
    TdcFacturasCompras *fra = d->facturas;
    TdcAlbaranesComprasCab *cab = d->cab;
    const QString albaran = textOf(cab, "Numero");
    if (intOf(cab, "Conforme") != 1)
        error(QStringLiteral("Albaran Número: ") + albaran + QStringLiteral(" no esta Conforme. Verifique el campo ")
            + fieldOf(cab, "Conforme")->DisplayName() + QStringLiteral(" en la cabercera del albarán."));
    d->serie = intOf(cab, "Serie");
    d->proveedor = intOf(cab, "FrarProveedor");
    d->proveedores->SelectByPKOrRaise(d->proveedor);
    d->totales->Clear();

    // A rolled-back invoice registered on or after the note's date gives
    // its number and row back; any other existing one only a warning.
    bool reuse = false;
    if (!proposed.isEmpty() && fra->SelectByPK(proposed)) {
        if (intOf(fra, "Estado") == 0 && dateOf(cab, "Fecha") <= dateOf(fra, "FechaRegistro"))
            reuse = true;
        else
            Incidences()->Add(proposed + QStringLiteral(": No es posible utilizar este número de factura"), ikWarning);
    }
    if (reuse) {
        d->numero = proposed;
    } else {
        QString number;
        d->contadores->NextNumber(ccFacturaCompras, d->serie, FechaRegistro, true, QString(), 0, number);
        d->numero = number;
    }
    if (OnStatus)
        OnStatus(QStringLiteral("Creando Factura: ") + d->numero);

    d->formaPago = trimmedOf(cab, "FormaPago");
    d->tipoEfecto.clear();
    if (d->formaPago.isEmpty())
        error(QStringLiteral("No hay forma de pago en el albarán: ") + albaran);
    else if (!d->formasPago->SelectByPK(d->formaPago))
        error(QStringLiteral("Forma de Pago: ") + d->formaPago + QStringLiteral(" Inexistente en el albarán: ")
            + albaran);
    else
        d->tipoEfecto = textOf(d->formasPago, "TipoEfecto");

    if (reuse)
        fra->Edit();
    else
        fra->OpenAndAppend();
    copyField(cab, "MonedaDecimales", fra, "MonedaDecimales");
    d->totales->SetDecimals(intOf(cab, "MonedaDecimales"));
    if (!reuse)
        fieldOf(fra, "Numero")->setAsString(d->numero);
    fieldOf(fra, "Serie")->setAsInteger(d->serie);
    setDate(fra, "FechaRegistro", FechaRegistro);
    setDate(fra, "FechaFra", FechaFra);
    fieldOf(fra, "FraProveedor")->setAsString(FraProveedor);
    fieldOf(fra, "Estado")->setAsInteger(1);
    fieldOf(fra, "Proveedor")->setAsInteger(d->proveedor);
    copyField(d->proveedores, "NombreFiscal", fra, "NombreFiscal");

    if (intOf(cab, "ComProveedor") == d->proveedor) {
        static const std::pair<const char *, const char *> names[]
            = {{"ComNombre", "Nombre"}, {"ComDirec1", "Direc1"}, {"ComDirec2", "Direc2"}, {"ComPoblacion", "Poblacion"},
                {"ComCPostal", "CPostal"}, {"ComEstado", "ProveedorEstado"}, {"ComPais", "Pais"},
                {"ComResponsable", "Responsable"}, {"NIF", "NIF"}, {"TipoNIF", "TipoNIF"}};
        for (const auto &[from, to] : names)
            copyField(cab, from, fra, to);
    } else {
        static const std::pair<const char *, const char *> names[] = {{"Nombre", "Nombre"}, {"DirFiscal1", "Direc1"},
            {"DirFiscal2", "Direc2"}, {"Poblacion", "Poblacion"}, {"CPostal", "CPostal"}, {"Estado", "ProveedorEstado"},
            {"Pais", "Pais"}, {"Responsable", "Responsable"}, {"NIF", "NIF"}, {"TipoNIF", "TipoNIF"}};
        for (const auto &[from, to] : names)
            copyField(d->proveedores, from, fra, to);
    }

    fieldOf(fra, "FormaPago")->setAsString(d->formaPago);
    copyField(cab, "CtaPago", fra, "CtaPago");
    const int regimen = intOf(cab, "RegimenIVA");
    fieldOf(fra, "RegimenIVA")
        ->setAsInteger(kvRegistroEmpresaActiva().RegimenCriterioIVACaja && regimen == 0 ? 7 : regimen);
    copyField(cab, "GrupoContable", fra, "GrupoContable");

    const QString tipoIRPF = textOf(cab, "TipoIRPF");
    fieldOf(fra, "TipoIRPF")->setAsString(tipoIRPF);
    if (!tipoIRPF.trimmed().isEmpty()) {
        if (!d->tiposIRPF->SelectByPK(tipoIRPF)) {
            error(QStringLiteral("Tipo IRPF: ") + tipoIRPF + QStringLiteral(" Inexistente en el albarán: ") + albaran);
        } else {
            copyField(d->tiposIRPF, "CalculoIRPF", fra, "CalculoIRPF");
            copyField(d->tiposIRPF, "PorcIRPF", fra, "PorcIRPF");
            copyField(d->tiposIRPF, "Grupo", fra, "GrupoIRPF");
            d->totales->SetRetentionPercent(moneyOf(d->tiposIRPF, "PorcIRPF"));
            d->totales->RetentionOnTaxes = retentionOnTaxes(intOf(d->tiposIRPF, "CalculoIRPF"));
        }
    }

    copyField(cab, "Moneda", fra, "Moneda");
    copyField(cab, "Cotizacion", fra, "Cotizacion");
    copyField(cab, "MonedaDecimales", fra, "MonedaDecimales");
    fieldOf(fra, "FechaActualizado")->setAsDateTime(QDateTime::currentDateTime());

    const QString ctaPago = trimmedOf(cab, "CtaPago");
    if (!ctaPago.isEmpty()) {
        d->ctaPago->SelectByPKOrRaise(QVariantList {d->proveedor, textOf(cab, "CtaPago")});
        d->numeroCuenta = textOf(d->ctaPago, "NumeroCuenta");
        d->iban = textOf(d->ctaPago, "IBAN");
        d->swift = textOf(d->ctaPago, "Swift");
    }

    for (const char *name : {"ImporteDtos", "ImporteNeto", "ImporteIVA", "PorcFinan", "ImporteFinan", "PorcIRPF",
             "ImporteIRPF", "ImporteIPV", "ImportePagado", "ImporteSuplidos"})
        fieldOf(fra, name)->setAsCurrency(Currency());
    fra->Post();
    fra->Edit();

    // Links left by an earlier invoice under this number.
    d->alba->SelectWhere(QStringLiteral("Numero"), 0, QString(), d->numero, QStringLiteral("="));
    while (!d->alba->IsEmpty()) {
        d->alba->First();
        d->alba->Delete();
    }
}

void TpuFacturar::addDeliveryNote(const QString &numero)
{
    TdcAlbaranesComprasCab *cab = d->cab;
    // A note another run has invoiced meanwhile is never invoiced twice.
    if (intOf(cab, "Estado") == 2) {
        error(QStringLiteral("Albarán: ") + numero + QStringLiteral(" ya esta facturado en la Factura: ")
            + textOf(cab, "NumFactura"));
        throw InvoiceStopped();
    }
    TTotalesFra &totales = *d->totales;
    const QString comprador = trimmedOf(cab, "Comprador");
    if (d->comprador.isEmpty())
        d->comprador = comprador;
    const int decimals = intOf(cab, "MonedaDecimales");

    d->lin->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
    for (d->lin->First(); !d->lin->Eof(); d->lin->Next()) {
        const TdcAlbaranesComprasLin *lin = d->lin;
        QString descripcion = textOf(lin, "Descripcion");
        descripcion.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        descripcion.replace(u'\n', u' ');
        descripcion.replace(u'\r', u' ');
        descripcion = descripcion.trimmed();
        if (descripcion.size() > 3 && (d->descripciones.isEmpty() || d->descripciones.last() != descripcion))
            d->descripciones.append(descripcion);

        const Currency cantidad = moneyOf(lin, "Cantidad");
        const Currency ipv = moneyOf(lin, "IPV");
        if (cantidad.raw() != 0 && ipv.raw() != 0)
            totales.IPVAmount += RoundCurrency(totales.Decimals(), cantidad.mulRoundEven(ipv.toDouble()));
        const Currency importe = moneyOf(lin, "Importe");
        totales.NetAmount += importe;
        totales.OutlaysAmount += moneyOf(lin, "ImporteSuplidos");
        if (importe.raw() != 0)
            totales.DiscountAmount += DiscountChainAmount(decimals,
                {moneyOf(lin, "DtoLinea1"), moneyOf(lin, "DtoLinea2"), moneyOf(lin, "DtoCantidad"),
                    moneyOf(lin, "DtoProveedor")},
                moneyOf(lin, "PrecioCompra").mulRoundEven(fieldOf(lin, "CantAFacturar")->AsFloat()));
        const QString tipoIVA = trimmedOf(lin, "TipoIVA");
        if (!tipoIVA.isEmpty()
            && !totales.Bases.AddBase(tipoIVA, true, importe, moneyOf(lin, "IVA"), moneyOf(lin, "RE"), Currency()))
            throw EfwException(tipoIVA
                + QStringLiteral(": Los Porcentajes de IVA o RE no coinciden con las demas líneas en")
                + QStringLiteral(" el Albarán: ") + numero + QStringLiteral(" Producto: ")
                + textOf(lin, "Descripcion"));
    }

    d->alba->OpenAndAppend();
    fieldOf(d->alba, "Numero")->setAsString(d->numero);
    fieldOf(d->alba, "NumAlbaran")->setAsString(numero);
    d->alba->Post();

    // A run that invoiced the note first makes the original-value check of
    // this update fail: the note is never invoiced twice.
    cab->StampUpdates = false;
    try {
        cab->Edit();
        fieldOf(cab, "NumFactura")->setAsString(d->numero);
        fieldOf(cab, "Estado")->setAsInteger(2);
        cab->Post();
    } catch (const dataset::RowNotLocatedError &) {
        cab->StampUpdates = true;
        cab->Cancel();
        error(QStringLiteral("Albarán: ") + numero
            + QStringLiteral(" ha sido modificado por otro usuario mientras se facturaba."));
        throw InvoiceStopped();
    }
    cab->StampUpdates = true;
}

QString TpuFacturar::ResolvePaymentMethod(const QString &code, Currency amount)
{
    QString result = code;
    std::set<QString> visited;
    for (;;) {
        d->formasPago->SelectByPKOrRaise(result);
        visited.insert(result.toUpper());
        const Currency minimum = moneyOf(d->formasPago, "ImporteMinimo");
        const QString replacement = trimmedOf(d->formasPago, "SiMinimoCambiarPor");
        if (minimum.raw() == 0 || !(minimum > amount) || replacement.isEmpty()
            || replacement.compare(result, Qt::CaseInsensitive) == 0)
            return result;
        // A chain that comes back to a method stops there.
        if (visited.count(replacement.toUpper()) != 0)
            return result;
        result = replacement;
    }
}

void TpuFacturar::finishInvoice()
{
    TTotalesFra &totales = *d->totales;
    TdcFacturasCompras *fra = d->facturas;
    const bool hasMethod = !d->formaPago.isEmpty() && d->formasPago->SelectByPK(d->formaPago);
    d->formaPagoResuelta = d->formaPago;

    Currency total = totales.GetTotal();
    if (total.raw() > 0 && hasMethod) {
        d->formaPagoResuelta = ResolvePaymentMethod(d->formaPago, total);
        d->formasPago->SelectByPKOrRaise(d->formaPagoResuelta);
        totales.SetFinancing(moneyOf(d->formasPago, "Financiacion"));
        total = totales.GetTotal();
        if (intOf(d->formasPago, "NumeroPlazos") < 1) {
            if (intOf(fra, "RegimenIVA") == 7)
                error(QStringLiteral("Las Facturas en Regimen de \"Criterio IVA de Caja\" es obligario crear un "
                                     "efecto en Cartera. Revisar la Forma de Pago"));
        } else {
            const TkvRegistroEmpresa &registro = kvRegistroEmpresaActiva();
            TfwCalculoVtos &v = d->vtos;
            v = TfwCalculoVtos();
            v.Amount = total;
            v.InvoiceDate = FechaFra;
            v.NumeroRecibos = quint8(intOf(d->formasPago, "NumeroPlazos"));
            v.DaysToFirst = quint16(intOf(d->formasPago, "PrimerPlazo"));
            v.DaysBetween = quint16(intOf(d->formasPago, "RestoPlazos"));
            if (intOf(d->proveedores, "DiaPago1") != 0) {
                v.PaymentDay1 = quint8(intOf(d->proveedores, "DiaPago1"));
                v.PaymentDay2 = quint8(intOf(d->proveedores, "DiaPago2"));
                v.PaymentDay3 = quint8(intOf(d->proveedores, "DiaPago3"));
            } else {
                v.PaymentDay1 = quint8(GetPaymentDay(registro.DiasPago, 1));
                v.PaymentDay2 = quint8(GetPaymentDay(registro.DiasPago, 2));
                v.PaymentDay3 = quint8(GetPaymentDay(registro.DiasPago, 3));
            }
            v.Calculate();
            for (int i = 0; i < v.Count; ++i) {
                const TfwReceipt receipt = v.GetReceipt(i);
                addBill(i + 1, d->tipoEfecto, 0, receipt.Amount, receipt.DueDate);
            }
        }
    } else if (total.raw() > 0) {
        addBill(1, d->tipoEfecto, 0, total, FechaFra);
    } else {
        addBill(1, QStringLiteral("Abono"), 2, total, FechaFra);
    }

    totales.CalculateTaxes();
    for (int i = 0; i < totales.Bases.Count(); ++i) {
        const TBaseIVA &g = totales.Bases.GetItem(i);
        d->iva->OpenAndAppend();
        fieldOf(d->iva, "Numero")->setAsString(d->numero);
        fieldOf(d->iva, "Tipo")->setAsString(g.Codigo.isNull() ? QStringLiteral("") : g.Codigo);
        fieldOf(d->iva, "Base")->setAsCurrency(g.BaseImponible);
        fieldOf(d->iva, "PorcIVA")->setAsCurrency(g.PorcIVA);
        fieldOf(d->iva, "CuotaIVA")->setAsCurrency(g.CuotaIVA);
        fieldOf(d->iva, "PorcRE")->setAsCurrency(g.PorcRE);
        fieldOf(d->iva, "CuotaRE")->setAsCurrency(g.CuotaRE);
        d->iva->Post();
    }

    const Currency net = totales.NetAmount;
    const Currency taxes = totales.GetTaxTotal();
    const Currency retention = totales.GetRetention();
    const Currency financing = totales.FinancingAmount();
    const int size = fieldOf(fra, "DescripcionOperacion")->Size();
    fieldOf(fra, "DescripcionOperacion")
        ->setAsString(JoinTextLines(d->descripciones.join(u'\n'), size > 0 ? size : 500));
    fieldOf(fra, "ImporteNeto")->setAsCurrency(net);
    fieldOf(fra, "ImporteIVA")->setAsCurrency(taxes);
    fieldOf(fra, "PorcIRPF")->setAsCurrency(totales.RetentionPercent());
    fieldOf(fra, "ImporteIRPF")->setAsCurrency(retention);
    fieldOf(fra, "ImporteSuplidos")->setAsCurrency(totales.OutlaysAmount);
    fieldOf(fra, "ImporteIPV")->setAsCurrency(totales.IPVAmount);
    fieldOf(fra, "PorcFinan")->setAsCurrency(totales.FinancingPercent());
    fieldOf(fra, "ImporteFinan")->setAsCurrency(financing);
    fieldOf(fra, "ImporteDtos")->setAsCurrency(totales.DiscountAmount);
    fieldOf(fra, "TotalFactura")
        ->setAsCurrency(TdcFacturasCompras::TotalOf(net, taxes, retention, financing, totales.OutlaysAmount));
    fieldOf(fra, "FormaPago")->setAsString(d->formaPagoResuelta);
    fra->Post();

    const int tipoNIF = intOf(fra, "TipoNIF");
    const QString nif = textOf(fra, "NIF");
    if (!(tipoNIF == 0 && nif.trimmed().isEmpty())) {
        if (nif.trimmed().isEmpty())
            error(QStringLiteral("Factura: ") + d->numero + QStringLiteral(" El NIF no puede estar en blanco."));
        else if (tipoNIF == 1 && NormalizeTaxId(nif).size() != 9)
            error(QStringLiteral("Factura: ") + d->numero + QStringLiteral(" NIF o Tipo identificación Incorrecto: ")
                + nif);
    }
}

void TpuFacturar::addBill(int n, const QString &billType, int situation, Currency amount, const QDate &due)
{
    TdcEfectos *e = d->efectos;
    TdcFacturasCompras *fra = d->facturas;
    e->OpenAndAppend();
    e->Cartera->setAsInteger(1);
    e->Documento->setAsString(FraProveedor);
    e->Factura->setAsString(d->numero);
    e->NumeroVto->setAsInteger(n);
    e->Situacion->setAsInteger(situation);
    e->Serie->setAsInteger(d->serie);
    e->ClienteProveedor->setAsInteger(d->proveedor);
    e->Cuenta->setAsString(textOf(d->proveedores, "CuentaContable"));
    e->Banco->setAsString(textOf(d->proveedores, "Banco"));
    e->Nombre->setAsString(textOf(fra, "Nombre"));
    e->Moneda->setAsString(textOf(fra, "Moneda"));
    e->Cotizacion->setValue(fieldOf(fra, "Cotizacion")->Value());
    e->ImporteInicial->setAsCurrency(amount);
    e->ImportePdte->setAsCurrency(amount);
    setDate(e, "FechaFra", FechaFra);
    setDate(e, "FechaVto", due);
    e->TipoEfecto->setAsString(billType);
    e->VendedorComprador->setAsString(d->comprador);
    if (situation != 2) {
        e->FormaPago->setAsString(d->formaPagoResuelta);
        e->CCC->setAsString(d->numeroCuenta);
        e->IBAN->setAsString(d->iban);
        e->Swift->setAsString(d->swift);
    }
    e->Conforme->setAsInteger(1);
    e->Post();
}

} // namespace talvo::kvFacturarCompras
