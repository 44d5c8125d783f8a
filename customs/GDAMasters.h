#pragma once

#include <QObject>
#include <QString>

// What the tariff-heading, tariff and location windows do without a
// screen: the search condition of the two locate windows and the lines of
// one tariff, numbered 10 000 apart after their tariff is saved.
namespace talvo::customs {

class TdcGDATarifas;
class TdcGDATarifasLin;

// "<table>.<code> LIKE '<text>' OR <table>.<text column> LIKE '<text>'" for a
// typed search text: every character matches itself but "*", which matches
// anything; "%" is appended. Empty for a blank text (every row).
QString GDALocateCondition(
    const QString &table, const QString &codeColumn, const QString &textColumn, const QString &typed);

// The lines step.
inline constexpr int kGDATariffLineStep = 10000;

// The lines of the tariff its master stands on, in line order. A line is
// inserted, changed or deleted only after the tariff is posted (a new tariff
// is saved first); a new line comes last, numbered the last line + 10 000.
class TGDATariffLines : public QObject {
    Q_OBJECT
public:
    TGDATariffLines(TdcGDATarifas &tariffs, TdcGDATarifasLin &lines, QObject *owner = nullptr);

    // The lines of the current tariff (none without one).
    void MasterChanged();
    TdcGDATarifasLin &Lines() const { return m_lines; }

private:
    void postTariff();
    QString currentTariff() const;

    TdcGDATarifas &m_tariffs;
    TdcGDATarifasLin &m_lines;
    int m_nextLine = kGDATariffLineStep;
    bool m_reposting = false;
};

} // namespace talvo::customs
