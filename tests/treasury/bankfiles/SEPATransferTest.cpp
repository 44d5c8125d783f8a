// The payment remittance files: the norm 34 text against its golden file,
// the pain.001 message against its golden file and the schema, the optional
// parts of the message, the incidences and the export's names, refusals and
// question.
#include "tests/treasury/bankfiles/BankFileTestSupport.h"

#include "treasury/bankfiles/dmCSB34_SEPA.h"

namespace talvo {
namespace {

using namespace test;

// Builds a payer header that passes Check(), so a test can clear or damage one field and know that
// the incidence it sees comes from that change.
void fillHeader(TCSBNorma34SEPA &r)
{
    r.Numero = QStringLiteral("P000042");
    r.FechaPresentacion = QDate(2014, 3, 5);
    r.FechaPago = QDate(2014, 3, 7);
    // Entered in lower case with a hyphen on purpose: the files are expected to carry B12345674,
    // directly followed by Sufijo, as in B12345674000.
    r.SetNIF(QStringLiteral("b-12345674"));
    r.Sufijo = QStringLiteral("000");
    r.Nombre = QStringLiteral("Talleres Núñez, S.L.");
    r.Domicilio = QStringLiteral("Avda. de la Paz, 12");
    r.Poblacion = QStringLiteral("Logroño");
    r.CPostal = QStringLiteral("26001");
    r.IBAN = QStringLiteral("ES9121000418450200051332");
    r.BIC = QStringLiteral("CAIXESBBXXX");
    // Pins the clock. The XML test expects the timestamp 20140305090702045 inside the message
    // identifiers, and a running clock would break that and the golden file comparison.
    r.Now = fixedNow;
}

// Appends a complete line to r and returns a reference to it, so a caller can overwrite a single
// field. Pais and Proposito are left as Add() sets them: the line still passes Check(), and no
// category purpose is written.
TCSBNorma34SEPALin &addLine(TCSBNorma34SEPA &r)
{
    TCSBNorma34SEPALin &l = r.Add();
    l.IBAN = QStringLiteral("ES7620770024003102575766");
    l.Importe = C("1234.56");
    l.Nombre = QStringLiteral("Peña & Hijos, S.L.");
    l.Domicilio = QStringLiteral("Calle Mayor, 1");
    l.Poblacion = QStringLiteral("Madrid");
    l.CPostal = QStringLiteral("28001");
    l.Concepto = QStringLiteral("Pago factura 2014/117");
    l.Referencia = QStringLiteral("2014/117");
    l.BIC = QStringLiteral("CAHMESMMXXX");
    l.Provincia = QStringLiteral("Madrid");
    return l;
}

// Runs the remittance object through its text and XML outputs. Tests fill it with fillHeader and
// addLine, change what they study, then call TextRecords(), Export() or Check(). Exports go to
// m_dir, and the file name comes from Numero, so repeated exports in one test meet the same file.
class SEPATransferTest : public BankFileTest {
protected:
    // Exports the XML and validates it against pain.001.001.03.
    QByteArray writeValidXml(TCSBNorma34SEPA &r)
    {
        // Answers yes to the replace question. The variants test exports nine remittances under
        // the same name, and a refusal would end the second one with EAbort.
        m_answer = true;
        r.FormatoXML = true;
        const QString name = r.Export(m_dir.path());
        QString complaints;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
        // cannot be used in a function that returns bytes. A schema failure is recorded and the
        // caller still gets the content.
        EXPECT_TRUE(schemaValid(QStringLiteral("pain.001.001.03.xsd"), name, &complaints)) << complaints.toStdString();
        return readBytes(name);
    }
};

TEST_F(SEPATransferTest, OneTransferTextMatchesItsGoldenFile)
{
    TCSBNorma34SEPA r;
    fillHeader(r);
    addLine(r);
    r.FormatoXML = false;
    const QString name = r.Export(m_dir.path());
    EXPECT_EQ(name, path(QStringLiteral("REMESA_PAGOS_P000042.TXT")));
    expectGolden(name, QStringLiteral("norma34.txt"));
    const QList<QByteArray> records = recordsOf(readBytes(name));
    // The loop below indexes kinds, which has five entries, so a different record count has to
    // stop the test here.
    ASSERT_EQ(records.size(), 5);
    const QList<QByteArray> kinds {"01ORD34145001", "02SCT34145", "03SCT34145002", "04SCT", "99ORD"};
    for (int i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].size(), 600) << i;
        EXPECT_TRUE(records[i].startsWith(kinds[i])) << i;
    }
    // Positions count from 1 and include both ends. The record kind fills 1 to 13, so 14 to 42
    // holds 29 bytes: 12 for NIF and suffix, 8 for each date and 1 for the final letter.
    EXPECT_EQ(at(records[0], 14, 42),
        "B12345674000"
        "20140305"
        "20140307"
        "A");
    // The norm 34 text keeps case and accents.
    EXPECT_EQ(at(records[0], 78, 147),
        QByteArray("Talleres N\xFA\xF1"
                   "ez, S.L.")
            .leftJustified(70, ' '));
    EXPECT_EQ(at(records[2], 14, 48), QByteArray("P000042").leftJustified(35, ' '));
    // Positions 84 to 94 are the amount in cents, 00000123456 for 1234.56. The 3 at position 95 is
    // a separate field, not a digit of the amount.
    EXPECT_EQ(at(records[2], 84, 95), "000001234563");
    // Total of the transfer block: 17 digits of cents, 8 for the number of transfers and 10 for
    // the number of records. The three records counted are 02, 03 and this 04.
    EXPECT_EQ(at(records[3], 6, 40),
        "00000000000123456"
        "00000001"
        "0000000003");
    // The closing record repeats the amount and the transfer count, but counts all five records,
    // including the 01 header and itself.
    EXPECT_EQ(at(records[4], 6, 40),
        "00000000000123456"
        "00000001"
        "0000000005");
}

// The text record has fixed columns, so an overlong value must be cut or it would push every later
// field out of place. The amount has no room for a sign: -12.5 becomes 00000001250.
TEST_F(SEPATransferTest, TextCutsLongFieldsAndDropsTheSign)
{
    TCSBNorma34SEPA r;
    fillHeader(r);
    TCSBNorma34SEPALin &l = addLine(r);
    l.Importe = C("-12.5");
    l.Nombre = QString(80, u'n');
    l.Concepto = QString(200, u'c');
    // Record 2 is the beneficiary's, after the two headers. TextRecords() gives the records
    // without writing a file, and Latin-1 makes one character one byte, as the column positions
    // require.
    const QByteArray debit = r.TextRecords()[2].toLatin1();
    EXPECT_EQ(debit.size(), 600);
    EXPECT_EQ(at(debit, 84, 94), "00000001250");
    EXPECT_EQ(at(debit, 107, 176), QByteArray(70, 'n'));
    EXPECT_EQ(at(debit, 319, 458), QByteArray(140, 'c'));
}

TEST_F(SEPATransferTest, OneTransferXmlMatchesItsGoldenFileAndTheSchema)
{
    TCSBNorma34SEPA r;
    fillHeader(r);
    addLine(r);
    const QByteArray xml = writeValidXml(r);
    expectGolden(path(QStringLiteral("REMESA_PAGOS_P000042.XML")), QStringLiteral("sepa-pain001.xml"));
    // The identifier is PRE, the 17-digit timestamp, five zeros and a closing blank. The blank is
    // part of the expected content.
    EXPECT_TRUE(xml.contains("      <MsgId>PRE2014030509070204500000 </MsgId>\r\n"));
    EXPECT_TRUE(xml.contains("      <PmtInfId>20140305090702045</PmtInfId>\r\n"));
    EXPECT_EQ(xml.count("<CtrlSum>"), 1);
    EXPECT_TRUE(xml.contains("        <InstdAmt Ccy=\"EUR\">1234.56</InstdAmt>\r\n"));
    // Unlike the norm 34 text, the XML loses the accent, so Peña is written Pena, and the
    // ampersand is escaped.
    EXPECT_TRUE(xml.contains("          <Nm>Pena &amp; Hijos, S.L.</Nm>\r\n"));
    EXPECT_TRUE(xml.contains("          <Ustrd>Pago factura 2014/117 </Ustrd>\r\n"));
    EXPECT_EQ(xml.count("<Id>B12345674000</Id>"), 2);
    EXPECT_FALSE(xml.contains("CtgyPurp"));
}

// Each case fills its own remittance and checks one effect on the XML, after writeValidXml has
// already held the file against the schema. The fill step must add at least one line, because
// Export refuses a remittance without any.
TEST_F(SEPATransferTest, EveryVariantValidatesAgainstTheSchema)
{
    struct Case {
        const char *what;
        std::function<void(TCSBNorma34SEPA &)> fill;
        std::function<void(const QByteArray &)> expect;
    } cases[] = {
        {"no BIC",
            [](TCSBNorma34SEPA &r) {
                r.BIC.clear();
                // A BIC made of blanks counts as missing, just like an empty one.
                addLine(r).BIC = QStringLiteral("  ");
            },
            [](const QByteArray &xml) {
                EXPECT_FALSE(xml.contains("<BIC>"));
                // The debtor's agent is mandatory in pain.001, so without a BIC its element stays,
                // with an empty FinInstnId inside. Dropping the whole block would make the file
                // invalid.
                EXPECT_TRUE(xml.contains("    <DbtrAgt>\r\n        <FinInstnId>\r\n        </FinInstnId>\r\n"));
            }},
        {"no concept", [](TCSBNorma34SEPA &r) { addLine(r).Concepto = QStringLiteral(" "); },
            [](const QByteArray &xml) { EXPECT_FALSE(xml.contains("RmtInf")); }},
        {"no address",
            [](TCSBNorma34SEPA &r) {
                TCSBNorma34SEPALin &l = addLine(r);
                l.Domicilio.clear();
                // With street, postcode and town all blank, the beneficiary gets no address block
                // even though Provincia is still set. The one PstlAdr expected is the payer's.
                l.CPostal = QStringLiteral(" ");
                l.Poblacion.clear();
            },
            [](const QByteArray &xml) { EXPECT_EQ(xml.count("<PstlAdr>"), 1); }},
        {"address without country",
            [](TCSBNorma34SEPA &r) {
                // An empty country is an incidence while the address checks are on, so they are
                // switched off here. The single Ctry left in the file belongs to the payer.
                r.ValidarDomicilios = false;
                addLine(r).Pais.clear();
            },
            [](const QByteArray &xml) { EXPECT_EQ(xml.count("<Ctry>"), 1); }},
        {"purpose", [](TCSBNorma34SEPA &r) { addLine(r).Proposito = QStringLiteral("SALA"); },
            [](const QByteArray &xml) {
                EXPECT_TRUE(xml.contains("          <CtgyPurp>\r\n            <Cd>SALA</Cd>\r\n          </CtgyPurp>"));
            }},
        {"80-character name and 200-character concept",
            [](TCSBNorma34SEPA &r) {
                TCSBNorma34SEPALin &l = addLine(r);
                l.Nombre = QString(80, u'n');
                l.Concepto = QString(200, u'c');
            },
            [](const QByteArray &xml) {
                EXPECT_TRUE(xml.contains(QByteArray("<Nm>" + QByteArray(70, 'n') + "</Nm>")));
                // The limit is 140 characters including the closing blank that the XML adds to the
                // concept, so 139 of the 200 letters remain.
                EXPECT_TRUE(xml.contains(QByteArray("<Ustrd>" + QByteArray(139, 'c') + " </Ustrd>")));
            }},
        {"ampersand across character 70",
            [](TCSBNorma34SEPA &r) { addLine(r).Nombre = QString(68, u'N') + QStringLiteral("&Co"); },
            [](const QByteArray &xml) {
                // The limit of 70 applies to the escaped text. After 68 letters only two
                // characters of the escaped ampersand would fit, and half an entity is not valid
                // XML, so it is dropped whole.
                EXPECT_TRUE(xml.contains(QByteArray("<Nm>" + QByteArray(68, 'N') + "</Nm>")));
            }},
        {"35-character reference",
            [](TCSBNorma34SEPA &r) { addLine(r).Referencia = QStringLiteral("  ") + QString(40, u'R'); },
            [](const QByteArray &xml) {
                // Blanks are trimmed before the cut to 35. In the other order the two leading
                // blanks would use up space and leave only 33 letters.
                EXPECT_TRUE(xml.contains(QByteArray("<EndToEndId>" + QByteArray(35, 'R') + "</EndToEndId>")));
            }},
        {"two transfers",
            [](TCSBNorma34SEPA &r) {
                addLine(r);
                addLine(r).Importe = C("0.44");
            },
            [](const QByteArray &xml) {
                EXPECT_EQ(xml.count("<CdtTrfTxInf>"), 2);
                EXPECT_TRUE(xml.contains("<NbOfTxs>2</NbOfTxs>"));
                // The control sum adds both lines, 1234.56 + 0.44, and keeps its two decimals.
                EXPECT_TRUE(xml.contains("<CtrlSum>1235.00</CtrlSum>"));
            }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TCSBNorma34SEPA r;
        fillHeader(r);
        c.fill(r);
        c.expect(writeValidXml(r));
    }
}

// IBANs reach the file in their electronic form; a wrong one is an incidence.
TEST_F(SEPATransferTest, IbansAreWrittenElectronicAndAWrongOneIsAnIncidence)
{
    TCSBNorma34SEPA r;
    fillHeader(r);
    r.IBAN = QStringLiteral("es91 2100 0418 4502 0005 1332");
    addLine(r).IBAN = QStringLiteral("ES76 2077 0024 0031 0257 5766");
    EXPECT_EQ(r.Check(), QString());
    const QByteArray xml = writeValidXml(r);
    EXPECT_TRUE(xml.contains("<IBAN>ES9121000418450200051332</IBAN>"));
    EXPECT_TRUE(xml.contains("<IBAN>ES7620770024003102575766</IBAN>"));
    const QString text = r.TextRecords().join(QStringLiteral("\r\n"));
    EXPECT_TRUE(text.contains(QStringLiteral("AES9121000418450200051332")));
    EXPECT_TRUE(text.contains(QStringLiteral("AES7620770024003102575766")));

    // Changes the last digit, 5766 to 5767, so the control digits no longer match. The payer's
    // IBAN below has the right digits, but blanks are accepted as separators and hyphens are not.
    // Both messages quote the IBAN as it was typed.
    r.Items(0).IBAN = QStringLiteral("ES76 2077 0024 0031 0257 5767");
    r.IBAN = QStringLiteral("ES91-2100-0418-4502-0005-1332");
    EXPECT_EQ(r.Check(),
        QStringLiteral("IBAN del Ordenante es Incorrecto: ES91-2100-0418-4502-0005-1332\r\n"
                       "IBAN Incorrecto: ES76 2077 0024 0031 0257 5767 del Benificiario: Peña & Hijos, S.L."));
}

// Shows that schemaValid can say no; otherwise the validations in the other tests would prove
// little. The schema fixes the order of elements, so swapping two correct ones is enough to make
// the message invalid.
TEST_F(SEPATransferTest, SchemaCheckRefusesABrokenCopy)
{
    TCSBNorma34SEPA r;
    fillHeader(r);
    addLine(r);
    QByteArray xml = writeValidXml(r);
    const QByteArray method = "       <PmtMtd>TRF</PmtMtd>\r\n";
    const QByteArray date = "       <ReqdExctnDt>2014-03-07</ReqdExctnDt>\r\n";
    // If this exact text were not found, replace() would change nothing and the copy would still
    // be valid, so the test stops here instead of failing on the wrong point.
    ASSERT_TRUE(xml.contains(QByteArray(method + date)));
    xml.replace(QByteArray(method + date), QByteArray(date + method));
    const QString broken = path(QStringLiteral("broken.xml"));
    writeBytes(broken, xml);
    QString complaints;
    EXPECT_FALSE(schemaValid(QStringLiteral("pain.001.001.03.xsd"), broken, &complaints));
}

TEST_F(SEPATransferTest, CheckListsEveryIncidenceInOrder)
{
    TCSBNorma34SEPA clean;
    fillHeader(clean);
    addLine(clean);
    EXPECT_EQ(clean.Check(), QString());

    // Only suffix and IBAN are set in the header, so the remaining header incidences show up
    // together. An empty NIF gives two of them, missing and incorrect. BIC and CPostal are not set
    // either and give none.
    TCSBNorma34SEPA r;
    r.Sufijo = QStringLiteral("1");
    r.IBAN = QStringLiteral("ES9121000418450200051333");
    TCSBNorma34SEPALin &named = r.Add();
    named.Nombre = QStringLiteral("Peña");
    named.IBAN = QStringLiteral("ES7620770024003102575767");
    // A blank country is reported twice, as missing and as not having two characters. The ESP of
    // the next line gets only the second message.
    named.Pais = QStringLiteral(" ");
    TCSBNorma34SEPALin &unnamed = r.Add();
    unnamed.Pais = QStringLiteral("ESP");
    unnamed.Importe = C("-1");
    // Line incidences end with the beneficiary's name when there is one. The second line has no
    // name, so its messages stand without this ending.
    const QString tail = QStringLiteral(" del Benificiario: Peña");
    const QStringList expected {
        QStringLiteral("Falta indicar el NIF de Ordenante"),
        QStringLiteral("NIF de Ordenante Incorrecto: "),
        QStringLiteral("IBAN del Ordenante es Incorrecto: ES9121000418450200051333"),
        QStringLiteral("Falta indicar el Nombre del Ordenante"),
        QStringLiteral("Falta indicar el Domicilio del Ordenante"),
        QStringLiteral("Falta indicar la Población del Ordenante"),
        QStringLiteral("Falta Indicar la Fecha de Presentación"),
        QStringLiteral("Falta Indicar la Fecha de Pago"),
        QStringLiteral("El Sufijo es Incorrecto: 1"),
        QStringLiteral("IBAN Incorrecto: ES7620770024003102575767") + tail,
        QStringLiteral("Falta Indicar el País") + tail,
        QStringLiteral("El País solo puede contener dos digitos") + tail,
        QStringLiteral("Falta Indicar el Domicilio") + tail,
        QStringLiteral("Falta Indicar la Población") + tail,
        QStringLiteral("El importe no puede ser inferior o igual a cero") + tail,
        QStringLiteral("Falta Indicar la IBAN"),
        QStringLiteral("Falta Indicar el Nombre"),
        QStringLiteral("El País solo puede contener dos digitos"),
        QStringLiteral("Falta Indicar el Domicilio"),
        QStringLiteral("Falta Indicar la Población"),
        QStringLiteral("El importe no puede ser inferior o igual a cero"),
    };
    EXPECT_EQ(r.Check(), expected.join(QStringLiteral("\r\n")));

    // Without the address checks only a wrong country is told.
    TCSBNorma34SEPA payroll;
    fillHeader(payroll);
    payroll.SetNIF(QStringLiteral("B12345675"));
    // An empty IBAN is reported once, as missing, whereas an empty NIF also counts as incorrect.
    payroll.IBAN.clear();
    payroll.ValidarDomicilios = false;
    TCSBNorma34SEPALin &a = addLine(payroll);
    a.Pais.clear();
    a.Domicilio.clear();
    a.Poblacion.clear();
    // One character is still a wrong country with the address checks off, while the empty country,
    // street and town of the line before pass in silence.
    addLine(payroll).Pais = QStringLiteral("E");
    EXPECT_EQ(payroll.Check(),
        QStringLiteral("NIF de Ordenante Incorrecto: B12345675\r\n"
                       "Falta indicar el IBAN del Ordenante\r\n"
                       "El País solo puede contener dos digitos del Benificiario: Peña & Hijos, S.L."));
}

TEST_F(SEPATransferTest, ExportRefusesWithoutLinesOrFolderAndKeepsAFileOnNo)
{
    TCSBNorma34SEPA r;
    fillHeader(r);
    EXPECT_EQ(
        stopText([&] { r.Export(m_dir.path()); }), QStringLiteral("TCSBNorma34SEPA: No Hay Lineas para Exportar"));
    addLine(r);
    EXPECT_EQ(stopText([&] { r.Export(QString()); }),
        QStringLiteral("TCSBNorma34SEPA: No se ha indicado el la carpeta destino."));
    // Both refusals come before the question about replacing a file, so the user is not asked
    // about an export that cannot take place.
    EXPECT_TRUE(m_questions.isEmpty());

    const QString name = path(QStringLiteral("REMESA_PAGOS_P000042.XML"));
    // The file to protect has the XML name although FormatoXML is not set here: XML is the default
    // format. m_answer is not set to yes either, so the question is declined and Export aborts.
    writeBytes(name, "kept\r\n");
    EXPECT_THROW(r.Export(m_dir.path()), EAbort);
    EXPECT_EQ(m_questions, QStringList {name + QStringLiteral(" ya existe. ¿Desea reemplazarlo?")});
    EXPECT_EQ(readBytes(name), "kept\r\n");
}

} // namespace
} // namespace talvo
