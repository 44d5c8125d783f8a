#pragma once

#include <QStringList>
#include <functional>
#include <optional>

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "reports/ui/fwModulOptions.h"

// "Tarbase": the brands of the base-tariff catalogue and the import of a
// brand's price list, through its converter library or pasted from a
// spreadsheet ("Importar", its column layout, its VAT type and the preview).
namespace talvo {

class TfwConnection;
class TdcTarbaseCab;
class TdcTarbaseTemp;
struct TTarbaseProgress;

// The progress window of the main window's status bar for an import.
TTarbaseProgress StatusBarProgress();

class TkvPR401 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPR401(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcTarbaseCab *Brands() const { return m_brands; }
    void Import();
    void GridDblClick() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcTarbaseCab *m_brands = nullptr;
};

// "Importar de <brand>": the paste of a spreadsheet into the brand's catalogue.
class TkvPR402 : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvPR402(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void SetBrand(TdcTarbaseCab *brand);
    void Execute() override;

    bool EditColumnLayout();
    bool AskVatType();
    // Stages the clipboard's text; the rows staged.
    int PasteFromClipboard();
    bool ShowPreview();
    TdcTarbaseTemp *Staging() const { return m_staging; }

    static QString InstructionsText();

protected:
    void mfOnCreate() override;

private:
    TdcTarbaseCab *m_brand = nullptr;
    TdcTarbaseTemp *m_staging = nullptr;
};

// "Posición Columnas Hoja Excel": the spreadsheet's column layout.
class TkvPR402D : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvPR402D(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void SetLayoutText(const QString &text);
    QString LayoutText() const { return m_layoutText; }
    void Execute() override;
    // The button of the description and notes nodes.
    void PickColumns(const QString &section);

    // Chooses columns given the node's current ones; none when cancelled.
    // The dual-list dialog by default; tests answer for it.
    std::function<std::optional<QStringList>(const QStringList &current)> ColumnPicker;

protected:
    void mfOnCreate() override;

private:
    QString m_layoutText;
};

// "Tipo IVA Tarifa": the brand's VAT type when the layout has no VAT column.
class TkvPR402IVA : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvPR402IVA(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    QString VatType() const;
    void SetVatType(const QString &value);
    void Execute() override;

protected:
    void mfOnCreate() override;
};

// "Datos Pegados del Portapapeles": the staged rows, read-only, before import.
class TkvPR402R : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPR402R(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void SetRows(TdcTarbaseTemp *staging);
    void Accept();
    bool CanClose() override;

protected:
    void mfOnCreate() override;

private:
    TdcTarbaseTemp *m_staging = nullptr;
};

} // namespace talvo
