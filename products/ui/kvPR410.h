#pragma once

#include "framework/forms/queries/fwFindForm.h"
#include "reports/ui/fwModulOptions.h"

// "Buscar en Tarbase": the finder over every brand's articles, which finds
// the company's products made from the chosen article, hands the article to
// a document line or creates a product from it ("Crear Producto").
namespace talvo {

class TdcTarbaseLin;
class TTarbaseArticleChoice;
struct TTarbaseProductValues;

class TkvPR410 : public TfwModuleFind {
    Q_OBJECT
public:
    explicit TkvPR410(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void DefineStandardView() override;
    void BuildQuery() override;
    void AcceptRow() override;
    // The product code chosen or created; empty when cards were opened, the
    // article went to the document, or nothing was made.
    QString ChooseRow();
    void CreateProductAction();

    TTarbaseArticleChoice *Choice() const { return m_choice; }

protected:
    void mfOnCreate() override;

private:
    QString createProduct(bool byReference);
    void openCard(const QString &code);

    TdcTarbaseLin *m_lines = nullptr;
    TTarbaseArticleChoice *m_choice = nullptr;
};

// "Crear Producto": the new product's code, name, category, accounting group
// and VAT type; it proposes the next product number and gives it back when
// it is not used.
class TkvPR410P : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvPR410P(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TTarbaseProductValues Values() const;
    void SetValues(const TTarbaseProductValues &values);
    QString ProposedNumber() const;
    void Execute() override;
    bool CanClose() override;

protected:
    void mfOnCreate() override;

private:
    class TNumber;
    TNumber *m_number = nullptr;
};

} // namespace talvo
