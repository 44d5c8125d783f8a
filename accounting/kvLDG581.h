#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "framework/data/fwRuleNotes.h"
#include "framework/forms/data/fwMemData.h"
#include "platform/core/Currency.h"

// The rules of the analytic centres window and of the distribution of one
// indirect centre over the direct ones, without a screen. The windows create
// them over their components and answer their questions through a TfwAsk.
namespace talvo {

class TdcLDGCentros;
class TfwConnection;
class TfwQuery;
class TLDGCentrosBuscarTotalRepartoFijo;
class TLDGCentrosBuscarTotalRepartoVariable;
struct TfwContext;

// The centres grid: a new row is direct, a type used in a distribution
// stays, an indirect centre is saved with its distribution, and a new direct
// centre reminds of the indirect ones that must take it in.
class TLDGCentrosRules final : public QObject {
    Q_OBJECT
public:
    // `centres` is the window's main component, on the window's connection.
    TLDGCentrosRules(QObject *owner, TdcLDGCentros *centres, TfwAsk ask);

    // Hooks the rules on the component's fields and data-set events.
    void Attach();

    // Refuses (EStop) a change of type of a centre named in a distribution,
    // as indirect or as direct centre.
    void CheckTypeChange();
    // The checks before a row is posted (not while SaveForDistribution saves).
    void CheckBeforePost();
    // Saves the pending edit with the checks before post off, then answers
    // the code of the indirect centre to distribute; empty, after telling
    // why, for a direct centre (or no row).
    QString SaveForDistribution();

    bool UsedInDistribution(const QString &code);
    bool HasIndirectCentres();

private:
    TdcLDGCentros *m_centres = nullptr;
    TfwAsk m_ask;
    TfwQuery *m_used = nullptr;
    TfwQuery *m_indirects = nullptr;
    TLDGCentrosBuscarTotalRepartoFijo *m_fixed = nullptr;
    TLDGCentrosBuscarTotalRepartoVariable *m_variable = nullptr;
    bool m_distributing = false;
};

// The working table "Reparto": one row per active direct centre.
class TdcLDGRepartoTrabajo final : public TfwMemoryDataComponent {
    Q_OBJECT
public:
    using TfwMemoryDataComponent::TfwMemoryDataComponent;

    dataset::Field *CentroDirecto = nullptr;
    dataset::Field *CentroDirectoDescripcion = nullptr;
    dataset::Field *PorcentajeReparto = nullptr;

protected:
    void CreateFields() override;
};

// The distribution of one indirect centre: its working rows, the questions
// before it closes and the rewrite of its rows.
class TLDGRepartoCentroIndirecto final : public QObject {
    Q_OBJECT
public:
    TLDGRepartoCentroIndirecto(QObject *owner, TfwConnection *connection, const TfwContext &context);

    TdcLDGRepartoTrabajo *Rows() const { return m_rows; }

    // Reads the indirect centre (not found: the component's error) and
    // fills the working rows.
    void Load(const QString &codigo);
    QString Codigo() const { return m_codigo; }
    bool IsVariable() const { return m_variable; }
    QString Caption() const { return m_caption; }
    // The percentage column's label.
    QString PercentLabel() const;
    bool Modified() const { return m_modified; }

    // Coverage of the working rows: rows with a percentage x 100 / all rows
    // (0 without rows); the sum of the percentages entered.
    Currency Coverage() const;
    Currency Total() const;

    // Before the window closes: posts a pending edit and asks what an
    // incomplete distribution needs; false keeps the window open.
    bool ConfirmClose(const TfwAsk &ask);
    // Writes the distribution when it was modified: the old rows go and the
    // entered ones come in one transaction of the connection.
    void Save();

    // Run between the removal of the old rows and the insert of the new.
    std::function<void()> AfterDelete;

private:
    void flagModified();

    TfwConnection *m_connection = nullptr;
    int m_company = 0;
    TdcLDGRepartoTrabajo *m_rows = nullptr;
    QString m_codigo;
    QString m_formula;
    QString m_caption;
    bool m_variable = false;
    bool m_modified = false;
    bool m_loading = false;
};

// A sum of percentages as a plain decimal text: "95", "99,5".
QString PlainPercentText(const Currency &value);

} // namespace talvo
