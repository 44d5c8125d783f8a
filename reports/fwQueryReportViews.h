#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "platform/core/FormText.h"
#include "reports/fwQueryReport.h"

namespace talvo {
class TfwConnection;
class TfwQueryViews;
} // namespace talvo

// The saved views of a listing window: design rows of kind 3 on the one
// view machinery, and each user's last filter texts, options and output.
namespace talvo::reports {

inline constexpr int kLineReportKind = 3;

// A user's last values of one view.
class TfwModuleLineReportUserStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(talvo::FormCollection *Filters READ Filters)
    Q_PROPERTY(talvo::FormCollection *Options READ Options)
    Q_PROPERTY(int CurrentNode MEMBER CurrentNode)
    Q_PROPERTY(talvo::reports::TfwQueryReportTypes::TfwLineReportOutput Output MEMBER Output)
public:
    Q_INVOKABLE explicit TfwModuleLineReportUserStore(QObject *owner = nullptr);
    ~TfwModuleLineReportUserStore() override;
    FormCollection *Filters() const;
    FormCollection *Options() const;
    int CurrentNode = 0;
    TfwLineReportOutput Output = TfwLineReportOutput::lroScreen;

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

// The report's filters, options and output and the sheet row as text.
QString LineReportUserValuesText(TfwQueryLineReport &report, int currentNode);
// Empties every filter's text, then gives back the stored texts by position
// while table and field match (case ignored; the first mismatch stops),
// option values by name where the option may be restored, and the output.
// The stored sheet row, 0 when there is none.
int RestoreLineReportUserValues(TfwQueryLineReport &report, const QString &text);

// The design rows of a listing window over its report's view store.
std::unique_ptr<TfwQueryViews> CreateLineReportViews(
    TfwConnection *connection, const QString &moduleId, TfwQueryLineReport *report);

} // namespace talvo::reports
