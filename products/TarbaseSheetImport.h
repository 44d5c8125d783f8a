#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

#include "platform/core/Currency.h"
#include "products/kvTarbase.h"

// The import of a brand's price list pasted from a spreadsheet: the column
// layout kept with the brand, the pasted rows staged, then the catalogue,
// the supplier prices and the products of the brand's supplier updated.
namespace talvo {

class TfwConnection;
class TdcTarbaseCab;
class TdcTarbaseLin;
class TdcTarbaseTemp;

// The layout's sections in their stored order, with their dialog captions.
struct TTarbaseLayoutSection {
    const char *name;
    const char *caption;
    bool multi = false; // up to four columns joined by ";"
};
const QList<TTarbaseLayoutSection> &TarbaseLayoutSections();
// The order the layout dialog shows them in (FABRICANTE before NOTAS).
QStringList TarbaseLayoutDialogOrder();

// Section name (upper case) to value, trimmed and upper-cased.
class TTarbaseLayout {
public:
    static TTarbaseLayout Parse(const QString &iniText);
    // Every section in its order, "Columna=" and a blank line after each.
    QString Text() const;
    QString Value(const QString &section) const;
    void SetValue(const QString &section, const QString &value);
    // The layout dialog's checks (EStop with their texts).
    void Check() const;

private:
    QMap<QString, QString> m_values;
};

// "A" is column 0; -1 for an empty value; only the first letter counts.
int ColumnLetterIndex(const QString &value);
// The letters "A" to "Z".
QStringList ColumnLetters();
// The letters a column picker chose, joined by ";"; more than four refused.
QString PickedColumnsText(const QStringList &letters);

// The columns of one paste.
struct TTarbaseColumns {
    int referencia = -1;
    std::array<int, 4> descripcion {-1, -1, -1, -1};
    int precioCompra = -1;
    int dto1 = -1;
    int dto2 = -1;
    int pvp = -1;
    int pvpIva = -1;
    int iva = -1;
    int ean = -1;
    int unidadesEnvase = -1;
    int cantMinima = -1;
    std::array<int, 4> notas {-1, -1, -1, -1};
    int fabricante = -1;

    static TTarbaseColumns Read(const TTarbaseLayout &layout);
};

// The clipboard text as staging rows. `vatPercent` is every row's VAT when
// the layout has no VAT column. Returns the rows staged.
int PasteIntoStaging(TdcTarbaseTemp &staging, const QString &text, const TTarbaseColumns &columns, Currency vatPercent);
// The stop of a paste that cannot be read, with the instructions after it.
[[noreturn]] void RaiseWithInstructions(const QString &text);

// Phases 1 to 3 on the staged rows, each in a transaction of `connection`,
// for the company of the brand's context.
class TTarbaseSheetImport : public QObject {
    Q_OBJECT
public:
    TTarbaseSheetImport(QObject *owner, TfwConnection *connection);

    void UpdateCatalogue(TdcTarbaseCab &brand, TdcTarbaseTemp &staging);
    void UpdateSupplierPrices(const TdcTarbaseCab &brand);
    // Adds the products changed, "code - name" each, to `changed` as it
    // goes (a failure part-way leaves those already changed there).
    void UpdateProducts(const TdcTarbaseCab &brand, QStringList &changed);

    QDateTime ImportTime;
    TTarbaseProgress Progress;

    static QString ProductsUpdatedCaption(int count);

private:
    bool importedRow(const QString &marca, const QString &reference);

    TfwConnection *m_connection = nullptr;
    TdcTarbaseLin *m_lines = nullptr;
};

} // namespace talvo
