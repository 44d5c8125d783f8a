#pragma once

#include "framework/forms/queries/fwModulePageReport.h"

class QLabel;
class QPlainTextEdit;

namespace talvo {

// Prints labels for the records an opener chose through preset filters:
// one line per record with its copies, which the user may change, then
// preview or print (printing closes the window).
class TfwModulePageLabels : public TfwCustomPageReportForm {
    Q_OBJECT
public:
    explicit TfwModulePageLabels(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TfwModulePageLabels() override;

    QPushButton *StartButton() const { return m_btnStart; }
    QPushButton *PrintButton() const { return m_btnPrint; }
    QPushButton *ViewButton() const { return m_btnView; }

    void AfterLoadView() override;
    void BuildSheet() override;
    void ReadSheet() override;
    bool RunReport() override;
    void Run(int tag) override;

protected:
    TfwPageReportUserValues KeptUserValues() const override;
    int LoadedNode() const override { return 3; }

private:
    QPushButton *m_btnStart = nullptr;
    QPushButton *m_btnPrint = nullptr;
    QPushButton *m_btnView = nullptr;
};

// The base of the windows that print labels with a text the user composes:
// the view and the report's options on the sheet, preview or print (printing
// closes the window); subclasses collect the labels in BeforeRunReport.
class TfwModulePrintFreeLabel : public TfwCustomPageReportForm {
    Q_OBJECT
public:
    explicit TfwModulePrintFreeLabel(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TfwModulePrintFreeLabel() override;

    QPushButton *StartButton() const { return m_btnStart; }
    QPushButton *PrintButton() const { return m_btnPrint; }
    QPushButton *ViewButton() const { return m_btnView; }
    QWidget *EditablePanel() const { return m_editablePanel; }
    QPlainTextEdit *MemoLabel() const { return m_memoLabel; }

    void BuildSheet() override;
    void ReadSheet() override;
    bool RunReport() override;
    void Run(int tag) override;

protected:
    TfwPageReportUserValues KeptUserValues() const override;
    int LoadedNode() const override { return 3; }

private:
    QPushButton *m_btnStart = nullptr;
    QPushButton *m_btnPrint = nullptr;
    QPushButton *m_btnView = nullptr;
    QWidget *m_editablePanel = nullptr;
    QPlainTextEdit *m_memoLabel = nullptr;
};

} // namespace talvo
