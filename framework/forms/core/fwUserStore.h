#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace talvo {

namespace sql {
class SqlSession;
}

// The session module windows keep their values on: the one set here, else
// the program's session connection, else a connection of their own to the
// program's database (none when it cannot be opened).
sql::SqlSession *FormsStoreSession();
void SetFormsStoreSession(sql::SqlSession *session);

// The values of one module for one user in _ModulesUser (user -1: the
// installation's values shared by every user). Reads come from the rows
// loaded by Load; writes go to the database at once and never raise. The one
// place that reads and writes the table's values: windows, the installation
// readers and the model-user copy all come through here.
class TfwModuleUserStore final {
public:
    static constexpr int CommonUser = -1;
    static constexpr int ModelUser = 0;

    TfwModuleUserStore(sql::SqlSession *session, const QString &moduleId, int user);

    // Selects the rows.
    void Load();
    // Selects the rows; a user without rows first gets the model user's
    // values of the module in `company`.
    void LoadOrCopyModel(int company);

    QString ReadString(const QString &name, const QString &defaultValue) const;
    int ReadInteger(const QString &name, int defaultValue) const;
    bool ReadBool(const QString &name, bool defaultValue) const;
    QString ReadObjectText(const QString &name, const QString &defaultValue) const;
    bool Exists(const QString &name) const;
    // Whether Load found any row of this module and user.
    bool HasValues() const { return !m_rows.isEmpty(); }

    // Written only when the stored text differs.
    void WriteString(const QString &name, const QString &value);
    // The same for a value whose loss the caller must report: a failed write
    // raises (no session: the store's error) instead of going to the log.
    void WriteStringOrRaise(const QString &name, const QString &value);
    void WriteObjectText(const QString &name, const QString &value);
    // Always written (the installation's values, too, are always written).
    void WriteInteger(const QString &name, int value);
    void WriteBool(const QString &name, bool value);

    QString moduleId() const { return m_moduleId; }
    int user() const { return m_user; }
    // Statements that changed the table since construction.
    int writeCount() const { return m_writes; }

private:
    struct Row {
        QString varName;
        QVariant vString;
        QVariant vInteger;
        QVariant vObject;
    };
    // A value column of _ModulesUser and where a loaded row keeps it.
    struct Column {
        const char *name;
        QVariant Row::*value;
    };
    const Row *find(const QString &name) const;
    void write(const QString &name, Column column, const QVariant &value, bool onlyWhenDifferent, bool raise = false);
    QList<Row> select() const;

    sql::SqlSession *m_session;
    QString m_moduleId;
    int m_user;
    QList<Row> m_rows;
    int m_writes = 0;
};

} // namespace talvo
