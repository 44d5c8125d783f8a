#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "framework/data/fwContext.h"

// The accounts list of "Entrar Presupuesto": every account longer than five
// characters of a group, with its budgeted balance for a fiscal year (and
// a centre), read in one statement into an in-memory table.
namespace talvo {

class TfwConnection;
class TfwMemoryDataSet;
class TfwQuery;

class TLDG585DS final : public QObject {
    Q_OBJECT
public:
    TLDG585DS(QObject *owner, TfwConnection *connection, const TfwContext &context);

    // Cuenta, Titulo and Saldo ("Saldo Presupuestado", empty for an account
    // without budget).
    TfwMemoryDataSet *Table() const { return m_table; }
    // Year 0 does nothing. An empty centre adds up the budgets of every
    // centre; the group is a code prefix (its blanks match anything).
    void Load(int ejercicio, const QString &grupo, const QString &centro);
    // The phase of the load ("Calculando..."), then an empty text when it
    // ends, however it ends.
    std::function<void(const QString &)> OnStatus;

private:
    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    TfwQuery *m_query = nullptr;
    TfwMemoryDataSet *m_table = nullptr;
};

} // namespace talvo
