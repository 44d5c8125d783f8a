#pragma once

#include <QObject>
#include <QString>

#include "framework/forms/data/fwMemData.h"

// Model 349, the recapitulative statement of intra-community operations of a
// period: the operators from the VAT books, one row per operator and key,
// one row per VAT line of each intra-community rectification, and the file.
namespace talvo {

class TfwConnection;
namespace dataset {
class DataSet;
}

// Keys 1..7 ("A - Adquisiciones Bienes", ...); empty outside.
QString Model349KeyText(int key);

// The operators table ("ds349").
class Tdc349 final : public TfwMemoryDataComponent {
    Q_OBJECT
public:
    using TfwMemoryDataComponent::TfwMemoryDataComponent;

protected:
    void CreateFields() override;
};

// The declarant data written in the file's first record.
struct T349Declaration {
    QString year = {}; // "Ejercicio" as text
    QString period = {}; // "1T", "01", "0A"...
    QString taxId = {};
    QString name = {};
    QString telephone = {};
    QString contact = {};
};

class TLDG349 final : public QObject {
    Q_OBJECT
public:
    TLDG349(QObject *owner, TfwConnection *connection, int company);

    TfwMemoryDataSet *Table() const { return m_table->DataSet(); }
    QString PeriodFilter() const { return m_periodFilter; }

    // Rebuilds the table for the period (a date filter as users type it).
    void Calculate(const QString &periodFilter);
    bool HasIncidences() const;
    void WriteFile(const QString &fileName, const T349Declaration &declaration);
    // The row's problems joined with "; " (empty when none).
    static QString RowIncidences(const dataset::DataSet &row);

private:
    void validateRow(dataset::DataSet &row);

    TfwConnection *m_connection = nullptr;
    int m_company = 0;
    Tdc349 *m_table = nullptr;
    QString m_periodFilter;
};

} // namespace talvo
