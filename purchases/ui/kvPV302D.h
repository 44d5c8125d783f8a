#pragma once

#include "framework/forms/ui/fwMFData.h"

// "Línea": the card of one purchase delivery-note line, on the line the
// note's card shares with it or, opened on its own, on the line of the key
// [Numero, Linea]; its "&Imprimir" prints the line.
namespace talvo::purchases {

class TdcAlbaranesComprasLin;

class TkvPV302D : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvPV302D(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPV302D() override;

    TdcAlbaranesComprasLin *Lines() const { return m_lin; }
    void NavigateRecord(int direction) override;
    QString BuildDefaultLayout() const override;
    void PrintLine();

protected:
    void mfOnCreate() override;
    void LoadData() override;
    bool BringsOwnLayout() const override;
    QString OwnLayoutText() const override;

private:
    TdcAlbaranesComprasLin *m_lin = nullptr;
    bool m_shared = false;
};

} // namespace talvo::purchases
