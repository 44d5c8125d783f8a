#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "manufacturing/dmProduccion.h"

// An order's own copy of its kit edited without a screen: the rows shown to
// the user (restricted ones hidden), the checks of every row change, the
// product of a row, the conversion factor and the import from a text file.
namespace talvo {

class TdcProductos;
class TfwIncidenceCollection;
class TkvGetDatosConjunto;
struct FormatSettings;

// One component line of an import file, its fields trimmed: 1 ignored,
// 2 quantity, 3 product, 4 description, 5 attribute; missing fields empty.
struct TComponentFileLine {
    double Cantidad = 0;
    // False when the quantity text is no number (Cantidad then 0).
    bool CantidadRead = true;
    QString Producto;
    QString Descripcion;
    QString Atributo1;
};
TComponentFileLine ParseComponentFileLine(const QString &text, const FormatSettings &settings);
// A description written between double quotes: the outer quotes off and
// every doubled quote inside read as one.
QString UnquoteComponentDescription(const QString &text);

QString RestrictedKitText();
QString LaunchedOrderText();
QString ClosedOrderText();
QString LinkedOrderText(const QString &documento);
QString QuantityReadErrorText();
QString UnknownProductText(const QString &code);
QString DescriptionMismatchText(const QString &code, const QString &nombre, const QString &fichero);
// "Línea: n - " + text.
QString FileLineText(int line, const QString &text);

// What the import reports while it runs: the lines to go, then one step a line.
struct TComponentImportProgress {
    std::function<void(int total)> Begin;
    std::function<void()> Step;
};

// The rows of the order the header stands on, in the grid's data set.
class TOrderComponents final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TOrderComponents)
public:
    // `components` becomes the header's detail; the products and the kit
    // data are read on its connection.
    TOrderComponents(QObject *owner, TdcOrdenesProduccionCabComponentes *components, TdcOrdenesProduccionCab *header,
        const TProductionRights &rights);

    TdcOrdenesProduccionCabComponentes *Components() const { return m_components; }
    TdcOrdenesProduccionCab *Header() const { return m_header; }
    TdcProductos *Products() const { return m_products; }

    // The window's message bar (the row checks' texts and notices).
    std::function<void(const QString &)> ShowMessage;

    // The rows of the header's order, by line: restricted components hidden
    // from a user without the right; none of a restricted kit.
    void LoadRows();
    // The last row's line number, 0 without rows.
    int LastLine() const;
    // The header posted so that its rules run and a new order is numbered,
    // without reloading the rows.
    void RepostHeader();
    // Every row from the first edited to Cantidad x factor, through the row
    // checks (a launched or closed order stops at the first row).
    void ApplyConversionFactor(double factor);

    // The import of a components file after the last row, in one transaction
    // on the rows' connection: true when it committed (no error line). The
    // rows are not reloaded. Rows written here skip the row checks.
    bool Import(
        const QString &fileName, TfwIncidenceCollection &incidences, const TComponentImportProgress &progress = {});

private:
    void bindRows();
    void checkRowChange();
    void productValidate();
    void productChange();
    void message(const QString &text);

    TdcOrdenesProduccionCabComponentes *m_components;
    TdcOrdenesProduccionCab *m_header;
    TProductionRights m_rights;
    TdcProductos *m_products = nullptr;
    TdcProductos *m_kit = nullptr;
    TkvGetDatosConjunto *m_kitData = nullptr;
    TdcProductos *m_importProducts = nullptr;
    TdcOrdenesProduccionCabComponentes *m_writer = nullptr;
    int m_nextLine = 0;
    bool m_reposting = false;
};

} // namespace talvo
