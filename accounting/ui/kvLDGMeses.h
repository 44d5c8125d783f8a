#pragma once

#include <QString>

#include "framework/forms/ui/fwModuleStoreForm.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;

// "Selección Periodo Meses": the month range of the balance reports, from
// "00 - Saldo Inicial" to the twelfth month. Opened by class name with the
// current range text as the link's key, it hands back the chosen range as
// the link's result on Aceptar.
namespace talvo {

class TkvLDGMesesForm : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TkvLDGMesesForm(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    QGroupBox *DesdeMes() const { return m_from; }
    QGroupBox *HastaMes() const { return m_to; }
    QPushButton *btnOk() const { return m_ok; }
    QPushButton *btnCancel() const { return m_cancel; }

    // Selects the months of a range text; a text that does not parse leaves
    // the selection as it was.
    void SetRange(const QString &text);
    // "05" for one month, else "00..12".
    QString GetRange() const;
    int FromMonth() const;
    int ToMonth() const;
    void SetMonths(int from, int to);
    void Accept();

protected:
    void PrepareShow() override;

private:
    QGroupBox *m_from = nullptr;
    QGroupBox *m_to = nullptr;
    QButtonGroup *m_fromButtons = nullptr;
    QButtonGroup *m_toButtons = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace talvo
