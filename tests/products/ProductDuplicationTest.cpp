// Where a duplicated product goes: the destination code and company, the
// refusals, and a company the user's group is barred from, refused before
// anything is taken or copied.

#include "products/ProductDuplication.h"
#include "shell/core/CompanyOpening.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo {
namespace {

// The database is opened once for the suite, while the rows are written again before each test, so
// a counter moved forward by one test does not show in the next.
class ProductDuplicationTest : public test::DataConnectionTest<ProductDuplicationTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("products_duplication")); }
    void SetUp() override
    {
        test::DataConnectionTest<ProductDuplicationTest>::SetUp();
        for (int id : {1, 2, 3}) {
            test::FxMasterCompany company;
            company.id = id;
            test::writeCompany(*s_db, company);
        }
        // Only company 1 has a counter, standing at 00007 with step 1, so the next automatic code
        // is 00008. The code EXISTE is already in use in company 2, and the group VENTAS is barred
        // from company 3.
        s_db->exec(QStringLiteral(
            "DELETE FROM Productos; DELETE FROM ProductosTarifas; DELETE FROM Contadores;"
            " DELETE FROM UsuariosGruposEmpresa;"
            " INSERT INTO Productos (Empresa, Codigo, Nombre) VALUES (1, 'P1', 'Tornillo'), (2, 'EXISTE', 'Otro');"
            " INSERT INTO ProductosTarifas (Empresa, Producto, Tarifa, PrecioVenta) VALUES (1, 'P1', 'T1', 10);"
            " INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Incremento, Activo)"
            " VALUES (1, 2, 0, '2000-01-01', '00007', 1, 1);"
            " INSERT INTO UsuariosGruposEmpresa (Grupo, Empresa) VALUES ('VENTAS', 3)"));
    }
    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
};

// The rows share one counter and run in order: the first three take 00008, 00009 and 00010, and a
// row moved or added among them changes the later numbers. Destination 0 stands for the current
// company, 1. An empty code takes a number within the same company but keeps the source code P1
// when the copy goes to another one.
TEST_F(ProductDuplicationTest, ResolvesTheDestinationOrRefuses)
{
    const QString sameCode = SameCodeSameCompanyText();
    const struct {
        const char *group;
        int destination;
        const char *typed;
        int company;
        const char *code;
        bool exists;
        QString refusal;
        const char *counter; // the counter's last number afterwards
    } cases[] = {
        {"ADMIN", 0, "[Automatico]", 1, "00008", false, {}, "00008"},
        {"ADMIN", 1, " [automatico] ", 1, "00009", false, {}, "00009"},
        {"ADMIN", 0, "", 1, "00010", false, {}, "00010"},
        {"ADMIN", 0, " p1 ", 1, "p1", false, sameCode, "00010"},
        {"ADMIN", 0, "NUEVO", 1, "NUEVO", false, {}, "00010"},
        {"ADMIN", 2, "", 2, "P1", false, {}, "00010"},
        {"ADMIN", 2, "EXISTE", 2, "EXISTE", true, {}, "00010"},
        {"VENTAS", 2, "", 2, "P1", false, {}, "00010"},
        {"VENTAS", 3, "[Automatico]", 3, "", false, CompanyNotAllowedText(), "00010"},
    };
    TProductDuplicator duplicator(m_owner.get(), m_conn.get());
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.group) + " " + std::to_string(c.destination) + " " + c.typed);
        const TDuplicateTarget t = duplicator.Resolve(
            QString::fromLatin1(c.group), 1, c.destination, QStringLiteral("P1"), QString::fromLatin1(c.typed));
        EXPECT_EQ(t.company, c.company);
        EXPECT_EQ(t.refusal, c.refusal);
        // The code is compared for accepted targets and for the same-code refusal, where " p1 "
        // comes back trimmed and is held equal to P1 whatever its case. For the barred company the
        // code is left open.
        if (c.refusal.isEmpty() || c.refusal == sameCode) {
            EXPECT_EQ(t.code, QString::fromLatin1(c.code));
        }
        EXPECT_EQ(t.exists, c.exists);
        // The counter is read after every row, so a refusal or a typed code that used up a number
        // would show at once.
        EXPECT_EQ(rows(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = 1 AND Codigo = 2")),
            QStringList {QString::fromLatin1(c.counter)});
    }
    // Resolve only decides; the barred company must still be without products after all the rows.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Productos WHERE Empresa = 3")), QStringList {"0"});
}

TEST_F(ProductDuplicationTest, CopyIntoAnotherCompanyBringsTheTariffs)
{
    TProductDuplicator duplicator(m_owner.get(), m_conn.get());
    // With no code typed and another company as destination, the target keeps the code P1.
    const TDuplicateTarget t = duplicator.Resolve(QStringLiteral("ADMIN"), 1, 2, QStringLiteral("P1"), QString());
    duplicator.Copy(1, QStringLiteral("P1"), t);
    // The product that company 2 already had must stay untouched beside the copy.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Nombre FROM Productos WHERE Empresa = 2 ORDER BY Codigo")),
        (QStringList {"EXISTE|Otro", "P1|Tornillo"}));
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Producto, Tarifa FROM ProductosTarifas WHERE Empresa = 2")), QStringList {"P1|T1"});
    // P1 was set up without components, so there is no kit to ask about.
    EXPECT_FALSE(duplicator.HasKitComponents(1, QStringLiteral("P1")));
}

} // namespace
} // namespace talvo
