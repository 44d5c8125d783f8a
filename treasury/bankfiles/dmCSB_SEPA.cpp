/*
 * Turns a list of debits from one creditor into a direct-debit file, as fixed-width records or as
 * an XML message. Lines are created with Add and owned by m_lines; Check reports on their content,
 * and Export writes them in the format set by FormatoXML. The text route walks m_lines in the
 * order of insertion and uses the single collection date of the remittance. The XML route first
 * calls BuildOrder, which fills m_order and m_blocks from the lines, and then writes one payment
 * block for each run with the same sequence type and collection date. Those two vectors are a
 * snapshot: after a line is added or edited they are out of date until BuildOrder runs again.
 */
#include "treasury/bankfiles/dmCSB_SEPA.h"

#include <algorithm>

#include "framework/data/fwExceptions.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwUtilsNumbers.h"
#include "framework/util/fwUtilsSystem.h"
#include "framework/util/fwUtilsTexts.h"
#include "treasury/bankfiles/BankFileText.h"

namespace talvo {

namespace {

constexpr int kDebitRecord = 600;

// The text is converted before it is padded, so a conversion that changes its length cannot shift
// the columns after it. Names, addresses and concepts pass through here; codes, references and
// IBANs are only padded.
QString clean(int width, const QString &text)
{
    return PadRight(width, SepaText(text));
}

} // namespace

// Both sources can be replaced after construction. Now may be called several times for one file,
// and NewPaymentId is called once for each payment block.
TCSBRemesaSEPA::TCSBRemesaSEPA()
    : Now([] { return QDateTime::currentDateTime(); })
    , NewPaymentId([] { return NewGuidText(true); })
{
}

TCSBRemesaSEPA::~TCSBRemesaSEPA() = default;

void TCSBRemesaSEPA::SetNIF(const QString &text)
{
    m_nif = NormalizeTaxId(text);
}

// Computed on each call, so it follows later changes to the country, the suffix or the tax id.
// Both renderers take it once at the start and repeat it wherever the creditor is identified.
QString TCSBRemesaSEPA::CreditorId() const
{
    return BuildSepaCreditorId(Pais, Sufijo, m_nif);
}

// The order holds plain pointers to lines owned by m_lines, so it has to be emptied along with
// them or it would point to destroyed objects. The creditor's own fields are kept.
void TCSBRemesaSEPA::Clear()
{
    m_order.clear();
    m_blocks.clear();
    m_lines.clear();
}

// The reference stays valid while more lines are added, because the vector stores pointers and not
// the lines themselves. The new line is missing from Order and Blocks until BuildOrder runs.
TCSBRemesaSEPALin &TCSBRemesaSEPA::Add()
{
    m_lines.push_back(std::make_unique<TCSBRemesaSEPALin>());
    return *m_lines.back();
}

// Collects every failed test, creditor first and then line by line, and returns the messages
// joined with CR LF, or an empty string if there are none. Export does not call it, so a caller
// that wants these tests must run it beforehand.
QString TCSBRemesaSEPA::Check() const
{
    QStringList out;
    if (m_nif.trimmed().isEmpty())
        out << QStringLiteral("Falta indicar el NIF de presentador");
    else if (!ValidateTaxId(m_nif))
        out << QStringLiteral("NIF de Presentador Incorrecto: + ") + m_nif;
    if (!FechaPresentacion.isValid())
        out << QStringLiteral("Falta Indicar la Fecha de Presentación");
    if (Sufijo.size() != 3)
        out << QStringLiteral("Sufijo Incorrecto: ") + Sufijo
                + QStringLiteral(". Revisar Sufijo en la Ficha del Banco");
    if (Nombre.trimmed().isEmpty())
        out << QStringLiteral("Falta Indicar el Nombre del Presentador");
    if (IBAN.trimmed().isEmpty())
        out << QStringLiteral("Falta Indicar el IBAN del Presentador");
    else if (!IsValidElectronicIBAN(IBAN))
        out << QStringLiteral("IBAN del Presentador Incorrecto: ") + IBAN;
    if (Domicilio.trimmed().isEmpty())
        out << QStringLiteral("Falta Indicar la Dirección del Presentador");
    if (CPostal.trimmed().isEmpty())
        out << QStringLiteral("Falta Indicar el Cód. Postal del Presentador");
    if (Poblacion.trimmed().isEmpty())
        out << QStringLiteral("Falta Indicar la Población del Presentador");
    if (Pais.trimmed().isEmpty())
        out << QStringLiteral("Falta Indicar el País del Presentador");
    for (const auto &line : m_lines) {
        // Messages name the document of the debit, so the user can find the line. For a line with
        // no document the ending stays, with nothing after the colon.
        const QString tail = QStringLiteral(" en el Efecto: ") + line->Documento;
        if (line->IBAN.trimmed().isEmpty())
            out << QStringLiteral("Falta Indicar el IBAN") + tail;
        else if (!IsValidElectronicIBAN(line->IBAN))
            out << QStringLiteral("IBAN Incorrecto: ") + line->IBAN + tail;
        if (line->ReferenciaMandato.trimmed().isEmpty())
            out << QStringLiteral("Falta Indicar la Referencia del Mandato SEPA") + tail;
        if (!line->FechaFirmaMandato.isValid())
            out << QStringLiteral("Falta Indicar la Fecha de la Firma del Mandato") + tail;
        if (line->TipoAdeudo.trimmed().isEmpty())
            out << QStringLiteral("Falta Indicar el tipo de Adeudo") + tail;
        if (line->Nombre.trimmed().isEmpty())
            out << QStringLiteral("Falta Indicar el Nombre del cliente") + tail;
        if (line->Concepto.trimmed().isEmpty())
            out << QStringLiteral("Falta Indicar el Concepto") + tail;
        // An empty country has length 0 and is reported here too, so a line needs a country to
        // pass even though the XML can be written without one.
        if (line->Pais.trimmed().size() != 2)
            out << QStringLiteral("El País solo puede contener dos digitos") + tail;
        if (line->Importe <= Currency())
            out << QStringLiteral("El importe del efecto no puede ser inferior o igual a cero") + tail;
        if (line->Documento.trimmed().isEmpty())
            out << QStringLiteral("Falta Indicar el Número de Factura") + tail;
    }
    return out.join(QStringLiteral("\r\n"));
}

// The guards throw before anything is rendered or written. The XML route rebuilds the order and
// the blocks as a side effect; the text route leaves them untouched.
void TCSBRemesaSEPA::Export(const QString &fileName, bool askOverwrite)
{
    if (m_lines.empty())
        throw EStop(QStringLiteral("TCSBRemesaSEPA: No Hay Lineas para Exportar"));
    if (fileName.trimmed().isEmpty())
        throw EStop(QStringLiteral("TCSBRemesaSEPA: No se ha indicado el fichero de destino."));
    // The message declares UTF-8, so it is written in UTF-8; the bank text
    // stays in the single-byte code page.
    if (FormatoXML)
        bankfiles::WriteFileLines(fileName, XmlFileLines(), askOverwrite, QStringLiteral("UTF-8"));
    else
        bankfiles::WriteFileLines(fileName, TextRecords(), askOverwrite, QStringLiteral("windows-1252"));
}

// Sorts through a text key of sequence type, date and index, then cuts the sorted list into blocks
// in one pass. Because equal types and dates end up side by side, comparing a line with the last
// block is enough to know whether it belongs there.
void TCSBRemesaSEPA::BuildOrder()
{
    // Keeps each key beside its line, so that it is built once per line and not at every
    // comparison.
    struct Keyed {
        QString key;
        TCSBRemesaSEPALin *line;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(m_lines.size());
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const TCSBRemesaSEPALin *line = m_lines[i].get();
        // Year, month and day in this order make text order agree with date order. The index is
        // also compared as text, so within one type and date the line with index 10 comes before
        // the one with index 2. An invalid date gives empty text and sorts ahead of the dated
        // lines of its type.
        keyed.push_back({line->TipoAdeudo + u'.' + line->FechaCobro.toString(QStringLiteral("yyyy-MM-dd")) + u'.'
                + QString::number(i),
            m_lines[i].get()});
    }
    std::stable_sort(keyed.begin(), keyed.end(),
        [](const Keyed &a, const Keyed &b) { return a.key.compare(b.key, Qt::CaseInsensitive) < 0; });
    // Results of an earlier call are dropped first; otherwise a second call would list each line
    // twice.
    m_order.clear();
    m_blocks.clear();
    for (const Keyed &k : keyed) {
        TCSBRemesaSEPALin *line = k.line;
        // First takes the size of the order before the line is appended, which is the position
        // that line is about to get. For sorted lines FRST, RCUR, RCUR with one date, the blocks
        // are First 0 with Count 1 and First 1 with Count 2.
        if (m_blocks.empty() || m_blocks.back().TipoAdeudo != line->TipoAdeudo
            || m_blocks.back().FechaCobro != line->FechaCobro)
            m_blocks.push_back({.TipoAdeudo = line->TipoAdeudo,
                .FechaCobro = line->FechaCobro,
                .First = int(m_order.size()),
                .Count = 0,
                .CtrlSum = Currency()});
        // Taken after the possible push_back, since growing the vector would invalidate a
        // reference obtained earlier.
        TSEPABlock &block = m_blocks.back();
        ++block.Count;
        block.CtrlSum += line->Importe;
        m_order.push_back(line);
    }
}

// Writes 01 for the presenter, 02 for the creditor, one 03 for each debit, and the totals in 04,
// 05 and 99. There is a single creditor block, dated with the FechaCobro of the remittance; the
// collection dates of the lines are not used here.
QStringList TCSBRemesaSEPA::TextRecords() const
{
    // Any value other than esCore and esCor1 takes the last branch, which is the one for esB2B.
    // XmlFileLines makes the same choice for its instrument code, so a new scheme has to be added
    // in both places.
    const QString version = Esquema == esCore ? QStringLiteral("19143")
        : Esquema == esCor1                   ? QStringLiteral("19154")
                                              : QStringLiteral("19445");
    const QString creditor = PadRight(35, CreditorId());
    const QString fileId = QStringLiteral("PRE") + bankfiles::Date8(FechaPresentacion) + bankfiles::TimeStamp(Now())
        + QStringLiteral("00") + Sufijo;
    // The electronic form is needed before cutting pieces by position, as blanks would shift them.
    // In a Spanish IBAN the four characters from index 4 are the bank and the four from index 8
    // the branch. If the text is too short, mid returns less and the padding keeps the width.
    const QString iban = ElectronicIBAN(IBAN);
    QStringList out;
    out << bankfiles::Record(kDebitRecord,
        QStringLiteral("01") + version + QStringLiteral("001") + creditor + clean(70, Nombre)
            + bankfiles::Date8(FechaPresentacion) + PadRight(35, fileId) + PadRight(4, iban.mid(4, 4))
            + PadRight(4, iban.mid(8, 4)));
    out << bankfiles::Record(kDebitRecord,
        QStringLiteral("02") + version + QStringLiteral("002") + creditor + bankfiles::Date8(FechaCobro)
            + clean(70, Nombre) + clean(50, Domicilio) + clean(50, CPostal + u' ' + Poblacion) + clean(40, Provincia)
            + PadRight(2, Pais) + PadRight(34, iban));
    Currency total;
    for (const auto &line : m_lines) {
        total += line->Importe;
        // The runs of blanks hold the place of fields that a debit does not fill, and the columns
        // after them depend on their width. The 40 after the town match the province in record 02,
        // which a line does not have; the later run of 72 stands for three fields of 1, 36 and 35.
        out << bankfiles::Record(kDebitRecord,
            QStringLiteral("03") + version + QStringLiteral("003")
                + PadRight(35, bankfiles::DebitReference(line->Documento, line->NumeroVto))
                + PadRight(35, line->ReferenciaMandato) + PadRight(4, line->TipoAdeudo) + QStringLiteral("TRAD")
                + CurrencyToDigits(line->Importe, 11, 2) + bankfiles::Date8(line->FechaFirmaMandato)
                + PadRight(11, line->BIC) + clean(70, line->Nombre) + clean(50, line->Domicilio)
                + clean(50, line->CPostal + u' ' + line->Poblacion) + Spaces(40) + PadRight(2, line->Pais)
                + Spaces(1 + 36 + 35) + u'A' + PadRight(34, ElectronicIBAN(line->IBAN)) + Spaces(4)
                + clean(140, line->Concepto));
    }
    const QString sum = CurrencyToDigits(total, 17, 2);
    const QString lines = ZeroPadInt(8, Count());
    // The last figure of each closing record counts records. Record 04 covers the debits, the 02
    // and itself; 05 adds itself; 99 adds the 01 and itself. With 10 debits they give 12, 13 and
    // 15, the last being the size of the whole list.
    out << bankfiles::Record(kDebitRecord,
        QStringLiteral("04") + creditor + bankfiles::Date8(FechaCobro) + sum + lines + ZeroPadInt(10, Count() + 2));
    out << bankfiles::Record(kDebitRecord, QStringLiteral("05") + creditor + sum + lines + ZeroPadInt(10, Count() + 3));
    out << bankfiles::Record(kDebitRecord, QStringLiteral("99") + sum + lines + ZeroPadInt(10, Count() + 5));
    return out;
}

// Not const, because it rebuilds the order and the blocks before rendering them.
QStringList TCSBRemesaSEPA::XmlFileLines()
{
    // Has to come before the loop over the blocks: lines may have been added or changed since the
    // last call, and the counts and sums written below are read from the blocks.
    BuildOrder();
    const QString creditor = CreditorId();
    // Sum over all lines for the group header. It equals the sum of the control sums of the
    // blocks, because BuildOrder puts each line in exactly one block.
    Currency total;
    for (const auto &line : m_lines)
        total += line->Importe;
    // Serves both places that carry the creditor identifier. The scheme name is added only for the
    // creditor scheme identification, not for the initiating party.
    const auto otherId = [&creditor](bankfiles::XmlLines &x, bool scheme) {
        x.Open(8, QStringLiteral("Id"));
        x.Open(10, QStringLiteral("PrvtId"));
        x.Open(12, QStringLiteral("Othr"));
        x.Element(14, QStringLiteral("Id"), creditor);
        if (scheme) {
            x.Open(14, QStringLiteral("SchmeNm"));
            x.Element(16, QStringLiteral("Prtry"), QStringLiteral("SEPA"));
            x.Close(14, QStringLiteral("SchmeNm"));
        }
        x.Close(12, QStringLiteral("Othr"));
        x.Close(10, QStringLiteral("PrvtId"));
        x.Close(8, QStringLiteral("Id"));
    };
    const QString instrument = Esquema == esCore ? QStringLiteral("CORE")
        : Esquema == esCor1                      ? QStringLiteral("COR1")
                                                 : QStringLiteral("B2B");

    bankfiles::XmlLines x;
    x.Raw(0, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"));
    x.Raw(0,
        QStringLiteral("<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.008.001.02\" "
                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"));
    x.Open(2, QStringLiteral("CstmrDrctDbtInitn"));
    x.Open(4, QStringLiteral("GrpHdr"));
    x.Element(6, QStringLiteral("MsgId"),
        (PrefijoFSDD ? QStringLiteral("FSDD") : QStringLiteral("PRE")) + bankfiles::Date8(FechaPresentacion)
            + bankfiles::TimeStamp(Now()) + QStringLiteral("00") + Sufijo);
    x.Element(6, QStringLiteral("CreDtTm"), bankfiles::XmlDateTime(Now()));
    x.Element(6, QStringLiteral("NbOfTxs"), QString::number(Count()));
    x.Element(6, QStringLiteral("CtrlSum"), bankfiles::DecimalAmount(total));
    x.Open(6, QStringLiteral("InitgPty"));
    x.Element(8, QStringLiteral("Nm"), bankfiles::XmlText(Nombre, 70));
    otherId(x, false);
    x.Close(6, QStringLiteral("InitgPty"));
    x.Close(4, QStringLiteral("GrpHdr"));

    // Sequence type and collection date are elements of the payment block and not of the single
    // debit, so debits that differ in either cannot share a block.
    for (const TSEPABlock &block : m_blocks) {
        x.Open(4, QStringLiteral("PmtInf"));
        x.Element(6, QStringLiteral("PmtInfId"), NewPaymentId());
        x.Raw(6, QStringLiteral("<PmtMtd>DD</PmtMtd>"));
        x.Raw(6, QStringLiteral("<BtchBookg>false</BtchBookg>"));
        // Count and sum refer to this block alone; those of the group header cover the whole
        // message.
        x.Element(6, QStringLiteral("NbOfTxs"), QString::number(block.Count));
        x.Element(6, QStringLiteral("CtrlSum"), bankfiles::DecimalAmount(block.CtrlSum));
        x.Open(6, QStringLiteral("PmtTpInf"));
        x.Open(8, QStringLiteral("SvcLvl"));
        x.Raw(10, QStringLiteral("<Cd>SEPA</Cd>"));
        x.Close(8, QStringLiteral("SvcLvl"));
        x.Open(8, QStringLiteral("LclInstrm"));
        x.Element(10, QStringLiteral("Cd"), instrument);
        x.Close(8, QStringLiteral("LclInstrm"));
        x.Element(8, QStringLiteral("SeqTp"), block.TipoAdeudo);
        x.Open(8, QStringLiteral("CtgyPurp"));
        x.Raw(10, QStringLiteral("<Cd>TRAD</Cd>"));
        x.Close(8, QStringLiteral("CtgyPurp"));
        x.Close(6, QStringLiteral("PmtTpInf"));
        x.Element(6, QStringLiteral("ReqdColltnDt"), bankfiles::XmlDate(block.FechaCobro));
        x.Open(6, QStringLiteral("Cdtr"));
        x.Element(8, QStringLiteral("Nm"), bankfiles::XmlText(Nombre, 70));
        x.Open(8, QStringLiteral("PstlAdr"));
        // The schema takes a two-letter country code, and Check only asks that the creditor's
        // country is not blank, so a longer value is cut here: "ESP" is written as "ES".
        x.Element(10, QStringLiteral("Ctry"), Pais.left(2));
        x.Element(10, QStringLiteral("AdrLine"),
            bankfiles::XmlText(Domicilio + u' ' + CPostal + u' ' + Poblacion + u' ' + Provincia, 70));
        x.Close(8, QStringLiteral("PstlAdr"));
        x.Close(6, QStringLiteral("Cdtr"));
        x.Open(6, QStringLiteral("CdtrAcct"));
        x.Open(8, QStringLiteral("Id"));
        x.Element(10, QStringLiteral("IBAN"), ElectronicIBAN(IBAN));
        x.Close(8, QStringLiteral("Id"));
        x.Close(6, QStringLiteral("CdtrAcct"));
        x.Open(6, QStringLiteral("CdtrAgt"));
        x.Open(8, QStringLiteral("FinInstnId"));
        if (!BIC.trimmed().isEmpty())
            x.Element(10, QStringLiteral("BIC"), BIC);
        x.Close(8, QStringLiteral("FinInstnId"));
        x.Close(6, QStringLiteral("CdtrAgt"));
        x.Open(6, QStringLiteral("CdtrSchmeId"));
        otherId(x, true);
        x.Close(6, QStringLiteral("CdtrSchmeId"));

        // The lines of a block are consecutive in m_order, so First and Count are enough to find
        // them: First 1 with Count 2 visits positions 1 and 2.
        for (int i = block.First; i < block.First + block.Count; ++i) {
            const TCSBRemesaSEPALin &line = *m_order[size_t(i)];
            x.Open(6, QStringLiteral("DrctDbtTxInf"));
            x.Open(8, QStringLiteral("PmtId"));
            // The same reference, from document and due number, opens the 03 record of the text
            // format, so a debit is identified alike in both.
            x.Element(10, QStringLiteral("EndToEndId"), bankfiles::DebitReference(line.Documento, line.NumeroVto));
            x.Close(8, QStringLiteral("PmtId"));
            x.Raw(8,
                QStringLiteral("<InstdAmt Ccy=\"EUR\">") + bankfiles::DecimalAmount(line.Importe)
                    + QStringLiteral("</InstdAmt>"));
            x.Open(8, QStringLiteral("DrctDbtTx"));
            x.Open(10, QStringLiteral("MndtRltdInf"));
            // Check reports a missing mandate reference or signature date, but rendering does not
            // depend on Check, so an absent value leaves out its element instead of writing it
            // empty.
            if (!line.ReferenciaMandato.isEmpty())
                x.Element(12, QStringLiteral("MndtId"), line.ReferenciaMandato);
            if (line.FechaFirmaMandato.isValid())
                x.Element(12, QStringLiteral("DtOfSgntr"), bankfiles::XmlDate(line.FechaFirmaMandato));
            x.Close(10, QStringLiteral("MndtRltdInf"));
            x.Close(8, QStringLiteral("DrctDbtTx"));
            x.Open(8, QStringLiteral("DbtrAgt"));
            x.Open(10, QStringLiteral("FinInstnId"));
            if (!line.BIC.trimmed().isEmpty())
                x.Element(12, QStringLiteral("BIC"), line.BIC);
            x.Close(10, QStringLiteral("FinInstnId"));
            x.Close(8, QStringLiteral("DbtrAgt"));
            x.Open(8, QStringLiteral("Dbtr"));
            x.Element(10, QStringLiteral("Nm"), bankfiles::XmlText(line.Nombre, 70));
            // A debtor known only by name (no customer, an account without
            // address) has no address: the schema refuses empty elements.
            const QString country = line.Pais.left(2);
            const QString address
                = bankfiles::XmlText(line.Domicilio + u' ' + line.CPostal + u' ' + line.Poblacion, 70);
            // Either part is enough to open the postal address, and each is then written only if
            // present. The address is trimmed for the test because its separators remain when all
            // its parts are empty.
            if (!country.isEmpty() || !address.trimmed().isEmpty()) {
                x.Open(10, QStringLiteral("PstlAdr"));
                if (!country.isEmpty())
                    x.Element(12, QStringLiteral("Ctry"), country);
                if (!address.trimmed().isEmpty())
                    x.Element(12, QStringLiteral("AdrLine"), address);
                x.Close(10, QStringLiteral("PstlAdr"));
            }
            x.Close(8, QStringLiteral("Dbtr"));
            x.Open(8, QStringLiteral("DbtrAcct"));
            x.Open(8, QStringLiteral("Id"));
            x.Element(10, QStringLiteral("IBAN"), ElectronicIBAN(line.IBAN));
            x.Close(8, QStringLiteral("Id"));
            x.Close(8, QStringLiteral("DbtrAcct"));
            // Written for every debit without a test, which relies on the concept that Check
            // requires of each line.
            x.Open(8, QStringLiteral("RmtInf"));
            x.Element(10, QStringLiteral("Ustrd"), bankfiles::RemittanceText(XmlSafeText(line.Concepto)));
            x.Close(8, QStringLiteral("RmtInf"));
            x.Close(6, QStringLiteral("DrctDbtTxInf"));
        }
        x.Close(4, QStringLiteral("PmtInf"));
    }
    x.Close(2, QStringLiteral("CstmrDrctDbtInitn"));
    x.Raw(0, QStringLiteral("</Document>"));
    return x.Lines();
}

} // namespace talvo
