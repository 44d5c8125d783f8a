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

struct TResetHeader {
    const char *table;
    bool ledger; // only when every series is reset
};

// The reset's own headers, in its order: the documents, then the ledger.
const TResetHeader kResetHeaders[] = {
    {"Efectos", false},
    {"FacturasVentas", false},
    {"AlbaranesVentasCab", false},
    {"DocumentosVentasCab", false},
    {"FacturasCompras", false},
    {"AlbaranesComprasCab", false},
    {"DocumentosComprasCab", false},
    {"DiarioMovProductosCab", false},
    {"TraspasosProductosCab", false},
    {"MFSOrdenesProduccionCab", false},
    {"LDGEjercicios", true},
    {"LDGAsientosLin", true},
    {"LDGAsientosCab", true},
    {"LDGFacturasCab", true},
};

// A numbered document: its key is the company, perhaps a kind, and its
// number (`Numero`), as every header of the documents is keyed.
bool IsNumberedDocument(const TCompanyCatalogue &catalogue, const QString &table)
{
    const QStringList key = catalogue.PrimaryKey(table);
    return key.size() >= 2 && key.first() == QLatin1String("empresa") && key.last() == QLatin1String("numero");
}

// The name a header's dependent tables begin with: "AlbaranesVentas" of
// `AlbaranesVentasCab`, "FacturasVentas" of `FacturasVentas`.
QString Stem(const QString &header)
{
    return header.endsWith(QLatin1String("Cab"), Qt::CaseInsensitive) ? header.chopped(3) : header;
}

bool SameTable(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// What the reset deletes, from the catalogue: the reset's own headers, then
// every other numbered document (those of areas added later among them),
// the ledger last; and below each header the tables that depend on it.
class TResetPlan final {
public:
    explicit TResetPlan(const TCompanyCatalogue &catalogue)
        : m_catalogue(catalogue)
    {
        QStringList others;
        for (const QString &table : catalogue.Tables()) {
            if (IsNumberedDocument(catalogue, table) && !Listed(table))
                others << table;
        }
        for (const TResetHeader &entry : kResetHeaders) {
            const QString table = catalogue.Name(QString::fromLatin1(entry.table));
            if (!table.isEmpty() && !entry.ledger)
                m_headers.append({table, false});
        }
        for (const QString &table : std::as_const(others))
            m_headers.append({table, false});
        for (const TResetHeader &entry : kResetHeaders) {
            const QString table = catalogue.Name(QString::fromLatin1(entry.table));
            if (!table.isEmpty() && entry.ledger)
                m_headers.append({table, true});
        }
        findLinks();
    }

    struct Header {
        QString table;
        bool ledger;
    };
    const QList<Header> &Headers() const { return m_headers; }
    bool HasSeries(const QString &table) const { return m_catalogue.Columns(table).contains(QLatin1String("serie")); }

    // The tables below `header`, each with the link it was reached by (how
    // its rows find their parent rows), the deepest last.
    QList<TCompanyForeignKey> Dependents(const QString &header) const
    {
        QStringList tree {header};
        QList<TCompanyForeignKey> reached;
        for (qsizetype i = 0; i < tree.size(); ++i) {
            for (const TCompanyForeignKey &link : m_links) {
                if (SameTable(link.parent, tree.at(i)) && !tree.contains(link.table, Qt::CaseInsensitive)) {
                    tree << link.table;
                    reached << link;
                }
            }
        }
        return reached;
    }

private:
    bool Listed(const QString &table) const
    {
        for (const TResetHeader &entry : kResetHeaders) {
            if (SameTable(table, QString::fromLatin1(entry.table)))
                return true;
        }
        return false;
    }
    bool IsHeader(const QString &table) const
    {
        for (const Header &header : m_headers) {
            if (SameTable(header.table, table))
                return true;
        }
        return false;
    }
    // Foreign keys first (their columns are exact), and the references
    // the schema holds no key for; then the tables that carry a header's
    // name and begin their key with the header's key (its lines, VAT
    // lines, packages...): of several such headers the one of the longest
    // name.
    void findLinks()
    {
        QList<TCompanyForeignKey> keys = m_catalogue.ForeignKeys();
        // A bank reconciliation pairs a statement line with a journal line,
        // and goes with the journal line (as the journal removes it).
        keys.append({QStringLiteral("bancosmovimientosconciliacion"), QStringLiteral("ldgasientoslin"),
            {QStringLiteral("empresa"), QStringLiteral("asientoejercicio"), QStringLiteral("asientonumero"),
                QStringLiteral("asientolinea")},
            {QStringLiteral("empresa"), QStringLiteral("ejercicio"), QStringLiteral("numero"),
                QStringLiteral("linea")}});
        for (const TCompanyForeignKey &key : std::as_const(keys)) {
            if (m_catalogue.Contains(key.table) && m_catalogue.Contains(key.parent) && !IsHeader(key.table))
                m_links << key;
        }
        for (const QString &table : m_catalogue.Tables()) {
            if (IsHeader(table))
                continue;
            const QStringList key = m_catalogue.PrimaryKey(table);
            QString best;
            for (const Header &header : std::as_const(m_headers)) {
                const QStringList headerKey = m_catalogue.PrimaryKey(header.table);
                if (headerKey.isEmpty() || key.size() <= headerKey.size() || key.mid(0, headerKey.size()) != headerKey
                    || !table.startsWith(Stem(header.table), Qt::CaseInsensitive))
                    continue;
                if (best.isEmpty() || Stem(header.table).size() > Stem(best).size())
                    best = header.table;
            }
            if (!best.isEmpty()) {
                const QStringList headerKey = m_catalogue.PrimaryKey(best);
                m_links.append({table.toLower(), best.toLower(), headerKey, headerKey});
            }
        }
    }

    const TCompanyCatalogue &m_catalogue;
    QList<Header> m_headers;
    QList<TCompanyForeignKey> m_links;
};

// The rows of `link.table` whose parents, up the links, reach a row of the
// header that `headerFilter` keeps.
QString ReachesHeader(const TCompanyCatalogue &catalogue, const QList<TCompanyForeignKey> &dependents,
    const TCompanyForeignKey &link, const QString &header, const QString &headerFilter)
{
    const QString table = catalogue.Name(link.table);
    const QString parent = catalogue.Name(link.parent);
    QStringList match;
    for (qsizetype k = 0; k < link.columns.size(); ++k)
        match << parent + u'.' + link.parentColumns.at(k) + QStringLiteral(" = ") + table + u'.' + link.columns.at(k);
    QString above = headerFilter;
    if (!SameTable(link.parent, header)) {
        for (const TCompanyForeignKey &up : dependents) {
            if (SameTable(up.table, link.parent)) {
                above = QStringLiteral(" AND ") + ReachesHeader(catalogue, dependents, up, header, headerFilter);
                break;
            }
        }
    }
    return QStringLiteral("EXISTS (SELECT 1 FROM ") + parent + QStringLiteral(" WHERE ")
        + match.join(QStringLiteral(" AND ")) + above + u')';
}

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
    const TResetPlan plan(catalogue);
    QList<TResetStatement> statements;
    for (const TResetPlan::Header &header : plan.Headers()) {
        const QString &table = header.table;
        // A single series: only the documents that have one.
        if (series > 0 && (header.ledger || !plan.HasSeries(table)))
            continue;
        QString headerFilter
            = QStringLiteral(" AND ") + table + QStringLiteral(".Empresa = ") + QString::number(company);
        if (series > 0)
            headerFilter += QStringLiteral(" AND ") + table + QStringLiteral(".Serie = ") + QString::number(series);
        const QList<TCompanyForeignKey> dependents = plan.Dependents(table);
        for (qsizetype i = dependents.size() - 1; i >= 0; --i) {
            const TCompanyForeignKey &link = dependents.at(i);
            const QString dependent = catalogue.Name(link.table);
            statements.append({table,
                QStringLiteral("DELETE FROM ") + dependent + QStringLiteral(" WHERE ") + dependent
                    + QStringLiteral(".Empresa = ") + QString::number(company) + QStringLiteral(" AND ")
                    + ReachesHeader(catalogue, dependents, link, table, headerFilter)});
        }
        statements.append({table, QStringLiteral("DELETE FROM ") + table + CompanyAndSeries(company, series)});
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
