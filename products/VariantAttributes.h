#pragma once

#include <QObject>
#include <QString>

// The attribute values of a product's variant dimensions: the name a
// dimension needs before it takes values, the protection of values that
// prices, barcodes or stock already use, and a template's values added to
// a product.
namespace talvo {

class TfwConnection;
class TdcProductos;
class TdcProductosVariantesPlantillas;
class TkvGetStockVariantes;
class TfwQuery;

QString DimensionWithoutNameText(int dimension);
QString AttributeWithPropertiesText();
QString AttributeWithStockText();
QString ReplaceTemplateQuestion();

// The checks of the product attribute lists; on the connection given (the
// session's for the stock).
class TVariantAttributeRules : public QObject {
    Q_OBJECT
public:
    TVariantAttributeRules(QObject *owner, TfwConnection *connection);
    ~TVariantAttributeRules() override;

    // Stops while dimension 1..3 of the product has no name.
    static void CheckDimensionNamed(const TdcProductos &product, int dimension);
    // Stops when a variant key of the product holds the value (any case, as
    // part of the key) or the value's stock in that dimension is not zero.
    void CheckAttributeNotInUse(int company, const QString &product, int dimension, const QString &value);

private:
    TfwConnection *m_connection;
    TfwQuery *m_keys;
    TkvGetStockVariantes *m_stock = nullptr;
};

// Gives the product the dimension names of its template (posting it) and
// adds the template's values it lacks: dimension 2 only after dimension 1
// has values of the template, dimension 3 likewise. Values the product has
// stay. The number of values added.
int ApplyVariantTemplate(TdcProductos &product);

// Opens the first template of the table; an empty table first gets the
// standard templates.
void OpenFirstVariantTemplate(TdcProductosVariantesPlantillas &templates);

} // namespace talvo
