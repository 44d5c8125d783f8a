#include "framework/data/fwTransaction.h"

#include <exception>
#include <stdexcept>

#include "framework/data/fwDB.h"
#include "framework/data/fwErrorLog.h"
#include "platform/sql/SqlSession.h"

namespace talvo {

namespace {

void logRollbackFailure(std::exception_ptr error)
{
    QString detail;
    try {
        std::rethrow_exception(error);
    } catch (const sql::SqlError &e) {
        detail = e.reportedByServer() ? e.logText() : e.message();
    } catch (const std::exception &e) {
        detail = QString::fromUtf8(e.what());
    } catch (...) {
        detail = QStringLiteral("error desconocido");
    }
    AppendErrorLog(QStringLiteral("No se pudo deshacer la transacción: ") + detail);
}

} // namespace

TfwTransaction::TfwTransaction(TfwConnection &connection)
    : TfwTransaction(connection.ADOConnection())
{
}

TfwTransaction::TfwTransaction(sql::SqlSession &session)
    : m_session(session)
    , m_level(session.BeginTrans())
{
}

TfwTransaction::~TfwTransaction()
{
    if (m_committed)
        return;
    // RollbackTrans ends its level even when it fails, so this ends.
    bool reported = false;
    while (m_session.transactionLevel() >= m_level) {
        try {
            m_session.RollbackTrans();
        } catch (...) {
            if (!reported)
                logRollbackFailure(std::current_exception());
            reported = true;
        }
    }
}

void TfwTransaction::Commit()
{
    if (m_committed)
        throw std::logic_error("TfwTransaction committed twice");
    const int level = m_session.transactionLevel();
    if (level > m_level)
        throw std::logic_error("TfwTransaction committed with an inner transaction level still open");
    if (level < m_level)
        throw sql::SqlError(sql::SqlError::Kind::LostConnection, QString(), QStringLiteral("COMMIT"),
            QStringLiteral("La conexión con el servidor se perdió y la transacción se ha deshecho"));
    m_session.CommitTrans();
    m_committed = true;
}

} // namespace talvo
