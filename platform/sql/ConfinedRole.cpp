/*
 * Sets up the PostgreSQL roles that confine report SQL, and gives existing databases to an owner
 * role. The work goes through small helpers: run and answer execute SQL on the caller's
 * connection, and fail turns the server's error into an exception. Functions that change something
 * open a Transaction first, so an exception on the way undoes every earlier step. The two that may
 * create roles also take the advisory lock before they look at pg_roles. confinedRoleReady only
 * queries, and tests the state that prepareConfinedRole builds, so a condition changed in one has
 * to be matched in the other.
 */
#include "platform/sql/ConfinedRole.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <stdexcept>

#include "platform/sql/DbScript.h"

namespace talvo::sql {

namespace {

// Kept unquoted: catalogue lookups compare it with rolname as a plain value, while DDL takes it
// through quoteIdentifier.
const QString ConfinedRole = QStringLiteral("talvo_report");
// Has no argument list; the SQL adds "(text)" where PostgreSQL needs the full signature, as in
// DROP and to_regprocedure.
const QString RunFunction = QStringLiteral("public.talvo_report_rows");

// Role changes of several programs on one server wait for each other.
const QString RolesLockKey = QStringLiteral("talvo-roles");

// Takes the query that failed, because the error text is kept in that object and not in a new
// query on the same connection.
[[noreturn]] void fail(const QSqlQuery &q)
{
    throw std::runtime_error(q.lastError().databaseText().toStdString());
}

void run(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        fail(q);
}

// Binds the values to the question marks in list order and reads the first column of the first
// row. No row and a NULL both count as false.
bool answer(QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        fail(q);
    return q.next() && q.value(0).toBool();
}

// A transaction of its own: rolled back unless committed.
class Transaction {
public:
    // If BEGIN fails, the constructor throws and the destructor does not run, so no ROLLBACK is
    // sent for a transaction that never started.
    explicit Transaction(QSqlDatabase &db)
        : m_db(db)
    {
        run(m_db, QStringLiteral("BEGIN"));
    }
    ~Transaction()
    {
        // The result of ROLLBACK is ignored on purpose: this may run while an exception is
        // unwinding, and a second throw would end the program.
        if (!m_done) {
            QSqlQuery q(m_db);
            q.exec(QStringLiteral("ROLLBACK"));
        }
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit()
    {
        run(m_db, QStringLiteral("COMMIT"));
        // Set only after COMMIT succeeds; when COMMIT throws, the destructor still sends ROLLBACK.
        m_done = true;
    }

private:
    QSqlDatabase &m_db;
    bool m_done = false;
};

// The lock belongs to the transaction and is released by its COMMIT or ROLLBACK, so a Transaction
// must already be open. Taken before roleExists, it keeps the lookup and the CREATE ROLE that
// depends on it together.
void lockRoles(QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"));
    q.addBindValue(RolesLockKey);
    if (!q.exec())
        fail(q);
}

bool roleExists(QSqlDatabase &db, const QString &role)
{
    return answer(db, QStringLiteral("SELECT count(*) > 0 FROM pg_roles WHERE rolname = ?"), {role});
}

// The attributes the confined role never has.
const QString NoRights = QStringLiteral(" NOLOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS");

} // namespace

QString confinedRoleName()
{
    return ConfinedRole;
}

QString confinedRunFunction()
{
    return RunFunction;
}

void createProgramRoles(QSqlDatabase &superuser, const QString &owner)
{
    // Identifiers in DDL cannot be bound as parameters, hence the quoted forms here; the lookups
    // below bind the plain names.
    const QString ownerId = quoteIdentifier(owner);
    const QString confined = quoteIdentifier(ConfinedRole);
    Transaction t(superuser);
    lockRoles(superuser);
    // This must come before the membership test: PostgreSQL counts a superuser as a member of
    // every role, so an owner not yet demoted would pass that test and the GRANT would be skipped.
    if (!roleExists(superuser, owner))
        run(superuser,
            QStringLiteral("CREATE ROLE ") + ownerId
                + QStringLiteral(" LOGIN NOSUPERUSER NOCREATEROLE NOREPLICATION NOBYPASSRLS"));
    else if (answer(superuser, QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = ?"), {owner}))
        run(superuser, QStringLiteral("ALTER ROLE ") + ownerId + QStringLiteral(" NOSUPERUSER"));
    // An existing role has its attributes set again, so a LOGIN or CREATEDB granted to it since is
    // taken away.
    if (!roleExists(superuser, ConfinedRole))
        run(superuser, QStringLiteral("CREATE ROLE ") + confined + NoRights + QStringLiteral(" NOINHERIT"));
    else
        run(superuser, QStringLiteral("ALTER ROLE ") + confined + NoRights);
    // Both roles exist by now, which pg_has_role needs: it raises an error for an unknown role
    // name.
    if (!answer(superuser, QStringLiteral("SELECT pg_has_role(?, ?, 'MEMBER')"), {owner, ConfinedRole}))
        run(superuser, QStringLiteral("GRANT ") + confined + QStringLiteral(" TO ") + ownerId);
    t.commit();
}

// Everything is one query over the role's row in pg_roles. Without that row the inner SELECT gives
// NULL, which COALESCE turns into false. If the run function is missing, to_regprocedure gives
// NULL instead of an error, so the EXISTS on it fails and the answer is again false.
bool confinedRoleReady(QSqlDatabase &db)
{
    // Each condition is one the run relies on; a database without Usuarios
    // (none of the program's) has no password to keep.
    static const QString check
        = QStringLiteral("SELECT COALESCE((SELECT pg_has_role(current_user, r.oid, 'MEMBER')"
                         " AND NOT (r.rolsuper OR r.rolcanlogin OR r.rolcreaterole OR r.rolcreatedb OR r.rolreplication"
                         " OR r.rolbypassrls)"
                         " AND NOT EXISTS (SELECT FROM pg_auth_members m WHERE m.member = r.oid)"
                         " AND NOT EXISTS (SELECT FROM pg_class c WHERE c.relowner = r.oid)"
                         " AND NOT EXISTS (SELECT FROM pg_namespace n WHERE n.nspowner = r.oid)"
                         " AND EXISTS (SELECT FROM pg_proc p WHERE p.oid = to_regprocedure('%1(text)')"
                         " AND p.proowner = r.oid AND p.prosecdef)"
                         " AND NOT EXISTS (SELECT FROM pg_proc p WHERE p.proowner = r.oid"
                         " AND p.oid IS DISTINCT FROM to_regprocedure('%1(text)'))"
                         " AND has_schema_privilege(r.oid, 'public', 'USAGE')"
                         " AND (to_regclass('public.usuarios') IS NULL"
                         " OR (NOT has_column_privilege(r.oid, 'public.usuarios', 'password', 'SELECT')"
                         " AND has_column_privilege(r.oid, 'public.usuarios', 'login', 'SELECT')))"
                         " FROM pg_roles r WHERE r.rolname = '%2'), false)");
    // The two-argument arg fills both markers in one pass, and %1 is replaced in both places it
    // stands.
    return answer(db, check.arg(RunFunction, ConfinedRole));
}

void prepareConfinedRole(QSqlDatabase &db)
{
    const QString confined = quoteIdentifier(ConfinedRole);
    Transaction t(db);
    lockRoles(db);
    // Unlike createProgramRoles, this leaves the attributes of an existing role as they are.
    if (!roleExists(db, ConfinedRole))
        run(db, QStringLiteral("CREATE ROLE ") + confined + NoRights + QStringLiteral(" NOINHERIT"));
    if (!answer(db, QStringLiteral("SELECT pg_has_role(current_user, ?, 'MEMBER')"), {ConfinedRole}))
        run(db, QStringLiteral("GRANT ") + confined + QStringLiteral(" TO CURRENT_USER"));
    // The order matters. The grant on all tables also covers Usuarios, so the block after it
    // revokes the table-wide SELECT and grants single columns; a table-wide right would include
    // the password. The old function is dropped first because CREATE FUNCTION fails on an existing
    // one. SET LOCAL ROLE makes the confined role the new function's owner, which is what SECURITY
    // DEFINER runs as, and RESET ROLE returns to the session's role before CREATE is revoked.
    const QStringList steps = {
        QStringLiteral("GRANT USAGE ON SCHEMA public TO ") + confined,
        QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO ") + confined,
        // Tables this session makes later (updates, customisations, summaries).
        QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT ON TABLES TO ") + confined,
        // Every column of Usuarios but the password.
        QStringLiteral("DO $talvo$ DECLARE columns text; BEGIN"
                       " IF to_regclass('public.usuarios') IS NULL THEN RETURN; END IF;"
                       " SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) INTO columns"
                       " FROM pg_attribute WHERE attrelid = 'public.usuarios'::regclass AND attnum > 0"
                       " AND NOT attisdropped AND attname <> 'password';"
                       " EXECUTE 'REVOKE SELECT ON public.usuarios FROM %1';"
                       " EXECUTE format('GRANT SELECT (%s) ON public.usuarios TO %1', columns);"
                       " END $talvo$")
            .arg(confined),
        // The run function is the role's own: made by the role, which may
        // create in the schema for that moment only.
        QStringLiteral("DROP FUNCTION IF EXISTS %1(text)").arg(RunFunction),
        QStringLiteral("GRANT CREATE ON SCHEMA public TO ") + confined,
        QStringLiteral("SET LOCAL ROLE ") + confined,
        QStringLiteral("CREATE FUNCTION %1(statement text) RETURNS SETOF record LANGUAGE plpgsql SECURITY DEFINER"
                       " AS $talvo$ BEGIN RETURN QUERY EXECUTE statement; END $talvo$")
            .arg(RunFunction),
        QStringLiteral("REVOKE ALL ON FUNCTION %1(text) FROM PUBLIC").arg(RunFunction),
        QStringLiteral("RESET ROLE"),
        QStringLiteral("REVOKE CREATE ON SCHEMA public FROM ") + confined,
    };
    // The first failing step throws, and the rollback also takes back the temporary CREATE right
    // and the role change.
    for (const QString &step : steps)
        run(db, step);
    t.commit();
}

// All three values go in with one arg call, so a "%1" inside the server's reason stays as text and
// is not replaced.
QString confinedRoleMissingText(const QString &login, const QString &reason)
{
    return QStringLiteral("Las consultas de los informes personalizados se ejecutan con el rol de base de datos %1, "
                          "que no está preparado en esta base de datos, y el usuario de conexión %2 no puede "
                          "prepararlo. Un administrador del servidor debe crear el rol %1 (NOLOGIN, sin otros "
                          "derechos), concedérselo a %2 y abrir de nuevo el informe.\nDetalle: %3")
        .arg(ConfinedRole, login, reason);
}

// Walks the catalogues for objects in schema public owned by the connected role and alters each
// one's owner. Names come from casts such as regclass, which already quote them, so format uses %s
// and not %I. Row types of tables and array types are left out, since they follow their table or
// element type. Aggregates need their own ALTER form; ROUTINE covers functions and procedures.
void handOverDatabase(QSqlDatabase &superuser, const QString &owner)
{
    // The name stands inside the block's literals.
    QString to = quoteIdentifier(owner);
    // The name is quoted twice, as identifier and then for the literal: o'neil becomes "o'neil"
    // and then "o''neil", which EXECUTE reads back as "o'neil".
    to.replace(u'\'', QStringLiteral("''"));
    // A '$' could close the $talvo$ quoting early, and format would read a '%' as the start of a
    // specifier. The refusal comes before any SQL is sent.
    if (to.contains(u'$') || to.contains(u'%'))
        throw std::runtime_error("an owner name with '$' or '%' is not handed databases");
    // Sequences of identity and serial columns go with their table.
    static const QString body = QStringLiteral(
        "DO $talvo$ DECLARE r record; su oid := (SELECT oid FROM pg_roles WHERE rolname = current_user); BEGIN"
        " FOR r IN SELECT c.oid::regclass AS name FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
        " WHERE n.nspname = 'public' AND c.relowner = su AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S')"
        " AND NOT EXISTS (SELECT FROM pg_depend d WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid"
        " AND c.relkind = 'S' AND d.deptype IN ('a', 'i')) LOOP"
        " EXECUTE format('ALTER TABLE %s OWNER TO %1', r.name); END LOOP;"
        " FOR r IN SELECT p.oid::regprocedure AS name, p.prokind FROM pg_proc p"
        " JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = 'public' AND p.proowner = su LOOP"
        " EXECUTE format(CASE WHEN r.prokind = 'a' THEN 'ALTER AGGREGATE %s OWNER TO %1'"
        " ELSE 'ALTER ROUTINE %s OWNER TO %1' END, r.name); END LOOP;"
        " FOR r IN SELECT o.oid::regoperator AS name FROM pg_operator o"
        " JOIN pg_namespace n ON n.oid = o.oprnamespace WHERE n.nspname = 'public' AND o.oprowner = su LOOP"
        " EXECUTE format('ALTER OPERATOR %s OWNER TO %1', r.name); END LOOP;"
        " FOR r IN SELECT t.oid::regtype AS name FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace"
        " WHERE n.nspname = 'public' AND t.typowner = su AND t.typtype IN ('c', 'd', 'e', 'r')"
        " AND (t.typrelid = 0 OR (SELECT c.relkind FROM pg_class c WHERE c.oid = t.typrelid) = 'c')"
        " AND NOT EXISTS (SELECT FROM pg_type e WHERE e.typarray = t.oid) LOOP"
        " EXECUTE format('ALTER TYPE %s OWNER TO %1', r.name); END LOOP;"
        " FOR r IN SELECT c.oid::regcollation AS name FROM pg_collation c"
        " JOIN pg_namespace n ON n.oid = c.collnamespace WHERE n.nspname = 'public' AND c.collowner = su LOOP"
        " EXECUTE format('ALTER COLLATION %s OWNER TO %1', r.name); END LOOP;"
        " EXECUTE format('ALTER DATABASE %I OWNER TO %1', current_database());"
        " END $talvo$");
    // One transaction for the whole block, so a failure on one object leaves every owner as it
    // was.
    Transaction t(superuser);
    run(superuser, body.arg(to));
    t.commit();
}

} // namespace talvo::sql
