#pragma once

#include <QPointer>

#include "framework/forms/ui/fwMFData.h"

class QTimer;

// The processing station's cards over one consumption line: the timed card
// with the countdown to the line's time, and the quantity card in which the
// processed quantity is confirmed.
namespace talvo {
class TdsReloj;
class TProductionProcessing;
} // namespace talvo

namespace talvo::manufacturing {

// "Procesar": the line of the station handed as master (a
// TProductionProcessing), else the lines of an order of its own.
class TkvPR552LBase : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvPR552LBase(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TProductionProcessing *Processing() const { return m_processing; }
    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    // The fields laid out under the line's.
    virtual QList<QStringList> extraRows() const { return {}; }

    TProductionProcessing *m_processing = nullptr;
    bool m_shared = false;
};

// The timed card: "Conforme" records the line; a clock row counts down to
// the line's time once a second.
class TkvPR552LD : public TkvPR552LBase {
    Q_OBJECT
public:
    explicit TkvPR552LD(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdsReloj *Clock() const { return m_clock; }
    // Records the current line through the quantity card; the card closes
    // when no line is left.
    void ConfirmLine();
    // The clock row brought to the current time.
    void UpdateCountdown();

protected:
    void mfOnCreate() override;
    QList<QStringList> extraRows() const override;

private:
    TdsReloj *m_clock = nullptr;
    QTimer *m_timer = nullptr;
};

// "Cantidad": "Conforme" or the Tab key saves the line and closes with OK.
class TkvPR552LDC : public TkvPR552LBase {
    Q_OBJECT
public:
    explicit TkvPR552LDC(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void Accept();

protected:
    void mfOnCreate() override;
};

} // namespace talvo::manufacturing
