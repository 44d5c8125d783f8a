#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

// The earlier statement lines with the same concept codes that were
// reconciled, joined with the journal lines they were reconciled with: the
// models from which an unmatched statement line is posted. Without a model
// the line is posted as a one-line entry on the bank's account.
namespace talvo {
class TdcBancosMovimientos;
class TfwConnection;
struct TfwContext;
class TfwQuery;
} // namespace talvo

namespace talvo::treasury {

class TBankEntryModels final : public QObject {
    Q_OBJECT
public:
    TBankEntryModels(QObject *owner, TfwConnection &connection, const TfwContext &context);

    // The statement line; raises the missing-key error when it is not one
    // of the current company.
    void LoadLine(int numOperacion);
    TdcBancosMovimientos *Line() const { return m_line; }
    // Runs the searches from the closest to the widest and stops at the
    // first with rows: its step (1 to 5), or 0 when none found any.
    int Search();
    // The model rows of the last search (at most 2000, newest first).
    TfwQuery *Models() const { return m_models; }

    // The ledger sign of the bank account's line: the opposite of the
    // statement's ("D", a charge of the bank, is a credit of the account).
    static QString LedgerSign(const QString &statementSign);
    // A new entry dated on the line with one line on `bankAccount`; its
    // (Ejercicio, Numero).
    QVariantList CreateWithoutModel(const QString &bankAccount);

private:
    bool runStep(int step);

    TfwConnection &m_connection;
    TdcBancosMovimientos *m_line = nullptr;
    TfwQuery *m_models = nullptr;
};

} // namespace talvo::treasury
