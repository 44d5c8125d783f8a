#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/core/Currency.h"

// What the catalogue finder does with a chosen article: the company's
// products made from it, the article handed to a document, or a product
// created from it with its brand's defaults.
namespace talvo {

class TfwConnection;
struct TfwContext;
class TdcContadores;
class TdcProductos;
class TdcProductosTarifas;
class TdcTarbaseCab;
class TdcTarbaseLin;
class TdcTiposIVA;
class TkvBuscarPorEAN;

// The finder's simple search: reference or description like the text (its
// blanks and end matching anything), or the barcode equal to a text of
// digits. Empty for a blank text.
QString TarbaseSearchCondition(const QString &text);

// Whether the installation creates products under the article's reference
// (setting "TarbaseProductoPorReferencia", off by default).
bool TarbaseProductoPorReferencia();

// The values of the "Crear Producto" dialog.
struct TTarbaseProductValues {
    QString codigo = {};
    QString descripcion = {};
    QString categoria = {};
    QString grupoContable = {};
    QString tipoIVA = {};
};

class TTarbaseArticleChoice : public QObject {
    Q_OBJECT
public:
    // Products, tariffs and VAT types are the context's company's.
    TTarbaseArticleChoice(QObject *owner, TfwConnection *connection, const TfwContext &context);

    // Selects the article and its brand (a missing one raises the key error).
    void Select(const QString &marca, const QString &referencia);
    TdcTarbaseLin *Article() const { return m_article; }
    TdcTarbaseCab *Brand() const;

    // The company's products of the brand's supplier and the article's
    // reference.
    QStringList MatchingProducts();
    // The seven values a document line takes from the article, then its
    // brand.
    QVariantList DocumentResult();
    // The first VAT type of the company with exactly that percent.
    QString VatTypeForPercent(Currency percent);

    // The dialog's preset values (the code is the caller's).
    TTarbaseProductValues Proposal(bool byReference);
    // Creates the product from the article and the dialog's values; the
    // brand keeps a category or accounting group the user changed. A barcode
    // another product has stops with EStop.
    QString CreateProduct(const TTarbaseProductValues &values);
    // The variant under the reference: the tariff "2" computed from the cost.
    QString CreateProductByReference(const TTarbaseProductValues &values);

    static QString DocumentQuestion();

private:
    TfwConnection *m_connection = nullptr;
    TdcTarbaseLin *m_article = nullptr;
    TdcTarbaseCab *m_brand = nullptr;
    TdcProductos *m_products = nullptr;
    TdcProductosTarifas *m_tariffs = nullptr;
    TdcTiposIVA *m_vatTypes = nullptr;
    TkvBuscarPorEAN *m_barcodes = nullptr;
};

// The product number the dialog proposes (counter 2 of the context's
// company): given back when the dialog is cancelled or another code is chosen.
class TTarbaseProductNumber : public QObject {
    Q_OBJECT
public:
    TTarbaseProductNumber(QObject *owner, TfwConnection *connection, const TfwContext &context);

    QString Propose();
    QString Proposed() const { return m_number; }
    // OK with `chosen`: a different code gives the proposal back at once.
    void Accept(const QString &chosen);
    // Closed without OK.
    void GiveBack();

private:
    TdcContadores *m_counters = nullptr;
    QString m_number;
};

} // namespace talvo
