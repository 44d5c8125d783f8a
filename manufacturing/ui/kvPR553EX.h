#pragma once

#include "reports/ui/fwModulOptions.h"

// The pallets window's spreadsheet and transfer dialogs, opened with the
// output line's data component as master: "Generar Excel" in either
// packing-list layout (TkvPR553EX, TkvPR553EXC) and "Generar Traspaso"
// (TkvPR553T). The runs are the logic library's (kvPR553EX, kvPR553T).
namespace talvo {
class TdcOrdenesProduccionEnt;
}

namespace talvo::manufacturing {

// "Generar Excel": the destination folder, kept once for every user of the
// installation; the file written, then the mail question.
class TkvPR553EX : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvPR553EX(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void Execute() override;
    void LoadUserData() override;
    // The file the last run wrote.
    QString WrittenFile() const { return m_written; }

protected:
    void mfOnCreate() override;
    // The second layout in TkvPR553EXC.
    virtual bool SecondLayout() const { return false; }

private:
    TdcOrdenesProduccionEnt *m_lines = nullptr;
    QString m_written;
};

// The same for the second layout.
class TkvPR553EXC final : public TkvPR553EX {
    Q_OBJECT
public:
    using TkvPR553EX::TkvPR553EX;

protected:
    bool SecondLayout() const override { return true; }
};

// "Generar Traspaso": date, origin (the line's warehouse) and destination
// (the user's last one); the transfer card opens on the new transfer.
class TkvPR553T final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvPR553T(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void Execute() override;
    void LoadUserData() override;
    void SaveUserData() override;
    int TransferNumber() const { return m_transfer; }

protected:
    void mfOnCreate() override;

private:
    TdcOrdenesProduccionEnt *m_lines = nullptr;
    int m_transfer = 0;
};

} // namespace talvo::manufacturing
