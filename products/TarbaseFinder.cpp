/*
 * Builds the search condition for catalogue articles and turns a chosen article into document
 * values or a new product. Select loads the article and its brand and prepares the product set;
 * the other steps work on these shared rows, so it must come first. Proposal gives the values to
 * show, and one of the two create methods writes the confirmed values as a product. A separate
 * object reserves a product number from a counter and returns it when it goes unused.
 */
#include "products/TarbaseFinder.h"

#include <QDate>
#include <QDateTime>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwFindRules.h"
#include "framework/util/fwUtilsTexts.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosTarifas.h"
#include "platform/sql/SqlLiteral.h"
#include "products/ProductCodeCounter.h"
#include "products/dmTarbase.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/ProgramStart.h"
#include "stock/StockQueries.h"

namespace talvo {

QString TarbaseSearchCondition(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    // The pattern is built from the trimmed text and quoted once, then used for both columns, so
    // typed quotes stay inside the SQL literal.
    const QString pattern = sql::quotedString(SimpleSearchPattern(trimmed));
    QString condition = QStringLiteral("(TarbaseLin.Referencia LIKE ") + pattern
        + QStringLiteral(" OR TarbaseLin.Descripcion LIKE ") + pattern;
    // The barcode is compared whole, not by pattern: 8412 finds an EAN of exactly 8412, while a
    // text such as 84A skips this test. The outer parentheses keep the OR terms together when the
    // caller joins the condition to others with AND.
    if (IsDigitsOnly(trimmed))
        condition += QStringLiteral(" OR TarbaseLin.EAN = ") + sql::quotedString(trimmed);
    return condition + u')';
}

bool TarbaseProductoPorReferencia()
{
    return TfwApplicationRegistry(InstallationKey()).ReadInteger(QStringLiteral("TarbaseProductoPorReferencia"), 0)
        != 0;
}

// ---- TTarbaseArticleChoice

TTarbaseArticleChoice::TTarbaseArticleChoice(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_article(TfwDataComponent::Create<TdcTarbaseLin>(this, QStringLiteral("TarbaseLin"), connection, context))
{
}

TdcTarbaseCab *TTarbaseArticleChoice::Brand() const
{
    return m_brand;
}

QString TTarbaseArticleChoice::DocumentQuestion()
{
    return QStringLiteral("Este Producto no existe en la tabla de Productos. ¿Desea añadirlo al documento sin crear "
                          "el producto?");
}

// Must succeed before the other methods are used, because the brand and product components do not
// exist until the first call. Later calls reuse them and just move to the new article and brand.
void TTarbaseArticleChoice::Select(const QString &marca, const QString &referencia)
{
    m_article->SelectByPKOrRaise(QVariantList {marca, referencia});
    if (!m_brand)
        m_brand = m_article->CreateCompanion<TdcTarbaseCab>(this, QStringLiteral("TarbaseCab"));
    if (!m_products)
        m_products = m_article->CreateCompanion<TdcProductos>(this, QStringLiteral("Productos"));
    // A product row can still be in insert or edit state, for example when a create method raised
    // between Append and Post. It is dropped here so that it cannot mix with the next article.
    if (m_products->Active() && m_products->State() != dataset::DataSetState::Browse)
        m_products->Cancel();
    m_brand->SelectByPKOrRaise(m_article->Marca->AsString());
}

QStringList TTarbaseArticleChoice::MatchingProducts()
{
    // Columns, values and operators are three lists matched by position: the usual supplier equals
    // the brand's supplier, and the reference equals the article's. No match returns an empty
    // list, and several products can share the pair, so the caller must handle more than one code.
    QStringList codes;
    if (!m_products->SelectWhere(QVariantList {QStringLiteral("PreveedorHabitual"), QStringLiteral("Referencia")}, 0,
            QStringLiteral("Codigo"), QVariantList {m_brand->Proveedor->AsInteger(), m_article->Referencia->AsString()},
            QVariantList {QStringLiteral("="), QStringLiteral("=")}))
        return codes;
    for (m_products->First(); !m_products->Eof(); m_products->Next())
        codes << m_products->Codigo->AsString();
    return codes;
}

QString TTarbaseArticleChoice::VatTypeForPercent(Currency percent)
{
    if (!m_vatTypes)
        m_vatTypes = m_article->CreateCompanion<TdcTiposIVA>(this, QStringLiteral("TiposIVA"));
    // The types are selected again on each call and compared as Currency, so 21 matches 21.00 but
    // not 21.5. Without a match the result is an empty name, which the callers pass on as it is.
    m_vatTypes->SelectAll();
    dataset::DataSet *ds = m_vatTypes->DataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        if (ds->FieldByName(QStringLiteral("IVA"))->AsCurrency() == percent)
            return ds->FieldByName(QStringLiteral("Nombre"))->AsString();
    }
    return QString();
}

QVariantList TTarbaseArticleChoice::DocumentResult()
{
    // The receiver reads this list by position, so a new value can only go at the end. The amounts
    // travel as Currency inside the variant, which keeps them exact and obliges the reader to take
    // them out as that type.
    const TdcTarbaseLin &a = *m_article;
    return {a.Referencia->AsString(), a.Descripcion->AsString(), QVariant::fromValue(a.PVP->AsCurrency()),
        VatTypeForPercent(a.PorcIVA->AsCurrency()), QVariant::fromValue(a.Tarifa->AsCurrency()),
        QVariant::fromValue(a.Dto1->AsCurrency()), QVariant::fromValue(a.Dto2->AsCurrency()),
        // The article's brand after the seven: the line's free key takes it,
        // and the opener has no other way to the article the window stood on.
        a.Marca->AsString()};
}

// The two modes differ in code and accounting group. By reference, the article's reference becomes
// the code and an empty brand group stays empty. Otherwise the code is left for the caller to
// fill, and an empty brand group falls back to the company's default.
TTarbaseProductValues TTarbaseArticleChoice::Proposal(bool byReference)
{
    TTarbaseProductValues v;
    v.descripcion = m_article->Descripcion->AsString();
    v.categoria = m_brand->Categoria->AsString();
    v.grupoContable = m_brand->GrupoContable->AsString();
    if (!byReference && v.grupoContable.isEmpty())
        v.grupoContable = CompanySettings(*m_article)->GrupoContableProd;
    if (byReference)
        v.codigo = m_article->Referencia->AsString();
    v.tipoIVA = VatTypeForPercent(m_article->PorcIVA->AsCurrency());
    return v;
}

QString TTarbaseArticleChoice::CreateProduct(const TTarbaseProductValues &values)
{
    const TdcTarbaseLin &a = *m_article;
    TdcTarbaseCab &b = *m_brand;
    // The comparison ignores case, so retyping "fruta" as "FRUTA" does not write to the brand.
    // When either value really differs, both are saved and become the proposal for the brand's
    // next article.
    if (values.categoria.compare(b.Categoria->AsString(), Qt::CaseInsensitive) != 0
        || values.grupoContable.compare(b.GrupoContable->AsString(), Qt::CaseInsensitive) != 0) {
        b.Edit();
        b.Categoria->setAsString(values.categoria);
        b.GrupoContable->setAsString(values.grupoContable);
        b.Post();
    }
    // The barcode is looked up before the product row is appended, so a duplicate stops the method
    // without leaving a half-filled row behind. An article without a barcode skips the lookup,
    // since many products may have none.
    const QString ean = a.EAN->AsString().trimmed();
    if (!ean.isEmpty()) {
        if (!m_barcodes)
            m_barcodes = new TkvBuscarPorEAN(this, m_connection, m_article->Company());
        if (m_barcodes->Execute(ean))
            RaiseStop(QStringLiteral("Código EAN Duplicado: ") + ean + QStringLiteral(". El Producto: ")
                + m_barcodes->Producto + QStringLiteral(" tiene el mismo Código de Barras."));
    }
    const QDateTime now = QDateTime::currentDateTime();
    // MatchingProducts may already have opened this set, in which case a row is added to it;
    // otherwise it is opened straight into insert state.
    TdcProductos &p = *m_products;
    if (!p.Active())
        p.OpenAndAppend();
    else
        p.Append();
    p.Codigo->setAsString(values.codigo);
    p.Nombre->setAsString(values.descripcion);
    p.Referencia->setAsString(a.Referencia->AsString());
    p.PreveedorHabitual->setAsInteger(b.Proveedor->AsInteger());
    p.GrupoContable->setAsString(values.grupoContable);
    p.Categoria->setAsString(values.categoria);
    p.TipoIVA->setAsString(values.tipoIVA);
    p.CodBarras->setAsString(a.EAN->AsString());
    p.Comentario->setAsString(a.Notas->AsString());
    // A zero tariff means the article has no purchase price, so the cost and both discounts keep
    // whatever the new row starts with.
    if (a.Tarifa->AsCurrency() != Currency()) {
        p.TCCosteEstandard->setAsCurrency(a.Tarifa->AsCurrency());
        p.TCDto1->setAsCurrency(a.Dto1->AsCurrency());
        p.TCDto2->setAsCurrency(a.Dto2->AsCurrency());
    }
    p.TCActualizada->setAsDateTime(now);
    p.TVMargen->setAsCurrency(Currency::fromDouble(b.Margen->AsFloat()));
    p.TVTarifaVenta->setAsCurrency(a.PVP->AsCurrency());
    p.TVActualizada->setAsDateTime(now);
    p.CantPorEnvase->setAsFloat(a.UnidadesEnvase->AsFloat());
    p.CantPedidoMin->setAsCurrency(Currency::fromDouble(a.CantMinima->AsFloat()));
    p.CodFabricante->setAsString(a.CodFabricante->AsString());
    p.Post();
    return values.codigo;
}

// Differs from CreateProduct in how the sales price arises: it is calculated from cost, discounts
// and margin, not taken from the article's PVP. It also leaves the brand row as it is and adds a
// tariff row for the new product.
QString TTarbaseArticleChoice::CreateProductByReference(const TTarbaseProductValues &values)
{
    const TdcTarbaseLin &a = *m_article;
    const TdcTarbaseCab &b = *m_brand;
    const QDateTime now = QDateTime::currentDateTime();
    TdcProductos &p = *m_products;
    if (!p.Active())
        p.OpenAndAppend();
    else
        p.Append();
    p.Codigo->setAsString(values.codigo);
    p.Nombre->setAsString(values.descripcion);
    p.PreveedorHabitual->setAsInteger(b.Proveedor->AsInteger());
    p.GrupoContable->setAsString(values.grupoContable);
    p.Categoria->setAsString(values.categoria);
    p.TipoIVA->setAsString(values.tipoIVA);
    p.TCCosteEstandard->setAsCurrency(a.Tarifa->AsCurrency());
    p.TCDto1->setAsCurrency(a.Dto1->AsCurrency());
    p.TCDto2->setAsCurrency(a.Dto2->AsCurrency());
    p.TCActualizada->setAsDateTime(now);
    p.TVMargen->setAsCurrency(Currency::fromDouble(b.Margen->AsFloat()));
    p.TVBaseCalculo->setAsInteger(1);
    p.TVActualizada->setAsDateTime(now);
    // The cost, discounts, margin and calculation base must already be in the row when this runs,
    // and Post must follow so that the result is stored with the product.
    p.RecalculateSalesTariff(false, false);
    p.Post();
    if (!m_tariffs)
        m_tariffs = m_article->CreateCompanion<TdcProductosTarifas>(this, QStringLiteral("ProductosTarifas"));
    // The tariff row carries the product's code, so it is added after the product has been posted.
    m_tariffs->OpenAndAppend();
    m_tariffs->Producto->setAsString(values.codigo);
    m_tariffs->Tarifa->setAsString(QStringLiteral("2"));
    m_tariffs->BaseCalculo->setAsInteger(1);
    m_tariffs->Redondeo->setAsInteger(3);
    m_tariffs->PrecioVenta->setAsCurrency(p.TCCosteEstandard->AsCurrency());
    m_tariffs->Post();
    return values.codigo;
}

// ---- TTarbaseProductNumber

TTarbaseProductNumber::TTarbaseProductNumber(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_counters(TfwDataComponent::Create<TdcContadores>(this, QStringLiteral("Contadores"), connection, context))
{
}

QString TTarbaseProductNumber::Propose()
{
    // The number is remembered so that Accept or GiveBack can return it. A second call overwrites
    // it, so settle one proposal before asking for another.
    m_number = NextAutomaticProductCode(*m_counters, m_counters->Company());
    return m_number;
}

void TTarbaseProductNumber::Accept(const QString &chosen)
{
    // With 125 proposed, " 125 " keeps the number in use, while "A7" or an empty text returns it
    // to the counter. Without a proposal there is nothing to return.
    if (!m_number.isEmpty() && chosen.trimmed().compare(m_number, Qt::CaseInsensitive) != 0)
        GiveBack();
    m_number.clear();
}

void TTarbaseProductNumber::GiveBack()
{
    if (m_number.isEmpty())
        return;
    // The undo gets the number itself besides the counter and the date. Clearing it afterwards
    // makes a second call do nothing, so closing the window after Accept is harmless.
    m_counters->UndoLastNumber(ccProductos, 0, QDate::currentDate(), m_number, m_counters->Company());
    m_number.clear();
}

} // namespace talvo
