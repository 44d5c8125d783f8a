/*
 * Guards changes to a product's variant values and fills a product from a variant template. The
 * rule checks return quietly when the change may go on and otherwise raise one of the Spanish
 * texts built at the top. CheckAttributeNotInUse looks first at the stored price keys and only
 * then at stock, so a value found in a key never costs a stock query. ApplyVariantTemplate copies
 * the dimension names, posts the product, then works through the dimensions in order, as a later
 * one counts only when the earlier ones are filled.
 */
#include "products/VariantAttributes.h"

#include <QSet>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmVariantes.h"
#include "platform/dataset/core/DataSet.h"
#include "stock/StockQueries.h"

namespace talvo {

QString DimensionWithoutNameText(int dimension)
{
    return QStringLiteral("Primero debe Indicar un nombre en la definición de la variante ")
        + QString::number(dimension);
}

QString AttributeWithPropertiesText()
{
    return QStringLiteral("No es posible Modificar/Borrar este atributo porque tiene propiedades especiales tipo "
                          "Precio, EAN, ... Primero debera borrar todas sus propiedades para poder realizar esta "
                          "acción.");
}

QString AttributeWithStockText()
{
    return QStringLiteral("No es posible Modificar/Borrar este atributo porque el stock no es zero");
}

QString ReplaceTemplateQuestion()
{
    return QStringLiteral("¿Confirma que desea sustituir la Plantilla?");
}

TVariantAttributeRules::TVariantAttributeRules(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(connection)
    , m_keys(new TfwQuery(this))
{
    // The query is set up once and reused: each check closes it, sets both parameters and opens it
    // again.
    m_keys->SetDBConnection(connection);
    m_keys->setReadOnly(true);
    m_keys->SetSQLText(
        QStringLiteral("SELECT ClaveVariante FROM ProductosVariantesPrecios WHERE Empresa = :PARAM_EMPRESA"
                       " AND CodProducto = :PARAM_PRODUCTO"));
}

TVariantAttributeRules::~TVariantAttributeRules() = default;

void TVariantAttributeRules::CheckDimensionNamed(const TdcProductos &product, int dimension)
{
    const TfwStringField *names[3] = {product.Atributo1, product.Atributo2, product.Atributo3};
    // The range test must come first, since it keeps names[dimension - 1] inside the array; 0 or 4
    // ends in the same message as a blank name.
    if (dimension < 1 || dimension > 3 || names[dimension - 1]->AsString().trimmed().isEmpty())
        RaiseStop(DimensionWithoutNameText(dimension));
}

void TVariantAttributeRules::CheckAttributeNotInUse(
    int company, const QString &product, int dimension, const QString &value)
{
    // An empty text is contained in every string, so without this return a product with any price
    // key would be reported as in use.
    if (value.isEmpty())
        return;
    m_keys->Close();
    m_keys->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(company);
    m_keys->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(product);
    m_keys->Open();
    bool used = false;
    for (m_keys->First(); !m_keys->Eof() && !used; m_keys->Next())
        used = m_keys->Fields().at(0)->AsString().contains(value, Qt::CaseInsensitive);
    // Closed before the raise, so the query is not left open when the check stops the caller.
    m_keys->Close();
    if (used)
        RaiseStop(AttributeWithPropertiesText());

    // Created at the first check that gets this far and kept for later ones, with this object as
    // owner.
    if (!m_stock)
        m_stock = new TkvGetStockVariantes(this, m_connection);
    dataset::DataSet *stock = m_stock->Open(company, product);
    if (!stock)
        return;
    dataset::Field *attribute = stock->FieldByName(QStringLiteral("Atributo") + QString::number(dimension));
    dataset::Field *units = stock->FieldByName(QStringLiteral("Stock"));
    bool withStock = false;
    // Here the whole value must match, ignoring case, and any amount other than zero counts, so
    // negative stock blocks the change too.
    for (stock->First(); !stock->Eof() && !withStock; stock->Next())
        withStock = attribute->AsString().compare(value, Qt::CaseInsensitive) == 0 && units->AsCurrency() != Currency();
    stock->Close();
    if (withStock)
        RaiseStop(AttributeWithStockText());
}

int ApplyVariantTemplate(TdcProductos &product)
{
    // Owner of the three companions below; as a local object it deletes its children on return and
    // on an exception alike.
    QObject owner;
    auto *templates = product.CreateCompanion<TdcProductosVariantesPlantillas>(
        &owner, QStringLiteral("ProductosVariantesPlantillas"));
    templates->SelectByPKOrRaise(product.PlantillaVariantes->Value());
    // A product already being edited or inserted keeps its pending changes, and the Post below
    // saves them together with the names.
    if (!dataset::DataSet::isEditState(product.DataSet()->State()))
        product.Edit();
    product.Atributo1->setValue(templates->Variante1Definicion->Value());
    product.Atributo2->setValue(templates->Variante2Definicion->Value());
    product.Atributo3->setValue(templates->Variante3Definicion->Value());
    product.Post();

    const QString code = product.Codigo->AsString();
    auto *values = product.CreateCompanion<TdcProductosVariantes>(&owner, QStringLiteral("Valores"));
    auto *templateValues
        = product.CreateCompanion<TdcProductosVariantesPlantillasAtributos>(&owner, QStringLiteral("ValoresPlantilla"));
    const TfwStringField *names[3] = {product.Atributo1, product.Atributo2, product.Atributo3};
    int added = 0;
    for (int n = 1; n <= 3; ++n) {
        // Dimensions are filled without gaps: with names "Color", "" and "Talla" only the first
        // gets values.
        if (names[n - 1]->AsString().isEmpty())
            break;
        values->SelectWhere(QVariantList {QStringLiteral("CodProducto"), QStringLiteral("NumVariante")}, 0,
            QStringLiteral("Atributo"), QVariantList {code, n},
            QVariantList {QStringLiteral("="), QStringLiteral("=")});
        // Lower-case copies of the product's values. With "rojo" present and a template of "Rojo"
        // and "Azul", only "Azul" is added and the result is 1.
        QSet<QString> present;
        for (values->First(); !values->Eof(); values->Next())
            present.insert(values->Atributo->AsString().toLower());
        templateValues->SelectWhere(-1, QVariantList {QStringLiteral("CodPlantilla"), QStringLiteral("NumVariante")}, 0,
            QStringLiteral("Atributo"), QVariantList {templates->Codigo->Value(), n},
            QVariantList {QStringLiteral("="), QStringLiteral("=")});
        int ofTemplate = 0;
        for (templateValues->First(); !templateValues->Eof(); templateValues->Next()) {
            // Counted before the duplicate test, so a dimension whose template values are all
            // present already still lets the next one proceed.
            ++ofTemplate;
            const QString value = templateValues->Atributo->AsString();
            if (present.contains(value.toLower()))
                continue;
            values->Append();
            values->CodProducto->setAsString(code);
            values->NumVariante->setAsInteger(n);
            values->Atributo->setAsString(value);
            try {
                values->Post();
                present.insert(value.toLower());
                ++added;
            } catch (const std::exception &) {
                // A value another user added meanwhile: the product has it.
                values->Cancel();
            }
        }
        // The next dimension follows only a dimension the template gave values.
        if (ofTemplate == 0)
            break;
    }
    return added;
}

void OpenFirstVariantTemplate(TdcProductosVariantesPlantillas &templates)
{
    const QString first = QStringLiteral("SELECT TOP 1 * FROM ProductosVariantesPlantillas");
    templates.OpenSQL(first);
    if (!templates.IsEmpty())
        return;
    CreateDefaultVariantTemplates(templates.Connection());
    // The first result was read while the table was empty, so the query runs again to pick up the
    // new templates.
    templates.OpenSQL(first);
}

} // namespace talvo
