#pragma once

#include "framework/forms/ui/fwMFData.h"

// The cards of stock journals (entries and exits, regularisations) and of
// transfers between warehouses: the header's fields above, the lines' grid
// below. What they keep (numbers, the protected period, the stock check of
// every line, a header stored only with its lines) is the documents' own
// (stock/StockDocumentRules.h); the cards ask the user what the rules put to
// them.
namespace talvo {

class TdcContadores;
class TdcDiarioMovProductosCab;
class TdcDiarioMovProductosLin;
class TdcTraspasosProductosCab;
class TdcTraspasosProductosLin;
class TfwDataComponent;
class TfwDBGrid;
class TkvStock;
class TStockDocument;
class TStockJournalDocument;
class TStockTransferDocument;
struct TfwContext;

class TkvStockDocumentCard : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvStockDocumentCard(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void AfterConstruction() override;

    TStockDocument *Document() const { return m_document; }
    TfwDataComponent *HeaderComponent() const;
    TfwDataComponent *LinesComponent() const;
    TdcContadores *Counters() const;
    TkvStock *StockCheck() const;
    TfwDBGrid *LinesGrid() const { return m_grid; }
    // The header's number as the counters wrote it ("A000001").
    QString NumberText() const;
    // A new document in the card (the number is taken at once).
    void NewDocument();

protected:
    void mfOnCreate() override;
    void LoadData() override;
    bool CanClose() override;
    void SetDefaultBounds() override;
    // Without a stored design the card shows these header fields.
    bool BringsOwnLayout() const override;
    QString OwnLayoutText() const override;

    virtual TStockDocument *CreateDocument(const TfwContext &context) = 0;
    // Opens the stored document of the key; false for a key that names none
    // and asks for a new document.
    virtual bool OpenKey(const QVariant &key) = 0;
    virtual QStringList HeaderLayoutFields() const = 0;

private:
    TStockDocument *m_document = nullptr;
    TfwDBGrid *m_grid = nullptr;
};

// Stock entries and exits (journal 0) and regularisations (journal 1). Key
// [journal code, number]; [journal code] alone or no key starts a new one.
class TkvPR310 : public TkvStockDocumentCard {
    Q_OBJECT
public:
    using TkvStockDocumentCard::TkvStockDocumentCard;
    TdcDiarioMovProductosCab *Header() const;
    TdcDiarioMovProductosLin *Lines() const;

protected:
    // The journal of a card opened without a key.
    virtual int DefaultJournal() const { return 0; }
    TStockDocument *CreateDocument(const TfwContext &context) override;
    bool OpenKey(const QVariant &key) override;
    QStringList HeaderLayoutFields() const override;

private:
    TStockJournalDocument *m_journal = nullptr;
};

// Regularisations: the journal card on journal 1 when opened without a key.
class TkvPR320 : public TkvPR310 {
    Q_OBJECT
public:
    using TkvPR310::TkvPR310;

protected:
    int DefaultJournal() const override { return 1; }
};

// Transfers between warehouses. Key: the transfer number; none starts a new
// one.
class TkvPR335 : public TkvStockDocumentCard {
    Q_OBJECT
public:
    using TkvStockDocumentCard::TkvStockDocumentCard;
    TdcTraspasosProductosCab *Header() const;
    TdcTraspasosProductosLin *Lines() const;

protected:
    TStockDocument *CreateDocument(const TfwContext &context) override;
    bool OpenKey(const QVariant &key) override;
    QStringList HeaderLayoutFields() const override;

private:
    TStockTransferDocument *m_transfer = nullptr;
};

} // namespace talvo
