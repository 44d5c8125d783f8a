#pragma once

#include <QObject>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/MessageError.h"

namespace talvo {
class TfwConnection;
}

// The connection to the warehouse system's database. In production it is
// that system's SQL Server, reached through ODBC (FreeTDS) with the company
// parameter CadenaConexionMecalux; a program database on our own server can
// stand in for it (tests, installations without the warehouse), reached
// through a TfwConnection whose translator carries the same statements.
namespace talvo::warehouse {

// A failure of the warehouse database: connecting, a statement, a commit.
// The text is the program's Spanish account followed by the driver's words.
class TmxError : public MessageError {
public:
    using MessageError::MessageError;
};

// What one statement gave back: the rows of its result (those of the last
// statement of a batch), and the rows it changed.
struct TmxResultado {
    std::vector<QSqlRecord> filas;
    int filasAfectadas = 0;
};

// One session on the warehouse database. Statements are SQL Server's, with
// positional "?" markers whose values come in order.
class TmxConexion : public QObject {
    Q_OBJECT
public:
    explicit TmxConexion(QObject *owner = nullptr);
    ~TmxConexion() override;

    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual bool Connected() const = 0;
    virtual void BeginTransaction() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual bool InTransaction() const = 0;
    // Runs `sql` with `values` for its markers; throws TmxError.
    virtual TmxResultado Execute(const QString &sql, const QVariantList &values) = 0;
};

// Production: SQL Server through the ODBC driver of FreeTDS. The connection
// string is the ADO one of the company; see OdbcConnectionString.
class TmxConexionOdbc final : public TmxConexion {
    Q_OBJECT
public:
    // `adoConnectionString` as the company parameter holds it (its password
    // part may be sealed).
    explicit TmxConexionOdbc(const QString &adoConnectionString, QObject *owner = nullptr);
    ~TmxConexionOdbc() override;

    void Open() override;
    void Close() override;
    bool Connected() const override;
    void BeginTransaction() override;
    void Commit() override;
    void Rollback() override;
    bool InTransaction() const override { return m_inTransaction; }
    TmxResultado Execute(const QString &sql, const QVariantList &values) override;

private:
    QString m_adoConnectionString;
    QString m_connectionName;
    bool m_inTransaction = false;
};

// A program database standing in for the warehouse's: the statements go
// through the connection's translator as the program's own do.
class TmxConexionPrograma final : public TmxConexion {
    Q_OBJECT
public:
    // Takes `connection` (owned from then on); it is opened by Open.
    explicit TmxConexionPrograma(std::unique_ptr<TfwConnection> connection, QObject *owner = nullptr);
    ~TmxConexionPrograma() override;

    void Open() override;
    void Close() override;
    bool Connected() const override;
    void BeginTransaction() override;
    void Commit() override;
    void Rollback() override;
    bool InTransaction() const override;
    TmxResultado Execute(const QString &sql, const QVariantList &values) override;
    TfwConnection &connection() { return *m_connection; }

private:
    std::unique_ptr<TfwConnection> m_connection;
};

// The factory every user of the link creates its connection with: by
// default an ODBC connection with `connectionString`, the company parameter
// CadenaConexionMecalux of the company the run works in (the callers pass
// the open company's). The connection it hands back is open; a database
// that cannot be reached throws TmxError with the driver's words.
using TmxConexionFactory = std::function<std::unique_ptr<TmxConexion>(const QString &connectionString)>;
std::unique_ptr<TmxConexion> CreateMxConexion(const QString &connectionString);
// Replaces the factory (an empty one restores the default); answers the one
// replaced.
TmxConexionFactory SetMxConexionFactory(TmxConexionFactory factory);

// The ODBC string of FreeTDS for an ADO (OLE DB) connection string:
// "DRIVER={FreeTDS};SERVER=...;PORT=...;DATABASE=...;UID=...;PWD=...". The
// server's ",port" becomes PORT (1433 when none is given and no instance is
// named); a value holding ";", braces, "=" or outer blanks is written in
// braces. A sealed password is deciphered with the installation's keys
// (shell/core/WarehouseConnectionString.h). Throws TmxError when the string
// names no server.
QString OdbcConnectionString(const QString &adoConnectionString);

} // namespace talvo::warehouse
