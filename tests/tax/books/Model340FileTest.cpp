// The model 340 records and file against files built by hand from the
// agency's layout, and the check of each declared line.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "framework/util/fwException.h"
#include "platform/core/MessageError.h"
#include "tax/dm340.h"

namespace talvo {
namespace {

Currency amount340(const char *text)
{
    // Amounts are given as text with a decimal point, such as "-100.50", so no binary fraction
    // gets into the fixtures.
    return Currency::parse(QString::fromLatin1(text));
}

QByteArray fileBytes340(const QString &name)
{
    QFile f(name);
    // The marker keeps a file that cannot be opened apart from one that is empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Returns the text of the MessageError that the step raises, or an empty string if it raises
// nothing. Other exception types pass through and fail the test.
QString raised340(const std::function<void()> &step)
{
    try {
        step();
    } catch (const MessageError &e) {
        return e.message();
    }
    return QString();
}

void fillDeclarant(TEstructuraModelo340 &d)
{
    // Clear also drops the lines, so this helper has to run before fillLines when the lines are to
    // be declared.
    d.Clear();
    d.Ejercicio = 2026;
    d.NIFDeclarante = QStringLiteral("B12345674");
    d.NombreDeclarante = QStringLiteral("Empresa Demo, S.L.");
    d.TelefonoContacto = QStringLiteral("912345678");
    d.PersonaContacto = QStringLiteral("García López, Ana");
    // Turns "1T" into "03", the form found in the declaration number and in the file name.
    d.SetPeriodo(QStringLiteral("1T"));
    d.NumeroDeclaracion = 7;
}

// One received line, a rectifying issued line with surcharge and cash, and a
// summary line paid in cash basis.
void fillLines(TEstructuraModelo340 &d)
{
    // Add returns a reference to the new line in the list, and the fields are filled in place.
    TM340FacturasLin &r = d.Recibidas.Add();
    r.NIF = QStringLiteral("12345678Z");
    r.Nombre = QStringLiteral("Proveedor Uno");
    r.Pais = QStringLiteral("ES");
    r.ClaveIdentificacion = 1;
    r.TipoLibro = 2;
    r.FechaExpedicion = QDate(2026, 1, 10);
    r.FechaOperacion = QDate(2026, 1, 12);
    r.TipoIVA = amount340("21");
    r.BaseImponible = amount340("1000");
    r.CuotaIVA = amount340("210");
    r.Documento = QStringLiteral("F-2024/001");
    r.NumeroRegistro = 1;
    r.NumeroFacturas = 1;
    r.NumeroRegistros = 1;
    r.CuotaDeducible = amount340("210");

    // No issue date is set on this line, so the comparison also covers how a missing date is
    // written.
    TM340FacturasLin &e = d.Emitidas.Add();
    e.NIF = QStringLiteral("B87654320");
    e.Nombre = QStringLiteral("Cliente Dos");
    e.Pais = QStringLiteral("ES");
    e.ClaveIdentificacion = 1;
    e.TipoLibro = 0;
    e.ClaveOperacion = 4;
    e.FechaOperacion = QDate(2026, 2, 1);
    e.TipoIVA = amount340("21");
    // The amounts are negative and rounded to cents: 21% of -100.50 is -21.105, written -21.11,
    // and 5.2% is -5.226, written -5.23.
    e.BaseImponible = amount340("-100.50");
    e.CuotaIVA = amount340("-21.11");
    e.TipoRE = amount340("5.2");
    e.CuotaRE = amount340("-5.23");
    e.ImporteMetalico = amount340("50");
    e.Documento = QStringLiteral("R-1");
    e.NumeroRegistro = 1;
    e.NumeroFacturas = 1;
    e.NumeroRegistros = 1;

    // A summary line has no NIF and no name. The range T001 to T050 stands in their place.
    TM340FacturasLin &s = d.Emitidas.Add();
    s.ClaveOperacion = 9;
    s.TipoLibro = 0;
    s.FechaExpedicion = QDate(2026, 3, 5);
    s.FechaOperacion = QDate(2026, 3, 5);
    s.TipoIVA = amount340("21");
    s.BaseImponible = amount340("500");
    s.CuotaIVA = amount340("105");
    s.Documento = QStringLiteral("T001");
    s.PrimerDocumento = QStringLiteral("T001");
    s.UltimoDocumento = QStringLiteral("T050");
    s.NumeroRegistro = 2;
    s.NumeroFacturas = 1;
    s.NumeroRegistros = 1;
    s.FechaCobroPago = QDate(2026, 3, 5);
    // The payment covers the whole line: 500 + 105 = 605.
    s.ImporteCobroPago = amount340("605");
    s.MedioCobroPago = QStringLiteral("C");
    s.CuentaCobroPago = QStringLiteral("ES7620770024003102575766");
}

TEST(Model340FileTest, theFileMatchesTheOneBuiltByHand)
{
    QTemporaryDir dir;
    TEstructuraModelo340 d;
    fillDeclarant(d);
    fillLines(d);
    // Made of "340", the year 2026, the period 03 and the number 7 padded to four digits.
    EXPECT_EQ(d.GetJustificante(), QStringLiteral("3402026030007"));
    // The temporary folder is new and empty, so WriteFile has to create both levels below it.
    const QString folder = dir.path() + QStringLiteral("/AEAT/340_2026/");
    const QString name = d.WriteFile(folder);
    EXPECT_EQ(name, dir.path() + QStringLiteral("/AEAT/340_2026/B12345674_2026_03.340"));
    // Compared byte by byte, so the encoding of accented letters and the line ends count too.
    EXPECT_EQ(fileBytes340(name), fileBytes340(QStringLiteral(TAX_TEST_DATA "/model340_fixture.340")));
    for (const QString &record : d.Records())
        EXPECT_EQ(record.size(), 500);
}

TEST(Model340FileTest, anEmptyDeclarationWritesTheDeclarantAlone)
{
    QTemporaryDir dir;
    TEstructuraModelo340 d;
    // The order is reversed on purpose here: the lines go in first and must be gone from the file.
    fillLines(d);
    fillDeclarant(d); // Clear drops the lines
    const QString name = d.WriteFile(dir.path());
    EXPECT_EQ(fileBytes340(name), fileBytes340(QStringLiteral(TAX_TEST_DATA "/model340_empty.340")));
}

TEST(Model340FileTest, aBlankFolderStopsWithNothingWritten)
{
    TEstructuraModelo340 d;
    fillDeclarant(d);
    // Two spaces count as blank, so a test for an empty string alone would not do.
    EXPECT_EQ(raised340([&] { d.WriteFile(QStringLiteral("  ")); }),
        QStringLiteral("TEstructuraModelo340: No se ha indicado el la carpeta destino."));
}

TEST(Model340FileTest, clearAndPeriods)
{
    TEstructuraModelo340 d;
    fillDeclarant(d);
    // These fields are moved off their initial values first, so that the expectations after Clear
    // cannot hold by chance.
    d.TipoSoporte = 2;
    d.Complementaria = d.Sustitutiva = true;
    d.JustificanteAnterior = QStringLiteral("3402025120001");
    d.Clear();
    EXPECT_EQ(d.TipoSoporte, 1);
    EXPECT_FALSE(d.Complementaria);
    EXPECT_FALSE(d.Sustitutiva);
    // The cleared previous number is thirteen zeros, not an empty string.
    EXPECT_EQ(d.JustificanteAnterior, QStringLiteral("0000000000000"));
    EXPECT_EQ(d.Emitidas.Count() + d.Recibidas.Count(), 0);
    const struct {
        // A quarter becomes its last month, "2T" giving "06". The match is case-sensitive, so "2t"
        // stays as it is, and so does a month such as "05".
        const char *code, *period;
    } cases[] = {{"1T", "03"}, {"2T", "06"}, {"3T", "09"}, {"4T", "12"}, {"2t", "2t"}, {"05", "05"}};
    for (const auto &c : cases) {
        d.SetPeriodo(QString::fromLatin1(c.code));
        EXPECT_EQ(d.Periodo, QString::fromLatin1(c.period)) << c.code;
    }
}

TEST(Model340FileTest, amountFormats)
{
    // The width of 14 includes the sign, "N" for negative and a space otherwise, which leaves 13
    // digits. -12.345 rounds away from zero to 12.35, written as 1235 without a decimal point.
    EXPECT_EQ(Model340Amount(amount340("-12.345"), 14, 2, true), QStringLiteral("N0000000001235"));
    EXPECT_EQ(Model340Amount(amount340("12.344"), 14, 2, true), QStringLiteral(" 0000000001234"));
    EXPECT_EQ(Model340Amount(amount340("0"), 5, 2, true), QStringLiteral(" 0000"));
    // Without the sign column the minus is lost and all five places hold digits.
    EXPECT_EQ(Model340Amount(amount340("-7.5"), 5, 2, false), QStringLiteral("00750"));
    EXPECT_EQ(Model340Amount(amount340("7.5"), 5, 0, false), QStringLiteral("00008"));
    // Five decimals in a width of five leave no place for the whole part, and that raises an
    // error.
    EXPECT_EQ(raised340([] { Model340Amount(amount340("1"), 5, 5, false); }), QStringLiteral("Demasiados Decimales"));
}

TEST(Model340FileTest, lineChecks)
{
    // With key 0 and id kind 1 this line is valid, so each case below spoils only what it names.
    const auto line = [](int key, int id) {
        TM340FacturasLin l;
        l.ClaveOperacion = key;
        l.ClaveIdentificacion = id;
        l.NIF = QStringLiteral("12345678Z");
        l.Pais = QStringLiteral("ES");
        l.Nombre = QStringLiteral("Nombre");
        l.Documento = QStringLiteral("F1");
        return l;
    };
    struct Case {
        const char *name;
        TM340FacturasLin line;
        QString expected;
    };
    TM340FacturasLin ok = line(0, 1);
    TM340FacturasLin badNif = line(0, 1);
    // The letter of the number 12345678 is Z (remainder 14 when divided by 23), so A is wrong.
    // Together with the foreign country it gives two texts joined by "; ", the country first.
    badNif.NIF = QStringLiteral("12345678A");
    badNif.Pais = QStringLiteral("FR");
    // The NIF is still filled in, yet "Falta NIF" is expected: for id kind 2 the check reads
    // IdPaisResidencia.
    TM340FacturasLin euEmpty = line(0, 2);
    euEmpty.Pais = QStringLiteral(" ");
    TM340FacturasLin euDigit = line(0, 2);
    euDigit.IdPaisResidencia = QStringLiteral("12345");
    TM340FacturasLin euOk = line(0, 2);
    euOk.IdPaisResidencia = QStringLiteral("FR12345");
    euOk.Pais = QStringLiteral("FR");
    // Id kind 6 also has an empty IdPaisResidencia, but only the name and the document are
    // reported.
    TM340FacturasLin noIdentity = line(0, 6);
    noIdentity.Nombre = QStringLiteral(" ");
    noIdentity.Documento = QString();
    // Key 9 is accepted without name and document, which the case before reports as missing.
    TM340FacturasLin summary = line(9, 0);
    summary.Nombre.clear();
    summary.Documento.clear();
    // A payment date with neither account nor means is what sets off the cash-basis check.
    TM340FacturasLin cashNoAccount = line(12, 1);
    cashNoAccount.FechaCobroPago = QDate(2026, 3, 1);
    TM340FacturasLin cashWithAccount = cashNoAccount;
    // Free text is enough as the account; the means stay unset.
    cashWithAccount.CuentaCobroPago = QStringLiteral("Caja");
    const Case cases[] = {
        {"valid", ok, QString()},
        {"wrong NIF abroad", badNif,
            QStringLiteral("País Incorrecto. El valor del campo País en la Ficha contable debe ser ES o dejarlo en "
                           "blanco; NIF No Reconocido: 12345678A")},
        {"EU without id or country", euEmpty,
            QStringLiteral("Falta NIF; Falta Indicar el \"Código de País\" en el campo País de la Ficha contable")},
        {"EU id without country prefix", euDigit, QStringLiteral("Falta incluir siglas País en el inicio del NIF")},
        {"EU id with prefix", euOk, QString()},
        {"no name, no document", noIdentity,
            QStringLiteral("Falta Indicar el Nombre del Declarado; Falta Indicar el Documento")},
        {"summary skips identity", summary, QString()},
        {"cash basis without means", cashNoAccount,
            QStringLiteral("Falta Indicar la cuenta bancaria o el medio utilizado para el cobro/pago de la factura")},
        {"cash basis with means", cashWithAccount, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.line.Validate(), c.expected) << c.name;
}

} // namespace
} // namespace talvo
