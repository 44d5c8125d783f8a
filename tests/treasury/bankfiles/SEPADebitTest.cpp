// The SEPA direct-debit files: the 600-character text against its golden
// file, the pain.008 message against its golden file and the schema (and a
// broken copy refused), the blocks of BuildOrder, the incidences and the
// export's refusals and question.
#include "tests/treasury/bankfiles/BankFileTestSupport.h"

#include <algorithm>

#include "tests/support/FileMode.h"
#include "treasury/bankfiles/dmCSB_SEPA.h"

namespace talvo {
namespace {

using namespace test;

// Fills a header that Check accepts. The clock and the payment ids are replaced by fixed sources,
// because a real time or a random id would make the output differ from the golden files on each
// run.
void fillHeader(TCSBRemesaSEPA &r)
{
    r.FechaPresentacion = QDate(2014, 3, 5);
    r.FechaCobro = QDate(2014, 3, 10);
    r.SetNIF(QStringLiteral("12345678-z"));
    r.Nombre = QStringLiteral("Talleres Núñez, S.L.");
    r.Poblacion = QStringLiteral("Logroño");
    r.CPostal = QStringLiteral("26001");
    r.Domicilio = QStringLiteral("Avda. de la Paz, 12");
    r.Pais = QStringLiteral("ES");
    r.IBAN = QStringLiteral("ES9121000418450200051332");
    r.BIC = QStringLiteral("CAIXESBBXXX");
    r.Now = fixedNow;
    // The counter lives inside the lambda, so each fillHeader starts again at PMTINF0001 and
    // further calls on the same remittance go on to PMTINF0002.
    r.NewPaymentId = [n = 0]() mutable { return QStringLiteral("PMTINF%1").arg(++n, 4, 10, QChar(u'0')); };
}

// Adds a line that Check accepts and returns the one the remittance holds, so that a test can
// alter it. The sequence type and the collection date matter beyond the line itself, since they
// decide which payment block it joins.
TCSBRemesaSEPALin &addLine(TCSBRemesaSEPA &r)
{
    TCSBRemesaSEPALin &l = r.Add();
    l.Nombre = QStringLiteral("Peña & Hijos, S.L.");
    l.Importe = C("1234.56");
    l.Documento = QStringLiteral("A-25");
    l.Concepto = QStringLiteral("Factura A-25 de marzo");
    l.Domicilio = QStringLiteral("Calle Mayor, 1");
    l.CPostal = QStringLiteral("28001");
    l.Poblacion = QStringLiteral("Madrid");
    l.NumeroVto = 1;
    l.IBAN = QStringLiteral("ES7620770024003102575766");
    l.BIC = QStringLiteral("CAHMESMMXXX");
    l.Pais = QStringLiteral("ES");
    l.FechaFirmaMandato = QDate(2009, 10, 31);
    l.ReferenciaMandato = QStringLiteral("MANDATO-0001");
    l.TipoAdeudo = QStringLiteral("RCUR");
    l.FechaCobro = QDate(2014, 3, 10);
    return l;
}

class SEPADebitTest : public BankFileTest {
protected:
    // Writes the XML and validates it against pain.008.001.02.
    QByteArray writeValidXml(TCSBRemesaSEPA &r)
    {
        // The remittance stays in XML mode after the call, so a later Export on it writes XML
        // until the flag is cleared.
        r.FormatoXML = true;
        const QString name = path(QStringLiteral("remesa.xml"));
        // With false the export replaces an existing file without asking, which lets a test call
        // this helper repeatedly on the same name.
        r.Export(name, false);
        QString complaints;
        // EXPECT is used because the ASSERT macros need a function that returns void. After a
        // failed validation the bytes are still returned and the caller's checks still run.
        EXPECT_TRUE(schemaValid(QStringLiteral("pain.008.001.02.xsd"), name, &complaints)) << complaints.toStdString();
        return readBytes(name);
    }
};

// The positions passed to at() count from 1 and include both ends. The text format writes names in
// capitals without accents and amounts in cents, filled with zeros on the left.
TEST_F(SEPADebitTest, OneLineTextMatchesItsGoldenFile)
{
    TCSBRemesaSEPA r;
    fillHeader(r);
    addLine(r);
    const QString name = path(QStringLiteral("remesa.txt"));
    r.Export(name, true);
    // The export was told to ask, but the file did not exist yet, so no question may have been
    // put.
    EXPECT_TRUE(m_questions.isEmpty());
    expectGolden(name, QStringLiteral("sepa-19143.txt"));
    const QList<QByteArray> records = recordsOf(readBytes(name));
    ASSERT_EQ(records.size(), 6);
    const QList<QByteArray> kinds {"01", "02", "03", "04", "05", "99"};
    for (int i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].size(), 600) << i;
        EXPECT_EQ(records[i].left(2), kinds[i]);
    }
    // The id is made of the country, two check digits, the suffix 001 and the NIF, whose hyphen is
    // removed and whose letter is raised.
    const QByteArray creditor = QByteArray("ES5800112345678Z").leftJustified(35, ' ');
    EXPECT_EQ(at(records[0], 11, 45), creditor);
    EXPECT_EQ(at(records[0], 46, 115), QByteArray("TALLERES NUNEZ, S.L.").leftJustified(70, ' '));
    // The message id starts with PRE and the date and time of the fixed clock, 20140305 and
    // 090702.
    EXPECT_EQ(at(records[0], 124, 158), QByteArray("PRE2014030509070204500001").leftJustified(35, ' '));
    // These eight digits are the bank and branch, taken from the creditor's IBAN after ES91.
    EXPECT_EQ(at(records[0], 159, 166), "21000418");
    EXPECT_EQ(at(records[1], 174, 223), QByteArray("26001 LOGRONO").leftJustified(50, ' '));
    const QByteArray &debit = records[2];
    EXPECT_EQ(at(debit, 11, 45), QByteArray("A-25-01").leftJustified(35, ' '));
    EXPECT_EQ(at(debit, 89, 99), "00000123456");
    // The ampersand becomes a blank and keeps the blanks on either side of it, hence the three
    // blanks between the words.
    EXPECT_EQ(at(debit, 119, 188), QByteArray("PENA   HIJOS, S.L.").leftJustified(70, ' '));
    // The letter A stands directly before the IBAN in the account field, which is then filled with
    // blanks to 35 characters.
    EXPECT_EQ(at(debit, 403, 437), QByteArray("AES7620770024003102575766").leftJustified(35, ' '));
    EXPECT_EQ(at(records[3], 46, 62), "00000000000123456");
    // Eight digits count the debits and ten count the records. This total takes in 3 records (02,
    // 03 and 04), the next one 4 with itself, and the last one 6, the whole file.
    EXPECT_EQ(at(records[3], 63, 80), "000000010000000003");
    EXPECT_EQ(at(records[4], 38, 54), "00000000000123456");
    EXPECT_EQ(at(records[4], 55, 72), "000000010000000004");
    EXPECT_EQ(at(records[5], 3, 19), "00000000000123456");
    EXPECT_EQ(at(records[5], 20, 37), "000000010000000006");
}

TEST_F(SEPADebitTest, SchemeGivesTheTextVersionAndTheLocalInstrument)
{
    // Schemes 0 and 2 have their own version and instrument. The value 7 shows that an unlisted
    // number is treated like 1, as B2B.
    const struct {
        unsigned char esquema;
        const char *version;
        const char *instrument;
    } cases[] = {{0, "19143", "CORE"}, {2, "19154", "COR1"}, {1, "19445", "B2B"}, {7, "19445", "B2B"}};
    for (const auto &c : cases) {
        TCSBRemesaSEPA r;
        fillHeader(r);
        addLine(r);
        r.Esquema = c.esquema;
        // The version is looked for in the two headers and the debit. The final total has none to
        // check, as its amount already begins at position 3.
        for (const QString &record : r.TextRecords().mid(0, 3))
            EXPECT_EQ(record.mid(2, 5), QString::fromLatin1(c.version));
        const QByteArray xml = writeValidXml(r);
        EXPECT_TRUE(xml.contains(QByteArray("<LclInstrm>\r\n          <Cd>" + QByteArray(c.instrument) + "</Cd>")))
            << c.instrument;
    }
}

// In the XML the names lose their accents but keep their case, and the ampersand is escaped,
// unlike the blank it becomes in the text format.
TEST_F(SEPADebitTest, OneLineXmlMatchesItsGoldenFileAndTheSchema)
{
    TCSBRemesaSEPA r;
    fillHeader(r);
    addLine(r);
    const QByteArray xml = writeValidXml(r);
    expectGolden(path(QStringLiteral("remesa.xml")), QStringLiteral("sepa-pain008.xml"));
    EXPECT_TRUE(xml.contains("      <MsgId>PRE2014030509070204500001</MsgId>\r\n"));
    EXPECT_TRUE(xml.contains("      <CreDtTm>2014-03-05T09:07:02</CreDtTm>\r\n"));
    // The sum appears once for the whole message and once for its single payment block.
    EXPECT_EQ(xml.count("<CtrlSum>1234.56</CtrlSum>"), 2);
    EXPECT_TRUE(xml.contains("        <InstdAmt Ccy=\"EUR\">1234.56</InstdAmt>\r\n"));
    EXPECT_TRUE(xml.contains("          <Nm>Pena &amp; Hijos, S.L.</Nm>\r\n"));
    // The blank before the closing tag belongs to the remittance text and is expected even when
    // the concept is short.
    EXPECT_TRUE(xml.contains("          <Ustrd>Factura A-25 de marzo </Ustrd>\r\n"));
    EXPECT_EQ(xml.count("<Id>ES5800112345678Z</Id>"), 2);

    // The flag changes just the prefix from PRE to FSDD. The digits after it stay the same because
    // the clock is fixed.
    r.PrefijoFSDD = true;
    EXPECT_TRUE(writeValidXml(r).contains("<MsgId>FSDD2014030509070204500001</MsgId>"));
}

// The document and the mandate reference keep their accents, unlike the names, so they show the
// encoding: ñ must arrive as the two bytes C3 B1 and Ñ as C3 91.
TEST_F(SEPADebitTest, XmlIsWrittenInUtf8)
{
    TCSBRemesaSEPA r;
    fillHeader(r);
    addLine(r).Documento = QStringLiteral("Añ-7");
    r.Items(0).ReferenciaMandato = QStringLiteral("MANDATO-Ñ");
    const QByteArray xml = writeValidXml(r);
    EXPECT_TRUE(xml.contains("<EndToEndId>A\xC3\xB1-7-01</EndToEndId>"));
    EXPECT_TRUE(xml.contains("<MndtId>MANDATO-\xC3\x91</MndtId>"));
}

TEST_F(SEPADebitTest, EveryVariantValidatesAgainstTheSchema)
{
    const QString longConcept = QString(200, u'c');
    // Escaped, the ampersand takes characters 69 to 73, so a cut at 70 falls inside the entity.
    // The whole entity is dropped, leaving the 67 letters and the blank.
    const QString ampAt70 = QString(67, u'N') + QStringLiteral(" & Co");
    // fill adds the lines to a remittance with a complete header, and expect looks at the XML once
    // it has been validated.
    struct Case {
        const char *what;
        std::function<void(TCSBRemesaSEPA &)> fill;
        std::function<void(const QByteArray &)> expect;
    } cases[] = {
        {"three lines, one date",
            [](TCSBRemesaSEPA &r) {
                // The FRST line is added second but its block comes first. The two RCUR lines
                // around it share the other block, with 2 x 1234.56 = 2469.12.
                addLine(r);
                addLine(r).TipoAdeudo = QStringLiteral("FRST");
                addLine(r);
            },
            [](const QByteArray &xml) {
                EXPECT_EQ(xml.count("<PmtInf>"), 2);
                EXPECT_LT(xml.indexOf("<SeqTp>FRST</SeqTp>"), xml.indexOf("<SeqTp>RCUR</SeqTp>"));
                EXPECT_TRUE(xml.contains("<NbOfTxs>3</NbOfTxs>"));
                EXPECT_TRUE(xml.contains("<NbOfTxs>1</NbOfTxs>"));
                EXPECT_TRUE(xml.contains("<CtrlSum>2469.12</CtrlSum>"));
            }},
        {"two dates",
            [](TCSBRemesaSEPA &r) {
                // The later date is added first, so the check on the order fails if blocks follow
                // the order of entry.
                addLine(r).FechaCobro = QDate(2014, 3, 12);
                addLine(r);
            },
            [](const QByteArray &xml) {
                EXPECT_EQ(xml.count("<PmtInf>"), 2);
                EXPECT_LT(xml.indexOf("<ReqdColltnDt>2014-03-10"), xml.indexOf("<ReqdColltnDt>2014-03-12"));
            }},
        {"no BIC",
            [](TCSBRemesaSEPA &r) {
                // A BIC of blanks on the creditor and an empty one on the line both count as
                // absent. The FinInstnId element of each must still be written, with other content
                // in place of the BIC.
                r.BIC = QStringLiteral(" ");
                addLine(r).BIC.clear();
            },
            [](const QByteArray &xml) {
                EXPECT_FALSE(xml.contains("<BIC>"));
                EXPECT_EQ(xml.count("<FinInstnId>\r\n"), 2);
            }},
        {"no mandate date", [](TCSBRemesaSEPA &r) { addLine(r).FechaFirmaMandato = QDate(); },
            [](const QByteArray &xml) { EXPECT_FALSE(xml.contains("DtOfSgntr")); }},
        {"200-character concept", [&](TCSBRemesaSEPA &r) { addLine(r).Concepto = longConcept; },
            [&](const QByteArray &xml) {
                // The 200 characters are cut to 139 so that the blank still fits within 140.
                EXPECT_TRUE(xml.contains(QByteArray("<Ustrd>" + QByteArray(139, 'c') + " </Ustrd>")));
            }},
        {"ampersand across character 70", [&](TCSBRemesaSEPA &r) { addLine(r).Nombre = ampAt70; },
            [](const QByteArray &xml) {
                EXPECT_TRUE(xml.contains(QByteArray("<Nm>" + QByteArray(67, 'N') + " </Nm>")));
            }},
        {"debtor without address or country",
            [](TCSBRemesaSEPA &r) {
                // With neither address nor country the debtor's PstlAdr element is left out
                // altogether, not written empty.
                TCSBRemesaSEPALin &line = addLine(r);
                line.Domicilio.clear();
                line.CPostal.clear();
                line.Poblacion.clear();
                line.Pais.clear();
            },
            [](const QByteArray &xml) { EXPECT_EQ(xml.count("<PstlAdr>"), 1) << "only the creditor's"; }},
        {"debtor with country only",
            [](TCSBRemesaSEPA &r) {
                // The country alone is enough for a PstlAdr element, but no AdrLine may be written
                // for the debtor. The one counted is the creditor's.
                TCSBRemesaSEPALin &line = addLine(r);
                line.Domicilio.clear();
                line.CPostal.clear();
                line.Poblacion.clear();
            },
            [](const QByteArray &xml) { EXPECT_EQ(xml.count("<AdrLine>"), 1) << "only the creditor's"; }},
        {"35-character mandate reference", [](TCSBRemesaSEPA &r) { addLine(r).ReferenciaMandato = QString(35, u'M'); },
            [](const QByteArray &xml) {
                // 35 characters is the longest mandate reference the schema takes, so it must come
                // through uncut.
                EXPECT_TRUE(xml.contains(QByteArray("<MndtId>" + QByteArray(35, 'M') + "</MndtId>")));
            }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TCSBRemesaSEPA r;
        fillHeader(r);
        c.fill(r);
        c.expect(writeValidXml(r));
    }
}

// Shows that the validator can fail, without which the passing validations elsewhere would prove
// little. The schema fixes the order of the elements, so swapping NbOfTxs and CtrlSum is enough to
// make the message invalid.
TEST_F(SEPADebitTest, SchemaCheckRefusesABrokenCopy)
{
    TCSBRemesaSEPA r;
    fillHeader(r);
    addLine(r);
    QByteArray xml = writeValidXml(r);
    const QByteArray count = "      <NbOfTxs>1</NbOfTxs>\r\n";
    const QByteArray sum = "      <CtrlSum>1234.56</CtrlSum>\r\n";
    // The replacement does nothing when the pair is not found, and the copy would stay valid. This
    // stops the test first if the indentation or the amounts have changed.
    ASSERT_TRUE(xml.contains(QByteArray(count + sum)));
    xml.replace(QByteArray(count + sum), QByteArray(sum + count));
    const QString broken = path(QStringLiteral("broken.xml"));
    writeBytes(broken, xml);
    QString complaints;
    EXPECT_FALSE(schemaValid(QStringLiteral("pain.008.001.02.xsd"), broken, &complaints));
    EXPECT_TRUE(complaints.contains(QStringLiteral("CtrlSum"))) << complaints.toStdString();
}

// Lines are sorted by date and by sequence type regardless of case, and equal ones by their
// position compared as text, which puts 10 before 2. A block is then a run of neighbours with the
// same date and exactly the same type, case included: rcur and RCUR sort together but form two
// blocks.
TEST_F(SEPADebitTest, BuildOrderGroupsRunsOfSequenceTypeAndDate)
{
    const QDate d1(2014, 3, 10);
    const QDate d2(2014, 3, 12);
    struct Line {
        const char *tipo;
        QDate date;
        const char *amount;
    };
    struct Block {
        const char *tipo;
        QDate date;
        int count;
        const char *sum;
    };
    // order lists the positions at which the lines were added, counted from 0, in the sequence
    // expected after sorting. The amounts 1, 2 and 4 make a block's sum tell which lines went in:
    // 5 can only be the first and the third.
    struct Case {
        const char *what;
        QList<Line> lines;
        QList<int> order;
        QList<Block> blocks;
    } cases[] = {
        {"RCUR FRST RCUR, one date", {{"RCUR", d1, "1"}, {"FRST", d1, "2"}, {"RCUR", d1, "4"}}, {1, 0, 2},
            {{"FRST", d1, 1, "2"}, {"RCUR", d1, 2, "5"}}},
        {"two dates", {{"RCUR", d2, "1"}, {"RCUR", d1, "2"}}, {1, 0}, {{"RCUR", d1, 1, "2"}, {"RCUR", d2, 1, "1"}}},
        {"case does not count", {{"rcur", d1, "1"}, {"FRST", d1, "2"}, {"RCUR", d1, "4"}}, {1, 0, 2},
            {{"FRST", d1, 1, "2"}, {"rcur", d1, 1, "1"}, {"RCUR", d1, 1, "4"}}},
        {"eleven lines: position 10 before 2",
            {{"RCUR", d1, "1"}, {"RCUR", d1, "1"}, {"RCUR", d1, "1"}, {"RCUR", d1, "1"}, {"RCUR", d1, "1"},
                {"RCUR", d1, "1"}, {"RCUR", d1, "1"}, {"RCUR", d1, "1"}, {"RCUR", d1, "1"}, {"RCUR", d1, "1"},
                {"FNAL", d1, "0.5"}},
            {10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {{"FNAL", d1, 1, "0.5"}, {"RCUR", d1, 10, "10"}}},
        {"eleven alike", QList<Line>(11, {"OOFF", d1, "1.25"}), {0, 1, 10, 2, 3, 4, 5, 6, 7, 8, 9},
            {{"OOFF", d1, 11, "13.75"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TCSBRemesaSEPA r;
        fillHeader(r);
        for (const Line &l : c.lines) {
            TCSBRemesaSEPALin &line = addLine(r);
            line.TipoAdeudo = QString::fromLatin1(l.tipo);
            line.FechaCobro = l.date;
            line.Importe = C(l.amount);
        }
        // Order() and Blocks() give the result of this call, so it has to come after the lines are
        // complete.
        r.BuildOrder();
        // Order() holds pointers to the remittance's own lines. They are turned back into
        // positions by address, because lines with equal content, as in the last case, could not
        // be told apart by value.
        QList<int> order;
        for (const TCSBRemesaSEPALin *line : r.Order())
            for (int i = 0; i < r.Count(); ++i)
                if (&r.Items(i) == line)
                    order << i;
        EXPECT_EQ(order, c.order);
        // The loop below indexes both lists together, so a different number of blocks has to end
        // the test here.
        ASSERT_EQ(r.Blocks().size(), size_t(c.blocks.size()));
        for (int i = 0; i < c.blocks.size(); ++i) {
            const TSEPABlock &b = r.Blocks()[size_t(i)];
            EXPECT_EQ(b.TipoAdeudo, QString::fromLatin1(c.blocks[i].tipo)) << i;
            EXPECT_EQ(b.FechaCobro, c.blocks[i].date) << i;
            EXPECT_EQ(b.Count, c.blocks[i].count) << i;
            EXPECT_EQ(b.CtrlSum, C(c.blocks[i].sum)) << i;
        }
        // The message carries the same blocks (the schema knows the sequence
        // types in capitals only).
        if (std::all_of(c.lines.begin(), c.lines.end(), [](const Line &l) { return QByteArray(l.tipo).isUpper(); })) {
            // Exporting after an explicit BuildOrder must not add the blocks a second time. The
            // closing bracket in the search text keeps longer element names that begin alike out
            // of the count.
            EXPECT_EQ(writeValidXml(r).count("<PmtInf>"), c.blocks.size());
        }
    }
}

TEST_F(SEPADebitTest, CheckListsEveryIncidenceInOrder)
{
    TCSBRemesaSEPA clean;
    fillHeader(clean);
    addLine(clean);
    EXPECT_EQ(clean.Check(), QString());

    // Most fields stay unset to draw the messages for missing data. The two IBANs have their last
    // digit changed, so their check digits no longer fit, the suffix has four characters and the
    // country three. The amount is not set and is reported as not above zero.
    TCSBRemesaSEPA r;
    r.Sufijo = QStringLiteral("0001");
    r.IBAN = QStringLiteral("ES9121000418450200051333");
    TCSBRemesaSEPALin &l = r.Add();
    l.Documento = QStringLiteral(" ");
    l.IBAN = QStringLiteral("ES7620770024003102575767");
    l.Pais = QStringLiteral("ESP");
    const QString tail = QStringLiteral(" en el Efecto:  ");
    // The header's incidences come first, then those of the line. Nothing is reported for the
    // missing collection date or BIC, so neither is required by Check.
    const QStringList expected {
        QStringLiteral("Falta indicar el NIF de presentador"),
        QStringLiteral("Falta Indicar la Fecha de Presentación"),
        QStringLiteral("Sufijo Incorrecto: 0001. Revisar Sufijo en la Ficha del Banco"),
        QStringLiteral("Falta Indicar el Nombre del Presentador"),
        QStringLiteral("IBAN del Presentador Incorrecto: ES9121000418450200051333"),
        QStringLiteral("Falta Indicar la Dirección del Presentador"),
        QStringLiteral("Falta Indicar el Cód. Postal del Presentador"),
        QStringLiteral("Falta Indicar la Población del Presentador"),
        QStringLiteral("Falta Indicar el País del Presentador"),
        QStringLiteral("IBAN Incorrecto: ES7620770024003102575767") + tail,
        QStringLiteral("Falta Indicar la Referencia del Mandato SEPA") + tail,
        QStringLiteral("Falta Indicar la Fecha de la Firma del Mandato") + tail,
        QStringLiteral("Falta Indicar el tipo de Adeudo") + tail,
        QStringLiteral("Falta Indicar el Nombre del cliente") + tail,
        QStringLiteral("Falta Indicar el Concepto") + tail,
        QStringLiteral("El País solo puede contener dos digitos") + tail,
        QStringLiteral("El importe del efecto no puede ser inferior o igual a cero") + tail,
        QStringLiteral("Falta Indicar el Número de Factura") + tail,
    };
    EXPECT_EQ(r.Check(), expected.join(QStringLiteral("\r\n")));

    // The letter that belongs to 12345678 is Z, so a NIF ending in A is reported as incorrect, not
    // as missing. An IBAN that is empty or a single blank is reported as missing.
    TCSBRemesaSEPA other;
    fillHeader(other);
    other.SetNIF(QStringLiteral("12345678A"));
    other.IBAN.clear();
    addLine(other).IBAN = QStringLiteral(" ");
    EXPECT_EQ(other.Check(),
        QStringLiteral("NIF de Presentador Incorrecto: + 12345678A\r\n"
                       "Falta Indicar el IBAN del Presentador\r\n"
                       "Falta Indicar el IBAN en el Efecto: A-25"));
}

// IBANs reach the file in their electronic form however they were stored;
// one that is not an IBAN (a hyphen, wrong check digits) is an incidence.
TEST_F(SEPADebitTest, IbansAreWrittenElectronicAndAWrongOneIsAnIncidence)
{
    // Blanks, lower case and a leading word IBAN are taken away. Hyphens are not, so the fourth
    // case is refused even though its digits are right, and the last one lacks the country code.
    const struct {
        const char *iban;
        const char *written; // null: an incidence
    } cases[] = {
        {"ES76 2077 0024 0031 0257 5766", "ES7620770024003102575766"},
        {" es7620770024003102575766 ", "ES7620770024003102575766"},
        {"IBAN ES76 2077 0024 0031 0257 5766", "ES7620770024003102575766"},
        {"ES76-2077-0024-0031-0257-5766", nullptr},
        {"ES76 2077 0024 0031 0257 5767", nullptr},
        {"7620770024003102575766", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.iban);
        TCSBRemesaSEPA r;
        fillHeader(r);
        // The creditor's IBAN is stored with blanks as well, so both accounts go through the same
        // conversion.
        r.IBAN = QStringLiteral("ES91 2100 0418 4502 0005 1332");
        addLine(r).IBAN = QString::fromLatin1(c.iban);
        // The message quotes the IBAN as it was stored, not a converted form. Such a remittance is
        // not exported here.
        if (!c.written) {
            EXPECT_EQ(r.Check(),
                QStringLiteral("IBAN Incorrecto: ") + QString::fromLatin1(c.iban)
                    + QStringLiteral(" en el Efecto: A-25"));
            continue;
        }
        EXPECT_EQ(r.Check(), QString());
        const QByteArray xml = writeValidXml(r);
        EXPECT_TRUE(xml.contains("<IBAN>ES9121000418450200051332</IBAN>"));
        EXPECT_TRUE(xml.contains(QByteArray("<IBAN>").append(c.written).append("</IBAN>")));
        // The text format: the creditor's record, then the debit's.
        const QStringList records = r.TextRecords();
        ASSERT_GE(records.size(), 3);
        EXPECT_TRUE(records[1].contains(QStringLiteral("ES9121000418450200051332")));
        // The letter before the IBAN is part of the match, so a blank left between the two would
        // be noticed.
        EXPECT_TRUE(records[2].contains(u'A' + QString::fromLatin1(c.written)));
    }
}

// The digits are 98 minus a remainder modulo 97. For 12345678Z the letters Z, E and S become 35,
// 14 and 28, and 00 is added: 1234567835142800 leaves 40, and 98 - 40 = 58. The suffix takes no
// part, so 001 and 002 give the same 30 for A58818501.
TEST(SEPACreditorId, MatchesTheCheckDigitsOfTheStandard)
{
    // Check digits from python-stdnum: stdnum.eu.at_02.calc_check_digits.
    const struct {
        const char *nif;
        const char *sufijo;
        const char *id;
    } cases[] = {
        {"12345678Z", "001", "ES5800112345678Z"},
        {"B12345674", "000", "ES11000B12345674"},
        {"X1234567L", "ABC", "ES59ABCX1234567L"},
        {"A58818501", "001", "ES30001A58818501"},
        {"A58818501", "002", "ES30002A58818501"},
    };
    for (const auto &c : cases) {
        TCSBRemesaSEPA r;
        r.Pais = QStringLiteral("ES");
        r.Sufijo = QString::fromLatin1(c.sufijo);
        r.SetNIF(QString::fromLatin1(c.nif));
        EXPECT_EQ(r.CreditorId(), QString::fromLatin1(c.id)) << c.nif;
    }
}

// The missing lines are reported before the missing file name, and neither refusal leaves a file
// behind.
TEST_F(SEPADebitTest, ExportRefusesWithoutLinesOrFileNameAndKeepsAFileOnNo)
{
    TCSBRemesaSEPA r;
    fillHeader(r);
    const QString name = path(QStringLiteral("remesa.txt"));
    EXPECT_EQ(stopText([&] { r.Export(name, true); }), QStringLiteral("TCSBRemesaSEPA: No Hay Lineas para Exportar"));
    addLine(r);
    EXPECT_EQ(stopText([&] { r.Export(QString(), true); }),
        QStringLiteral("TCSBRemesaSEPA: No se ha indicado el fichero de destino."));
    EXPECT_FALSE(QFile::exists(name));

    writeBytes(name, "kept\r\n");
    // The question must come before anything is written in either format. The answer is never set
    // to yes here, so the export aborts both times and the old bytes stay.
    for (bool xml : {false, true}) {
        r.FormatoXML = xml;
        EXPECT_THROW(r.Export(name, true), EAbort);
        EXPECT_EQ(readBytes(name), "kept\r\n");
    }
    EXPECT_EQ(m_questions.size(), 2);
    EXPECT_EQ(m_questions.value(0), name + QStringLiteral(" ya existe. ¿Desea reemplazarlo?"));
    r.FormatoXML = false;
    r.Export(name, false);
    // The count is still 2, one question for each format above, because the last export was told
    // not to ask. It replaces the file with six records of 600 characters plus two bytes of line
    // ending, 3612 in all.
    EXPECT_EQ(m_questions.size(), 2);
    EXPECT_EQ(readBytes(name).size(), 6 * 602);
}

// A remittance names IBANs and amounts: the file is its owner's only, new or
// replacing one others could read.
TEST_F(SEPADebitTest, FileIsReadableByItsOwnerOnly)
{
    TCSBRemesaSEPA r;
    fillHeader(r);
    addLine(r);
    for (bool xml : {false, true}) {
        SCOPED_TRACE(xml ? "xml" : "text");
        r.FormatoXML = xml;
        // Each format has its own file name, so the first export of each creates a new file and
        // the second replaces an existing one.
        const QString name = path(xml ? QStringLiteral("remesa.xml") : QStringLiteral("remesa.txt"));
        r.Export(name, false);
        EXPECT_EQ(testsupport::fileMode(name), 0600);
        // If the mode could not be widened, the check after the second export would pass without
        // showing anything, so the test stops here.
        ASSERT_TRUE(testsupport::makeWorldReadable(name));
        r.Export(name, false);
        EXPECT_EQ(testsupport::fileMode(name), 0600);
    }
}

} // namespace
} // namespace talvo
