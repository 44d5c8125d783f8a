#pragma once

#include <memory>

#include "reports/ui/fwModulOptions.h"

// "Duplicar Albarán Venta": key = the source note's number. On success it
// opens the new note's card modally (asking about prices) or, in another
// company, says where it was made; a failed duplicate lists its incidences.
namespace talvo::sales {

class TDeliveryNoteDuplicate;

class TkvVE302DU final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvVE302DU(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE302DU() override;

    void Execute() override;
    void LoadUserData() override;
    void SaveUserData() override;
    QString NewNumber() const { return m_newNumber; }
    TDeliveryNoteDuplicate *Duplicator() const { return m_duplicate.get(); }

protected:
    void mfOnCreate() override;

private:
    std::unique_ptr<TDeliveryNoteDuplicate> m_duplicate;
    QString m_newNumber;
};

} // namespace talvo::sales
