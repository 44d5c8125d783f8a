#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

#include "framework/data/fwRuleNotes.h"
#include "framework/forms/data/fwMemData.h"

// The kit editing controller behind the kit card: the kit's product row,
// its component lines and their cost totals, the line numbering and moves,
// the kit code that navigates, the component checks and the card's
// commands. The card talks to it through IKitCardWindow.
namespace talvo {

class TfwConnection;
struct TfwContext;
class TdcProductos;
class TdcProductosConjuntos;
class TfwSQLNavigator;

namespace dataset {
class DataSet;
class Field;
} // namespace dataset

// What the controller needs of its card.
class IKitCardWindow {
public:
    virtual ~IKitCardWindow() = default;
    // An empty text hides the bar.
    virtual void ShowKitMessage(const QString &text) = 0;
    virtual void SaveKitChanges() = 0;
    virtual void RefreshKitData() = 0;
    virtual void FocusKitCode() = 0;
};

// The one row of cost totals the card shows.
class TdcKitTotals : public TfwMemoryDataComponent {
    Q_OBJECT
public:
    // Costs show `costFormat`. Build the fields after making it.
    TdcKitTotals(QObject *owner, const QString &name, const QString &costFormat)
        : TfwMemoryDataComponent(owner, name)
        , m_costFormat(costFormat)
    {
    }
    dataset::Field *SumaEscandalloCoste = nullptr;
    dataset::Field *DiferenciaCoste = nullptr;
    dataset::Field *PrecioConIVA = nullptr;
    dataset::Field *TotalAUltimoCoste = nullptr;
    dataset::Field *DiferenciaAUltimoCoste = nullptr;

protected:
    void CreateFields() override;

private:
    QString m_costFormat;
};

// A total beside the kit's own value: within 0.0001 the difference is 0 and
// the total shows the kit's value; else the difference rounded to 4 decimals.
struct TKitCostComparison {
    double total = 0;
    double difference = 0;
};
TKitCostComparison CompareKitCost(double kitValue, double componentsTotal);

QString DeleteLineQuestion();

// Selects the kit's lines in line order as the user may see them: none of a
// restricted kit, and restricted lines filtered out, for a user without the
// restricted-area right. False when the kit itself was withheld.
bool SelectVisibleKitLines(TdcProductosConjuntos &lines, const TdcProductos &kit);
QString UnknownKitCodeText(const QString &code);

struct TKitMenuItem {
    QString caption = {};
    std::function<void()> run = {};
    bool isDefault = false;
};

class TpcEdicionConjuntos : public QObject {
    Q_OBJECT
public:
    // The kit and its lines are the context's company's.
    TpcEdicionConjuntos(QObject *owner, const TfwContext &context);
    ~TpcEdicionConjuntos() override;

    void SetOwnerWindow(IKitCardWindow *window) { m_window = window; }
    // The window's: the warning about a typed kit code that does not exist.
    TfwAsk Ask;
    TfwConnection *Connection() const { return m_connection; }
    TdcProductos *Kit() const { return m_kit; }
    TdcProductosConjuntos *Lines() const { return m_lines; }
    TdcKitTotals *Variables() const { return m_totals; }
    // "Ficha", "Imagen", "Usado en" of the kit code; "Ficha", "Componentes",
    // "Usado en" of a line's component.
    const std::vector<TKitMenuItem> &KitCodeMenu() const { return m_kitMenu; }
    const std::vector<TKitMenuItem> &ComponentMenu() const { return m_componentMenu; }

    void GoToKit(const QVariant &key);
    // 0 first, 1 prior, 2 next, 3 last kit; false when there is none to go
    // to (the window beeps).
    bool NavigateKit(int direction);
    void InsertLine();
    void MoveLine(bool up);
    void UpdateKitCost();
    void DuplicateKit();
    // Empty for the kit (no question), the line question for the lines.
    QString GetDeleteConfirmation(const dataset::DataSet *dataSet) const;

    void LoadKitLines();
    void UpdateCostSums();
    void UpdateKitPriceWithVAT();
    // The typed kit code navigates.
    void KitCodeChanged();

    bool CostUpdateRunning() const { return m_costUpdating; }
    // The button of the sales tariff: the kit's special tariffs.
    void OpenSpecialTariffs();

private:
    void bindKit();
    void bindLines();
    void message(const QString &text);
    void postKitWhenEditing();
    void componentValidate();
    void componentChanged();
    void loadComponentProduct();
    void reloadKeepingLine(int number);
    void costFieldChanged();
    void recalculateTariffIfBased();
    void openOnKit(const QString &className);
    void openOnComponent(const QString &className);
    bool userMaySeeRestricted() const;

    IKitCardWindow *m_window = nullptr;
    TfwConnection *m_connection = nullptr;
    TdcProductos *m_kit = nullptr;
    TdcProductosConjuntos *m_lines = nullptr;
    TdcProductosConjuntos *m_sumLines = nullptr;
    TdcKitTotals *m_totals = nullptr;
    TdcProductos *m_component = nullptr;
    TdcProductos *m_codeCheck = nullptr;
    TfwSQLNavigator *m_navigator = nullptr;
    std::vector<TKitMenuItem> m_kitMenu;
    std::vector<TKitMenuItem> m_componentMenu;
    int m_nextLine = 10000;
    bool m_costUpdating = false;
    bool m_checkingComponent = false;
    bool m_loadingComponent = false;
    bool m_codeNavigating = false;
};

} // namespace talvo
