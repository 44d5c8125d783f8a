// What a company export writes of the company's own row: everything but the
// certificate password, which only this installation's key opens.
#include <QSqlQuery>
#include <QTemporaryDir>

#include "platform/dataset/client/ClientDataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/admin/CompanyData.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

namespace {

using namespace talvo;

// Exports one company in both ways, whole and accounting, and looks at the file of its own record.
// The password must be missing from the raw text, and the remaining parameters must read back
// unchanged through a ClientDataSet. Finally the stored record is compared with what was inserted,
// since leaving the password out may only affect the file.
class CompanyExportSecretTest : public test::DataDatabaseTest<CompanyExportSecretTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("company_export_secret")); }
};

TEST_F(CompanyExportSecretTest, NeitherExportWritesTheCertificatePassword)
{
    // The password's key appears twice, in different letter case and with values of different
    // form, and each is followed or preceded by ordinary lines. Removing only the first match, or
    // only one spelling, would fail.
    const QString parameters = QStringLiteral("A=1\r\nCertificadoContrasenya=enc1:SELLADA\r\nB=2\r\n"
                                              "certificadocontrasenya=$4A$B2\r\n");
    QSqlQuery q(s_db->connection());
    ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM Empresa WHERE ID > 1")));
    q.prepare(QStringLiteral("INSERT INTO Empresa (ID, Nombre, NIF, Parametros) VALUES (2, 'Origen', 'B11111111', ?)"));
    // Binding the text keeps its line breaks and dollar signs out of the SQL itself.
    q.addBindValue(parameters);
    ASSERT_TRUE(q.exec());

    const struct {
        const char *what;
        std::function<void(const QString &folder)> exportTo;
    } exports[] = {
        {"whole company", [](const QString &folder) { TTALVOEmpresas().ExportCompany(2, folder, {}); }},
        {"accounting", [](const QString &folder) { TLDGEmpresas().ExportCompany(2, folder, {}); }},
    };
    for (const auto &e : exports) {
        SCOPED_TRACE(e.what);
        // A new folder for each export makes sure the second check does not read the first one's
        // file.
        QTemporaryDir dir;
        e.exportTo(dir.path());
        const QString file = ExportFileOf(dir.path(), QStringLiteral("Empresa"));
        const QString text = testsupport::readTextFile(file);
        // The raw file is searched, so a trace anywhere in it counts, not just in the Parametros
        // field.
        EXPECT_FALSE(text.contains(QStringLiteral("CertificadoContrasenya"), Qt::CaseInsensitive));
        EXPECT_FALSE(text.contains(QStringLiteral("SELLADA")));
        EXPECT_FALSE(text.contains(QStringLiteral("$4A$B2")));
        dataset::ClientDataSet rows;
        rows.LoadFromFile(file);
        rows.First();
        ASSERT_FALSE(rows.Eof());
        // The lines around the removed ones keep their order and line breaks, with no empty line
        // left behind.
        EXPECT_EQ(rows.FieldByName(QStringLiteral("Parametros"))->AsString(), QStringLiteral("A=1\r\nB=2\r\n"));
        EXPECT_EQ(rows.FieldByName(QStringLiteral("NIF"))->AsString(), QStringLiteral("B11111111"));
    }
    // The company keeps its own.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Parametros FROM Empresa WHERE ID = 2")) && q.next());
    EXPECT_EQ(q.value(0).toString(), parameters);
}

} // namespace
