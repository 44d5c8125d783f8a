#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "framework/forms/core/fwPageReports.h"
#include "framework/forms/store/fwQueryViews.h"
#include "platform/core/FormText.h"

namespace talvo {

class IfwQueryPageReport;

// The stored design of a page-report or label view (_Modules, kind 4): the
// report's filters, its sort order and its print format.
class TfwQueryPageReportStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(talvo::FormCollection *Filters READ Filters)
    Q_PROPERTY(talvo::FormCollection *Sort READ Sort)
    Q_PROPERTY(QString Layout MEMBER Layout)
public:
    Q_INVOKABLE explicit TfwQueryPageReportStore(QObject *owner = nullptr);
    ~TfwQueryPageReportStore() override;

    FormCollection *Filters() const;
    FormCollection *Sort() const;
    QString Layout;

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

// A user's last values of a page-report view.
class TfwModulePageReportUserStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(talvo::FormCollection *Filters READ Filters)
    Q_PROPERTY(talvo::FormCollection *Options READ Options)
    Q_PROPERTY(int CurrentNode MEMBER CurrentNode)
    Q_PROPERTY(TOutput Output MEMBER Output)
public:
    enum TOutput { proScreen, proPrinter, proPDF, proXML };
    Q_ENUM(TOutput)

    Q_INVOKABLE explicit TfwModulePageReportUserStore(QObject *owner = nullptr);
    ~TfwModulePageReportUserStore() override;

    FormCollection *Filters() const;
    FormCollection *Options() const;
    int CurrentNode = 0;
    TOutput Output = proScreen;

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

inline constexpr int kPageReportViewKind = 4;

// The report's filters, order and format as a view's stored text, and back
// (the text's format becomes the report's).
QString PageReportDesignText(IfwQueryPageReport &report);
void ReadPageReportDesignText(const QString &text, IfwQueryPageReport &report);
TfwViewDesign PageReportViewDesign(IfwQueryPageReport *report);

// What of a user's values a window keeps.
struct TfwPageReportUserValues {
    bool filters = true;
    bool currentNode = true;
    // Only options that keep their values are given back.
    bool restorableOptionsOnly = true;
};

QString PageReportUserValuesText(IfwQueryPageReport &report, int currentNode, TfwPageReportUserValues kept);
// Empties every report filter's expression, then gives back the kept values
// (the output always); the stored current node, 0 when none.
int RestorePageReportUserValues(const QString &text, IfwQueryPageReport &report, TfwPageReportUserValues kept);

} // namespace talvo
