#pragma once

#include <QDate>
#include <QString>

#include "platform/core/Currency.h"
#include "reports/fwQueryReport.h"

// The print of a user-defined financial statement: its lines calculated
// for a year and the year before, with the comparative of each column; a
// line opens its formula detail, an account row its trial balance.
namespace talvo {

class TfwConnection;
class TfwQueryViews;
class TLDGCalcularInforme;
struct TfwContext;

namespace kvLDG542I {

class TqrLDGReport final : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    TqrLDGReport(QObject *owner, TfwConnection *connection, const TfwContext &context);

    TLDGCalcularInforme *Calculo() const { return m_calc; }
    // The statement printed: its code and name.
    void SetStatement(const QString &codigo, const QString &nombre);
    QString Codigo() const { return m_codigo; }
    QString Nombre() const { return m_nombre; }

    int Ejercicio() const;
    QString Mes() const;
    int Detalle() const;
    QString Consolidar() const;
    QString Centro() const;
    bool ImputarIndirectos() const;
    QDate FechaListado() const;
    int Pagina() const;
    void SetOption(const QString &name, const QVariant &value);
    // The buttons of "Meses" and "Centro": the chosen value replaces the text.
    void ChooseMonths();
    void ChooseCentres();

    // The design of the standard view of a statement: its name as the title,
    // the texts and the two years' amounts of both sides, landscape, shaded.
    void SetStandardDesign();

    void QueryEndData(bool &endData) override;
    void DataGoNext() override;
    void DoBeforeConfigure() override;
    void DoAfterConfigure() override;
    void DoBeforeGenerate(reports::TLineReport *report) override;
    // A statement line opens its formula detail; an account row the trial
    // balance of the side's account, refused while companies are consolidated.
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    QString resultText(const char *field) const;
    Currency resultAmount(const char *field) const;
    void addColumn(
        const char *name, const char *title, bool amount, std::function<void(reports::TLineReportCol &)> value);

    TLDGCalcularInforme *m_calc = nullptr;
    QString m_codigo;
    QString m_nombre;
};

// "<code> Estandard": the view of kind 3 of `views` a statement prints with
// until the user designs another; stored with the standard design when
// missing. True when it was made now.
bool EnsureStatementView(TfwQueryViews &views, TqrLDGReport &report);
QString StatementViewName(const QString &codigo);

// The drill-down key of a result row: its line number, or for an account
// detail row "SC", then the left and the right account, separated by the
// engine's key separator (character 8).
QString StatementRowKey(int linea, const QString &subCuentaI, const QString &subCuentaD);

} // namespace kvLDG542I
} // namespace talvo
