#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <memory>

#include "platform/core/Currency.h"

// The in-memory model of Factura-e 3.2.1 invoices and the writer that turns
// each invoice of the model into one XML file, signed on request (XAdES-EPES
// through the platform's signer). The exporter (kvVE415) fills the model from
// the invoice tables; this unit only lays the documents out.
namespace talvo::sign {
class TDigitalSigner;
} // namespace talvo::sign

namespace talvo::sales {

struct TTax {
    QString TaxTypeCode;
    Currency TaxRate;
    Currency TaxableBase;
    Currency TaxAmount;
};

struct TInstallment {
    QString PaymentMeans;
    Currency Amount;
    QDate DueDate;
    QString IBAN;
};

struct TDiscount {
    QString Reason;
    Currency Rate;
    Currency Amount;
};

struct TCentreAdministrative {
    QString Name;
    QString CentreCode;
    QString Address;
    QString PostCode;
    QString Town;
    QString Province;
    QString CountryCode;
};

// A party as both seller and buyer carry it.
struct TFacturaEParty {
    QString PersonTypeCode; // "F" natural person, "J" legal entity
    QString ResidenceTypeCode;
    QString TaxIdentificationNumber;
    QString CorporateName;
    QString Name;
    QString FirstSurname;
    QString SecondSurname;
    QString Address;
    QString PostCode;
    QString Town;
    QString Province;
    QString CountryCode;
};

// The seller adds its contact details.
struct TFacturaESeller : TFacturaEParty {
    QString Telephone;
    QString ContactPersons;
    QString ElectronicMail;
    QString WebAddress;
};

struct TFacturaELin {
    QString ArticleCode;
    QString ItemDescription;
    double Quantity = 0;
    QString UnitOfMeasure;
    Currency UnitPriceWithoutTax;
    Currency TotalCost;
    Currency GrossAmount;
    QString ContractReference;
    QString DeliveryNoteNumber;
    QDate DeliveryNoteDate;
    std::array<TDiscount, 5> Discounts {};
    // VAT, then the equivalence surcharge (its rate and amount).
    std::array<TTax, 2> Taxes {};
};
using TFacturaELineas = QList<TFacturaELin>;

struct TFacturaECab {
    static constexpr int TaxSlots = 5;
    static constexpr int InstallmentSlots = 6;
    static constexpr int CentreSlots = 4; // roles "01" to "04"

    QString InvoiceNumber;
    QString CurrencyCode = QStringLiteral("EUR");
    std::array<TTax, TaxSlots> Taxes {};
    std::array<TInstallment, InstallmentSlots> Installments {};
    Currency TotalGrossAmount;
    // Net + VAT - withholding - financing; the outlays are not in it, they
    // go to TotalReimbursableExpenses and into the amount to pay.
    Currency InvoiceTotal;
    Currency TotalReimbursableExpenses;
    Currency GeneralDiscountAmount;
    Currency GeneralDiscountRate;
    Currency GeneralSurchargeRate;
    Currency GeneralSurchargeAmount;
    Currency WithholdingRate; // kept, not written
    Currency TotalTaxesWithheld;
    QDate IssueDate;
    TFacturaEParty Buyer;
    std::array<TCentreAdministrative, CentreSlots> Centres {};
    TFacturaELineas Lines;

    // InvoiceTotal + outlays: what the buyer pays (TotalOutstandingAmount
    // and TotalExecutableAmount).
    Currency AmountToPay() const { return InvoiceTotal + TotalReimbursableExpenses; }
};
using TFacturaECabeceras = QList<TFacturaECab>;

class TFacturasE final {
public:
    TFacturasE();
    ~TFacturasE();
    TFacturasE(const TFacturasE &) = delete;
    TFacturasE &operator=(const TFacturasE &) = delete;

    TFacturaESeller Seller;
    // The name the files carry ("Factura <number> - <company>.xml").
    QString CompanyName;
    QString CertificateFile;
    // Handed to the signer for each file and wiped when WriteFiles ends.
    QString CertificatePassword;
    bool Sign = false;
    TFacturaECabeceras Cabeceras;

    void Clear() { Cabeceras.clear(); }
    TFacturaECab &AddInvoice();
    bool HasContactDetails() const;

    // One file per invoice into `folder` (`outFolder` receives it), each
    // signed into ".xsig" when Sign is set (the ".xml" is then removed).
    // EStop without invoices or without a folder; a file that cannot be
    // written, or a signing that fails, stops with its text and leaves the
    // files already written (and the unsigned ".xml" of the failed one).
    void WriteFiles(const QString &folder, QString &outFolder);

    // The file name of an invoice, without folder: number and company name
    // cleaned of path characters, so a name never leaves the folder.
    QString FileNameOf(const TFacturaECab &invoice) const;
    // The document of one invoice: one line, no final line break.
    QString DocumentText(const TFacturaECab &invoice) const;

private:
    std::unique_ptr<sign::TDigitalSigner> m_signer;
};

// "0.00", "0.0000" or "0.000000", always with a point.
QString FormatFacturaeAmount(const QString &pattern, Currency value);
// "yyyy-mm-dd".
QString FormatFacturaeDate(const QDate &date);

} // namespace talvo::sales
