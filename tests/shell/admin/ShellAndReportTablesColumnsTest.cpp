// The columns of the shell's and the report engine's tables that the
// business areas read and write by name: each is selected through the
// program's own connection and translator, so renaming or dropping one fails
// here before it fails in an area.
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/ColumnPresence.h"

#include <gtest/gtest.h>

namespace {

using namespace talvo;

class ShellAndReportTablesColumnsTest : public test::DataConnectionTest<ShellAndReportTablesColumnsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("shellreportcolumns")); }
};

TEST_F(ShellAndReportTablesColumnsTest, EveryColumnTheAreasUseIsThere)
{
    struct Case {
        const char *table;
        const char *columns;
    };
    const Case cases[] = {
        {"Empresa", "ID, Nombre, NIF, Decimales, Parametros, PeriodoProtegido"},
        {"Usuarios",
            "ID, Nombre, Login, Grupo, Centro, AccesoAreasRestingidas, PermisoDisenyar, PermisoBorrar,"
            " PermisoCambiarPrecios, PermisoCambioCentro, PermisoClientes, PermisoProveedores, PermisoProductos,"
            " Vendedor, Parametros"},
        {"UsuariosGruposPermisos", "Grupo, Modulo"},
        {"_Properties",
            "AuditDataChanges, AuditAccessToModules, PasswordRequired, PolicyDaysofChangingPassword,"
            " PasswordStrengthPercentage, MaxNumberLoginAttempts"},
        {"_Audit", "Company, UserCode, Device, TableId, Action, TableName, KeyId, Comment, Lock"},
        {"_Modules", "ID, Name, Type"},
        {"_ModulesUser", "ID, Usr, VarName"},
        {"HelpModulo", "Modulo, Idioma, Texto, Notas"},
        {"HelpModuloTemas", "Modulo, Idioma, Tema, Texto"},
        {"HelpTabla", "Tabla, Idioma, Texto"},
        {"HelpTablaCampos", "Tabla, Idioma, Campo, Texto"},
        {"FormatosDocumentosCab", "Codigo, Descripcion"},
        {"FormatosDocumentosLin", "Formato, TipoDoc, Objeto"},
        {"TextoEmails", "Codigo, Documento, Idioma, Asunto, Cuerpo, Formato"},
    };
    for (const Case &c : cases) {
        QStringList columns = QString::fromLatin1(c.columns).split(u',');
        for (QString &column : columns)
            column = column.trimmed();
        EXPECT_EQ(test::RefusedColumns(*m_conn, QString::fromLatin1(c.table), columns), QStringList()) << c.table;
    }
}

} // namespace
