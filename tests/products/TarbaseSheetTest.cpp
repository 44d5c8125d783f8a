// The spreadsheet import (layout text, paste rules, the three phases), the
// catalogue finder's search and product creation, and the reader file.

#include "framework/data/fwContext.h"
#include "products/TarbaseSheetImport.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "products/ProductosLector.h"
#include "products/TarbaseFinder.h"
#include "platform/sql/SqlSession.h"
#include "products/dmTarbase.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo {
namespace {

// Builds a layout from pairs of section name and column letters. The texts are read as Latin-1, so
// keep the literals to plain ASCII. Sections that are not listed are never set, and the first test
// below shows such a section stored with an empty column.
TTarbaseLayout layoutOf(std::initializer_list<std::pair<const char *, const char *>> values)
{
    TTarbaseLayout layout;
    for (const auto &[section, value] : values)
        layout.SetValue(QLatin1String(section), QLatin1String(value));
    return layout;
}

// Flattens the staging table to one string per row, with the cells in the order of the given field
// names and joined by a bar. An empty field still yields an empty cell, so R-2 without prices
// reads as "R-2|Solo||||MODELO X". The walk moves the data set's own cursor and leaves it at the
// end.
QStringList stagedRows(TdcTarbaseTemp &staging, const QStringList &fields)
{
    QStringList out;
    dataset::DataSet *ds = staging.DataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        QStringList cells;
        for (const QString &f : fields)
            cells << ds->FieldByName(f)->AsString();
        out << cells.join(u'|');
    }
    return out;
}

TEST(TarbaseLayout, StoredTrimmedUpperCasedInSectionOrder)
{
    // The sections are given out of order, in mixed case and with stray blanks on purpose: " b;c "
    // must come back as "B;C", and REFERENCIA must be written before DESCRIPCION.
    const TTarbaseLayout layout = layoutOf({{"DESCRIPCION", " b;c "}, {"REFERENCIA", "a"}, {"NOTAS", "d"}});
    const QString text = layout.Text();
    // PRECIO_COMPRA was never set but is still written with an empty column. Line ends are CR LF,
    // and a blank line closes each section shown here.
    EXPECT_TRUE(text.startsWith(QStringLiteral("[REFERENCIA]\r\nColumna=A\r\n\r\n[DESCRIPCION]\r\nColumna=B;C\r\n\r\n"
                                               "[PRECIO_COMPRA]\r\nColumna=\r\n\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("[NOTAS]\r\nColumna=D\r\n\r\n[FABRICANTE]\r\nColumna=\r\n\r\n")));
    const TTarbaseLayout back = TTarbaseLayout::Parse(text);
    // The section is asked for in lower case although it is stored in upper case, so the lookup
    // ignores case.
    EXPECT_EQ(back.Value(QStringLiteral("descripcion")), QStringLiteral("B;C"));
    // Column letters count from 0 and the first letter alone decides: "cz" gives 2, the index of
    // C. An empty text gives -1, which stands for no column.
    EXPECT_EQ(ColumnLetterIndex(QStringLiteral("cz")), 2);
    EXPECT_EQ(ColumnLetterIndex(QString()), -1);
}

TEST(TarbaseLayout, DialogChecksAndColumnPicker)
{
    // Each layout breaks a single rule, so the message tells which check stopped it. In the second
    // case "c" and "C" must count as the same column, which holds because values are upper-cased.
    // The third leaves PVP out, so the clash on D is between the purchase price and the price with
    // tax.
    const struct {
        TTarbaseLayout layout;
        const char *message;
    } cases[] = {
        {layoutOf({{"REFERENCIA", "A"}}), "Las columnas obligatorias son: Reférencia, Descripción"},
        {layoutOf({{"REFERENCIA", "A"}, {"DESCRIPCION", "B"}, {"PVP", "c"}, {"PVP_IVA_INCLUIDO", "C"}}),
            "Las columnas PVP y PVP (IVA Incluido) no pueden ser Iguales"},
        {layoutOf({{"REFERENCIA", "A"}, {"DESCRIPCION", "B"}, {"PRECIO_COMPRA", "D"}, {"PVP_IVA_INCLUIDO", "D"}}),
            "Las columnas Precio Compra y PVP (IVA Incluido) no pueden ser Iguales"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        // The exception is caught by hand because its message is checked as well as its type.
        // ADD_FAILURE records a missing stop and lets the remaining cases run.
        try {
            c.layout.Check();
            ADD_FAILURE() << "no stop";
        } catch (const EStop &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.message)));
        }
    }
    // The two required columns and one price column of its own are enough; the other sections may
    // stay empty.
    EXPECT_NO_THROW(layoutOf({{"REFERENCIA", "A"}, {"DESCRIPCION", "B"}, {"PVP", "C"}}).Check());
    // Columns are joined in the order picked, not alphabetically, since that order decides how a
    // description is put together. Four columns are accepted and the fifth raises the stop.
    EXPECT_EQ(PickedColumnsText({"B", "A", "D", "C"}), QStringLiteral("B;A;D;C"));
    try {
        PickedColumnsText({"A", "B", "C", "D", "E"});
        ADD_FAILURE() << "five columns taken";
    } catch (const EStop &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("El límite máximo es de 4 columnas"));
    }
}

// Pastes tab-separated text as it comes from a spreadsheet and checks the staged rows. It needs no
// database, as the staging component lives in memory.
TEST(TarbasePaste, HeadingsGoIntoNotesAndPricesAreDerived)
{
    auto *staging = TfwMemoryDataComponent::Create<TdcTarbaseTemp>(nullptr, QStringLiteral("Temp"));
    // The component is created without an owner, so the smart pointer has to delete it. The tests
    // that pass an owner to Create keep no such pointer.
    std::unique_ptr<TdcTarbaseTemp> owned(staging);
    const TTarbaseColumns columns = TTarbaseColumns::Read(
        layoutOf({{"REFERENCIA", "A"}, {"DESCRIPCION", "B;C;D;E"}, {"PVP_IVA_INCLUIDO", "F"}, {"EAN", "G"}}));
    // Five lines with different fates. The first has text in its first cell alone and is taken as
    // a heading. The second has blanks around the reference and a decimal comma. The third has no
    // price or barcode, the fourth is blank, and the last has a reference of 25 characters and a
    // price of 0.
    const QString text = QStringLiteral("MODELO X\t\t\r\n"
                                        " R-1 \tFiltro\tde\taceite\tgrande\t12,10\t8414\t\r\n"
                                        "R-2\tSolo\t\t\t\t\t\r\n"
                                        "\r\n"
                                        "1234567890123456789012345\tLarga\t\t\t\t0\r\n");
    // The result counts staged articles: five lines less the heading and the blank one leave 3.
    EXPECT_EQ(PasteIntoStaging(*staging, text, columns, Currency::fromInt(21)), 3);
    // With 21 percent tax, 12.10 including tax gives 12.10 / 1.21 = 10 as PVP. A price of 0 is
    // kept as 0 but no PVP is derived from it. The long reference is cut to 20 characters, and the
    // heading is repeated in the notes of the rows that follow it.
    EXPECT_EQ(stagedRows(*staging, {"Referencia", "Descripcion", "PVP_IVA_Incluido", "PVP", "EAN", "Notas"}),
        (QStringList {QStringLiteral("R-1|Filtro de aceitegrande|12,1|10|8414|MODELO X"),
            QStringLiteral("R-2|Solo||||MODELO X"), QStringLiteral("12345678901234567890|Larga|0|||MODELO X")}));
}

// Default-built columns name no reference column, so the paste must stop even though the text
// itself has two cells. Just the end of the message is compared, which leaves its beginning free
// to change.
TEST(TarbasePaste, ColumnsWithoutReferenceAreRefusedWithInstructions)
{
    auto *staging = TfwMemoryDataComponent::Create<TdcTarbaseTemp>(nullptr, QStringLiteral("Temp"));
    std::unique_ptr<TdcTarbaseTemp> owned(staging);
    try {
        PasteIntoStaging(*staging, QStringLiteral("a\tb"), TTarbaseColumns {}, Currency());
        ADD_FAILURE() << "no stop";
    } catch (const EStop &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith(QStringLiteral("INSTRUCCIONES: Para importar las tarifas de la"
                                                                        " hoja excel debe seleccionar las columnas y "
                                                                        "las filas coon los datos y copiarlo al "
                                                                        "Portapapeles")));
    }
}

// Runs the import, finder, product creation, counter and reader against a real database. The
// database is opened once for the suite, so tests share its tables and rely on SetUp to put the
// rows back.
class TarbaseSheetTest : public test::DataConnectionTest<TarbaseSheetTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("products_tarbase_sheet")); }
    // Empties the tables before filling them, so a test never sees rows left by an earlier one.
    // The DELETE list has to cover the tables that the tests write to.
    void SetUp() override
    {
        test::DataConnectionTest<TarbaseSheetTest>::SetUp();
        test::FxMasterCompany company;
        company.id = 1;
        test::writeCompany(*s_db, company);
        // The rows are chosen to be confused with one another. P1 and P3 share the reference NUEVA
        // but have suppliers 7 and 8, and the brand HOJA belongs to supplier 7. VIEJA is an old
        // catalogue line with price 3 that already has a product, P2. X8414 contains the barcode
        // of FA-1 in its reference and has a longer barcode of its own. The counter 2 stands at
        // 00041.
        s_db->exec(QStringLiteral(
            "DELETE FROM TarbaseLin; DELETE FROM TarbaseCab; DELETE FROM Productos; DELETE FROM ProductosProveedores;"
            " DELETE FROM ProductosTarifas; DELETE FROM TiposIVA; DELETE FROM Contadores;"
            " INSERT INTO TiposIVA (Empresa, Nombre, IVA) VALUES (1, 'GENERAL', 21), (1, 'REDUCIDO', 10);"
            " INSERT INTO TarbaseCab (Marca, Proveedor, Margen, Categoria, TipoIVA, FechaCreado, FechaModificado,"
            " Operador) VALUES ('HOJA', 7, 40, 'CAT', 'GENERAL', now(), now(), 1);"
            " INSERT INTO TarbaseLin (Marca, Referencia, Descripcion, Tarifa, EAN, PorcIVA, FechaCreado,"
            " FechaModificado) VALUES ('HOJA', 'VIEJA', 'Filtro de aceite antiguo', 3, NULL, 10,"
            " '2020-01-01', '2020-01-01'), ('HOJA', 'FA-1', 'Filtro aceite', 4, '8414', 21, '2020-01-01',"
            " '2020-01-01'), ('HOJA', 'X8414', 'Aceite filtro', 4, '84140', 21, '2020-01-01', '2020-01-01');"
            " INSERT INTO Productos (Empresa, Codigo, Nombre, Referencia, PreveedorHabitual, CodBarras, TipoIVA,"
            " GrupoContable, TCCosteEstandard, TVBaseCalculo, TVTarifaVenta) VALUES"
            " (1, 'P1', 'Nuevo', 'NUEVA', 7, '111', 'GENERAL', 'MERC', 1, 0, 2),"
            " (1, 'P2', 'Viejo', 'VIEJA', 7, '222', 'GENERAL', 'MERC', 1, 0, 2),"
            " (1, 'P3', 'Otro proveedor', 'NUEVA', 8, '333', 'GENERAL', 'MERC', 1, 0, 2);"
            " INSERT INTO ProductosProveedores (Empresa, Producto, Proveedor, Referencia, TCCosteEstandard) VALUES"
            " (1, 'P1', 7, 'NUEVA', 1), (1, 'P2', 7, 'VIEJA', 1);"
            " INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Incremento, Activo) VALUES"
            " (1, 2, 0, '2000-01-01', '00041', 1, 1)"));
    }
    // Runs a query on the suite's database and returns one text per row with the columns joined by
    // bars, so what is compared is the stored data and not the state of a component.
    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
};

// Follows one pasted article through the three phases and checks that neighbours with a similar
// key stay as they were.
TEST_F(TarbaseSheetTest, OnlyRowsOfThisPasteUpdateSupplierPricesAndProducts)
{
    auto *brand = create<TdcTarbaseCab>(QStringLiteral("TarbaseCab"));
    brand->SelectByPKOrRaise(QStringLiteral("HOJA"));
    auto *staging = TfwMemoryDataComponent::Create<TdcTarbaseTemp>(m_owner.get(), QStringLiteral("Temp"));
    const TTarbaseColumns columns = TTarbaseColumns::Read(
        layoutOf({{"REFERENCIA", "A"}, {"DESCRIPCION", "B"}, {"PRECIO_COMPRA", "C"}, {"PVP", "D"}, {"EAN", "E"}}));
    // An assertion that ends the test, since the phases below would have nothing to work on
    // without the staged row. The last cell, the barcode, is empty on purpose.
    ASSERT_EQ(PasteIntoStaging(
                  *staging, QStringLiteral("NUEVA\tArticulo nuevo\t5,5\t9\t\r\n"), columns, Currency::fromInt(21)),
        1);
    // The order of the calls matters. The staging table is handed to the first phase alone; the
    // other two receive just the brand, so they depend on what the first one stored in the
    // catalogue.
    TTarbaseSheetImport import(m_owner.get(), m_conn.get());
    import.UpdateCatalogue(*brand, *staging);
    import.UpdateSupplierPrices(*brand);
    // Filled by the last phase with one "code - name" entry for an updated product.
    QStringList changed;
    import.UpdateProducts(*brand, changed);
    // P1 alone is listed. P2 matches a catalogue line that was not in this paste, and P3 has the
    // pasted reference but belongs to another supplier.
    EXPECT_EQ(changed, QStringList {QStringLiteral("P1 - Nuevo")});
    // The comma price 5,5 is stored as the number 5.5. The price with tax was not pasted; it is
    // derived as 9 x 1.21 = 10.89.
    EXPECT_EQ(rows(QStringLiteral("SELECT Referencia, Tarifa, PVP, PVP_IVA_Incluido FROM TarbaseLin WHERE"
                                  " Referencia = 'NUEVA'")),
        QStringList {QStringLiteral("NUEVA|5.5|9|10.89")});
    // P2 keeps its cost of 1 although its catalogue line VIEJA carries 3, because that line dates
    // from before this paste.
    EXPECT_EQ(rows(QStringLiteral("SELECT Producto, TCCosteEstandard FROM ProductosProveedores ORDER BY 1")),
        (QStringList {QStringLiteral("P1|5.5"), QStringLiteral("P2|1")}));
    // The paste had no barcode: the product's goes.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, TCCosteEstandard, TVTarifaVenta, COALESCE(CodBarras, '') FROM"
                                  " Productos ORDER BY 1")),
        (QStringList {QStringLiteral("P1|5.5|9|"), QStringLiteral("P2|1|2|222"), QStringLiteral("P3|1|2|333")}));
    EXPECT_EQ(TTarbaseSheetImport::ProductsUpdatedCaption(1),
        QStringLiteral("Número Total de Productos Actualizados en TALVO: 1"));
}

TEST_F(TarbaseSheetTest, FinderSearchesReferenceDescriptionAndBarcode)
{
    // Puts the finder's condition into a real query, so the SQL it builds is tested along with the
    // matching. The fixed order makes the lists comparable.
    const auto found = [this](const char *text) {
        QSqlQuery q = m_conn->ADOConnection().exec(QStringLiteral("SELECT Referencia FROM TarbaseLin WHERE ")
            + TarbaseSearchCondition(QString::fromUtf8(text)) + QStringLiteral(" ORDER BY Referencia"));
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    };
    // The words must appear in the order typed, with anything allowed between them: "Filtro de
    // aceite antiguo" matches, while "Aceite filtro" does not.
    EXPECT_EQ(found("filtro aceite"), (QStringList {QStringLiteral("FA-1"), QStringLiteral("VIEJA")}));
    // A barcode must match whole and a reference from its start. So X8414 is not found: its
    // barcode is 84140, and 8414 stands inside its reference, not at the front. The next search
    // finds it by the start of the reference, ignoring case.
    EXPECT_EQ(found("8414"), QStringList {QStringLiteral("FA-1")});
    EXPECT_EQ(found("x84"), QStringList {QStringLiteral("X8414")});
    EXPECT_EQ(found("o'brien [x"), QStringList {});
    // Blank text gives no condition at all, so a caller must leave out the WHERE. It is checked on
    // the text itself because the query above would not be valid SQL with it.
    EXPECT_TRUE(TarbaseSearchCondition(QStringLiteral("  ")).isEmpty());
    // A filter typed for the description matches it anywhere.
    auto *lines = create<TdcTarbaseLin>(QStringLiteral("TarbaseLin"));
    EXPECT_TRUE(lines->Descripcion->GetAnnex()->ContainsFilter);
}

TEST_F(TarbaseSheetTest, ArticleChoiceFindsCreatesAndHandsOverTheArticle)
{
    // Two products of supplier 7 carry the reference FA-1, so the choice has to report both
    // instead of settling for one.
    s_db->exec(QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre, Referencia, PreveedorHabitual) VALUES"
                              " (1, 'D1', 'Uno', 'FA-1', 7), (1, 'D2', 'Dos', 'FA-1', 7)"));
    TTarbaseArticleChoice choice(m_owner.get(), m_conn.get(), SessionContext());
    choice.Select(QStringLiteral("HOJA"), QStringLiteral("FA-1"));
    EXPECT_EQ(choice.MatchingProducts(), (QStringList {QStringLiteral("D1"), QStringLiteral("D2")}));
    const QVariantList result = choice.DocumentResult();
    // The size is asserted first because the positions below, up to 7, are read without a further
    // check.
    ASSERT_EQ(result.size(), 8);
    EXPECT_EQ(result.at(0).toString(), QStringLiteral("FA-1"));
    EXPECT_EQ(result.at(3).toString(), QStringLiteral("GENERAL"));
    EXPECT_EQ(result.at(7).toString(), QStringLiteral("HOJA"));

    // No product has this reference, which leads to the creation path.
    choice.Select(QStringLiteral("HOJA"), QStringLiteral("X8414"));
    EXPECT_TRUE(choice.MatchingProducts().isEmpty());
    // The proposal is filled from the catalogue: the category CAT comes from the brand row. With
    // false the test supplies the code itself; with true, as in the next test, the reference is
    // proposed as the code.
    TTarbaseProductValues values = choice.Proposal(false);
    EXPECT_EQ(values.tipoIVA, QStringLiteral("GENERAL"));
    EXPECT_EQ(values.categoria, QStringLiteral("CAT"));
    values.codigo = QStringLiteral("NUEVO1");
    values.categoria = QStringLiteral("OTRA");
    values.grupoContable = QStringLiteral("MERC");
    EXPECT_EQ(choice.CreateProduct(values), QStringLiteral("NUEVO1"));
    // The new product takes its name and reference from the catalogue line, supplier 7 from the
    // brand and its cost of 4 from the line's price, while the category is the one changed in the
    // values.
    EXPECT_EQ(rows(QStringLiteral("SELECT Nombre, Referencia, PreveedorHabitual, TCCosteEstandard, Categoria FROM"
                                  " Productos WHERE Codigo = 'NUEVO1'")),
        QStringList {QStringLiteral("Aceite filtro|X8414|7|4|OTRA")});
    // The brand keeps the category the user chose.
    EXPECT_EQ(rows(QStringLiteral("SELECT Categoria FROM TarbaseCab")), QStringList {QStringLiteral("OTRA")});

    // A barcode another product has stops the creation.
    s_db->exec(QStringLiteral("UPDATE Productos SET CodBarras = '8414' WHERE Codigo = 'D1'"));
    // FA-1 has the barcode 8414, which D1 now holds too. The choice and the proposal are made anew
    // so that the values belong to this line.
    choice.Select(QStringLiteral("HOJA"), QStringLiteral("FA-1"));
    values = choice.Proposal(false);
    values.codigo = QStringLiteral("NUEVO2");
    try {
        choice.CreateProduct(values);
        ADD_FAILURE() << "duplicate barcode taken";
    } catch (const EStop &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
            QStringLiteral("Código EAN Duplicado: 8414. El Producto: D1 tiene el mismo Código de Barras."));
    }
    // The stop must leave no half-created product behind.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Productos WHERE Codigo = 'NUEVO2'")), QStringList {"0"});
}

// Creates a product whose code is the supplier's reference and checks the extra tariff row this
// path writes. The cost of 4 from the catalogue line reappears as the selling price of tariff 2.
TEST_F(TarbaseSheetTest, ProductByReferenceTakesTheTariffTwoFromTheCost)
{
    TTarbaseArticleChoice choice(m_owner.get(), m_conn.get(), SessionContext());
    choice.Select(QStringLiteral("HOJA"), QStringLiteral("FA-1"));
    TTarbaseProductValues values = choice.Proposal(true);
    EXPECT_EQ(values.codigo, QStringLiteral("FA-1"));
    values.grupoContable = QStringLiteral("MERC");
    EXPECT_EQ(choice.CreateProductByReference(values), QStringLiteral("FA-1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Nombre, PreveedorHabitual, TCCosteEstandard, TVBaseCalculo FROM Productos"
                                  " WHERE Codigo = 'FA-1'")),
        QStringList {QStringLiteral("Filtro aceite|7|4|1")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Tarifa, BaseCalculo, Redondeo, PrecioVenta FROM ProductosTarifas WHERE"
                                  " Producto = 'FA-1'")),
        QStringList {QStringLiteral("2|1|3|4")});
}

TEST_F(TarbaseSheetTest, ProposedNumberGoesBackWhenReplacedOrCancelled)
{
    // Reads the counter from the database at each call, so it shows what is stored and not what
    // the number object remembers.
    const auto last
        = [this] { return rows(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Codigo = 2")).value(0); };
    TTarbaseProductNumber number(m_owner.get(), m_conn.get(), SessionContext());
    // Proposing already moves the stored counter, from 00041 to 00042, with the leading zeros
    // kept.
    EXPECT_EQ(number.Propose(), QStringLiteral("00042"));
    EXPECT_EQ(last(), QStringLiteral("00042"));
    // A different code was typed, so the proposed number is unused and the counter returns to
    // 00041. That is why the next proposal is 00042 again.
    number.Accept(QStringLiteral("TECLEADO"));
    EXPECT_EQ(last(), QStringLiteral("00041"));
    EXPECT_EQ(number.Propose(), QStringLiteral("00042"));
    // Accepting the proposed number itself keeps the counter where it is, and the next proposal
    // goes on to 00043.
    number.Accept(QStringLiteral("00042"));
    EXPECT_EQ(last(), QStringLiteral("00042"));
    EXPECT_EQ(number.Propose(), QStringLiteral("00043"));
    // The cancel path: 00043 is returned and the counter falls back to 00042, the last number
    // really used.
    number.GiveBack();
    EXPECT_EQ(last(), QStringLiteral("00042"));
}

TEST_F(TarbaseSheetTest, ReaderFileLinesGroupAndMove)
{
    s_db->exec(QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre, CodBarras) VALUES"
                              " (1, 'LECT', 'Leido', '8412345678905')"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Lector.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A line holds the seller, then the code with an optional lot and expiry date as day, month
    // and two-digit year, then the quantities in and out. The second line belongs to seller 4. The
    // last three hold a bad date with no quantity, an unknown product, and a blank code with both
    // quantities.
    f.write("3,8412345678905 L01 311224,5,\r\n"
            "4,LECT,1,\r\n"
            "3,LECT,2.5,\r\n"
            "3,8412345678905 L01 311224,1,\r\n"
            "3,LECT L2 999999,0,0\r\n"
            "3,NOHAY,1,\r\n"
            "3,,1,1\r\n");
    // Closing writes the buffered text to disk, so the reader that opens the same path finds the
    // whole file.
    f.close();
    TReaderFile reader(m_owner.get(), m_conn.get(), SessionContext());
    // The seller is passed with blanks around it and must still match "3"; the line of seller 4 is
    // left out.
    reader.Read(path, QStringLiteral(" 3 "));
    QStringList read;
    TfwMemoryDataSet *lines = reader.Lines()->DataSet();
    for (lines->First(); !lines->Eof(); lines->Next()) {
        QStringList cells;
        for (const char *name : {"Vendedor", "CodigoProducto", "Lote", "CodigoEAN", "Incidencia"})
            cells << lines->FieldByName(QLatin1String(name))->AsString();
        cells << lines->FieldByName(QStringLiteral("FechaCaducidad"))->AsDateTime().date().toString(Qt::ISODate)
              << QString::number(lines->FieldByName(QStringLiteral("CantidadEntrada"))->AsFloat())
              << QString::number(lines->FieldByName(QStringLiteral("CantidadSalida"))->AsFloat());
        read << cells.join(u'|');
    }
    // A barcode is resolved to the product LECT and kept in its own column, which stays empty when
    // the line gave the product code. Faulty lines are kept with their quantities and a note; two
    // faults in one line are joined by a blank, as with 999999 and the zero quantity.
    EXPECT_EQ(read,
        (QStringList {QStringLiteral("3|LECT|L01|8412345678905||2024-12-31|5|0"), QStringLiteral("3|LECT|||||2.5|0"),
            QStringLiteral("3|LECT|L01|8412345678905||2024-12-31|1|0"),
            QStringLiteral("3|LECT|L2||Fecha Caducidad Incorrecta: 999999 Cantidad = 0||0|0"),
            QStringLiteral("3||||Producto Inexistente: NOHAY||1|0"),
            QStringLiteral("3||||Codigo en Blanco Hay dos cantidades.||1|1")}))
        << read.join(u'\n').toStdString();

    TProductosLector grouped(m_owner.get());
    grouped.Group(lines);
    QStringList groups;
    TfwMemoryDataSet *g = grouped.DataSet();
    for (g->First(); !g->Eof(); g->Next())
        groups << g->FieldByName(QStringLiteral("CodigoProducto"))->AsString() + u'|'
                + g->FieldByName(QStringLiteral("Lote"))->AsString() + u'|'
                + QString::number(g->FieldByName(QStringLiteral("CantidadEntrada"))->AsFloat());
    // Quantities are added by product and lot, and the groups come sorted by both. LECT with lot
    // L01 gives 5 + 1 = 6, LECT without a lot stays apart with 2.5, and the two lines without a
    // product join into one group of 2.
    EXPECT_EQ(groups,
        (QStringList {QStringLiteral("||2"), QStringLiteral("LECT||2.5"), QStringLiteral("LECT|L01|6"),
            QStringLiteral("LECT|L2|0")}));

    // An empty result means success. The test never creates the folder Ok, so the move has to.
    EXPECT_TRUE(MoveToOkFolder(path).isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Ok/Lector.txt"))));
    // A file that is not there is reported in the returned text and not by an exception, so
    // callers must look at the result.
    const QString missing = MoveToOkFolder(dir.filePath(QStringLiteral("otro.txt")));
    EXPECT_TRUE(missing.startsWith(QStringLiteral("No se ha podido mover el archivo: "))) << missing.toStdString();
}

} // namespace
} // namespace talvo
