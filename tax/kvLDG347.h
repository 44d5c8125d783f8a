#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// Model 347, the yearly declaration of the operations with each third party
// over a minimum amount: the declared parties from the VAT books with the
// cash taken at the cash desks, the row checks, the file and the letters.
namespace talvo {

class IMailMergeWord;
class ISIIProgress;
class TfwConnection;
class TfwMemoryDataSet;
class TMovimientosEfectivoCajaPorCuenta;
class TMovimientosEfectivoCajaPorFraVentas;
namespace dataset {
class DataSet;
}

// The least cash a declared party's row keeps.
inline constexpr int kModel347CashMinimum = 6000;

// The declarant data of the file's first record.
struct T347Declaration {
    int year = 0;
    QString taxId = {};
    QString name = {};
    QString contact = {};
    QString telephone = {};
};

class TLDG347 final : public QObject {
    Q_OBJECT
public:
    TLDG347(QObject *owner, TfwConnection *connection, int company);
    ~TLDG347() override;

    TfwMemoryDataSet *Table() const { return m_table; }
    bool Computing() const { return m_computing; }
    // The window's progress; none shows nothing.
    ISIIProgress *Progress = nullptr;
    // The status texts of the letters' merge.
    std::function<void(const QString &text)> OnStatus;
    // The window's ask: the notice before a long run of letters.
    TfwAsk Ask;

    // Rebuilds the table for the year and minimum amount into the parameter
    // record (an LDGTemporal row); a year or minimum of 0 does nothing.
    void Calculate(dataset::DataSet *parameters, int year, const Currency &minimum);
    // Recounts the table into the parameter record: Entero4 incidences,
    // Entero5/Money5 rows and total of key "A", Entero6/Money6 of key "B".
    void UpdateTotals();
    void DeleteRowsWithIncidences();
    int Incidences() const { return m_incidences; }
    int RowCount() const;
    void WriteFile(const QString &fileName, const T347Declaration &declaration);
    // Letters for the rows of the key (ignoring case) merged into the
    // template; `word` stands for the program's .docx merge in tests.
    void CreateLetters(const QString &key, const QString &templateFile, std::unique_ptr<IMailMergeWord> word = {});

    // The row's problems joined with "; " (empty when none).
    static QString RowIncidences(const dataset::DataSet &row);

private:
    void defineTable();
    void validateRow(dataset::DataSet &row);
    void userChanged();
    void findCash(dataset::DataSet &cash);

    TfwConnection *m_connection = nullptr;
    int m_company = 0;
    TfwMemoryDataSet *m_table = nullptr;
    TMovimientosEfectivoCajaPorCuenta *m_cashByAccount = nullptr;
    TMovimientosEfectivoCajaPorFraVentas *m_cashByInvoice = nullptr;
    dataset::DataSet *m_parameters = nullptr;
    bool m_computing = false;
    int m_counts[3] = {0, 0, 0};
    Currency m_totals[3];
    int m_incidences = 0;
};

} // namespace talvo
