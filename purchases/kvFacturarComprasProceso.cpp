// The purchase invoicing process: delivery notes of one supplier become one
// invoice with its VAT, link and bill rows.
#include "purchases/kvFacturarCompras.h"

#include <utility>

#include <QDateTime>

#include "framework/data/fwComponentValues.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/util/fwCalculoVtos.h"
#include "framework/util/fwException.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/dmProveedores.h"
#include "purchases/dmAlbaranesCompras.h"
#include "purchases/dmFacturasCompras.h"
#include "documents/TotalesFra.h"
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

// Reading and writing the components' current rows by field name.
using namespace componentvalues;

} // namespace

// Counts the days from 1, so day n starts at character (n - 1) * 2. finishInvoice uses it for
// suppliers that have no payment days of their own.
int GetPaymentDay(const QString &diasPago, int n)
{
    if (n < 1 || n > 3)
        return 0;
    bool ok = false;
    // With "051525", n = 2 reads "15" and n = 3 reads "25". In a shorter text such as "0515" the
    // third pair is empty, the conversion fails and the result is 0.
    const int day = diasPago.mid((n - 1) * 2, 2).toInt(&ok);
    return ok && day >= 1 && day <= 31 ? day : 0;
}

// Adds the supplier side to the shared parts. The fields from serie down belong to one invoice:
// createHeader resets them, addDeliveryNote may fill comprador, and finishInvoice and addBill read
// them.
struct TpuFacturar::Private : documents::TInvoicingParts<TdcAlbaranesComprasCab, TdcAlbaranesComprasLin,
                                  TdcFacturasCompras, TdcFacturasComprasAlba, TdcFacturasComprasIVA> {
    TdcProveedores *proveedores = nullptr;
    TdcProveedoresCtaPago *ctaPago = nullptr;
    TCompanySettings settings;
    TfwCalculoVtos vtos;

    // State of the invoice in hand.
    int serie = 0;
    int proveedor = 0;
    // Trimmed code from the first note; empty means that the invoice has no payment method.
    QString formaPago;
    QString tipoEfecto;
    // The first non-empty buyer among the notes of the invoice. It goes on the bills.
    QString comprador;
    // This and the next two come from the supplier's payment account and stay empty when the note
    // names none.
    QString numeroCuenta;
    QString iban;
    QString swift;
};

TpuFacturar::TpuFacturar(const TfwContext &context, QObject *owner)
    : TInvoicingRun(owner,
        {.PartyField = "FrarProveedor",
            .OtherPartyText = QStringLiteral("Todos los albaranes a facturar deben ser del mismo Proveedor"),
            .OtherGroupText = QStringLiteral("Todos los albaranes a facturar deben tener el mismo Grupo Contable"),
            .ChainEndsOnRepeat = false})
    , FechaRegistro(QDate::currentDate())
    , Context(context)
    , d(std::make_unique<Private>())
{
    CreateSharedParts(Context, 1);
    d->settings = CompanySettings(*m_connection, Context);
    TfwConnection *c = m_connection;
    const TfwContext &x = Context;
    d->proveedores = TfwDataComponent::Create<TdcProveedores>(this, QStringLiteral("Proveedores"), c, x);
    d->ctaPago = TfwDataComponent::Create<TdcProveedoresCtaPago>(this, QStringLiteral("ProveedoresCtaPago"), c, x);
    CreateSideParts(x, QStringLiteral("Compras"), *d);
    // Only the invoice link and state of a note change: its own checks
    // belong to its editing, not to invoicing it.
    d->cab->SkipValidation = true;
}

TpuFacturar::~TpuFacturar() = default;

// Hands out the settings that the constructor loaded into d->settings, so the reference must not
// be kept longer than this object.
const TkvRegistroEmpresa &TpuFacturar::RunSettings() const
{
    return *d->settings;
}

// Starts an invoice from the note that is current in d->cab: chooses the number, fills the header
// and posts it. It leaves the row in edit mode, because finishInvoice still has to write the
// totals and post again.
void TpuFacturar::createHeader(const QString &proposed)
{
    TdcFacturasCompras *fra = d->facturas;
    TdcAlbaranesComprasCab *cab = d->cab;
    const QString albaran = textOf(cab, "Numero");
    checkNoteAccepted(albaran);
    // These must be emptied for each invoice: the note may bring no buyer or payment account, and
    // the bills would then carry the values of the invoice before.
    d->comprador.clear();
    d->numeroCuenta.clear();
    d->iban.clear();
    d->swift.clear();
    d->serie = intOf(cab, "Serie");
    d->proveedor = intOf(cab, "FrarProveedor");
    d->proveedores->SelectByPKOrRaise(d->proveedor);
    // addDeliveryNote only adds to the totals, so they have to start from nothing here.
    m_totales->Clear();

    // A rolled-back invoice registered on or after the note's date gives
    // its number and row back; any other existing one only a warning.
    bool reuse = false;
    // Estado 0 marks the rolled-back state. For example, a row registered on 10 March can be
    // reused for a note of 8 March but not for one of 12 March. A successful lookup also leaves
    // fra on the row that Edit opens below.
    if (!proposed.isEmpty() && fra->SelectByPK(proposed)) {
        if (intOf(fra, "Estado") == 0 && dateOf(cab, "Fecha") <= dateOf(fra, "FechaRegistro"))
            reuse = true;
        else
            Incidences()->Add(proposed + QStringLiteral(": No es posible utilizar este número de factura"), ikWarning);
    }
    if (reuse) {
        m_numero = proposed;
    } else {
        QString number;
        // Without reuse the number comes from the counter of the note's series, for the
        // registration date and the context's company.
        m_parts.Counters->NextNumber(
            ccFacturaCompras, d->serie, FechaRegistro, true, QString(), Context.Company, number);
        m_numero = number;
    }
    if (OnStatus)
        OnStatus(QStringLiteral("Creando Factura: ") + m_numero);

    d->formaPago = trimmedOf(cab, "FormaPago");
    d->tipoEfecto.clear();
    // The bill type is read only when the check accepts the method; otherwise it stays empty.
    if (checkPaymentMethod(d->formaPago, albaran))
        d->tipoEfecto = textOf(m_parts.PaymentMethods, "TipoEfecto");

    if (reuse)
        fra->Edit();
    else
        fra->OpenAndAppend();
    copyField(cab, "MonedaDecimales", fra, "MonedaDecimales");
    // Has to be set before the first note is added, since addDeliveryNote rounds each line's IPV
    // with the decimals of the totals.
    m_totales->SetDecimals(intOf(cab, "MonedaDecimales"));
    if (!reuse)
        fieldOf(fra, "Numero")->setAsString(m_numero);
    fieldOf(fra, "Serie")->setAsInteger(d->serie);
    setDate(fra, "FechaRegistro", FechaRegistro);
    setDate(fra, "FechaFra", FechaFra);
    fieldOf(fra, "FraProveedor")->setAsString(FraProveedor);
    // Takes a reused row out of state 0, so that it no longer counts as rolled back.
    fieldOf(fra, "Estado")->setAsInteger(1);
    copyParty("Proveedor", d->proveedor, d->proveedores, "Com", "ComProveedor", "ProveedorEstado");

    fieldOf(fra, "FormaPago")->setAsString(d->formaPago);
    copyField(cab, "CtaPago", fra, "CtaPago");
    const int regimen = intOf(cab, "RegimenIVA");
    // A company on the cash VAT scheme turns regime 0 into 7 and keeps the others: 0 becomes 7,
    // while 2 stays 2. finishInvoice later insists on instalments for regime 7.
    fieldOf(fra, "RegimenIVA")->setAsInteger(RunSettings().RegimenCriterioIVACaja && regimen == 0 ? 7 : regimen);
    copyField(cab, "GrupoContable", fra, "GrupoContable");
    applyWithholdingType(albaran);

    copyField(cab, "Moneda", fra, "Moneda");
    copyField(cab, "Cotizacion", fra, "Cotizacion");
    copyField(cab, "MonedaDecimales", fra, "MonedaDecimales");
    fieldOf(fra, "FechaActualizado")->setAsDateTime(QDateTime::currentDateTime());

    const QString ctaPago = trimmedOf(cab, "CtaPago");
    // The account is looked up by supplier and account code together, so the same code may exist
    // for several suppliers. An account that can't be found ends the invoice with an exception.
    if (!ctaPago.isEmpty()) {
        d->ctaPago->SelectByPKOrRaise(QVariantList {d->proveedor, textOf(cab, "CtaPago")});
        d->numeroCuenta = textOf(d->ctaPago, "NumeroCuenta");
        d->iban = textOf(d->ctaPago, "IBAN");
        d->swift = textOf(d->ctaPago, "Swift");
    }

    // A reused row still holds the amounts of its earlier life, and a new one holds none. Both
    // start from zero until finishInvoice writes the real totals.
    for (const char *name : {"ImporteDtos", "ImporteNeto", "ImporteIVA", "PorcFinan", "ImporteFinan", "PorcIRPF",
             "ImporteIRPF", "ImporteIPV", "ImportePagado", "ImporteSuplidos"})
        fieldOf(fra, name)->setAsCurrency(Currency());
    // The header is stored before the notes are linked to it, then reopened at once for the
    // totals.
    fra->Post();
    fra->Edit();
    dropOldLinks();
}

// Adds the lines of one note to the totals of the invoice in hand, then links the note to it. It
// expects d->cab to stand on that note and createHeader to have run.
void TpuFacturar::addDeliveryNote(const QString &numero)
{
    TdcAlbaranesComprasCab *cab = d->cab;
    TTotalesFra &totales = *m_totales;
    const QString comprador = trimmedOf(cab, "Comprador");
    // The first note with a buyer decides: buyers empty, A and B give A.
    if (d->comprador.isEmpty())
        d->comprador = comprador;
    const int decimals = intOf(cab, "MonedaDecimales");

    d->lin->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
    for (d->lin->First(); !d->lin->Eof(); d->lin->Next()) {
        const TdcAlbaranesComprasLin *lin = d->lin;
        addDescription(lin);
        const Currency cantidad = moneyOf(lin, "Cantidad");
        const Currency ipv = moneyOf(lin, "IPV");
        // Rounded line by line, not on the sum. With two decimals, two lines of 3 x 0.111 give
        // 0.33 + 0.33 = 0.66, where rounding the sum 0.666 would give 0.67.
        if (cantidad.raw() != 0 && ipv.raw() != 0)
            totales.IPVAmount += RoundCurrency(totales.Decimals(), cantidad.mulRoundEven(ipv.toDouble()));
        const Currency importe = moneyOf(lin, "Importe");
        totales.NetAmount += importe;
        totales.OutlaysAmount += moneyOf(lin, "ImporteSuplidos");
        // A line without amount adds no discount, even if it has a discount percentage.
        if (importe.raw() != 0)
            totales.DiscountAmount += lineDiscount(lin, decimals, "DtoProveedor", "PrecioCompra");
        const QString tipoIVA = trimmedOf(lin, "TipoIVA");
        // The condition itself does the adding. AddBase answers false when a VAT type that is
        // already present comes with other IVA or RE percentages, and the exception then stops the
        // invoice. Lines without a VAT type count in the net amount but enter no base.
        if (!tipoIVA.isEmpty()
            && !totales.Bases.AddBase(tipoIVA, true, importe, moneyOf(lin, "IVA"), moneyOf(lin, "RE"), Currency()))
            throw EfwException(tipoIVA
                + QStringLiteral(": Los Porcentajes de IVA o RE no coinciden con las demas líneas en")
                + QStringLiteral(" el Albarán: ") + numero + QStringLiteral(" Producto: ")
                + textOf(lin, "Descripcion"));
    }
    // While the callback holds, the note's update stamp is switched off, because linking it to an
    // invoice is not an edit of the note.
    linkAndMarkNote(numero, [cab](bool hold) { cab->StampUpdates = !hold; });
}

// Closes the invoice after its last note. The sign of the total and the payment method decide
// which bills are made; then come the VAT rows, the totals and the final post of the header.
void TpuFacturar::finishInvoice()
{
    TTotalesFra &totales = *m_totales;
    TdcFacturasCompras *fra = d->facturas;
    const bool hasMethod = !d->formaPago.isEmpty() && selectPaymentMethod(d->formaPago, false);
    // The note's own method stands unless a positive total resolves to another one below.
    m_formaPagoResuelta = d->formaPago;

    Currency total = totales.GetTotal();
    if (total.raw() > 0 && hasMethod) {
        // The order matters here: the method depends on the total, the financing depends on the
        // resolved method, and the financing changes the total again. The bills must be split from
        // that last total.
        m_formaPagoResuelta = ResolvePaymentMethod(d->formaPago, total);
        selectPaymentMethod(m_formaPagoResuelta, true);
        totales.SetFinancing(moneyOf(m_parts.PaymentMethods, "Financiacion"));
        total = totales.GetTotal();
        // A method without instalments creates no bills, which regime 7 does not accept.
        if (intOf(m_parts.PaymentMethods, "NumeroPlazos") < 1) {
            if (intOf(fra, "RegimenIVA") == 7)
                error(QStringLiteral("Las Facturas en Regimen de \"Criterio IVA de Caja\" es obligario crear un "
                                     "efecto en Cartera. Revisar la Forma de Pago"));
        } else {
            const TkvRegistroEmpresa &registro = RunSettings();
            TfwCalculoVtos &v = d->vtos;
            // Starts from a fresh calculator so that nothing from the previous invoice's due dates
            // remains.
            v = TfwCalculoVtos();
            v.Amount = total;
            v.InvoiceDate = FechaFra;
            v.NumeroRecibos = quint8(intOf(m_parts.PaymentMethods, "NumeroPlazos"));
            v.DaysToFirst = quint16(intOf(m_parts.PaymentMethods, "PrimerPlazo"));
            v.DaysBetween = quint16(intOf(m_parts.PaymentMethods, "RestoPlazos"));
            // The payment days are taken as a set, from the supplier or from the company, never
            // mixed. DiaPago1 decides: when it is 0 the company text applies, and "051525" gives
            // 5, 15 and 25.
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
                // Receipts are indexed from 0 but bills are numbered from 1.
                addBill(i + 1, d->tipoEfecto, 0, receipt.Amount, receipt.DueDate);
            }
        }
    } else if (total.raw() > 0) {
        // Without a usable payment method the whole amount becomes one bill due on the invoice
        // date.
        addBill(1, d->tipoEfecto, 0, total, FechaFra);
    } else {
        // Zero and negative totals both end here, as a single "Abono" in situation 2.
        addBill(1, QStringLiteral("Abono"), 2, total, FechaFra);
    }

    writeVatRows();
    // Read only now, since the financing set above is part of the final amounts.
    const Currency net = totales.NetAmount;
    const Currency taxes = totales.GetTaxTotal();
    const Currency retention = totales.GetRetention();
    const Currency financing = totales.FinancingAmount();
    writeTotals(net, taxes, retention, financing);
    fieldOf(fra, "TotalFactura")
        ->setAsCurrency(TdcFacturasCompras::TotalOf(net, taxes, retention, financing, totales.OutlaysAmount));
    // Replaces the code written by createHeader with the method that was really applied.
    fieldOf(fra, "FormaPago")->setAsString(m_formaPagoResuelta);
    fra->Post();
    checkTaxId(QStringLiteral(" El NIF no puede estar en blanco."));
}

// Writes one bill of the invoice in hand. beginBill and postBill frame the row, so the fields
// special to purchases have to be set between the two.
void TpuFacturar::addBill(int n, const QString &billType, int situation, Currency amount, const QDate &due)
{
    beginBill(n, billType, situation, amount, FechaFra, due,
        {FraProveedor, d->proveedor, textOf(d->proveedores, "CuentaContable"), d->comprador, d->numeroCuenta,
            d->swift});
    TdcEfectos *e = m_parts.Bills;
    e->Banco->setAsString(textOf(d->proveedores, "Banco"));
    // An "Abono" bill is left without IBAN.
    if (situation != 2)
        e->IBAN->setAsString(d->iban);
    postBill();
}

} // namespace talvo::kvFacturarCompras
