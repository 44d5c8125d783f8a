#pragma once

#include <QDate>

#include "framework/forms/ui/fwMFData.h"

// The cards of stock journals (entries and exits, regularisations) and of
// transfers between warehouses. A new document takes its number from the
// counters when it is started and gives it back when it is cancelled; the
// header's date must lie after the protected stock period and every line
// passes the stock check before it is saved. The stock moves through the
// line tables' triggers, never from here.
namespace talvo {

class TdcContadores;
class TdcDiarioMovProductosCab;
class TdcDiarioMovProductosLin;
class TdcTraspasosProductosCab;
class TdcTraspasosProductosLin;
class TfwDataComponent;
class TfwDBGrid;
class TkvStock;

class TkvStockDocumentCard : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvStockDocumentCard(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TfwDataComponent *HeaderComponent() const { return m_header; }
    TfwDataComponent *LinesComponent() const { return m_lines; }
    TdcContadores *Counters() const { return m_counters; }
    TkvStock *StockCheck() const { return m_stock; }
    TfwDBGrid *LinesGrid() const { return m_grid; }
    // The header's number as the counters wrote it ("A000001").
    QString NumberText() const;
    // A new document in the card (the number is taken at once).
    void NewDocument();

protected:
    void mfOnCreate() override;
    void LoadData() override;
    bool CanClose() override;

    // The card's components; called first in mfOnCreate.
    virtual void CreateComponents(TfwDataComponent *&header, TfwDataComponent *&lines) = 0;
    virtual int CounterCode() const = 0;
    // The header fields the lines share, ";"-separated.
    virtual QString HeaderKeyFields() const = 0;
    // Selects the header of the key; false for a key that names none and
    // asks for a new document.
    virtual bool SelectHeader(const QVariant &key) = 0;
    virtual void NewHeaderDefaults() { }
    virtual void NewLineDefaults() { }
    // The stock check of the line about to be saved; raises on a refusal.
    virtual void CheckLine() = 0;
    // Line amounts before saving.
    virtual void CalculateLine() { }

private:
    void wireHeader();
    void wireLines();
    void takeNumber();
    void giveNumberBack();
    int nextLine() const;

    TfwDataComponent *m_header = nullptr;
    TfwDataComponent *m_lines = nullptr;
    TdcContadores *m_counters = nullptr;
    TkvStock *m_stock = nullptr;
    TfwDBGrid *m_grid = nullptr;
    // The number taken for the header being inserted.
    struct TakenNumber {
        bool taken = false;
        int series = 0;
        QDate date;
        QString text;
    } m_taken;
    bool m_cancellingInsert = false;
};

// Stock entries and exits (journal 0) and regularisations (journal 1). Key
// [journal code, number]; [journal code] alone or no key starts a new one.
class TkvPR310 : public TkvStockDocumentCard {
    Q_OBJECT
public:
    using TkvStockDocumentCard::TkvStockDocumentCard;
    TdcDiarioMovProductosCab *Header() const { return m_cab; }
    TdcDiarioMovProductosLin *Lines() const { return m_lin; }

protected:
    // The journal of a card opened without a key.
    virtual int DefaultJournal() const { return 0; }
    void CreateComponents(TfwDataComponent *&header, TfwDataComponent *&lines) override;
    int CounterCode() const override;
    QString HeaderKeyFields() const override { return QStringLiteral("CodDiario;Numero"); }
    bool SelectHeader(const QVariant &key) override;
    void NewHeaderDefaults() override;
    void CheckLine() override;
    void CalculateLine() override;

private:
    TdcDiarioMovProductosCab *m_cab = nullptr;
    TdcDiarioMovProductosLin *m_lin = nullptr;
    int m_codDiario = 0;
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
    TdcTraspasosProductosCab *Header() const { return m_cab; }
    TdcTraspasosProductosLin *Lines() const { return m_lin; }

protected:
    void CreateComponents(TfwDataComponent *&header, TfwDataComponent *&lines) override;
    int CounterCode() const override;
    QString HeaderKeyFields() const override { return QStringLiteral("Numero"); }
    bool SelectHeader(const QVariant &key) override;
    void NewLineDefaults() override;
    void CheckLine() override;
    void CalculateLine() override;

private:
    TdcTraspasosProductosCab *m_cab = nullptr;
    TdcTraspasosProductosLin *m_lin = nullptr;
};

} // namespace talvo
