#pragma once

#include <QList>
#include <QPointer>
#include <functional>

#include "framework/forms/ui/fwDesignForm.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

// Stands for a data set in a saved report format: the format names its data
// sets only through these, and binding puts the real ones back by name. It
// has no fields and no records.
class TfwDesignDataSet : public dataset::DataSet {
    Q_OBJECT
public:
    explicit TfwDesignDataSet(QObject *parent = nullptr);

protected:
    void internalOpen(bool fieldInfoOnly) override;
};

// A report element whose printed texts pass through the holder's relay.
class IfwReportTextElement {
public:
    virtual ~IfwReportTextElement() = default;
    virtual void SetPrintTextRelay(std::function<void(QObject *sender, QString &text)> relay) = 0;
};

// The holder of a page-report format: the report ("Report", of the class
// the report engine registers as "TfwQuickReport") and the binding of its
// data-aware elements to the caller's data sets by remembered name.
class TfwDesignReport : public TfwDesignForm {
    Q_OBJECT
public:
    TfwDesignReport(
        const QString &ownerName = QString(), const QString &layoutText = QString(), QWidget *parent = nullptr);
    ~TfwDesignReport() override;

    QWidget *GetReport() const { return m_report; }
    QWidget *DesignRoot() const override { return m_report; }

    // The caller's data sets, which the elements print from.
    void AddRealDataSet(dataset::DataSet *dataSet) { m_real << dataSet; }
    QList<dataset::DataSet *> RealDataSets() const;
    QList<dataset::DataSet *> PlaceholderDataSets() const;
    bool HasDataImage() const { return m_hasDataImage; }
    std::function<void(QObject *sender, QString &text)> OnPrintText;

    // Elements to the real data sets of their remembered names (none when
    // no data set has that name); placeholders read from the format go.
    void BindDataSets(bool keepComponents);
    // Elements to placeholders named like the real data sets.
    void BindDesignDataSets();
    void WriteLayout() override;
    // A new empty report when the format has none.
    void NewReport();

protected:
    void FindLayoutRoot() override;
    void DesignModeChanging(bool on) override;

private:
    void rememberNames();
    QList<QObject *> elements() const;

    QPointer<QWidget> m_report;
    QList<QPointer<dataset::DataSet>> m_real;
    bool m_hasDataImage = false;
};

} // namespace talvo
