/*
 * Collects the orderer's data and a list of transfers, then renders them as fixed-width records or
 * as an XML message and writes the result to a file. A caller sets the public fields, calls Add
 * for each transfer and fills in the line it returns, reads the messages from Check, and then
 * calls Export. Export picks the renderer from FormatoXML and tests only that there are lines and
 * a folder, so the checks on content happen only if the caller runs Check. Both renderers read the
 * same fields and walk m_lines in the order of insertion. Each works out its own total, so nothing
 * is cached between calls and a changed field shows in the next output.
 */
#include "treasury/bankfiles/dmCSB34_SEPA.h"

#include "framework/data/fwExceptions.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwUtilsNumbers.h"
#include "framework/util/fwUtilsTexts.h"
#include "treasury/bankfiles/BankFileText.h"

namespace talvo {

namespace {

// Every record in TextRecords is built to this width. The fields inside a record are concatenated
// without separators, so their order and widths alone decide the column where each one starts.
constexpr int kTransferRecord = 600;

// Text made only of whitespace counts as missing. Check uses this for required fields and
// XmlFileLines uses it to leave out optional elements.
bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

TCSBNorma34SEPA::TCSBNorma34SEPA()
    : Now([] { return QDateTime::currentDateTime(); })
{
}

TCSBNorma34SEPA::~TCSBNorma34SEPA() = default;

// The tax id is normalized once, here, so Check, the text records and the XML party identifier all
// work from the same form.
void TCSBNorma34SEPA::SetNIF(const QString &text)
{
    m_nif = NormalizeTaxId(text);
}

// Destroys the lines, so references obtained from Add or Items must not be used afterwards. The
// orderer's fields and the tax id keep their values.
void TCSBNorma34SEPA::Clear()
{
    m_lines.clear();
}

// Each line has its own heap allocation, so the returned reference stays valid while later calls
// make the vector grow. It ends with Clear or with the object.
TCSBNorma34SEPALin &TCSBNorma34SEPA::Add()
{
    m_lines.push_back(std::make_unique<TCSBNorma34SEPALin>());
    return *m_lines.back();
}

// Gathers all the messages instead of stopping at the first, and joins them with CR LF. An empty
// result means that no test failed. With no lines only the orderer is tested, as the absence of
// lines is left to Export.
QString TCSBNorma34SEPA::Check() const
{
    QStringList out;
    if (blank(m_nif))
        out << QStringLiteral("Falta indicar el NIF de Ordenante");
    if (!ValidateTaxId(m_nif))
        out << QStringLiteral("NIF de Ordenante Incorrecto: ") + m_nif;
    if (blank(IBAN))
        out << QStringLiteral("Falta indicar el IBAN del Ordenante");
    else if (!IsValidElectronicIBAN(IBAN))
        out << QStringLiteral("IBAN del Ordenante es Incorrecto: ") + IBAN;
    if (blank(Nombre))
        out << QStringLiteral("Falta indicar el Nombre del Ordenante");
    if (blank(Domicilio))
        out << QStringLiteral("Falta indicar el Domicilio del Ordenante");
    if (blank(Poblacion))
        out << QStringLiteral("Falta indicar la Población del Ordenante");
    if (!FechaPresentacion.isValid())
        out << QStringLiteral("Falta Indicar la Fecha de Presentación");
    if (!FechaPago.isValid())
        out << QStringLiteral("Falta Indicar la Fecha de Pago");
    // The length is taken without trimming, because the suffix is copied as it stands into the
    // orderer's identifier: "01 " passes with three characters and "1" does not.
    if (Sufijo.size() != 3)
        out << QStringLiteral("El Sufijo es Incorrecto: ") + Sufijo;
    // Messages for one beneficiary are first collected in a list of their own, so that the name
    // can be appended to each of them in one place. A line without a name gets its messages
    // without that ending.
    for (const auto &line : m_lines) {
        const QString tail = blank(line->Nombre) ? QString() : QStringLiteral(" del Benificiario: ") + line->Nombre;
        QStringList of;
        if (blank(line->IBAN))
            of << QStringLiteral("Falta Indicar la IBAN");
        else if (!IsValidElectronicIBAN(line->IBAN))
            of << QStringLiteral("IBAN Incorrecto: ") + line->IBAN;
        if (blank(line->Nombre))
            of << QStringLiteral("Falta Indicar el Nombre");
        const QString country = line->Pais.trimmed();
        // With ValidarDomicilios off, address and town may be missing and so may the country. A
        // country that is given must still have two characters after trimming: " ES " passes,
        // "ESP" does not.
        if (ValidarDomicilios) {
            if (country.isEmpty())
                of << QStringLiteral("Falta Indicar el País");
            if (country.size() != 2)
                of << QStringLiteral("El País solo puede contener dos digitos");
            if (blank(line->Domicilio))
                of << QStringLiteral("Falta Indicar el Domicilio");
            if (blank(line->Poblacion))
                of << QStringLiteral("Falta Indicar la Población");
        } else if (!country.isEmpty() && country.size() != 2) {
            of << QStringLiteral("El País solo puede contener dos digitos");
        }
        if (line->Importe <= Currency())
            of << QStringLiteral("El importe no puede ser inferior o igual a cero");
        for (const QString &entry : of)
            out << entry + tail;
    }
    return out.join(QStringLiteral("\r\n"));
}

// Both guards throw before a name is built or a file touched. Numero goes into the name unchanged,
// so a remittance numbered 125 gives REMESA_PAGOS_125.XML or REMESA_PAGOS_125.TXT.
QString TCSBNorma34SEPA::Export(const QString &folder)
{
    if (m_lines.empty())
        throw EStop(QStringLiteral("TCSBNorma34SEPA: No Hay Lineas para Exportar"));
    if (blank(folder))
        throw EStop(QStringLiteral("TCSBNorma34SEPA: No se ha indicado el la carpeta destino."));
    const QString fileName = bankfiles::FileInFolder(folder,
        QStringLiteral("REMESA_PAGOS_") + Numero + (FormatoXML ? QStringLiteral(".XML") : QStringLiteral(".TXT")));
    // The message declares UTF-8, so it is written in UTF-8; the norm 34
    // text stays in the single-byte code page.
    if (FormatoXML)
        bankfiles::WriteFileLines(fileName, XmlFileLines(), true, QStringLiteral("UTF-8"));
    else
        bankfiles::WriteFileLines(fileName, TextRecords(), true, QStringLiteral("windows-1252"));
    return fileName;
}

// Emits the records in a fixed order: 01 for the orderer, 02 opening the block of transfers, one
// 03 for each line, 04 closing the block with its totals, and 99 closing the file. The totals come
// last because the sum is built up while the 03 records are written.
QStringList TCSBNorma34SEPA::TextRecords() const
{
    // Nine characters of tax id and three of suffix form a twelve-character identifier, repeated
    // in records 01 and 02.
    const QString orderer = PadRight(9, m_nif) + PadRight(3, Sufijo);
    QStringList out;
    out << bankfiles::Record(kTransferRecord,
        QStringLiteral("01ORD34145001") + orderer + bankfiles::Date8(FechaPresentacion) + bankfiles::Date8(FechaPago)
            + u'A' + PadRight(34, ElectronicIBAN(IBAN)) + u'0' + PadRight(70, Nombre) + PadRight(50, Domicilio)
            + PadRight(50, CPostal + u' ' + Poblacion) + PadRight(40, Provincia) + PadRight(2, Pais));
    out << bankfiles::Record(kTransferRecord, QStringLiteral("02SCT34145") + orderer);
    Currency total;
    for (const auto &line : m_lines) {
        total += line->Importe;
        out << bankfiles::Record(kTransferRecord,
            QStringLiteral("03SCT34145002") + PadRight(35, Numero) + u'A' + PadRight(34, ElectronicIBAN(line->IBAN))
                + CurrencyToDigits(line->Importe, 11, 2) + u'3' + PadRight(11, line->BIC) + PadRight(70, line->Nombre)
                + PadRight(50, line->Domicilio) + PadRight(50, line->CPostal + u' ' + line->Poblacion)
                + PadRight(40, line->Provincia) + PadRight(2, line->Pais) + PadRight(140, line->Concepto)
                + PadRight(35, line->Referencia) + PadRight(4, line->Proposito));
    }
    const QString sum = CurrencyToDigits(total, 17, 2);
    const QString count = ZeroPadInt(8, Count());
    // The last figure counts records, not transfers. Record 04 covers the lines plus the 02 and
    // itself; record 99 also covers the 01 and itself. With 3 lines they give 5 and 7, and 7 is
    // the size of the returned list. A new kind of record would change both additions.
    out << bankfiles::Record(kTransferRecord, QStringLiteral("04SCT") + sum + count + ZeroPadInt(10, Count() + 2));
    out << bankfiles::Record(kTransferRecord, QStringLiteral("99ORD") + sum + count + ZeroPadInt(10, Count() + 4));
    return out;
}

// Builds one message with a single PmtInf that holds all the transfers, since they share the
// payment date and the account charged. The elements follow the sequence of the schema, so moving
// a block of calls can make the message invalid even if the tags still balance.
QStringList TCSBNorma34SEPA::XmlFileLines() const
{
    // The sum has to be ready before any transfer is written, because CtrlSum belongs to the group
    // header.
    Currency total;
    for (const auto &line : m_lines)
        total += line->Importe;
    const QString partyId = m_nif + Sufijo;
    // Writes the same identification for the initiating party and for the debtor. Its indentation
    // is fixed, which fits because both parents are opened at the same depth.
    const auto orgId = [&partyId](bankfiles::XmlLines &x) {
        x.Open(8, QStringLiteral("Id"));
        x.Open(10, QStringLiteral("OrgId"));
        x.Open(12, QStringLiteral("Othr"));
        x.Element(14, QStringLiteral("Id"), partyId);
        x.Close(12, QStringLiteral("Othr"));
        x.Close(10, QStringLiteral("OrgId"));
        x.Close(8, QStringLiteral("Id"));
    };
    // Reads the clock on each call. The message identifier and the payment identifier therefore
    // carry the same presentation date, but their times agree only if Now returns the same moment
    // for both.
    const auto stamp
        = [this]() -> QString { return bankfiles::Date8(FechaPresentacion) + bankfiles::TimeStamp(Now()); };

    bankfiles::XmlLines x;
    x.Raw(0, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"));
    x.Raw(0,
        QStringLiteral("<Document xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                       "xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.001.001.03\">"));
    x.Open(2, QStringLiteral("CstmrCdtTrfInitn"));
    x.Open(4, QStringLiteral("GrpHdr"));
    QString messageId = QStringLiteral("PRE");
    messageId += stamp();
    messageId += QStringLiteral("00") + Sufijo + u' ';
    x.Element(6, QStringLiteral("MsgId"), messageId);
    x.Element(6, QStringLiteral("CreDtTm"), bankfiles::XmlDateTime(Now()));
    x.Element(6, QStringLiteral("NbOfTxs"), QString::number(Count()));
    x.Element(6, QStringLiteral("CtrlSum"), bankfiles::DecimalAmount(total));
    x.Open(6, QStringLiteral("InitgPty"));
    x.Element(8, QStringLiteral("Nm"), bankfiles::XmlText(Nombre, 70));
    orgId(x);
    x.Close(6, QStringLiteral("InitgPty"));
    x.Close(4, QStringLiteral("GrpHdr"));

    x.Open(4, QStringLiteral("PmtInf"));
    x.Element(6, QStringLiteral("PmtInfId"), stamp());
    x.Raw(7, QStringLiteral("<PmtMtd>TRF</PmtMtd>"));
    x.Element(7, QStringLiteral("ReqdExctnDt"), bankfiles::XmlDate(FechaPago));
    x.Open(6, QStringLiteral("Dbtr"));
    x.Element(8, QStringLiteral("Nm"), bankfiles::XmlText(Nombre, 70));
    x.Open(8, QStringLiteral("PstlAdr"));
    x.Element(10, QStringLiteral("Ctry"), Pais);
    // The parts of the address are joined before the limit of 70 is applied, so the limit counts
    // the whole line and not each part.
    x.Element(10, QStringLiteral("AdrLine"),
        bankfiles::XmlText(Domicilio + u' ' + CPostal + u' ' + Poblacion + u' ' + Provincia, 70));
    x.Close(8, QStringLiteral("PstlAdr"));
    orgId(x);
    x.Close(6, QStringLiteral("Dbtr"));
    x.Open(6, QStringLiteral("DbtrAcct"));
    x.Open(8, QStringLiteral("Id"));
    x.Element(10, QStringLiteral("IBAN"), ElectronicIBAN(IBAN));
    x.Close(8, QStringLiteral("Id"));
    x.Raw(8, QStringLiteral("<Ccy>EUR</Ccy>"));
    x.Close(6, QStringLiteral("DbtrAcct"));
    x.Open(6, QStringLiteral("DbtrAgt"));
    x.Open(8, QStringLiteral("FinInstnId"));
    // Without a BIC the FinInstnId element is still written, empty, because the schema requires
    // the debtor's agent but not the BIC inside it.
    if (!blank(BIC))
        x.Element(10, QStringLiteral("BIC"), BIC);
    x.Close(8, QStringLiteral("FinInstnId"));
    x.Close(6, QStringLiteral("DbtrAgt"));

    for (const auto &item : m_lines) {
        const TCSBNorma34SEPALin &line = *item;
        x.Open(6, QStringLiteral("CdtTrfTxInf"));
        x.Open(8, QStringLiteral("PmtId"));
        x.Element(10, QStringLiteral("EndToEndId"), bankfiles::XmlText(line.Referencia.trimmed(), 35));
        x.Close(8, QStringLiteral("PmtId"));
        x.Open(8, QStringLiteral("PmtTpInf"));
        x.Open(10, QStringLiteral("SvcLvl"));
        x.Raw(12, QStringLiteral("<Cd>SEPA</Cd>"));
        x.Close(10, QStringLiteral("SvcLvl"));
        // The whole CtgyPurp wrapper depends on the value, as a wrapper without its code would not
        // satisfy the schema.
        if (!blank(line.Proposito)) {
            x.Open(10, QStringLiteral("CtgyPurp"));
            x.Element(12, QStringLiteral("Cd"), XmlSafeText(line.Proposito));
            x.Close(10, QStringLiteral("CtgyPurp"));
        }
        x.Close(8, QStringLiteral("PmtTpInf"));
        x.Open(8, QStringLiteral("Amt"));
        // Written raw because the amount carries a currency attribute, while Element is used here
        // with just a name and a value.
        x.Raw(8,
            QStringLiteral("<InstdAmt Ccy=\"EUR\">") + bankfiles::DecimalAmount(line.Importe)
                + QStringLiteral("</InstdAmt>"));
        x.Close(8, QStringLiteral("Amt"));
        x.Open(8, QStringLiteral("CdtrAgt"));
        x.Open(10, QStringLiteral("FinInstnId"));
        if (!blank(line.BIC))
            x.Element(12, QStringLiteral("BIC"), line.BIC);
        x.Close(10, QStringLiteral("FinInstnId"));
        x.Close(8, QStringLiteral("CdtrAgt"));
        x.Open(8, QStringLiteral("Cdtr"));
        x.Element(10, QStringLiteral("Nm"), bankfiles::XmlText(line.Nombre, 70));
        // The separators remain when all three parts are empty, leaving two spaces, so the test
        // below has to ignore whitespace. A country alone does not open the postal address: a line
        // with the default "ES" and no address writes none.
        const QString address = line.Domicilio + u' ' + line.CPostal + u' ' + line.Poblacion;
        if (!blank(address)) {
            x.Open(10, QStringLiteral("PstlAdr"));
            // An empty country element is refused by the schema; a payroll
            // line need not carry one.
            if (!blank(line.Pais))
                x.Element(12, QStringLiteral("Ctry"), line.Pais);
            x.Element(12, QStringLiteral("AdrLine"), bankfiles::XmlText(address, 70));
            x.Close(10, QStringLiteral("PstlAdr"));
        }
        x.Close(8, QStringLiteral("Cdtr"));
        x.Open(8, QStringLiteral("CdtrAcct"));
        x.Open(8, QStringLiteral("Id"));
        x.Element(10, QStringLiteral("IBAN"), ElectronicIBAN(line.IBAN));
        x.Close(8, QStringLiteral("Id"));
        x.Close(8, QStringLiteral("CdtrAcct"));
        // The concept is optional in this file, and Check does not ask for it, so a blank one
        // drops the remittance information altogether.
        if (!blank(line.Concepto)) {
            x.Open(8, QStringLiteral("RmtInf"));
            x.Element(10, QStringLiteral("Ustrd"), bankfiles::RemittanceText(XmlSafeText(line.Concepto)));
            x.Close(8, QStringLiteral("RmtInf"));
        }
        x.Close(6, QStringLiteral("CdtTrfTxInf"));
    }
    x.Close(4, QStringLiteral("PmtInf"));
    x.Close(2, QStringLiteral("CstmrCdtTrfInitn"));
    x.Raw(0, QStringLiteral("</Document>"));
    return x.Lines();
}

} // namespace talvo
