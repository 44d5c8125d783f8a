/*
 * Pins the column layout of the exchange datasets and what survives a trip through a file.
 * Expected columns are built from one shared prefix plus a tail per kind of dataset, and compared
 * position by position with freshly created ones. The round trip then plays both sides in turn:
 * one dataset writes two rows, a second loads them, clears and partly answers them and overwrites
 * the file, and a third reads the result. Reads and edits act on the current row, so each step
 * depends on where the last one left the cursor.
 */
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include <gtest/gtest.h>

#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/Field.h"
#include "taxlib/exchange/dmCobrosSII.h"
#include "taxlib/exchange/dmFrasSII.h"
#include "tests/taxlib/exchange/ExchangeTestSupport.h"
#include "tests/taxlib/exchange/UserSettings.h"

namespace talvo {
namespace {

using dataset::FieldType;
using test::appendRow;
using test::money;
using test::newExchange;

// One expected column as expectColumns compares it. Not every member is checked for every column:
// size and width have conditions.
struct Column {
    const char *name;
    FieldType type;
    // Compared for String and BCD alone; the other types carry 0 here as a filler.
    int size;
    // UTF-8, as labels have accents such as "Cód. Error"; it is decoded differently from the plain
    // ASCII name.
    const char *label;
    // A negative value means the width is not checked.
    int width;
};

// Columns 1-17 of every exchange file; the peer program and stored files
// depend on names, order, types and sizes.
const Column commonColumns[] = {
    {"SII_EstadoRegistro", FieldType::Integer, 0, "Est. Reg.", 5},
    {"SII_CSV", FieldType::String, 38, "CSV", 8},
    {"SII_CodigoError", FieldType::Largeint, 0, "Cód. Error", 5},
    {"SII_DescripcionError", FieldType::String, 500, "Desc. Error", 10},
    {"PeriodoEjercicio", FieldType::Integer, 0, "Ejercicio", 4},
    {"PeriodoMes", FieldType::Integer, 0, "Mes", 2},
    {"ContraParteNIF", FieldType::String, 9, "NIF", 9},
    {"ContraParteNombre", FieldType::String, 120, "Nombre", 20},
    {"ContraPartePais", FieldType::String, 2, "País", -1},
    {"ContraParteTipoID", FieldType::String, 2, "Tipo ID", -1},
    {"ContraParteOtroID", FieldType::String, 20, "Otro ID", 9},
    {"ImporteTotal", FieldType::BCD, 4, "Importe Total", -1},
    {"SII_TimestampPresentacion", FieldType::DateTime, 0, "TS Presen.", 10},
    {"SII_TimestampUltimaModificacion", FieldType::DateTime, 0, "TS Últ. Mod.", 10},
    {"SII_EstadoRegistroSII", FieldType::Smallint, 0, "Estado SII", 8},
    {"ClaveOrigen", FieldType::String, 25, "Clave Origen", 5},
    {"RecepcionConfirmada", FieldType::Smallint, 0, "Recepcion Confirmada", 5},
};

// Builds the 65 columns of an invoice dataset: 17 common, 10 for the invoice, 32 generated for
// bases and 6 closing ones. The generated entries point into a static list that each call
// rebuilds, so a result must be used up before the next call.
std::vector<Column> invoiceColumns()
{
    std::vector<Column> c(std::begin(commonColumns), std::end(commonColumns));
    c.insert(c.end(),
        {
            {"ClaseFactura", FieldType::String, 30, "C. Fra", 10},
            {"NumFra", FieldType::String, 60, "Nº Fra.", 10},
            {"FechaExpedicion", FieldType::Date, 0, "F. Expedición", 10},
            {"SII_EstadoCuadre", FieldType::Integer, 0, "E. Cuadre", 5},
            {"TipoFra", FieldType::String, 10, "T. Fra.", 5},
            {"TipoAplicacionIVA", FieldType::Smallint, 0, "Tipo Aplicación IVA", 5},
            {"TipoNoExenta", FieldType::String, 2, "T. No Exenta", -1},
            {"Regimen", FieldType::String, 2, "Regimen", -1},
            {"CausaExencion", FieldType::String, 2, "C. Exención", -1},
            {"DescripcionOperacion", FieldType::String, 500, "Desc. Operación", 30},
        });
    // Column stems for the four numbered base groups; the order inside a group is part of the
    // layout.
    static const char *const entrega[] = {"Base", "Tipo", "Cuota", "TipoRE", "CuotaRE"};
    static const char *const servicios[] = {"BaseServicios", "TipoServicios", "CuotaServicios"};
    static std::vector<std::string> names; // keeps the generated names alive
    names.clear();
    // 4 x 5 + 4 x 3 = 32 names. Pointers are taken further down, once the list is complete,
    // because growth would move the strings.
    names.reserve(32);
    // The number is the outer loop, so groups stay together: Base1, Tipo1, Cuota1, TipoRE1,
    // CuotaRE1, then Base2. Swapping the loops would give Base1, Base2 and fail the order check.
    for (int n = 1; n <= 4; ++n)
        for (const char *p : entrega)
            names.push_back(p + std::to_string(n));
    // The service groups follow after all four delivery groups, not interleaved with them.
    for (int n = 1; n <= 4; ++n)
        for (const char *p : servicios)
            names.push_back(p + std::to_string(n));
    // These columns have their own name as label, so one pointer serves for both.
    for (const std::string &n : names)
        c.push_back({n.c_str(), FieldType::BCD, 4, n.c_str(), -1});
    c.insert(c.end(),
        {
            {"CuotaDeducible", FieldType::BCD, 4, "Cuota Deducible", -1},
            {"NumFraResumenFin", FieldType::String, 60, "Nº Fra. Fin", 5},
            {"FechaRegContable_Operacion", FieldType::Date, 0, "F. Reg. Contab. / F. Operac.", 10},
            {"TipoRectificativa", FieldType::String, 1, "T. Rectificativa", -1},
            {"BaseRectificada", FieldType::BCD, 4, "Base Rectif.", -1},
            {"CuotaRectificada", FieldType::BCD, 4, "Cuota Rectif.", -1},
        });
    return c;
}

// The 17 common columns plus 5 for the payment, 22 in all. It uses literals throughout, so the
// result has no lifetime limit.
std::vector<Column> paymentColumns()
{
    std::vector<Column> c(std::begin(commonColumns), std::end(commonColumns));
    c.insert(c.end(),
        {
            {"NumFra", FieldType::String, 60, "Nº Fra.", 10},
            {"FechaExpedicion", FieldType::Date, 0, "F. Expedición", 10},
            {"Fecha", FieldType::Date, 0, "Fecha", 10},
            {"TipoMedio", FieldType::String, 2, "Tipo Medio", 2},
            {"CuentaOMedio", FieldType::String, 34, "Cuenta / Medio", 10},
        });
    return c;
}

// Checks number, order and properties of the fields. The failed count assertion leaves this helper
// but not the calling test, so the remaining classes are still checked.
void expectColumns(TdmSII *dm, const std::vector<Column> &expected)
{
    // The fields are expected to exist as soon as Create returns; the layout test does not open
    // the datasets.
    const QList<dataset::Field *> &fields = dm->Dataset()->Fields();
    // Must stop here on a mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(fields.size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const Column &c = expected[i];
        const dataset::Field *f = fields[qsizetype(i)];
        // Puts the column name on each failure below, which otherwise would show bare values.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f->FieldName(), QString::fromLatin1(c.name)) << "column " << i + 1;
        EXPECT_EQ(f->DataType(), c.type);
        if (c.type == FieldType::String || c.type == FieldType::BCD) {
            EXPECT_EQ(f->Size(), c.size);
        }
        EXPECT_EQ(f->DisplayLabel(), QString::fromUtf8(c.label));
        if (c.width >= 0) {
            EXPECT_EQ(f->DisplayWidth(), c.width);
        }
    }
}

// The general class and TdmCobrosSII have no columns beyond the common ones, and the three invoice
// classes share one layout. A column added to just one of them fails here.
TEST(ExchangeLayout, EachClassHasItsColumnsInOrder)
{
    QObject owner;
    const std::vector<Column> common(std::begin(commonColumns), std::end(commonColumns));
    expectColumns(TfwClientDataSet::Create<TdmSII>(&owner), common);
    expectColumns(TfwClientDataSet::Create<TdmCobrosSII>(&owner), common);
    expectColumns(TfwClientDataSet::Create<TdmFrasSII>(&owner), invoiceColumns());
    expectColumns(TfwClientDataSet::Create<TdmFrasEmitidasSII>(&owner), invoiceColumns());
    expectColumns(TfwClientDataSet::Create<TdmFrasRecibidaSII>(&owner), invoiceColumns());
    expectColumns(TfwClientDataSet::Create<TdmPagosCobrosSII>(&owner), paymentColumns());
}

TEST(ExchangeLayout, NewDataSetStartsClosedAndOpensEmpty)
{
    QObject owner;
    auto *dm = TfwClientDataSet::Create<TdmFrasEmitidasSII>(&owner);
    EXPECT_FALSE(dm->Dataset()->Active());
    // Opening is a separate step: until CreateDataSet or a load, the dataset has fields but is not
    // active.
    dm->Dataset()->CreateDataSet();
    EXPECT_TRUE(dm->Dataset()->IsEmpty());
}

// The program writes a file, the library reads it, answers and saves it over
// the same file, the program reads it back: null, 0 and "" stay apart in
// every kind of column, whatever the user's number and date settings.
class ExchangeFileRoundTrip : public ::testing::TestWithParam<test::UserSettings> {
protected:
    // Declared first, so it is constructed before the other members and destroyed after them, and
    // is in place for the whole test body.
    test::ScopedUserSettings m_settings {GetParam()};
    // The directory and the files in it are removed with the fixture.
    QTemporaryDir m_dir;
    QObject m_owner;
};

// Runs each test of the fixture once per entry of test::userSettings.
INSTANTIATE_TEST_SUITE_P(
    Settings, ExchangeFileRoundTrip, ::testing::ValuesIn(test::userSettings), test::userSettingsName);

TEST_P(ExchangeFileRoundTrip, NullZeroAndEmptyTextStayApart)
{
    ASSERT_TRUE(m_dir.isValid());
    const QString file = m_dir.filePath(QStringLiteral("SII_test.xml"));
    const QDate day(2024, 1, 5);
    // Whole seconds, so the comparison after the trip does not depend on how fractions are stored.
    const QDateTime stamp(QDate(2024, 2, 3), QTime(10, 11, 12));

    // The program's side.
    {
        // Each side gets its own dataset and deletes it, so nothing but the file carries data to
        // the next side.
        auto *dm = newExchange<TdmFrasEmitidasSII>(&m_owner);
        // Zeros and empty texts are set on purpose; columns left out, such as Base1 and
        // TipoAplicacionIVA, are the nulls checked later. The old SII_CSV value must be gone after
        // the answer.
        appendRow(dm,
            {{"ContraParteNIF", QStringLiteral("B11111111")}, {"ContraPartePais", QStringLiteral("")},
                {"ImporteTotal", money("0")}, {"Cuota1", money("0")}, {"Base2", money("12.3456")},
                {"SII_EstadoCuadre", 0}, {"SII_CodigoError", qlonglong(0)},
                {"DescripcionOperacion", QStringLiteral("")}, {"NumFra", QStringLiteral("F-1")},
                {"FechaExpedicion", day}, {"ClaveOrigen", QStringLiteral("2024|1|1")},
                {"SII_CSV", QStringLiteral("OLD")}});
        // The mirror of the first row: here TipoAplicacionIVA is 0 and the NIF is empty, while the
        // description and issue date are left null.
        appendRow(dm,
            {{"ContraParteNIF", QStringLiteral("")}, {"TipoAplicacionIVA", 0}, {"ImporteTotal", money("-1234567.8")},
                {"NumFra", QStringLiteral("F-2")}, {"SII_EstadoCuadre", 3},
                {"ClaveOrigen", QStringLiteral("2024|1|2")}});
        dm->Dataset()->SaveToFile(file);
        delete dm;
    }
    // Reads the raw bytes and closes the file before the next side opens it. It uses EXPECT
    // because ASSERT cannot be used in a lambda that returns a value.
    const QByteArray written = [&] {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }();
    // Looks at the file text itself, since a reader and writer with the same mistake would still
    // agree with each other. The decimal point must be there in every settings run.
    EXPECT_TRUE(written.contains("ContraPartePais=\"\"")) << written.constData();
    EXPECT_TRUE(written.contains("Base2=\"12.3456\"")) << written.constData();

    // The library's side: clear the answers, answer the first row only.
    {
        auto *dm = TfwClientDataSet::Create<TdmFrasEmitidasSII>(&m_owner);
        // Loading also opens the dataset, so no CreateDataSet is needed.
        dm->Dataset()->LoadFromFile(file);
        // Comes before the answers are written; afterwards it would wipe them.
        dm->ClearSIIFields();
        // Throws on a duplicate. F-1 and F-2 differ, so it must pass.
        dm->CheckForDuplicates();
        // Asserted because the edit below writes to whichever row is current.
        ASSERT_TRUE(dm->LocateByFra(QStringLiteral("f-1"), QStringLiteral("05-01-2024")));
        dm->Dataset()->Edit();
        dm->FieldByName(QStringLiteral("RecepcionConfirmada"))->setValue(1);
        // 0 is a real answer here and must come back as 0, not as null; the same goes for the
        // error code and the empty error text below.
        dm->FieldByName(QStringLiteral("SII_EstadoRegistro"))->setValue(0);
        dm->FieldByName(QStringLiteral("SII_CSV"))->setValue(QStringLiteral("A1B2C3"));
        dm->FieldByName(QStringLiteral("SII_TimestampPresentacion"))->setValue(stamp);
        dm->FieldByName(QStringLiteral("SII_CodigoError"))->setValue(qlonglong(0));
        dm->FieldByName(QStringLiteral("SII_DescripcionError"))->setValue(QStringLiteral(""));
        dm->Dataset()->Post();
        // Overwrites the file the first side wrote.
        dm->Dataset()->SaveToFile(file);
        delete dm;
    }

    // The program reads the answers back.
    auto *dm = TfwClientDataSet::Create<TdmFrasEmitidasSII>(&m_owner);
    dm->Dataset()->LoadFromFile(file);
    ASSERT_EQ(dm->Dataset()->RecordCount(), 2);
    // Both helpers read the current row, so First and Next decide which record the checks below
    // are about.
    const auto value = [&](const char *name) { return dm->FieldByName(QString::fromLatin1(name))->Value(); };
    const auto isNull = [&](const char *name) { return dm->FieldByName(QString::fromLatin1(name))->IsNull(); };

    dm->Dataset()->First();
    EXPECT_EQ(value("ContraPartePais"), QVariant(QString()));
    // Needed beside the value check, because a null and an empty QString compare equal.
    EXPECT_FALSE(isNull("ContraPartePais"));
    EXPECT_TRUE(isNull("ContraParteOtroID"));
    EXPECT_EQ(value("ImporteTotal").value<Currency>().raw(), 0);
    EXPECT_FALSE(isNull("ImporteTotal"));
    EXPECT_FALSE(isNull("Cuota1"));
    EXPECT_TRUE(isNull("Base1"));
    // raw() is the amount in ten-thousandths: 12.3456 gives 123456.
    EXPECT_EQ(value("Base2").value<Currency>().raw(), 123456);
    EXPECT_EQ(value("SII_EstadoCuadre"), QVariant(0));
    EXPECT_TRUE(isNull("TipoAplicacionIVA"));
    EXPECT_EQ(value("DescripcionOperacion"), QVariant(QString()));
    EXPECT_EQ(value("FechaExpedicion").toDate(), day);
    EXPECT_EQ(value("SII_CSV").toString(), QStringLiteral("A1B2C3"));
    EXPECT_EQ(value("SII_EstadoRegistro"), QVariant(0));
    EXPECT_EQ(value("SII_CodigoError"), QVariant(qlonglong(0)));
    EXPECT_FALSE(isNull("SII_DescripcionError"));
    EXPECT_EQ(value("SII_TimestampPresentacion").toDateTime(), stamp);
    // Cleared and not answered, so it stays null even in the answered row.
    EXPECT_TRUE(isNull("SII_TimestampUltimaModificacion"));
    EXPECT_EQ(value("ClaveOrigen").toString(), QStringLiteral("2024|1|1"));

    dm->Dataset()->Next();
    // A row without an answer keeps the emptied answer columns.
    for (const char *answer : {"RecepcionConfirmada", "SII_EstadoRegistro", "SII_CSV", "SII_CodigoError",
             "SII_DescripcionError", "SII_TimestampPresentacion", "SII_EstadoRegistroSII"})
        EXPECT_TRUE(isNull(answer)) << answer;
    EXPECT_EQ(value("ContraParteNIF"), QVariant(QString()));
    EXPECT_FALSE(isNull("ContraParteNIF"));
    EXPECT_EQ(value("TipoAplicacionIVA"), QVariant(0));
    // -1234567.8 x 10000 = -12345678000, a value beyond 32 bits.
    EXPECT_EQ(value("ImporteTotal").value<Currency>().raw(), -12345678000);
    EXPECT_EQ(value("SII_EstadoCuadre"), QVariant(3));
    EXPECT_TRUE(isNull("DescripcionOperacion"));
    EXPECT_TRUE(isNull("FechaExpedicion"));

    // Saving what was read gives the same file again.
    const QString again = m_dir.filePath(QStringLiteral("again.xml"));
    dm->Dataset()->SaveToFile(again);
    // Compared byte by byte, so attribute order and number formatting count too.
    QFile a(file), b(again);
    // Asserted because two files that failed to open would both read as empty and compare equal.
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

// SII_EstadoCuadre shares the prefix of the answer columns but must keep its value when they are
// cleared.
TEST(ExchangeFile, ClearSIIFieldsSparesTheReconciliationStateAndEndsOnTheFirstRow)
{
    QObject owner;
    auto *dm = newExchange<TdmFrasRecibidaSII>(&owner);
    for (int i = 1; i <= 3; ++i)
        appendRow(dm,
            {{"RecepcionConfirmada", 1}, {"SII_EstadoRegistro", 2}, {"SII_CSV", QStringLiteral("CSV")},
                {"SII_CodigoError", qlonglong(1100)}, {"SII_DescripcionError", QStringLiteral("Error")},
                {"SII_TimestampPresentacion", QDateTime(QDate(2024, 1, i), QTime(9, 0))},
                {"SII_TimestampUltimaModificacion", QDateTime(QDate(2024, 1, i), QTime(9, 0))},
                {"SII_EstadoRegistroSII", 1}, {"SII_EstadoCuadre", 4}, {"NumFra", QStringLiteral("F-%1").arg(i)},
                {"ImporteTotal", money("10")}});
    dm->ClearSIIFields();
    // The caller can start walking the rows directly after the clearing.
    EXPECT_EQ(dm->Dataset()->RecNo(), 1);
    // Makes the loop cover every row even if the position check above failed, as EXPECT does not
    // stop the test.
    dm->Dataset()->First();
    while (!dm->Dataset()->Eof()) {
        for (const char *answer :
            {"RecepcionConfirmada", "SII_EstadoRegistro", "SII_CSV", "SII_CodigoError", "SII_DescripcionError",
                "SII_TimestampPresentacion", "SII_TimestampUltimaModificacion", "SII_EstadoRegistroSII"})
            EXPECT_TRUE(dm->FieldByName(QString::fromLatin1(answer))->IsNull()) << answer;
        EXPECT_EQ(dm->FieldByName(QStringLiteral("SII_EstadoCuadre"))->AsInteger(), 4);
        // 10 x 10000: amounts are left alone as well.
        EXPECT_EQ(dm->FieldByName(QStringLiteral("ImporteTotal"))->AsCurrency().raw(), 100000);
        dm->Dataset()->Next();
    }
}

} // namespace
} // namespace talvo
