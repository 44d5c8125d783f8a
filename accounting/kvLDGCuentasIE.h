#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The chart-of-accounts exchange file: a first line "[LDG CUENTAS]" TAB
// "1.0", then one "[CTA]" line per account with 28 columns joined by TAB.
// The engine works on the caller's connection and opens no transaction: the
// window that imports owns one, so a file failing half-way changes nothing.
namespace talvo {

class TdcLDGCuentas;
class TfwConnection;
struct TfwContext;

class TkvLDGCuentasIE final : public QObject {
    Q_OBJECT
public:
    TkvLDGCuentasIE(QObject *owner, TfwConnection *connection);

    // The columns of an account line, in file order.
    static const QStringList &Columns();

    // Every account of the context's company, asking before an existing
    // file is replaced (any answer but Yes stops silently).
    void Export(const TfwContext &context, const QString &fileName);
    // Adds to the context's company the accounts of the file that it lacks
    // and updates those it has; an empty column leaves the value as it was.
    // A file of another kind is refused before anything changes.
    void Import(const TfwContext &context, const QString &fileName);
    // The model chart (code and title of each line) into a new company.
    void ImportModelChart(int company);
    // LDG/LDGPlanContable.txt of the program's data folder.
    static QString GetDefaultFileName();

private:
    TfwConnection *m_connection = nullptr;
    TdcLDGCuentas *m_accounts = nullptr;
};

// Fills the company-creation slot with the model-chart import when the
// program's data folder holds the model chart.
void RegisterModelChartImport();

} // namespace talvo
