#include "shell/admin/CompanyReset.h"

#include <QUuid>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSession.h"
#include "shell/admin/CompanyData.h"
#include "shell/admin/CompanyTables.h"
#include "shell/core/RestrictedArea.h"

namespace talvo {

namespace {

struct TResetLines {
    const char *lines;
    QStringList keys; // besides Empresa
};

struct TResetTable {
    const char *table;
    bool ledger; // only when every series is reset
    QList<TResetLines> lines;
};

const QStringList kNumber = {QStringLiteral("Numero")};

const TResetTable kResetTables[] = {
    {"Efectos", false, {}},
    {"FacturasVentas", false,
        {{"FacturasVentasAlba", kNumber}, {"FacturasVentasIVA", kNumber}, {"FacturasVentasComi", kNumber}}},
    {"AlbaranesVentasCab", false, {{"AlbaranesVentasLin", kNumber}}},
    {"DocumentosVentasCab", false, {{"DocumentosVentasLin", {QStringLiteral("TipoDoc"), QStringLiteral("Numero")}}}},
    {"FacturasCompras", false, {{"FacturasComprasAlba", kNumber}, {"FacturasComprasIVA", kNumber}}},
    {"AlbaranesComprasCab", false, {{"AlbaranesComprasLin", kNumber}}},
    {"DocumentosComprasCab", false, {{"DocumentosComprasLin", {QStringLiteral("TipoDoc"), QStringLiteral("Numero")}}}},
    {"DiarioMovProductosCab", false,
        {{"DiarioMovProductosLin", {QStringLiteral("CodDiario"), QStringLiteral("Numero")}}}},
    {"TraspasosProductosCab", false, {{"TraspasosProductosLin", kNumber}}},
    {"MFSOrdenesProduccionCab", false, {}},
    {"LDGEjercicios", true, {}},
    {"LDGAsientosLin", true, {}},
    {"LDGAsientosCab", true, {}},
    {"LDGFacturasCab", true,
        {{"LDGFacturasIVA", {QStringLiteral("Ejercicio"), QStringLiteral("Libro"), QStringLiteral("Numero")}},
            {"LDGFacturasIVACaja", {QStringLiteral("Ejercicio"), QStringLiteral("Libro"), QStringLiteral("Numero")}}}},
};

QString CompanyAndSeries(int company, int series)
{
    QString filter = QStringLiteral(" WHERE Empresa = ") + QString::number(company);
    if (series > 0)
        filter += QStringLiteral(" AND Serie = ") + QString::number(series);
    return filter;
}

bool ServerAcceptsAnyPassword(const TfwSessionValues &settings)
{
    TfwSessionValues probe = settings;
    probe.DBPassword = QUuid::createUuid().toString(QUuid::Id128);
    try {
        TfwConnection connection(probe);
        connection.Open();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool IsOwnProgramPassword(TfwConnection &connection, const QString &typed)
{
    const int user = Session().Values().CurrentUserId;
    TfwQuery q;
    q.SetDBConnection(&connection);
    q.SetSQLText(QStringLiteral("SELECT Password FROM Usuarios WHERE ID = :@Id"));
    q.ParamByName(QStringLiteral("@Id"))->setValue(user);
    q.Open();
    if (q.Eof())
        return false;
    return UserPasswordMatches(typed, q.FieldByName(QStringLiteral("Password"))->AsString(), user);
}

} // namespace

QStringList ResetSeriesChoices()
{
    QStringList choices {QStringLiteral("Todas")};
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        choices << QString(QChar::fromLatin1(letter));
    return choices;
}

QList<TResetStatement> CompanyResetStatements(TfwConnection &connection, int company, int series)
{
    const TCompanyCatalogue catalogue = TCompanyCatalogue::Read(connection);
    QList<TResetStatement> statements;
    for (const TResetTable &entry : kResetTables) {
        const QString table = QString::fromLatin1(entry.table);
        if ((entry.ledger && series > 0) || !catalogue.Contains(table))
            continue;
        const QString filter = CompanyAndSeries(company, series);
        for (const TResetLines &lines : entry.lines) {
            const QString lineTable = QString::fromLatin1(lines.lines);
            if (!catalogue.Contains(lineTable))
                continue;
            QString match = table + QStringLiteral(".Empresa = ") + lineTable + QStringLiteral(".Empresa");
            for (const QString &key : lines.keys)
                match += QStringLiteral(" AND ") + table + u'.' + key + QStringLiteral(" = ") + lineTable + u'.' + key;
            QString headerFilter
                = QStringLiteral(" AND ") + table + QStringLiteral(".Empresa = ") + QString::number(company);
            if (series > 0)
                headerFilter += QStringLiteral(" AND ") + table + QStringLiteral(".Serie = ") + QString::number(series);
            statements.append({table,
                QStringLiteral("DELETE FROM ") + lineTable + QStringLiteral(" WHERE ") + lineTable
                    + QStringLiteral(".Empresa = ") + QString::number(company)
                    + QStringLiteral(" AND EXISTS (SELECT 1 FROM ") + table + QStringLiteral(" WHERE ") + match
                    + headerFilter + u')'});
        }
        statements.append({table, QStringLiteral("DELETE FROM ") + table + filter});
    }
    return statements;
}

QString ResetConnectionErrorText()
{
    return QStringLiteral(
        "Error de conexión con el Servidor. Asegurese de que la contraseña que ha escrito sea correcta?");
}

std::unique_ptr<TfwConnection> ConnectForReset(
    const TfwSessionValues &settings, const QString &typedPassword, QString &refusal)
{
    refusal.clear();
    TfwSessionValues typed = settings;
    typed.DBPassword = typedPassword;
    auto connection = std::make_unique<TfwConnection>(typed);
    connection->SetCommandTimeout(0);
    try {
        connection->Open();
    } catch (const std::exception &e) {
        refusal = QString::fromUtf8(e.what());
        return nullptr;
    }
    if (!connection->Connected()) {
        refusal = ResetConnectionErrorText();
        return nullptr;
    }
    if (ServerAcceptsAnyPassword(settings) && !IsOwnProgramPassword(*connection, typedPassword)) {
        refusal = ResetConnectionErrorText();
        return nullptr;
    }
    return connection;
}

void RunCompanyReset(TfwConnection &connection, const QList<TResetStatement> &statements,
    const std::function<void(const QString &text)> &status, const std::function<void(const QString &error)> &error)
{
    for (const TResetStatement &step : statements) {
        if (status)
            status(QStringLiteral("Borrando movimientos de la tabla:") + step.table);
        try {
            TfwDBCommand command;
            command.SetDBConnection(&connection);
            command.SetCommandTimeout(0);
            command.SetCommandText(step.statement);
            command.Execute();
        } catch (const std::exception &e) {
            if (error)
                error(QStringLiteral("Error: ") + step.statement + QStringLiteral(". ") + ServerErrorText(e));
        }
        if (status)
            status(QString());
    }
}

} // namespace talvo
