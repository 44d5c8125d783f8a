// The CSB norm 19 and 58 files: the golden files of one line of 1,234.56
// (with and without address records), the fields the banks read by position,
// the incidences in order and the export's refusals and question.
#include "tests/treasury/bankfiles/BankFileTestSupport.h"

#include "treasury/bankfiles/dmCSB.h"

namespace talvo {
namespace {

using namespace test;

// Fills a header that Check accepts under both norms. The town and the province code are demanded
// under norm 58 alone, but are set for both so that the tests can switch norms freely. The suffix
// and Domicilios keep their defaults.
void fillHeader(TCSBRemesa &r, bool norma58)
{
    r.Numero = QStringLiteral("R1234567");
    r.FechaPresentacion = QDate(2014, 3, 5);
    r.FechaCobro = QDate(2014, 3, 10);
    r.SetNIF(QStringLiteral("12.345.678-z"));
    r.Nombre = QStringLiteral("Talleres Núñez, S.L.");
    r.CCC = QStringLiteral("21000418450200051332");
    r.CuentaRiesgoCedente = QStringLiteral("RIESGO01");
    r.IdentificadorCedente = QStringLiteral("CEDENTE0001");
    r.Poblacion = QStringLiteral("Logroño");
    r.CodProvincia = QStringLiteral("26");
    r.Norma58 = norma58;
}

// Adds a line that Check accepts and returns a reference to the line held by the remittance, so a
// test can spoil or change a single field after the call.
TCSBRemesaLin &addLine(TCSBRemesa &r)
{
    TCSBRemesaLin &l = r.Add();
    l.Referencia = QStringLiteral("1234567");
    l.CCC = QStringLiteral("20770024003102575766");
    l.Nombre = QStringLiteral("Peña & Hijos, S.L.");
    l.Importe = C("1234.56");
    l.Documento = QStringLiteral("A-25");
    l.Concepto = QStringLiteral("Factura A-25");
    l.FechaVto = QDate(2014, 3, 10);
    l.Domicilio = QStringLiteral("Calle Mayor, 1");
    l.CPostal = QStringLiteral("28001");
    l.Poblacion = QStringLiteral("Madrid");
    l.NumeroVto = 1;
    l.FechaFra = QDate(2014, 2, 28);
    return l;
}

using CSBTest = BankFileTest;

// The positions passed to at() count from 1 and include both ends, so 89 to 98 is a ten-digit
// field. The expected debtor name is written as two adjacent literals because the letter a after
// \xF1 is a hexadecimal digit and would otherwise be read as part of the escape.
TEST_F(CSBTest, OneLineFilesMatchTheirGoldenFilesAndCountTheirRecords)
{
    // kinds holds the first four characters of the records in file order. count58 counts the
    // records from the ordering header to its total: 5380, 5680, 5686 and 5880 make 4. count59
    // adds the presenter's header and the general total, which makes 6. Without address records
    // they are 3 and 5.
    struct Case {
        bool norma58;
        bool domicilios;
        const char *golden;
        QList<QByteArray> kinds;
        const char *count58;
        const char *count59;
    } cases[] = {
        {false, true, "csb19-domicilios.txt", {"5180", "5380", "5680", "5686", "5880", "5980"}, "0000000004",
            "0000000006"},
        {false, false, "csb19.txt", {"5180", "5380", "5680", "5880", "5980"}, "0000000003", "0000000005"},
        {true, true, "csb58-domicilios.txt", {"5170", "5370", "5670", "5676", "5870", "5970"}, "0000000004",
            "0000000006"},
    };
    m_answer = true; // every case writes the same file
    for (const Case &c : cases) {
        SCOPED_TRACE(c.golden);
        TCSBRemesa r;
        fillHeader(r, c.norma58);
        r.Domicilios = c.domicilios;
        addLine(r);
        const QString name = r.Export(m_dir.path());
        EXPECT_TRUE(name.endsWith(QStringLiteral("/REMESA_R1234567.TXT")));
        expectGolden(name, QString::fromUtf8(c.golden));
        const QList<QByteArray> records = recordsOf(readBytes(name));
        // A wrong number of records ends the test here, since the loop and the fixed indexes below
        // would otherwise read past the lists.
        ASSERT_EQ(records.size(), c.kinds.size());
        for (int i = 0; i < records.size(); ++i) {
            // The 162 characters leave out the line ending, which adds two more bytes in the file.
            EXPECT_EQ(records[i].size(), 162) << i;
            EXPECT_EQ(records[i].left(4), c.kinds[i]);
        }
        // The first debit comes after the two headers. The totals are reached from the end because
        // an address record may stand between them and the debit.
        const QByteArray &debit = records[2];
        const QByteArray &total = records[records.size() - 2];
        const QByteArray &general = records.last();
        // Amounts are written in cents without a decimal point, so 1234.56 becomes 123456 padded
        // with zeros to ten digits. With a single debit the three records carry the same figure.
        for (const QByteArray *rec : {&debit, &total, &general})
            EXPECT_EQ(at(*rec, 89, 98), "0000123456");
        EXPECT_EQ(at(debit, 99, 104), "123456");
        // The document A-25 and the due number 1 make A-25-01, padded with blanks to the ten
        // places of the field.
        EXPECT_EQ(at(debit, 105, 114), "A-25-01   ");
        EXPECT_EQ(at(debit, 17, 28), "000001234567");
        EXPECT_EQ(at(total, 105, 114), "0000000001");
        EXPECT_EQ(at(general, 105, 114), "0000000001");
        EXPECT_EQ(at(total, 115, 124), c.count58);
        EXPECT_EQ(at(general, 115, 124), c.count59);
        EXPECT_EQ(at(general, 69, 72), "0001");
        EXPECT_EQ(at(records[1], 97, 98), c.norma58 ? "06" : "01");
        // Texts go as given, in the single-byte code page.
        EXPECT_EQ(at(debit, 29, 68),
            QByteArray("Pe\xF1"
                       "a & Hijos, S.L.")
                .leftJustified(40, ' '));
    }
}

TEST_F(CSBTest, DebtorReferenceIsZeroPaddedOrCutToTwelve)
{
    const struct {
        const char *referencia;
        const char *written;
    } cases[] = {
        {"1234567", "000001234567"},
        {"123456789012345", "123456789012"},
        {"ABCDEFGHIJKL", "ABCDEFGHIJKL"},
        {"", "000000000000"},
    };
    // Short references are padded on the left and long ones keep their first twelve characters. An
    // empty reference becomes twelve zeros, so the field is never left blank. Records() gives the
    // lines without writing a file, and index 2 is the debit.
    for (const auto &c : cases) {
        TCSBRemesa r;
        fillHeader(r, false);
        addLine(r).Referencia = QString::fromUtf8(c.referencia);
        EXPECT_EQ(at(r.Records()[2].toLatin1(), 17, 28), c.written) << c.referencia;
    }
}

// Each debit of 0.005 is written as 1 cent, yet the total is also 1 cent, because 0.005 + 0.005 =
// 0.01 is summed before rounding. Adding the written amounts would give 2. Index 4 is the total
// because two debits and no address records precede it.
TEST_F(CSBTest, SumsAddTheStoredAmountsAndRoundOnce)
{
    TCSBRemesa r;
    fillHeader(r, false);
    addLine(r).Importe = C("0.005");
    addLine(r).Importe = C("0.005");
    const QStringList records = r.Records();
    EXPECT_EQ(at(records[2].toLatin1(), 89, 98), "0000000001");
    EXPECT_EQ(at(records[4].toLatin1(), 89, 98), "0000000001");
    EXPECT_EQ(at(records[4].toLatin1(), 105, 114), "0000000002");
}

TEST_F(CSBTest, CheckListsEveryIncidenceInOrder)
{
    // Norm 58 is the stricter one, so a line and header accepted here have nothing missing for
    // norm 19 either.
    TCSBRemesa clean;
    fillHeader(clean, true);
    addLine(clean);
    EXPECT_EQ(clean.Check(), QString());

    for (bool norma58 : {false, true}) {
        // Nearly everything is left unset, so the missing fields show up. The values that are set
        // are wrong in their own way: a suffix of two characters, an account with its control
        // digits changed from 45 to 46, a line account of 19 digits and a negative amount.
        TCSBRemesa r;
        r.Norma58 = norma58;
        r.Sufijo = QStringLiteral("01");
        r.CCC = QStringLiteral("21000418460200051332");
        TCSBRemesaLin &l = r.Add();
        l.Documento = QStringLiteral(" ");
        l.CCC = QStringLiteral("2077002400310257576");
        l.Importe = C("-1");
        QStringList expected {
            QStringLiteral("Falta indicar el NIF de presentador"),
            QStringLiteral("Falta Indicar la Fecha de Presentación"),
            QStringLiteral("Falta Indicar la Fecha de Cobro"),
            QStringLiteral("Sufijo Incorrecto: 01. Revisar Sufijo en la Ficha del Banco"),
            QStringLiteral("Falta Indicar el Nombre del Presentador"),
            QStringLiteral("Cuenta Bancaria de Presentador Incorrecta: + 21000418460200051332"),
        };
        // The two incidences that norm 58 adds to the header come before those of the lines, so
        // they must be appended at this point for the joined text to match.
        if (norma58)
            expected << QStringLiteral(
                "Falta Indicar la Población del Presentador. (Verificar Datos Fiscales de la Empresa)")
                     << QStringLiteral("Falta Indicar el Código de Provincia del Presentador. (Verificar Datos "
                                       "Fiscales de la Empresa)");
        // The two blanks at the end are the message's own and the line's document, which is a
        // single blank and is quoted untrimmed.
        const QString tail = QStringLiteral(" en el Efecto:  ");
        expected << QStringLiteral("Cuenta Bancaria Incorrecta: + 2077002400310257576") + tail
                 << QStringLiteral("Falta Indicar el Nombre del cliente") + tail
                 << QStringLiteral("Falta Indicar el Concepto") + tail
                 << QStringLiteral("El importe del efecto no puede ser inferior o igual a cero") + tail
                 << QStringLiteral("Falta Indicar el Número de Factura") + tail;
        if (norma58)
            expected << QStringLiteral("Falta Indicar la Fecha del Vencimiento") + tail
                     << QStringLiteral("Falta Indicar la Fecha de la Factura ") + tail;
        EXPECT_EQ(r.Check(), expected.join(QStringLiteral("\r\n"))) << norma58;
    }

    // An account that is empty or just blanks is reported as missing, not as incorrect. The line's
    // message names its document, A-25.
    TCSBRemesa blankAccounts;
    fillHeader(blankAccounts, false);
    blankAccounts.CCC = QStringLiteral("  ");
    addLine(blankAccounts).CCC.clear();
    EXPECT_EQ(blankAccounts.Check(),
        QStringLiteral("Falta Indicar la Cuenta Bancária del Presentador\r\n"
                       "Falta Indicar la Cuenta Bancária en el Efecto: A-25"));
}

// The missing lines are reported before the folder is looked at, and both refusals come before the
// question about an existing file.
TEST_F(CSBTest, ExportRefusesWithoutLinesOrFolderAndKeepsAFileOnNo)
{
    TCSBRemesa r;
    fillHeader(r, false);
    EXPECT_EQ(stopText([&] { r.Export(m_dir.path()); }), QStringLiteral("TCSBRemesa: No Hay Lineas para Exportar"));
    addLine(r);
    EXPECT_EQ(
        stopText([&] { r.Export(QString()); }), QStringLiteral("TCSBRemesa: No se ha indicado el la carpeta destino."));
    EXPECT_TRUE(m_questions.isEmpty());

    writeBytes(path(QStringLiteral("REMESA_R1234567.TXT")), "kept\r\n");
    // The answer has not been set to yes yet, so the export aborts and the file must keep its old
    // bytes.
    EXPECT_THROW(r.Export(m_dir.path()), EAbort);
    EXPECT_EQ(m_questions,
        QStringList {path(QStringLiteral("REMESA_R1234567.TXT")) + QStringLiteral(" ya existe. ¿Desea reemplazarlo?")});
    EXPECT_EQ(readBytes(path(QStringLiteral("REMESA_R1234567.TXT"))), "kept\r\n");
    m_answer = true;
    r.Export(m_dir.path());
    // A yes replaces the old content instead of adding to it: five records of 162 characters plus
    // the line ending give 820 bytes.
    EXPECT_EQ(readBytes(path(QStringLiteral("REMESA_R1234567.TXT"))).size(), 5 * 164);
}

} // namespace
} // namespace talvo
