#include "framework/forms/core/fwProcessUnit.h"

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include "framework/data/fwDB.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwServices.h"
#include "platform/sql/SqlSession.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DatabaseError.h"

namespace talvo {

namespace {

const QString kProcessAborted = QStringLiteral("Proceso Abortado!");

// The text an exception leaves in the incidences. A silent stop has no text
// of its own: the run ends as any run with errors does.
QString processErrorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const dataset::Abort &) {
        return kProcessAborted;
    } catch (const MessageError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QString();
    }
}

} // namespace

TfwIncidenceItem *TfwIncidenceCollection::Add(const QString &text, quint8 kind)
{
    m_items.push_back(std::make_unique<TfwIncidenceItem>(text, kind));
    if (kind == ikWarning)
        ++m_warnings;
    else if (kind == ikError)
        ++m_errors;
    return m_items.back().get();
}

void TfwIncidenceCollection::Clear()
{
    m_items.clear();
    m_warnings = 0;
    m_errors = 0;
}

void TfwIncidenceCollection::Show() const
{
    if (auto window = Service(&TfwServices::incidencesWindow))
        window(*this, QString());
}

TfwProcessUnit::TfwProcessUnit(QObject *owner)
    : QObject(owner)
    , m_incidences(std::make_unique<TfwIncidenceCollection>())
{
}

TfwProcessUnit::~TfwProcessUnit() = default;

void TfwProcessUnit::DoItemProcessed()
{
    if (OnItemProcessed)
        OnItemProcessed(this);
}

void TfwProcessUnit::recordException(std::exception_ptr error)
{
    const auto statusText = Service(&TfwServices::statusText);
    m_incidences->Add(statusText ? statusText() : QString(), 0);
    m_incidences->Add(processErrorText(error), ikError);
}

bool TfwProcessUnit::Execute(bool single)
{
    m_incidences->Clear();
    if (!ProcessConnection)
        throw std::runtime_error("ProcessConnection can't be nil");
    TfwConnection *connection = ProcessConnection;
    const auto closeConnection = [this, connection] {
        if (!LeaveConnectionOpen)
            connection->Close();
    };

    connection->Open();
    // Ended (either way) as soon as the items are done, so AfterProcess runs
    // outside it and nothing is rolled back after that; AfterProcess runs once.
    std::optional<TfwTransaction> transaction(std::in_place, *connection);
    std::unique_ptr<sql::SqlSession::UnguardedWrites> unguarded;
    if (UnguardedWrites)
        unguarded = std::make_unique<sql::SqlSession::UnguardedWrites>(connection->ADOConnection());
    bool committed = false;
    bool afterProcessRun = false;
    try {
        BeforeProcess();
        if (single) {
            ProcessItem();
        } else if (OnNextItem) {
            for (int items = 1;; ++items) {
                bool done = false;
                OnNextItem(this, done);
                if (done)
                    break;
                // The run grows the tables it writes far beyond what they
                // held when the session planned its statements: a table
                // then empty is read whole for what its key finds, each
                // item dearer than the one before. Each time the run has
                // doubled, from the 128th item on, they are planned again.
                if (items >= 128 && (items & (items - 1)) == 0)
                    connection->ADOConnection().execute(QStringLiteral("DBCC FREEPROCCACHE"));
                ProcessItem();
            }
        }
        if (m_incidences->ErrorCount() < 1)
            BeforeCommit();
        unguarded.reset();
        if (m_incidences->ErrorCount() < 1) {
            transaction->Commit();
            committed = true;
            transaction.reset();
            closeConnection();
        } else {
            transaction.reset();
            closeConnection();
            m_incidences->Add(QString(), 0);
            m_incidences->Add(kProcessAborted, ikError);
        }
        afterProcessRun = true;
        AfterProcess();
    } catch (...) {
        recordException(std::current_exception());
        unguarded.reset();
        if (transaction) {
            transaction.reset();
            closeConnection();
        }
        if (!afterProcessRun) {
            try {
                AfterProcess();
            } catch (...) {
                recordException(std::current_exception());
            }
        }
    }
    if (ShowIncidencesAtEnd && m_incidences->Count() > 0)
        if (auto window = Service(&TfwServices::incidencesWindow))
            window(*m_incidences, IncidencesTitle);
    return committed;
}

} // namespace talvo
