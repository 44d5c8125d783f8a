#pragma once

#include <memory>

#include "reports/ui/fwModulOptions.h"

// "Duplicar O.T.": the copy of a workshop document (the card's "Duplicar";
// key the source's Clase and Numero) into a new open one of its class, then
// the card of the copy. The destination series is kept per user.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::workorders {

class TWorkOrderDuplicate;

class TkvOT002D final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvOT002D(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvOT002D() override;

    void Execute() override;
    void LoadUserData() override;
    void SaveUserData() override;
    // The number of the copy once committed.
    QString NewNumber() const { return m_newNumber; }
    TWorkOrderDuplicate *Duplicate() const { return m_duplicate.get(); }

protected:
    void mfOnCreate() override;

private:
    std::unique_ptr<TWorkOrderDuplicate> m_duplicate;
    QString m_newNumber;
};

} // namespace talvo::workorders
