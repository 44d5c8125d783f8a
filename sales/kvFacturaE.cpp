/*
 * Builds one Facturae 3.2.1 XML document per invoice and writes it to a folder, signed if asked. A
 * caller fills the seller, the company name and the certificate data, adds invoices through
 * AddInvoice and then calls WriteFiles. That method has DocumentText assemble the XML as one
 * string, with the write functions appending their parts in the sequence the schema expects. The
 * amounts are taken from the invoice records, with few sums made here, so the records must already
 * agree with each other. The certificate password is wiped when WriteFiles ends, so a further
 * signed run needs it set again.
 */
#include "sales/kvFacturaE.h"

#include <QFile>

#include "framework/data/fwExceptions.h"
#include "framework/util/fwUtilsFiles.h"
#include "framework/util/fwUtilsTexts.h"
#include "platform/sign/DigitalSigner.h"
#include "platform/sign/Pkcs12Certificate.h"
#include "platform/core/PrivateFile.h"

namespace talvo::sales {

namespace {

// FormatFacturaeAmount compares these patterns as whole texts and does not interpret them. A new
// pattern would print two decimals until it is handled there.
const QString kAmount2 = QStringLiteral("0.00");
const QString kAmount4 = QStringLiteral("0.0000");
const QString kAmount6 = QStringLiteral("0.000000");

// The document as it is built: elements one after the other, no breaks.
class TFacturaeText {
public:
    // Names are written unescaped and nothing checks nesting, so each open needs its close in the
    // right place.
    void open(const char *name) { m_text += u'<' + QLatin1String(name) + u'>'; }
    void close(const char *name) { m_text += QLatin1String("</") + QLatin1String(name) + u'>'; }
    // Goes in exactly as given, with no escaping, so it is for fixed markup and not for data.
    void raw(const QString &text) { m_text += text; }
    // A text value: cut to `maxLength` (0: whole), then escaped.
    void text(const char *name, const QString &value, int maxLength = 0)
    {
        open(name);
        // Cutting comes before escaping, so the limit counts the characters of the value and
        // cannot split an entity. "A&B" cut to 2 is "A&", written as "A&amp;".
        m_text += XmlEscape(maxLength > 0 ? value.left(maxLength) : value);
        close(name);
    }
    void amount(const char *name, const QString &pattern, Currency value)
    {
        open(name);
        m_text += FormatFacturaeAmount(pattern, value);
        close(name);
    }
    // <name><TotalAmount>value</TotalAmount></name>
    void total(const char *name, Currency value)
    {
        open(name);
        amount("TotalAmount", kAmount2, value);
        close(name);
    }
    void date(const char *name, const QDate &value)
    {
        open(name);
        m_text += FormatFacturaeDate(value);
        close(name);
    }
    QString result() const { return m_text; }

private:
    QString m_text;
};

bool feBlankText(const QString &text)
{
    return text.trimmed().isEmpty();
}

// Indexed by the centre's slot: the position of a centre in the invoice decides its role.
const char *const kRoleCodes[TFacturaECab::CentreSlots] = {"01", "02", "03", "04"};

// Longer values are cut to the given lengths and empty ones still give their element. A post code
// "28001-A" is written as "28001".
void writeAddressInSpain(TFacturaeText &x, const QString &address, const QString &postCode, const QString &town,
    const QString &province, const QString &country)
{
    x.open("AddressInSpain");
    // The schema takes 80 characters, as for the other texts.
    x.text("Address", address, 80);
    x.text("PostCode", postCode, 5);
    x.text("Town", town, 50);
    x.text("Province", province, 20);
    x.text("CountryCode", country, 3);
    x.close("AddressInSpain");
}

void writeCentres(TFacturaeText &x, const TFacturaECab &invoice)
{
    // A first pass looks for a centre with a code, so that an invoice without centres gets no
    // empty wrapper element.
    bool any = false;
    for (const TCentreAdministrative &centre : invoice.Centres)
        any = any || !feBlankText(centre.CentreCode);
    if (!any)
        return;
    x.open("AdministrativeCentres");
    for (int i = 0; i < TFacturaECab::CentreSlots; ++i) {
        const TCentreAdministrative &centre = invoice.Centres.at(i);
        // Skipping a blank slot does not shift the others: with slots 0 and 2 filled, the roles
        // written are 01 and 03.
        if (feBlankText(centre.CentreCode))
            continue;
        x.open("AdministrativeCentre");
        x.text("CentreCode", centre.CentreCode);
        x.text("RoleTypeCode", QLatin1String(kRoleCodes[i]));
        if (!centre.Name.isEmpty())
            x.text("Name", centre.Name, 40);
        writeAddressInSpain(x, centre.Address, centre.PostCode, centre.Town, centre.Province, centre.CountryCode);
        x.close("AdministrativeCentre");
    }
    x.close("AdministrativeCentres");
}

// A party; the buyer adds its centres, the seller its contact details.
void writeParty(TFacturaeText &x, const TFacturaEParty &party, const TFacturaECab *buyerOf,
    const TFacturaESeller *seller, bool sellerContacts)
{
    // Called with buyerOf set for the buyer and seller set for the seller. The centres must come
    // between the tax identification and the person or company element.
    x.open("TaxIdentification");
    x.text("PersonTypeCode", party.PersonTypeCode);
    x.text("ResidenceTypeCode", party.ResidenceTypeCode);
    x.text("TaxIdentificationNumber", party.TaxIdentificationNumber);
    x.close("TaxIdentification");
    if (buyerOf)
        writeCentres(x, *buyerOf);
    // Only "F" is written as a person. Any other code, an empty one included, becomes a
    // LegalEntity with the corporate name.
    const bool individual = party.PersonTypeCode == QLatin1String("F");
    if (individual) {
        x.open("Individual");
        x.text("Name", party.Name, 40);
        x.text("FirstSurname", party.FirstSurname, 40);
        x.text("SecondSurname", party.SecondSurname, 40);
    } else {
        x.open("LegalEntity");
        x.text("CorporateName", party.CorporateName, 80);
    }
    writeAddressInSpain(x, party.Address, party.PostCode, party.Town, party.Province, party.CountryCode);
    // The contact block lies inside the person or company element, which is why that element is
    // closed only afterwards. sellerContacts keeps an empty block from being written.
    if (seller && sellerContacts) {
        x.open("ContactDetails");
        if (!seller->Telephone.isEmpty())
            x.text("Telephone", seller->Telephone, 15);
        if (!seller->WebAddress.isEmpty())
            x.text("WebAddress", seller->WebAddress, 60);
        if (!seller->ElectronicMail.isEmpty())
            x.text("ElectronicMail", seller->ElectronicMail, 60);
        if (!seller->ContactPersons.isEmpty())
            x.text("ContactPersons", seller->ContactPersons, 40);
        x.close("ContactDetails");
    }
    x.close(individual ? "Individual" : "LegalEntity");
}

// Tells a filled tax slot from an unused one. A single value is enough: rate 0 with a base of 50
// still counts, so exempt amounts are listed.
bool taxUsed(const TTax &tax)
{
    return !tax.TaxTypeCode.isEmpty() || tax.TaxRate != Currency() || tax.TaxableBase != Currency()
        || tax.TaxAmount != Currency();
}

void writeTotals(TFacturaeText &x, const TFacturaECab &invoice)
{
    x.open("InvoiceTotals");
    x.amount("TotalGrossAmount", kAmount2, invoice.TotalGrossAmount);
    // The discount and surcharge blocks appear only for an amount other than zero, while their
    // totals further down are written even at zero.
    if (invoice.GeneralDiscountAmount != Currency()) {
        x.open("GeneralDiscounts");
        x.open("Discount");
        x.text("DiscountReason", QStringLiteral("Descuento Pronto Pago"));
        x.amount("DiscountRate", kAmount2, invoice.GeneralDiscountRate);
        x.amount("DiscountAmount", kAmount2, invoice.GeneralDiscountAmount);
        // The space after the closing tag is part of the text produced. It lies between elements,
        // where it carries no data.
        x.raw(QStringLiteral("</Discount> "));
        x.close("GeneralDiscounts");
    }
    if (invoice.GeneralSurchargeAmount != Currency()) {
        x.open("GeneralSurcharges");
        x.open("Charge");
        x.text("ChargeReason", QStringLiteral("Financiación"));
        x.amount("ChargeRate", kAmount4, invoice.GeneralSurchargeRate);
        x.amount("ChargeAmount", kAmount6, invoice.GeneralSurchargeAmount);
        x.raw(QStringLiteral("</Charge> "));
        x.close("GeneralSurcharges");
    }
    x.amount("TotalGeneralDiscounts", kAmount2, invoice.GeneralDiscountAmount);
    x.amount("TotalGeneralSurcharges", kAmount2, invoice.GeneralSurchargeAmount);
    // A gross of 1000 with a discount of 20 and a surcharge of 5 gives 985.00.
    x.amount("TotalGrossAmountBeforeTaxes", kAmount2,
        invoice.TotalGrossAmount - invoice.GeneralDiscountAmount + invoice.GeneralSurchargeAmount);
    // Adds up all tax slots without asking taxUsed, since an unused slot has a zero amount.
    Currency taxes;
    for (const TTax &tax : invoice.Taxes)
        taxes += tax.TaxAmount;
    x.amount("TotalTaxOutputs", kAmount2, taxes);
    x.amount("TotalTaxesWithheld", kAmount2, invoice.TotalTaxesWithheld);
    // Taken from the invoice as it stands, not worked out from the figures above. Whoever fills
    // the record has to keep them in agreement.
    x.amount("InvoiceTotal", kAmount2, invoice.InvoiceTotal);
    x.amount("TotalOutstandingAmount", kAmount2, invoice.InvoiceTotal);
    x.amount("TotalExecutableAmount", kAmount2, invoice.AmountToPay());
    if (invoice.TotalReimbursableExpenses != Currency())
        x.amount("TotalReimbursableExpenses", kAmount2, invoice.TotalReimbursableExpenses);
    x.close("InvoiceTotals");
}

void writeLine(TFacturaeText &x, const TFacturaELin &line)
{
    x.open("InvoiceLine");
    // One reference feeds three elements, each cut to 20 characters. A blank one leaves out all
    // three.
    if (!feBlankText(line.ContractReference)) {
        x.text("ReceiverContractReference", line.ContractReference, 20);
        x.text("ReceiverTransactionReference", line.ContractReference, 20);
        x.text("FileReference", line.ContractReference, 20);
    }
    x.open("DeliveryNotesReferences");
    x.open("DeliveryNote");
    x.text("DeliveryNoteNumber", line.DeliveryNoteNumber);
    x.date("DeliveryNoteDate", line.DeliveryNoteDate);
    x.close("DeliveryNote");
    x.close("DeliveryNotesReferences");
    QString description = line.ItemDescription;
    // Strips spaces at the end only, so leading spaces and other white space stay.
    while (description.endsWith(u' '))
        description.chop(1);
    x.text("ItemDescription", description);
    // Quantity is a double in the record. Turning it into Currency first makes the zero test below
    // exact.
    const Currency quantity = Currency::fromDouble(line.Quantity);
    // A line with neither quantity nor price, such as a text line, is written with quantity 1. A
    // zero quantity with a price stays 0.0000.
    if (quantity == Currency() && line.UnitPriceWithoutTax == Currency())
        x.raw(QStringLiteral("<Quantity>1.0000</Quantity>"));
    else
        x.amount("Quantity", kAmount4, quantity);
    x.text("UnitOfMeasure", line.UnitOfMeasure);
    x.amount("UnitPriceWithoutTax", kAmount4, line.UnitPriceWithoutTax);
    x.amount("TotalCost", kAmount2, line.TotalCost);
    bool anyDiscount = false;
    for (const TDiscount &d : line.Discounts)
        anyDiscount = anyDiscount || d.Rate != Currency() || d.Amount != Currency();
    if (anyDiscount) {
        x.open("DiscountsAndRebates");
        for (const TDiscount &d : line.Discounts) {
            // Discounts are positional slots, so unused ones are passed over. One with only an
            // amount is written without a rate, and one with only a rate shows 0.000000 as its
            // amount.
            if (d.Rate == Currency() && d.Amount == Currency())
                continue;
            x.open("Discount");
            x.text("DiscountReason", d.Reason);
            if (d.Rate != Currency())
                x.amount("DiscountRate", kAmount4, d.Rate);
            x.amount("DiscountAmount", kAmount6, d.Amount);
            x.close("Discount");
        }
        x.close("DiscountsAndRebates");
    }
    x.amount("GrossAmount", kAmount6, line.GrossAmount);
    // Slot 0 is the VAT and slot 1 its equivalence surcharge, so both must exist in the line even
    // when the second is unused.
    const TTax &vat = line.Taxes.at(0);
    const TTax &surcharge = line.Taxes.at(1);
    x.open("TaxesOutputs");
    x.open("Tax");
    x.text("TaxTypeCode", vat.TaxTypeCode);
    x.amount("TaxRate", kAmount2, vat.TaxRate);
    x.total("TaxableBase", vat.TaxableBase);
    x.total("TaxAmount", vat.TaxAmount);
    // The surcharge is no tax of its own here but goes inside the VAT element, and its own base is
    // not written. VAT at 21 with a surcharge of 5.2 gives one Tax with TaxRate 21.00 and
    // EquivalenceSurcharge 5.20.
    if (surcharge.TaxRate != Currency()) {
        x.amount("EquivalenceSurcharge", kAmount2, surcharge.TaxRate);
        x.total("EquivalenceSurchargeAmount", surcharge.TaxAmount);
    }
    x.close("Tax");
    x.close("TaxesOutputs");
    if (!feBlankText(line.ArticleCode))
        x.text("ArticleCode", line.ArticleCode);
    x.close("InvoiceLine");
}

void writeInstallments(TFacturaeText &x, const TFacturaECab &invoice)
{
    bool any = false;
    // Installments with a zero amount count as unused. If all are zero, the whole payment block is
    // left out.
    for (const TInstallment &i : invoice.Installments)
        any = any || i.Amount != Currency();
    if (!any)
        return;
    x.raw(QStringLiteral("<PaymentDetails> "));
    for (const TInstallment &i : invoice.Installments) {
        if (i.Amount == Currency())
            continue;
        x.open("Installment");
        x.date("InstallmentDueDate", i.DueDate);
        x.amount("InstallmentAmount", kAmount2, i.Amount);
        x.text("PaymentMeans", i.PaymentMeans);
        // The payment means decides the side of the account: 04 names the one to be credited, 02
        // the one to be debited. With any other code the IBAN is not written.
        if (!i.IBAN.isEmpty() && i.PaymentMeans == QLatin1String("04")) {
            x.open("AccountToBeCredited");
            x.text("IBAN", i.IBAN);
            x.close("AccountToBeCredited");
        } else if (!i.IBAN.isEmpty() && i.PaymentMeans == QLatin1String("02")) {
            x.open("AccountToBeDebited");
            x.text("IBAN", i.IBAN);
            x.close("AccountToBeDebited");
        }
        x.close("Installment");
    }
    x.raw(QStringLiteral("</PaymentDetails> "));
}

} // namespace

// The six-decimal form is the four-decimal text with two zeros added. For 12.5 the results are
// 12.500000, 12.5000 and 12.50, the last also for an unknown pattern.
QString FormatFacturaeAmount(const QString &pattern, Currency value)
{
    // Currency text always carries a point, whatever the regional settings.
    if (pattern == kAmount6)
        return value.toString(4) + QStringLiteral("00");
    if (pattern == kAmount4)
        return value.toString(4);
    return value.toString(2);
}

// An invalid date gives an empty text, and so an empty element.
QString FormatFacturaeDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

TFacturasE::TFacturasE()
    : m_signer(std::make_unique<sign::TDigitalSigner>())
{
}

// Covers an object whose WriteFiles was never called and which still holds the password.
TFacturasE::~TFacturasE()
{
    sign::WipePassword(CertificatePassword);
}

// The reference points into Cabeceras, and a later append may move its elements. Finish filling
// one invoice before adding the next.
TFacturaECab &TFacturasE::AddInvoice()
{
    Cabeceras.append(TFacturaECab {});
    return Cabeceras.last();
}

// Tests the same four fields that writeParty prints under ContactDetails. A contact field added
// there belongs here too, or a seller with only that field gets no block.
bool TFacturasE::HasContactDetails() const
{
    return !Seller.Telephone.isEmpty() || !Seller.ContactPersons.isEmpty() || !Seller.ElectronicMail.isEmpty()
        || !Seller.WebAddress.isEmpty();
}

// The trailing dot of the company name is dropped so that it does not meet the dot of the
// extension. Two invoices with the same number get the same name, and WriteFiles relies on the
// four characters of ".xml".
QString TFacturasE::FileNameOf(const TFacturaECab &invoice) const
{
    return QStringLiteral("Factura ") + CleanFileName(invoice.InvoiceNumber) + QStringLiteral(" - ")
        + CleanFileName(RemoveTrailingDot(CompanyName)) + QStringLiteral(".xml");
}

QString TFacturasE::DocumentText(const TFacturaECab &invoice) const
{
    TFacturaeText x;
    x.raw(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // Only the root carries the fe prefix, so the elements inside are unqualified. The ds
    // namespace is that of XML signatures.
    x.raw(QStringLiteral("<fe:Facturae xmlns:fe=\"http://www.facturae.es/Facturae/2014/v3.2.1/Facturae\" "
                         "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\">"));

    x.open("FileHeader");
    x.text("SchemaVersion", QStringLiteral("3.2.1"));
    x.text("Modality", QStringLiteral("I"));
    x.text("InvoiceIssuerType", QStringLiteral("EM"));
    // Each file is a batch of one: the batch takes the invoice number as its identifier, and its
    // totals are those of the invoice.
    x.open("Batch");
    x.text("BatchIdentifier", invoice.InvoiceNumber);
    x.text("InvoicesCount", QStringLiteral("1"));
    x.total("TotalInvoicesAmount", invoice.InvoiceTotal);
    x.total("TotalOutstandingAmount", invoice.InvoiceTotal);
    x.total("TotalExecutableAmount", invoice.AmountToPay());
    x.text("InvoiceCurrencyCode", invoice.CurrencyCode);
    x.close("Batch");
    x.close("FileHeader");

    x.open("Parties");
    x.open("SellerParty");
    // The seller has no centres, so buyerOf is null. Seller goes in twice, as the party and as the
    // source of the contact details.
    writeParty(x, Seller, nullptr, &Seller, HasContactDetails());
    x.close("SellerParty");
    x.open("BuyerParty");
    writeParty(x, invoice.Buyer, &invoice, nullptr, false);
    x.close("BuyerParty");
    x.close("Parties");

    x.open("Invoices");
    x.open("Invoice");
    x.open("InvoiceHeader");
    x.text("InvoiceNumber", invoice.InvoiceNumber);
    x.text("InvoiceSeriesCode", QString());
    x.text("InvoiceDocumentType", QStringLiteral("FC"));
    x.text("InvoiceClass", QStringLiteral("OO"));
    x.close("InvoiceHeader");
    x.open("InvoiceIssueData");
    x.date("IssueDate", invoice.IssueDate);
    x.text("InvoiceCurrencyCode", QStringLiteral("EUR"));
    x.text("TaxCurrencyCode", QStringLiteral("EUR"));
    x.text("LanguageName", QStringLiteral("es"));
    x.close("InvoiceIssueData");
    x.open("TaxesOutputs");
    // Goes through fixed slots, so unused ones are skipped to avoid empty Tax elements.
    for (const TTax &tax : invoice.Taxes) {
        if (!taxUsed(tax))
            continue;
        x.open("Tax");
        x.text("TaxTypeCode", tax.TaxTypeCode);
        x.amount("TaxRate", kAmount2, tax.TaxRate);
        x.total("TaxableBase", tax.TaxableBase);
        x.total("TaxAmount", tax.TaxAmount);
        x.close("Tax");
    }
    x.close("TaxesOutputs");
    writeTotals(x, invoice);
    x.open("Items");
    for (const TFacturaELin &line : invoice.Lines)
        writeLine(x, line);
    x.close("Items");
    writeInstallments(x, invoice);
    x.close("Invoice");
    x.close("Invoices");
    x.raw(QStringLiteral("</fe:Facturae>"));
    return x.result();
}

void TFacturasE::WriteFiles(const QString &folder, QString &outFolder)
{
    // The password lives for this run only, whatever its end.
    struct TWipe {
        // Declared ahead of the checks, so the password is also wiped when one of them throws. It
        // holds a reference to the member and not a copy.
        QString &password;
        ~TWipe() { sign::WipePassword(password); }
    } wipe {CertificatePassword};

    if (Cabeceras.isEmpty())
        throw EStop(QStringLiteral("TFacturasE: No Hay Facturas para Enviar"));
    if (folder.trimmed().isEmpty())
        throw EStop(QStringLiteral("TFacturasE: No se ha indicado el la carpeta destino."));
    // Set only after both checks, so the caller's value is unchanged if either of them stops the
    // run.
    outFolder = folder;
    const QString base = ExcludeBackslash(folder) + u'/';
    for (const TFacturaECab &invoice : std::as_const(Cabeceras)) {
        const QString fileName = base + FileNameOf(invoice);
        QFile file(fileName);
        if (!openPrivateFile(file))
            throw EStop(
                QStringLiteral("No se puede crear el archivo ") + fileName + QStringLiteral(": ") + file.errorString());
        // The text is encoded as UTF-8 to match its XML declaration, with a line break after the
        // root element.
        const QByteArray bytes = (DocumentText(invoice) + QStringLiteral("\r\n")).toUtf8();
        // QFile buffers its writes, so a full disk may only show at the flush. Both tests run
        // before the file is signed.
        if (file.write(bytes) != bytes.size() || !file.flush())
            throw EStop(QStringLiteral("No se puede escribir el archivo ") + fileName + QStringLiteral(": ")
                + file.errorString());
        // Closed before signing, because the signer opens the file by its name.
        file.close();
        if (!Sign)
            continue;
        m_signer->CertificateFile = CertificateFile;
        m_signer->CertificatePassword = CertificatePassword;
        // Replaces the four characters of ".xml", so "Factura 125 - X.xml" becomes "Factura 125 -
        // X.xsig".
        const QString signedName = fileName.left(fileName.size() - 4) + QStringLiteral(".xsig");
        try {
            m_signer->SignXML(fileName, signedName);
        } catch (const sign::SignError &e) {
            // The signer's text, read as a stop rather than an unexpected error.
            throw EStop(e.message());
        }
        // Reached only after a successful signature, so the unsigned text is dropped once its
        // signed form exists. If signing fails, this invoice's .xml and the files of earlier
        // invoices remain, and later invoices are not written.
        QFile::remove(fileName);
    }
}

} // namespace talvo::sales
