// Help texts: each kind stored under its key and language "ESP", the rows a
// text hangs from created with it, names and the permission text.
#include <QSqlQuery>
#include <QSqlRecord>

#include "framework/data/fwExceptions.h"
#include "shell/admin/dmHelp.h"
#include "shell/core/RestrictedArea.h"
#include "tests/framework/data/DataTestSupport.h"
#include "shell/core/ShellServices.h"

#include <gtest/gtest.h>

namespace {

using namespace talvo;

// The suite shares one database, so each test first empties the four help tables. The tests save
// through SaveHelpText and check both the raw rows and what ReadHelpText gives back.
class HelpTextsTest : public test::DataConnectionTest<HelpTextsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("helptexts")); }
    void SetUp() override
    {
        test::DataConnectionTest<HelpTextsTest>::SetUp();
        s_db->exec(QStringLiteral(
            "DELETE FROM HelpModulo; DELETE FROM HelpModuloTemas; DELETE FROM HelpTabla; DELETE FROM HelpTablaCampos"));
    }
    // Joins a row's cells with a bar and writes NULL for a null, so a text never stored differs
    // from an empty one: "TkvVE302|ESP|NULL|NULL". A query that fails gives an empty list, which
    // no expectation here accepts.
    QStringList rows(const QString &sql)
    {
        QSqlQuery q(s_db->connection());
        q.exec(sql);
        QStringList out;
        while (q.next()) {
            QStringList parts;
            for (int i = 0; i < q.record().count(); ++i)
                parts << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            out << parts.join(u'|');
        }
        return out;
    }
    // One key serves all kinds of text. A topic is stored under the module and topic names, a
    // field text under the table and field names.
    const THelpKey key {QStringLiteral("TkvVE302"), QStringLiteral("mnuAcciones"), QStringLiteral("Clientes"),
        QStringLiteral("Nombre")};
};

// A topic belongs to a module row, so saving the first one must create that row with null texts.
// Later saves have to fill or reuse it, not add another.
TEST_F(HelpTextsTest, TheFirstTopicCreatesTheEmptyModuleRow)
{
    SaveHelpText(m_conn.get(), THelpText::Topic, key, QStringLiteral("<p>tema</p>"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Modulo, Idioma, Texto, Notas FROM HelpModulo")),
        QStringList {QStringLiteral("TkvVE302|ESP|NULL|NULL")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Modulo, Idioma, Tema, Texto FROM HelpModuloTemas")),
        QStringList {QStringLiteral("TkvVE302|ESP|mnuAcciones|<p>tema</p>")});
    // A second topic and the module's own text keep that one row.
    SaveHelpText(m_conn.get(), THelpText::Module, key, QStringLiteral("módulo"));
    // Module text and notes are two columns of the same row, so saving one must leave the other as
    // it was.
    SaveHelpText(m_conn.get(), THelpText::Notes, key, QStringLiteral("notas"));
    // The key is the one used for the first topic, so this replaces "<p>tema</p>" and the read
    // below returns "otro".
    SaveHelpText(m_conn.get(), THelpText::Topic, key, QStringLiteral("otro"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Modulo, Idioma, Texto, Notas FROM HelpModulo")),
        QStringList {QStringLiteral("TkvVE302|ESP|módulo|notas")});
    EXPECT_EQ(ReadHelpText(m_conn.get(), THelpText::Topic, key), QStringLiteral("otro"));
    EXPECT_EQ(ReadHelpText(m_conn.get(), THelpText::Module, key), QStringLiteral("módulo"));
    EXPECT_EQ(ReadHelpText(m_conn.get(), THelpText::Notes, key), QStringLiteral("notas"));
}

TEST_F(HelpTextsTest, AFieldTextCreatesItsTableRow)
{
    // A text that was never saved reads as an empty string, not as an error.
    EXPECT_EQ(ReadHelpText(m_conn.get(), THelpText::Field, key), QString());
    SaveHelpText(m_conn.get(), THelpText::Field, key, QStringLiteral("campo"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Tabla, Idioma, Texto FROM HelpTabla")),
        QStringList {QStringLiteral("Clientes|ESP|NULL")});
    // Fills the row that the field text created; the field's own text must survive it.
    SaveHelpText(m_conn.get(), THelpText::Table, key, QStringLiteral("tabla"));
    EXPECT_EQ(ReadHelpText(m_conn.get(), THelpText::Table, key), QStringLiteral("tabla"));
    EXPECT_EQ(ReadHelpText(m_conn.get(), THelpText::Field, key), QStringLiteral("campo"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Tabla, Idioma, Campo FROM HelpTablaCampos")),
        QStringList {QStringLiteral("Clientes|ESP|Nombre")});
}

TEST(HelpNames, TableNamesTopicPresetsAndTheEditRight)
{
    // The "dc" prefix is dropped in either case, and a name without it stays whole.
    EXPECT_EQ(HelpTableNameOf(QStringLiteral("dcClientes")), QStringLiteral("Clientes"));
    EXPECT_EQ(HelpTableNameOf(QStringLiteral("DCClientes")), QStringLiteral("Clientes"));
    EXPECT_EQ(HelpTableNameOf(QStringLiteral("Clientes")), QStringLiteral("Clientes"));
    // The ampersand goes, the "-" separator is skipped, and each remaining caption stands in
    // brackets followed by three line breaks.
    EXPECT_EQ(HelpTopicPreset({QStringLiteral("&Nuevo"), QStringLiteral("-"), QStringLiteral("Borrar")}),
        QStringLiteral("[Nuevo]\n\n\n[Borrar]\n\n\n"));
    // The right is read through a replaceable service, so a lambda can stand for a user without
    // it.
    ShellServices::Replace(
        &TShellServices::restrictedAreaRightReader, [] { return false; }, "restrictedAreaRightReader");
    try {
        RequireHelpEditRight();
        ADD_FAILURE() << "edited without the right";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("No tiene permisos para realizar esta opción. Solo los usuarios con el permiso \"Acceso a "
                           "areas restringidas\" podrán acceder a esta opción. (Ver Módulo: Lista de Usuarios)"));
    }
    ShellServices::Replace(
        &TShellServices::restrictedAreaRightReader, [] { return true; }, "restrictedAreaRightReader");
    EXPECT_NO_THROW(RequireHelpEditRight());
    ShellServices::Replace(&TShellServices::restrictedAreaRightReader, {}, "restrictedAreaRightReader");
}

} // namespace
