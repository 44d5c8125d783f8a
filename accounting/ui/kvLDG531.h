#pragma once

#include <QDate>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

#include "framework/forms/ui/fwMFData.h"

class QKeyEvent;
class QPainter;
class QRect;

// "Extracto": the journal lines of one sub-account with their running
// balance, loaded newest first in chunks, where lines are ticked and
// reconciled. A read-only card: its stored design places the header
// record's fields (LDGTemporal) and the grid of the lines view
// (DSExtractoLin). TkvLDG531D is the customer and supplier variant.
namespace talvo {

class TColumn;
class TdcLDGAsientosLin;
class TfwCustomDBGrid;
class TfwDBGrid;
class TfwGridPanel;
class TdcLDGCuentas;
class TdcLDGTemporal;
class TFrmETalvoImagenes;
class TfwConnection;
class TkvLDG531P2;
class TkvLDG531Punteo;
class TfwMemoryDataSet;
class TLDGExtracto;
struct TLDGPunteoTotales;

class TkvLDG531 : public TfwMFDataRO {
    Q_OBJECT
public:
    using TfwMFDataRO::TfwMFDataRO;
    ~TkvLDG531() override;

    void AfterConstruction() override;
    // The design's grid of the lines view; none when the user's design
    // leaves it out (the statement then shows its header alone, and what
    // works on grid rows is disabled).
    TfwGridPanel *GridPanel() const;
    TfwDBGrid *Grid() const;

    TLDGExtracto *Statement() const { return m_statement; }
    // DSExtractoLin: the lines in their view order (oldest loaded first).
    TfwMemoryDataSet *LinesView() const { return m_view; }
    TdcLDGTemporal *Header() const { return m_header; }
    // The account typed into the header: expanded when it begins with a
    // digit; the statement loads on a sub-account.
    void SetAccount(const QString &text);
    // Text typed into the account field: blank empties it, a code that
    // expands to a sub-account is stored, anything else opens the
    // sub-account search on it (a cancelled search changes nothing).
    void TypedAccount(const QString &text);
    // The account field's button: the sub-account search on its text.
    void SearchAccount();
    QString Account() const;
    // The message bar's text; empty when hidden.
    QString MessageText() const { return m_message; }

    void LoadMoreLines();
    void ShowEntry();
    void ShowBills();
    void ShowAccountCard();
    void ShowMonthlyBalances();
    // "Imprimir" or "Exportar a Excel": the period dialog on the lines view,
    // modal; `beforeShow` sees the dialog before it shows.
    void PrintStatement(bool spreadsheet, const std::function<void(TkvLDG531P2 &)> &beforeShow = {});
    // "Documentos Vivos" on the loaded lines, modal.
    void ShowOpenItems();
    // The first row dated on or after `date` (the view's end when none).
    void GoToDate(const QDate &date);
    // "Ir a Fecha": the date asked, preset with the current row's.
    void GoToDateAsked();
    // "Buscar": the find dialog on the grid.
    void FindInGrid();

    // Ticking.
    bool TickingMode() const { return m_ticking; }
    void SetTickingMode(bool on);
    void ToggleTick();
    void SetTickFilter(int mode);
    void SetLinesOrder(int mode);
    const TLDGPunteoTotales &TickTotals() const;
    // "Conciliar" [F10] on the rows chosen in the grid.
    void ReconcileSelected();
    // "Conciliar" on the rows at these view record numbers.
    void ReconcileRows(const std::vector<int> &rows);
    void ReconcileByDocument();
    // Ticks (or unticks) every line up to a date the user gives, then reloads.
    void BulkTick(bool tick);
    // The floating "Puntear Extracto" window while ticking.
    TkvLDG531Punteo *TickingWindow() const;
    // Makes sure the grid shows a centred Punteo column (adding it at the
    // end only when asked).
    void PrepareTickColumn(bool add);

    void NavigateRecord(int direction) override;
    void GridDblClick();
    bool CanClose() override;
    void ReloadData() override;
    // New, save, delete and cancel do nothing: the header is never stored.
    void ExecuteCommand(int code) override;
    void Find() override;
    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void SaveUserData() override;
    void ModuleShown() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The customer and supplier restriction.
    virtual bool Restricted() const { return false; }
    void CheckRestricted() const;

private:
    void accountChanged();
    void showHeader();
    void openView();
    void enableActions();
    void refreshTickingWindow();
    void wireGrid();
    void chooseAccount(const QString &text);
    void focusAccountEdit();
    void focusOpening();
    // The account of the opening key; `line` gets the rest of a line's key.
    QString openingAccount(QVariantList *line) const;
    void drawCell(TfwCustomDBGrid &grid, QPainter &painter, const QRect &rect, TColumn *column);
    bool gridKey(QKeyEvent *key);

    TfwConnection *m_connection = nullptr;
    TdcLDGCuentas *m_accounts = nullptr;
    TdcLDGAsientosLin *m_lines = nullptr;
    TdcLDGTemporal *m_header = nullptr;
    TLDGExtracto *m_statement = nullptr;
    TfwMemoryDataSet *m_view = nullptr;
    TLDGPunteoTotales *m_totals = nullptr;
    QPointer<TkvLDG531Punteo> m_punteo;
    TFrmETalvoImagenes *m_images = nullptr;
    QAction *m_loadMore = nullptr;
    QList<QAction *> m_statementActions;
    QString m_message;
    bool m_opening = false;
    bool m_openedWithAccount = false;
    bool m_ticking = false;
    bool m_closingTicking = false;
    bool m_preparingColumn = false;
};

class TkvLDG531D : public TkvLDG531 {
    Q_OBJECT
public:
    using TkvLDG531::TkvLDG531;

protected:
    bool Restricted() const override { return true; }
};

void RegisterStatementWindows();

} // namespace talvo
