/*
 * Exports sales invoices as Factura-e files, asking first for the folder and whether to sign.
 * ExportInvoiceFacturae shows the dialog and hands one invoice number to a TkvVE415_E, whose
 * Execute fills a TFacturasE model through a Private helper and then has the model write the
 * files. The seller is filled once, then each invoice with its buyer, centres, totals, taxes,
 * installments and delivery note lines. Missing or excess data stops the run with an EStop
 * carrying a message for the user. Each invoice is also stamped with its sending date, inside a
 * transaction that is committed only after the files are written.
 */
#include "sales/kvVE415.h"

#include <QDateTime>
#include <QObject>
#include <QSqlQuery>
#include <QVariant>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/dmCentrosAdministrativos.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmFormasPago.h"
#include "platform/sql/SqlSession.h"
#include "reports/fwQueryReport.h"
#include "sales/SalesDocumentComponents.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/dmFacturasVentas.h"
#include "sales/kvFacturaE.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::sales {

namespace {

// The window that asks for the export options; ExportInvoiceFacturae reads its answer as a list,
// folder first and signing second.
const QString kDialogClass = QStringLiteral("TkvVE415O");

// Text of spaces alone counts as blank, so a field holding only padding is treated as not filled
// in.
bool feBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

Currency feAbs(Currency value)
{
    return value < Currency() ? -value : value;
}

// percentage × amount / 100, to two decimals.
Currency fePercentOf(Currency percentage, Currency amount)
{
    // The rate becomes a factor first and the product is then cut to cents: 21 on 50.25 is
    // 10.5525, giving 10.55.
    return RoundCurrency(2, amount.mulRoundEven(percentage.toDouble() / 100.0));
}

// "10", "12.5": the same text whatever the regional settings.
QString fePercentText(Currency percentage)
{
    // The 'g' format drops trailing zeros, and 15 significant digits keep the binary tail of a
    // double out of the text.
    return QString::number(percentage.toDouble(), 'g', 15);
}

// Opens the connection on first use, so the queries here need no earlier step to have opened it.
sql::SqlSession &feSession(TfwConnection &connection)
{
    if (!connection.Connected())
        connection.Open();
    return connection.ADOConnection();
}

// Shows a status text while it lives and clears it on every exit.
class TFacturaeStatus {
public:
    explicit TFacturaeStatus(const std::function<void(const QString &)> &show)
        : m_show(show)
    {
    }
    ~TFacturaeStatus() { set(QString()); }
    void set(const QString &text) const
    {
        // Calling an empty std::function throws, so an exporter without OnStatus runs through here
        // in silence.
        if (m_show)
            m_show(text);
    }

private:
    std::function<void(const QString &)> m_show;
};

} // namespace

// The working state of one Execute: the data components and the steps that copy their rows into
// the exporter's model. It lives on the stack of Execute and refers back to the exporter, so it
// must not outlive it. The components are positioned by one step and read by later ones, which
// makes the order of the steps matter.
struct TkvVE415_E::Private {
    TkvVE415_E &e;
    // Passed as owner to every component created below.
    QObject owner;
    TdcFacturasVentas *facturas = nullptr;
    TdcClientes *clientes = nullptr;
    TdcAlbaranesVentasCab *albaranes = nullptr;
    TdcCentrosAdministrativos *centros = nullptr;
    TdcTiposEfecto *tiposEfecto = nullptr;
    TdcFormasPago *formasPago = nullptr;

    explicit Private(TkvVE415_E &exporter)
        : e(exporter)
    {
        TfwConnection *c = &e.m_connection;
        facturas
            = TfwDataComponent::Create<TdcFacturasVentas>(&owner, QStringLiteral("FacturasVentas"), c, e.m_context);
        clientes = TfwDataComponent::Create<TdcClientes>(&owner, QStringLiteral("Clientes"), c, e.m_context);
        albaranes = TfwDataComponent::Create<TdcAlbaranesVentasCab>(
            &owner, QStringLiteral("AlbaranesVentasCab"), c, e.m_context);
        centros
            = TfwDataComponent::Create<TdcCentrosAdministrativos>(&owner, QStringLiteral("Centros"), c, e.m_context);
        tiposEfecto = TfwDataComponent::Create<TdcTiposEfecto>(&owner, QStringLiteral("TiposEfecto"), c, e.m_context);
        formasPago = TfwDataComponent::Create<TdcFormasPago>(&owner, QStringLiteral("FormasPago"), c, e.m_context);
    }

    int company() const { return e.m_context.Company; }
    sql::SqlSession &db() const { return feSession(e.m_connection); }
    // Runs a query bound to the company and one document number, so the text has to use both
    // parameter names. The number is an invoice in some calls and a delivery note in FillLines.
    QSqlQuery select(const QString &text, const QString &numero) const
    {
        return db().exec(
            text, {{QStringLiteral("PARAM_EMPRESA"), company()}, {QStringLiteral("PARAM_NUMERO"), numero}});
    }

    void FillSeller();
    void FillInvoice(const QString &numero);
    void FillCentre(TCentreAdministrative &centre, const QString &code);
    void FillTaxes(TFacturaECab &cab);
    void FillInstallments(TFacturaECab &cab);
    void FillLines(TFacturaECab &cab, const QStringList &notes);
};

// Fills the seller from the company row and the company parameters, replacing whatever the model
// held. It runs once per export, before any invoice, and an unset fiscal type or an incomplete
// personal name ends the export before the transaction opens.
void TkvVE415_E::Private::FillSeller()
{
    TFacturasE &model = *e.m_model;
    QSqlQuery q = db().exec(QStringLiteral("SELECT Nombre, NIF FROM Empresa WHERE ID = :PARAM_EMPRESA"),
        {{QStringLiteral("PARAM_EMPRESA"), company()}});
    // Without a company row both texts stay empty, and the name also appears in the error messages
    // below.
    const bool found = q.next();
    const QString name = found ? q.value(0).toString() : QString();
    const QString nif = found ? q.value(1).toString() : QString();
    const TkvParametrosEmpresa parameters(&e.m_connection, company());

    TFacturaESeller &seller = model.Seller;
    seller = TFacturaESeller {};
    const int tipoFiscal = parameters.GetTipoFiscal();
    if (tipoFiscal == 2) {
        seller.PersonTypeCode = QStringLiteral("J");
        // The fiscal name wins; the company's ordinary name stands in when that is blank.
        seller.CorporateName = feBlank(parameters.GetNombreFiscal()) ? name : parameters.GetNombreFiscal();
    } else if (tipoFiscal == 1) {
        seller.PersonTypeCode = QStringLiteral("F");
        seller.Name = parameters.GetPersonaFisicaNombre();
        seller.FirstSurname = parameters.GetPersonaFisicaApellido1();
        seller.SecondSurname = parameters.GetPersonaFisicaApellido2();
        // Only the first name and first surname are required; the second surname may be empty.
        if (seller.Name.isEmpty() || seller.FirstSurname.isEmpty())
            throw EStop(QStringLiteral("En los Parametros de la empresa ") + name
                + QStringLiteral(" no ha rellanados los campos Nombre y Apellidos de la Persona Física "));
    } else if (tipoFiscal == 0) {
        throw EStop(QStringLiteral("No ha rellenado el tipo Fiscal en los parametros de la empresa: ") + name);
    }
    seller.ResidenceTypeCode = QStringLiteral("R");
    seller.TaxIdentificationNumber = nif.trimmed();
    seller.Address = parameters.GetDomicilioFiscal();
    seller.PostCode = parameters.GetCPostal();
    seller.Town = parameters.GetPoblacion();
    seller.Province = parameters.GetEstado();
    seller.CountryCode = QStringLiteral("ESP");
    seller.Telephone = parameters.GetTelefono();
    seller.ElectronicMail = parameters.GetEMail();
    seller.WebAddress = parameters.GetWeb();

    model.CompanyName = name;
    // Only the certificate's file is kept here; its password is read later by Execute, and only
    // when signing.
    model.CertificateFile = parameters.GetCertificadoDigital();
}

// Copies one administrative centre into a slot of the invoice. The code must exist, since the
// lookup raises otherwise, so the caller passes over blank codes. A centre without a country is
// taken as Spanish.
void TkvVE415_E::Private::FillCentre(TCentreAdministrative &centre, const QString &code)
{
    centros->SelectByPKOrRaise(code);
    centre.CentreCode = code;
    centre.Name = centros->Nombre->AsString();
    centre.Address = centros->Direccion->AsString();
    centre.PostCode = centros->CPostal->AsString();
    centre.Town = centros->Poblacion->AsString();
    centre.Province = centros->Estado->AsString();
    centre.CountryCode = centros->Pais->AsString().isEmpty() ? QStringLiteral("ESP") : centros->Pais->AsString();
}

// Copies the stored VAT rows of the invoice, in order of Tipo, into its slots from the first on.
// The amounts are taken as stored and not worked out again from base and rate, and slots without a
// row keep their initial values.
void TkvVE415_E::Private::FillTaxes(TFacturaECab &cab)
{
    QSqlQuery q = select(QStringLiteral("SELECT Base, PorcIVA, CuotaIVA FROM FacturasVentasIVA "
                                        "WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO ORDER BY Tipo"),
        cab.InvoiceNumber);
    int slot = 0;
    while (q.next()) {
        // Tested before the slot is taken, so a row too many stops the export instead of writing
        // past the array or being dropped.
        if (slot == TFacturaECab::TaxSlots)
            throw EStop(QStringLiteral("La factura ") + cab.InvoiceNumber
                + QStringLiteral(" tiene más de 5 tipos de IVA: una Factura-e admite 5 como máximo."));
        TTax &tax = cab.Taxes[slot++];
        tax.TaxTypeCode = QStringLiteral("01");
        tax.TaxableBase = CurrencyOfVariant(q.value(0));
        tax.TaxRate = CurrencyOfVariant(q.value(1));
        tax.TaxAmount = CurrencyOfVariant(q.value(2));
    }
}

// Turns the invoice's bills with Cartera = 0 into installments, earliest due date first, each with
// its pending amount. The facturas component must already stand on this invoice, because transfers
// read its payment method.
void TkvVE415_E::Private::FillInstallments(TFacturaECab &cab)
{
    QSqlQuery q = select(QStringLiteral("SELECT TipoEfecto, CCC, ImportePdte, FechaVto FROM Efectos "
                                        "WHERE Empresa = :PARAM_EMPRESA AND Cartera = 0 AND Factura = :PARAM_NUMERO "
                                        "ORDER BY FechaVto, Numero"),
        cab.InvoiceNumber);
    int slot = 0;
    while (q.next()) {
        if (slot == TFacturaECab::InstallmentSlots)
            throw EStop(QStringLiteral("La factura ") + cab.InvoiceNumber
                + QStringLiteral(" tiene más de 6 efectos: una Factura-e admite 6 vencimientos como máximo."));
        TInstallment &installment = cab.Installments[slot++];
        const QString tipoEfecto = q.value(0).toString();
        // A bill without a type goes out as "01" and needs no lookup; it still takes the bill's
        // own account, if there is one.
        if (feBlank(tipoEfecto)) {
            installment.PaymentMeans = QStringLiteral("01");
        } else {
            tiposEfecto->SelectByPKInCompanyOrRaise(company(), tipoEfecto);
            const int tipo = tiposEfecto->TipoeFactura->AsInteger();
            // 0 means the type has no Factura-e equivalent chosen, so the user is told where to
            // set it before any code is looked up.
            if (tipo == 0)
                throw EStop(QStringLiteral("No ha rellenado el \"tipo de efecto Factura-e\": ") + tipoEfecto
                    + QStringLiteral(". Tiene que rellenarlos en la Tabla Tipos de efecto, que esta en Sistema - "
                                     "Tablas. Si es necesario añada la columna \"Tipo Factura e\""));
            installment.PaymentMeans = PaymentMeansCode(tipo);
        }
        // Every means but the transfer "04" takes the account stored on the bill itself. Only the
        // direct debit "02" insists on one; for the others it may stay empty.
        if (installment.PaymentMeans != QLatin1String("04")) {
            installment.IBAN = q.value(1).toString().trimmed();
            if (installment.PaymentMeans == QLatin1String("02") && installment.IBAN.isEmpty())
                throw EStop(
                    QStringLiteral("No ha indicado el IBAN para la domiciliación de la factura: ") + cab.InvoiceNumber);
        } else {
            // A transfer is paid into the account of the invoice's payment method, so the bill's
            // own account is ignored and an empty one here stops the export.
            formasPago->SelectByPKInCompanyOrRaise(company(), facturas->FormaPago->AsString());
            const QString cuenta = formasPago->Cuenta->AsString().trimmed();
            if (cuenta.isEmpty())
                throw EStop(QStringLiteral("No ha indicado el IBAN para hacer la transferencia en la Forma de Pago: ")
                    + formasPago->Descripcion->AsString());
            installment.IBAN = cuenta;
        }
        installment.Amount = CurrencyOfVariant(q.value(2));
        installment.DueDate = q.value(3).toDateTime().date();
    }
}

// Appends the lines of every delivery note of the invoice, notes in the order given and lines by
// Linea. The reference and date come from the note's header, which must exist, and are repeated on
// each of its lines.
void TkvVE415_E::Private::FillLines(TFacturaECab &cab, const QStringList &notes)
{
    for (const QString &note : notes) {
        albaranes->SelectByPKInCompanyOrRaise(company(), note);
        const QString reference = albaranes->SuReferencia->AsString();
        const QDate noteDate = albaranes->Fecha->AsDateTime().date();
        QSqlQuery q = select(QStringLiteral("SELECT Numero, Descripcion, CantAFacturar, UnidadMedida, PrecioVenta, "
                                            "DtoLinea1, DtoLinea2, DtoLinea3, DtoCliente, DtoCantidad, Importe, IVA, "
                                            "RE, Producto FROM AlbaranesVentasLin WHERE Empresa = :PARAM_EMPRESA "
                                            "AND Numero = :PARAM_NUMERO ORDER BY Linea"),
            note);
        while (q.next()) {
            TFacturaELin &line = cab.Lines.emplace_back();
            line.ContractReference = reference;
            line.DeliveryNoteNumber = q.value(0).toString();
            line.DeliveryNoteDate = noteDate;
            line.ItemDescription = q.value(1).toString();
            // A line with no quantity counts as zero, and so has a total cost of zero.
            const double quantity = q.value(2).isNull() ? 0.0 : CurrencyOfVariant(q.value(2)).toDouble();
            const Currency price = CurrencyOfVariant(q.value(4));
            line.Quantity = quantity < 0 ? -quantity : quantity;
            // Only the first two letters of the unit are compared, in any case, so "Kg" and "KGS"
            // both give "03" and anything else, blank included, gives "01".
            line.UnitOfMeasure = q.value(3).toString().left(2).compare(QLatin1String("KG"), Qt::CaseInsensitive) == 0
                ? QStringLiteral("03")
                : QStringLiteral("01");
            // The minus of a returned quantity moves to the price, so that the written quantity is
            // never negative: -3 at 10 becomes 3 at -10. The total cost below uses the original
            // signs and is -30 either way.
            line.UnitPriceWithoutTax = quantity < 0 ? -price : price;
            line.TotalCost = RoundCurrency(2, price.mulRoundEven(quantity));
            // The discounts in cascade, each on what the earlier ones left;
            // only the first carries its rate.
            Currency base = line.TotalCost;
            bool first = true;
            // The five slots match columns 5 to 9 of the query, from DtoLinea1 to DtoCantidad, so
            // the column order and this loop must change together. On a cost of 100, discounts of
            // 10 and 5 give 10.00 with rate 10, then 4.50 on the remaining 90 with rate 0. A zero
            // discount leaves its slot untouched and does not use up the "first" mark.
            for (int slot = 0; slot < 5; ++slot) {
                const Currency percentage = CurrencyOfVariant(q.value(5 + slot));
                if (percentage == Currency())
                    continue;
                TDiscount &discount = line.Discounts[slot];
                discount.Reason = QStringLiteral("DTO. ") + fePercentText(percentage) + u'%';
                discount.Amount = fePercentOf(percentage, base);
                discount.Rate = first ? percentage : Currency();
                first = false;
                // Nothing follows the fifth discount, so the base need not be lowered after it.
                if (slot < 4)
                    base -= discount.Amount;
            }
            // The line's net amount is the stored Importe, not the total cost less the discounts
            // above, and both taxes are worked out on it.
            const Currency importe = CurrencyOfVariant(q.value(10));
            const Currency iva = CurrencyOfVariant(q.value(11));
            const Currency re = CurrencyOfVariant(q.value(12));
            line.GrossAmount = importe;
            line.Taxes[0] = {QStringLiteral("01"), iva, importe, fePercentOf(iva, importe)};
            // Filled on every line; a rate of 0 simply gives an amount of 0.
            line.Taxes[1] = {QString(), re, importe, fePercentOf(re, importe)};
            line.ArticleCode = q.value(13).toString();
        }
    }
}

// Adds one invoice to the model and stamps its sending date. The header is selected first because
// nearly everything after reads it, the installments included. It must run inside the transaction
// of Execute, since the stamp is posted before the lines are read and those can still raise.
void TkvVE415_E::Private::FillInvoice(const QString &numero)
{
    facturas->SelectByPKInCompanyOrRaise(company(), numero);
    // The customer only has to exist; the buyer below is filled from the invoice's own fields, not
    // from the customer's record.
    clientes->SelectByPKInCompanyOrRaise(company(), facturas->Cliente->AsInteger());
    QStringList notes;
    {
        QSqlQuery q = select(QStringLiteral("SELECT NumAlbaran FROM FacturasVentasAlba WHERE Empresa = :PARAM_EMPRESA "
                                            "AND Numero = :PARAM_NUMERO ORDER BY NumAlbaran"),
            numero);
        while (q.next())
            notes << q.value(0).toString();
    }
    // The reference is used to the end of this method, and nothing in between adds another invoice
    // to the model.
    TFacturaECab &cab = e.m_model->AddInvoice();
    cab.InvoiceNumber = facturas->Numero->AsString();
    cab.IssueDate = facturas->Fecha->AsDateTime().date();

    const QString nombre = facturas->Nombre->AsString();
    TFacturaEParty &buyer = cab.Buyer;
    const int tipoFiscal = facturas->TipoFiscal->AsInteger();
    if (tipoFiscal == 1)
        buyer.PersonTypeCode = QStringLiteral("F");
    else if (tipoFiscal == 2)
        buyer.PersonTypeCode = QStringLiteral("J");
    else
        throw EStop(QStringLiteral("No ha rellenado el tipo Fiscal para la factura: ") + numero + QStringLiteral(" - ")
            + nombre);
    buyer.Name = facturas->PersonaFisicaNombre->AsString();
    buyer.FirstSurname = facturas->PersonaFisicaApellido1->AsString();
    buyer.SecondSurname = facturas->PersonaFisicaApellido2->AsString();
    // Only a natural person needs these names; a company may leave them blank.
    if (tipoFiscal == 1 && (feBlank(buyer.Name) || feBlank(buyer.FirstSurname)))
        throw EStop(QStringLiteral("No ha rellanados los campos Nombre y Apellidos de la Persona Física en factura: ")
            + numero + QStringLiteral(" - ") + nombre);
    // Any value other than 1 or 2, an unset 0 included, counts as resident.
    switch (facturas->TipoResidenciaFiscal->AsInteger()) {
    case 1:
        buyer.ResidenceTypeCode = QStringLiteral("U");
        break;
    case 2:
        buyer.ResidenceTypeCode = QStringLiteral("E");
        break;
    default:
        buyer.ResidenceTypeCode = QStringLiteral("R");
    }
    buyer.TaxIdentificationNumber = facturas->NIF->AsString().trimmed();
    buyer.CorporateName = feBlank(facturas->NombreFiscal->AsString()) ? nombre : facturas->NombreFiscal->AsString();
    buyer.Address = QString(facturas->Direc1->AsString() + u' ' + facturas->Direc2->AsString()).trimmed();
    buyer.PostCode = facturas->CPostal->AsString().trimmed();
    buyer.Town = facturas->Poblacion->AsString().trimmed();
    buyer.Province = facturas->ClienteEstado->AsString().trimmed();
    buyer.CountryCode = QStringLiteral("ESP");

    // The position in this array decides the slot of each centre: fiscal, receiver, payer, buyer.
    // Reordering it would put a centre in another role, and it needs one entry for each of
    // CentreSlots.
    const TfwStringField *const centreCodes[TFacturaECab::CentreSlots] = {facturas->eFacturaCAFiscal,
        facturas->eFacturaCAReceptor, facturas->eFacturaCAPagador, facturas->eFacturaCAComprador};
    for (int i = 0; i < TFacturaECab::CentreSlots; ++i) {
        const QString code = centreCodes[i]->AsString();
        if (!feBlank(code))
            FillCentre(cab.Centres[i], code);
    }

    // The sign of ImporteFinan decides between discount and surcharge, and both are written as
    // positive figures. An amount of -12 at -2 percent becomes a surcharge of 12 with rate 2; an
    // amount of zero fills neither.
    const Currency neto = ValueOf(facturas->ImporteNeto);
    const Currency finan = ValueOf(facturas->ImporteFinan);
    const Currency porcFinan = feAbs(ValueOf(facturas->PorcFinan));
    cab.TotalGrossAmount = neto;
    if (finan > Currency()) {
        cab.GeneralDiscountRate = porcFinan;
        cab.GeneralDiscountAmount = finan;
    } else if (finan < Currency()) {
        cab.GeneralSurchargeRate = porcFinan;
        cab.GeneralSurchargeAmount = -finan;
    }
    cab.WithholdingRate = ValueOf(facturas->PorcIRPF);
    cab.TotalTaxesWithheld = ValueOf(facturas->ImporteIRPF);
    // The outlays travel apart, so that the written totals add up.
    cab.InvoiceTotal = CalcInvoiceTotal(neto, ValueOf(facturas->ImporteIVA), cab.TotalTaxesWithheld, finan, Currency());
    cab.TotalReimbursableExpenses = ValueOf(facturas->ImporteSuplidos);

    FillTaxes(cab);
    FillInstallments(cab);

    // The sending date is today at midnight. It is posted here but stays uncommitted until the
    // files of the whole run are written.
    facturas->Edit();
    facturas->EDIFechaEnvio->setAsDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    facturas->Post();

    FillLines(cab, notes);
}

TkvVE415_E::TkvVE415_E(TfwConnection &connection, const TfwContext &context)
    : m_connection(connection)
    , m_context(context)
    , m_model(std::make_unique<TFacturasE>())
{
}

// Defined here, where TFacturasE is a complete type, because unique_ptr needs that to delete it.
TkvVE415_E::~TkvVE415_E() = default;

bool TkvVE415_E::Sign() const
{
    return m_model->Sign;
}

// Kept in the model itself. Execute calls Clear on the model before it reads this flag, so Clear
// has to leave it as set.
void TkvVE415_E::SetSign(bool sign)
{
    m_model->Sign = sign;
}

// Maps the number stored on a bill type, 1 to 8, to its Factura-e code: 4 gives "04", 5 gives "11"
// and 8 gives "19". The codes are not consecutive, hence the table; a number outside the range
// gives an empty text.
QString TkvVE415_E::PaymentMeansCode(int tipoeFactura)
{
    static const char *const codes[] = {"01", "02", "03", "04", "11", "16", "17", "19"};
    if (tipoeFactura < 1 || tipoeFactura > 8)
        return QString();
    return QLatin1String(codes[tipoeFactura - 1]);
}

// Exports all of Invoices in one run, failing as a whole: the first error leaves by exception
// before any file is written or date committed. It never returns false, so callers learn of a
// failure only through the exception.
bool TkvVE415_E::Execute()
{
    m_model->Clear();
    Private d(*this);
    d.FillSeller();

    TfwTransaction transaction(m_connection);
    {
        // The inner block ends the status before the files are written, and also clears it when an
        // invoice raises.
        const TFacturaeStatus status(OnStatus);
        for (const QString &numero : std::as_const(Invoices)) {
            status.set(QStringLiteral("Factura: ") + numero);
            d.FillInvoice(numero);
        }
    }
    // The password is read just before the files, only for a signed run;
    // the model hands it to the signer and wipes it when the files end.
    if (m_model->Sign)
        m_model->CertificatePassword
            = TkvParametrosEmpresa(&m_connection, m_context.Company).GetCertificadoContrasenya();
    QString written;
    // Writing comes before the commit, so that a failure here leaves no invoice committed as sent.
    m_model->WriteFiles(Folder, written);
    transaction.Commit();
    return true;
}

// Asks for the options, exports one invoice and offers to open the folder. It returns false only
// when the dialog is dismissed; errors pass through to the caller as exceptions.
bool ExportInvoiceFacturae(const QString &numero, const TfwAsk &ask)
{
    const QVariant answer = OpenModuleWindow(kDialogClass, QVariant(), true);
    // A null answer means the user left the dialog without accepting, and nothing has been touched
    // yet.
    if (answer.isNull())
        return false;
    const QVariantList values = answer.toList();
    const TFacturaeExportOptions options {.Folder = values.value(0).toString(), .Sign = values.value(1).toBool()};

    TfwConnection *connection = Session().Connection();
    if (!connection)
        throw EStop(QStringLiteral("No hay conexión con la base de datos"));
    TkvVE415_E exporter(*connection, SessionContext());
    exporter.OnStatus = [](const QString &text) { reports::ShowQueryReportStatus(text); };
    exporter.Folder = options.Folder;
    exporter.SetSign(options.Sign);
    exporter.Invoices << numero;
    exporter.Execute();
    // Reached only after a successful export. The answer decides whether the folder is opened and
    // does not change the result.
    if (AskYes(ask,
            QStringLiteral("La Factura-e: ") + numero + QStringLiteral(" se han generado en ") + options.Folder
                + QStringLiteral("\r\n¿Desea ver la carpeta con el archivo generado?")))
        ShellOpen(QStringLiteral("Open"), options.Folder, QString(), QString(), 1, true);
    return true;
}

} // namespace talvo::sales
