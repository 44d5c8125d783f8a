#pragma once

#include <QPointer>
#include <QString>

#include "framework/forms/ui/fwMFData.h"

// What the payroll and remittance cards share: a document header numbered
// by Numero, its finder in "LOOKUP" mode, its lines docked in the layout.
namespace talvo {
class TfwConnection;
class TfwDocument;
class TfwIntegerField;
class TfwModuleQuery;
} // namespace talvo

namespace talvo::hr {

// A connection of the window's own, open.
TfwConnection *OpenedWindowConnection(QObject *owner);
// A finder's chosen row: its key back to the opener in "LOOKUP" mode (or
// when shown modally), otherwise the card of `cardClass` opened on it.
void ChooseRowOrOpenCard(TfwModuleQuery &finder, const QString &cardClass);
// The window of `className` opened on the key `number`.
void OpenCardOn(const QString &className, int number);

class TkvHeaderCard : public TfwMFData {
    Q_OBJECT
public:
    void Find() override;

protected:
    TkvHeaderCard(QWidget *owner, bool embedded, QObject *master);
    // From the card's mfOnCreate: the document, its header's number, the
    // finder's class and the docked lines' class.
    void SetUpHeader(
        TfwDocument *document, TfwIntegerField *number, const QString &finderClass, const QString &linesClass);
    int number() const;
    TfwModuleForm *DockedLines() const { return m_docked; }

    void LoadData() override;
    void ReloadCardData() override;
    void NavigateRecord(int direction) override;
    void AfterShowModule() override;
    void DataChanged() override;

private:
    TfwDocument *m_document = nullptr;
    TfwIntegerField *m_number = nullptr;
    QString m_finderClass;
    QString m_linesClass;
    QPointer<TfwModuleForm> m_docked;
};

} // namespace talvo::hr
